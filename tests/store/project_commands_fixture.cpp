#include "project_commands_fixture.h"

#include <algorithm>

#include "core/model/DbLookups.h"
#include "core/model/RedimModelArrays.h"
#include "store/ProjectNameDialog.h"

ProjectChoice ScriptedProjectWindows::ShowProjectList(int32_t mode) {
    listModes.push_back(mode);
    listPreselected.push_back(model().gProjectID);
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
        if (form.OK(a.name, a.description, a.listIndex)) return true;
    }
    form.Cancel();
    return false;
}

namespace {

// The whole-project load and save over the table savers and loaders.
void InstallTableStore() {
    static CDetailedOutput detailed;
    ProjectStoreOps& ops = projectStore();
    ops.SaveProjectToDB = [](bool isNew) {
        Model& m = model();
        const int32_t before = m.gProjectID;
        gDB().StartTrans();
        try {
            if (isNew) InsertProjectRecord();
            else m.gPVTID = DbQuery("SELECT PVTID FROM Project WHERE ProjectID = ?", {m.gProjectID}).Fields(0).AsLong();
            SaveTransitionDefsToDB();
            SaveCoverTypesToDB();
            SaveStagesToDB();
            SaveStateClassesToDB();
            SavePVTToDB(isNew);
            SaveInitialConditionsToDB({});
            SaveTSDGroupsToDB();
            SaveAreaLimitsByType();
            SaveAreaLimitsByGroup();
            SaveTransitionMultipliers();
            SaveTemporalMultipliers();
            UpdateProjectRecord(detailed);
            gDB().CommtTrans();
        } catch (...) {
            m.gProjectID = before;
            gDB().RollbckTrans();
            throw;
        }
        return true;
    };
    ops.LoadProjectFromDB = [] {
        Model& m = model();
        const int32_t id = m.gProjectID;
        Recordset rs = DbQuery(
            "SELECT Project.Name, Project.Description, Project.PVTID, RegionNumber FROM Project "
            "INNER JOIN Region ON Project.RegionID = Region.RegionID WHERE ProjectID = ?",
            {id});
        if (rs.Eof()) return;
        m.gProjectName = rs.Fields(0).AsText();
        m.gProjectDesc = rs.Fields(1).AsText();
        const int32_t pvt = rs.Fields(2).AsLong();
        const int16_t region = rs.Fields(3).AsInt();
        gProject() = std::make_shared<CProject>();
        RedimModelArrays(0);
        m.gProjectID = id;
        LoadTransitionDefsFromDB();
        LoadCoverTypesFromDB();
        LoadStagesFromDB();
        LoadStateClassesFromDB();
        m.gPVTID = pvt;
        LoadPVTFromDB();
        LoadInitialConditionsFromDB();
        m.gICSetUp = true;
        m.gCurRegion = region;
        LoadAreaLimitsByType();
        LoadAreaLimitsByGroup();
        LoadTransitionMultipliers();
        LoadTemporalMultipliers();
    };
}

}  // namespace

ProjectCommandsTest::ProjectCommandsTest() {
    ResetStatusStrip();
    ResetProjectStoreOps();
    InstallTableStore();
    gProject().reset();
    SetProjectWindows(&windows);
    windows.state.CurrentDatabasePath = dbPath.string();
}

ProjectCommandsTest::~ProjectCommandsTest() {
    SetProjectWindows(nullptr);
    ResetProjectStoreOps();
    gProject().reset();
    ResetStatusStrip();
}

int32_t ProjectCommandsTest::StoreSample(const std::string& name, const std::string& description) {
    ResetModel();
    BuildSample();
    Model& m = model();
    m.gRegionArea(2) = 80.0f;  // an area of 0 reads back as the default
    m.gProjectID = 0;
    m.gProjectName = name;
    m.gProjectDesc = description;
    gProject() = std::make_shared<CProject>();
    EXPECT_TRUE(projectStore().SaveProjectToDB(true));
    statusStrip().SetModified(false);
    return m.gProjectID;
}

std::vector<std::string> ProjectCommandsTest::ProjectNames() {
    std::vector<std::string> names;
    for (Recordset rs = DbQuery("SELECT Name FROM Project ORDER BY ProjectID"); !rs.Eof(); rs.MoveNext())
        names.push_back(rs.Fields(0).AsText());
    return names;
}

bool ProjectCommandsTest::Shown(const std::string& prompt) {
    return std::any_of(shown().begin(), shown().end(), [&](const ShownMessage& s) { return s.prompt == prompt; });
}
