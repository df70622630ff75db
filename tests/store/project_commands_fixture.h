#pragma once
// The project commands on a real database file, with scripted answers for
// every message, file dialog, project list and name dialog.
#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "core/Startup.h"
#include "core/StatusStrip.h"
#include "store/CProject.h"
#include "store/ProjectCommands.h"
#include "store_fixture.h"

class ScriptedProjectWindows : public IProjectWindows {
public:
    // One OK of the name dialog (or Cancel).
    struct NameAnswer {
        std::string name{};
        std::string description{};
        int listIndex = -1;
        bool cancel = false;
    };

    std::deque<ProjectChoice> lists;  // the choice of each showing of the list
    std::vector<int32_t> listModes;
    std::vector<int32_t> listPreselected;  // gProjectID while the list was shown
    std::deque<NameAnswer> names;     // tried in turn until one closes the dialog
    std::vector<int32_t> nameModes;
    int classWindows = 0;
    int mainWindowUnloads = 0;
    int programEnds = 0;
    int newClassCalls = 0;
    std::vector<std::tuple<bool, bool, bool>> menus;
    MainFormState state;

    int ClassPropertiesWindowCount() override { return classWindows; }
    void SetMenuEnabled(bool p, bool r, bool running) override { menus.emplace_back(p, r, running); }
    ProjectChoice ShowProjectList(int32_t mode) override;
    bool ShowNameDialog(int32_t mode) override;
    void DiagramNewClass() override { ++newClassCalls; }
    void UnloadMainWindow() override { ++mainWindowUnloads; }
    void EndProgram() override { ++programEnds; }
    MainFormState& State() override { return state; }
};

class ProjectCommandsTest : public StoreTest {
protected:
    ProjectCommandsTest();
    ~ProjectCommandsTest() override;

    // The sample model stored under name (a new project); returns its key.
    // The model in memory is then that project, unmodified.
    int32_t StoreSample(const std::string& name, const std::string& description = "");
    // The five definition files of one type, group, cover type and stage,
    // in the folder defs; returns the path of the type file.
    std::string WriteDefinitionFiles();
    long ProjectCount() { return Count("Project"); }
    std::vector<std::string> ProjectNames();
    const std::vector<ShownMessage>& shown() { return host.messages.shown; }
    bool Shown(const std::string& prompt);

    ScriptedProjectWindows windows;
};
