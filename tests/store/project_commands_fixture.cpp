/*
 * Scripts the project windows and supplies the fixture's helpers. ShowProjectList and
 * ShowNameDialog replay queued answers and record the mode of each showing. The constructor
 * connects the definition and attribute file readers and installs the windows, and the destructor
 * undoes this. StoreSample saves the sample model as a new project and leaves it open and
 * unmodified.
 */
#include "project_commands_fixture.h"

#include <algorithm>
#include <filesystem>

#include "core/model/DbLookups.h"
#include "core/model/RunSettings.h"
#include "formats/AttributeFiles.h"
#include "formats/DefinitionCommands.h"
#include "store/ProjectFiles.h"
#include "store/ProjectNameDialog.h"

ProjectChoice ScriptedProjectWindows::ShowProjectList(int32_t mode) {
    listModes.push_back(mode);
    // Records the project open at each showing, so a test can check which project the list would
    // preselect.
    listPreselected.push_back(model().gProjectID);
    // An empty queue yields a default-constructed choice.
    if (lists.empty()) return {};
    ProjectChoice c = lists.front();
    lists.pop_front();
    return c;
}

bool ScriptedProjectWindows::ShowNameDialog(int32_t mode) {
    nameModes.push_back(mode);
    ProjectNameForm form;
    form.FormMode(mode);
    form.Load();
    while (!names.empty()) {
        const NameAnswer a = names.front();
        names.pop_front();
        if (a.cancel) break;
        // An OK the form refuses returns false, so the next queued answer is tried, as a user
        // retrying would.
        if (form.OK(a.name, a.description, a.listIndex)) return true;
    }
    // Reached on a cancel answer or an empty queue; the dialog is cancelled and false is returned.
    form.Cancel();
    return false;
}

ProjectCommandsTest::ProjectCommandsTest() {
    // Status and store operations are reset first so nothing set by an earlier test carries over.
    ResetStatusStrip();
    ResetProjectStoreOps();
    // The project commands' way to the definition and attribute files.
    projectFileReaders().allDefinitionFiles = ImportNewProjectDefinitions;
    projectFileReaders().saveAttributeFile = SaveAttributeFile;
    gProject().reset();
    SetProjectWindows(&windows);
    // Project commands read the current database path from the window state, so it is pointed at
    // the fixture's file.
    windows.state.CurrentDatabasePath = dbPath.string();
}

ProjectCommandsTest::~ProjectCommandsTest() {
    SetProjectWindows(nullptr);
    projectFileReaders() = {};
    ResetProjectStoreOps();
    gProject().reset();
    ResetStatusStrip();
}

int32_t ProjectCommandsTest::StoreSample(const std::string& name, const std::string& description) {
    ResetModel();
    BuildSample();
    Model& m = model();
    m.gRegionArea(2) = 80.0f;    // an area of 0 reads back as the default
    runSettings().gMCSequence = 3;  // as a load sets it when no sequence file is named
    // With key 0 the save inserts a new project and sets gProjectID, which is then returned.
    m.gProjectID = 0;
    m.gProjectName = name;
    m.gProjectDesc = description;
    gProject() = std::make_shared<CProject>();
    EXPECT_TRUE(projectStore().SaveProjectToDB(true));
    // Cleared so that the project in memory counts as unmodified, as a freshly opened one would.
    statusStrip().SetModified(false);
    return m.gProjectID;
}

std::string ProjectCommandsTest::WriteDefinitionFiles() {
    const std::filesystem::path folder = dir / "defs";
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder / "distcode.dat", "FIRE 1 0 0 Fire\r\n");
    WriteFileBytes(folder / "distgrp.dat", " 1 Fires\r\n");
    WriteFileBytes(folder / "cover.dat", "410 Forest\r\n");
    WriteFileBytes(folder / "coverc.dat", "410 FOR\r\n");
    WriteFileBytes(folder / "structur.dat", "1 Seed Seedling\r\n");
    return (folder / "distcode.dat").string();
}

std::vector<std::string> ProjectCommandsTest::ProjectNames() {
    std::vector<std::string> names;
    // Names are listed in ascending ProjectID order.
    for (Recordset rs = DbQuery("SELECT Name FROM Project ORDER BY ProjectID"); !rs.Eof(); rs.MoveNext())
        names.push_back(rs.Fields(0).AsText());
    return names;
}

bool ProjectCommandsTest::Shown(const std::string& prompt) {
    return std::any_of(shown().begin(), shown().end(), [&](const ShownMessage& s) { return s.prompt == prompt; });
}
