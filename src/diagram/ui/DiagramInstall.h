#pragma once
// Puts the pathway diagram into the main window: the diagram window is made
// as one of its child windows when the diagram loads, the diagram's
// questions (set-location check mark, open Class Properties windows, the
// pop-up menu, the menus' state) are answered by the main window, and the
// diagram's model hooks stand in front of the main window's own.
#include <functional>

#include "diagram/DiagramState.h"

class MainForm;

class MainFormDiagramHost : public IDiagramHost {
public:
    explicit MainFormDiagramHost(MainForm& form) : form_(form) {}

    // The project store's save prompt; without it nothing is asked.
    std::function<bool()> promptSaveChanges;
    // Unloads the graph options window, when there is one.
    std::function<void()> unloadGraphOptions;

    bool SetLocationsChecked() override;
    int ClassPropertiesCount() override;
    bool PromptSaveChanges() override;
    void UnloadStatus() override;
    void UnloadGraphOptions() override;
    void SetMenuEnabled(bool projectLoaded, bool resultsValid, bool running) override;
    void ShowClassProperties() override;
    void ShowClassPopup(int16_t index) override;

private:
    MainForm& form_;
};

// Call once after the main window is made (it installs its own model
// hooks in its constructor). Returns the host, for the project store to
// give it its save prompt. Everything is taken out again when the main
// window goes.
MainFormDiagramHost& InstallDiagram(MainForm& form);
