#pragma once
// What the table loaders ask of the windows. The window layer installs its
// implementation at start-up; without one (tests, batch) nothing is shown.
#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

class IStoreWindows {
public:
    virtual ~IStoreWindows() = default;
    // The diagram's DrawBoxes; called only while the diagram is loaded.
    virtual void DrawBoxes() {}
    // The region chooser of the hidden form: emptied, then these names in order.
    virtual void FillRegionList(const std::vector<std::string>& /*names*/) {}
    // The status strip's modified label shows "Unmodified".
    virtual void ShowUnmodified() {}
    // The status strip's pathway label ("PVT: " and the name).
    virtual void SetPathwayLabel(const std::string& /*text*/) {}

    // The main window's SetMenuEnabled.
    virtual void SetMenuEnabled(bool /*ProjectOpen*/, bool /*ResultsValid*/, bool /*Running*/) {}
    // The pathway diagram window's caption.
    virtual void SetDiagramCaption(const std::string& /*caption*/) {}
    // Hourglass while true, the default pointer after.
    virtual void SetBusyPointer(bool /*busy*/) {}
    // The main window's OutputTime: index 1 when the current results were
    // produced, index 0 when the project was loaded. Without a window the
    // times are kept here.
    virtual std::array<std::optional<std::time_t>, 2>& OutputTime() { return outputTime_; }

private:
    std::array<std::optional<std::time_t>, 2> outputTime_{};
};

IStoreWindows& storeWindows();
// nullptr puts back the hooks that do nothing.
void SetStoreWindows(IStoreWindows* windows);
