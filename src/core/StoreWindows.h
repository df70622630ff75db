#pragma once
// What the table loaders ask of the windows. The window layer installs its
// implementation at start-up; without one (tests, batch) nothing is shown.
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
};

IStoreWindows& storeWindows();
// nullptr puts back the hooks that do nothing.
void SetStoreWindows(IStoreWindows* windows);
