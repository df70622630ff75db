#pragma once
// The diagram's answers to the model's window hooks (clearing the diagram,
// adding and removing rows of boxes, loading the diagram). Every other hook
// goes on to the windows installed before, so the main window keeps its
// own. Works without a screen: batch runs and tests lay out the diagram in
// memory the same way.
#include "core/model/ModelWindows.h"
#include "core/StoreWindows.h"

class DiagramModelWindows : public IModelWindows {
public:
    explicit DiagramModelWindows(IModelWindows* inner = nullptr) : inner_(inner) {}
    void SetInner(IModelWindows* inner) { inner_ = inner == this ? nullptr : inner; }

    void ResetStatusBar() override;
    void ClearDiagram() override;
    void UncheckSetLocations() override;
    void ClearHiddenLists() override;
    void UnloadGraphWindow() override;
    void LoadClassBoxes(int16_t row) override;
    void ClearDiagramRowTable() override;
    void LoadDiagram() override;
    bool DiagramShowsProject() override;

private:
    IModelWindows* inner_;
};

// The same for the table loaders' hooks: DrawBoxes is the diagram's.
class DiagramStoreWindows : public IStoreWindows {
public:
    void SetInner(IStoreWindows* inner) { inner_ = inner == this ? nullptr : inner; }
    void DrawBoxes() override;
    void FillRegionList(const std::vector<std::string>& names) override;
    void ShowUnmodified() override;
    void SetPathwayLabel(const std::string& text) override;
    void SetMenuEnabled(bool ProjectOpen, bool ResultsValid, bool Running) override;
    void SetDiagramCaption(const std::string& caption) override;
    void SetBusyPointer(bool busy) override;

private:
    IStoreWindows* inner_ = nullptr;
};

// Installs the diagram's model and store hooks in front of the windows
// installed now (call it after the main window installed its own; batch
// runs call it too, so that loading a project lays out its diagram). Calling it again only
// re-reads which windows stand behind.
void InstallDiagramHooks();
// Takes them out again, putting back the windows that stood behind.
void RemoveDiagramHooks();
