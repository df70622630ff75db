// What the windows store is a valid project: the next load in the windows
// reads it as it was made, and the real program run in batch mode over the
// saved database loads, runs and saves it without taking any default.
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "diagram/ui/NewBox.h"
#include "run/ui/frmRunSettings.h"
#include "store/ui/frmOpenProject.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

struct Batch {
    int exitCode = -1;
    std::string said;
};

class SavedThenBatch : public KelvoApp {
protected:
    // The saved database copied, and the program run in batch mode over the
    // copy with no display, in folders of its own; sql is run on the copy
    // first.
    Batch RunBatchOnACopy(const std::string& sql = "") {
        const fs::path copy = dir / ("copy" + std::to_string(++copies) + ".mdb");
        fs::copy_file(dbPath, copy);
        if (!sql.empty()) {
            ScopedGDB other;
            gDB().OpenDB(copy.string());
            DbExecute(sql);
            gDB().CloseDB();
        }
        lastCopy = copy;
        const fs::path home = dir / ("home" + std::to_string(copies));
        fs::create_directories(home);
        fs::permissions(home, fs::perms::owner_all);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(home.string()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(KELVO_BIN_DIR "/kelvo"),
                {QStringLiteral("-batch"), QString::fromStdString("-db=" + copy.string()),
                 QString::fromStdString("-bod=" + (home / "out").string())});
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll().toStdString()};
    }
    // The rows of sql, a value and "|" each, a line per row.
    static std::string Rows(const std::string& sql, std::vector<DbValue> params = {}) {
        std::string out;
        for (Recordset rs = DbQuery(sql, std::move(params)); !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < rs.FieldCount(); ++i) out += rs.Fields(i).AsText() + "|";
            out += "\n";
        }
        return out;
    }
    // The same on the copy the last batch ran over.
    std::string RowsOfCopy(const std::string& sql) const {
        ScopedGDB other;
        gDB().OpenDB(lastCopy.string());
        const std::string out = Rows(sql);
        gDB().CloseDB();
        return out;
    }

    // Run > Run Settings with the output kept in the database.
    void KeepOutputInTheDatabase() {
        OnModal<frmRunSettings>([](frmRunSettings& d) {
            ClickTab(d.tabOptions, 3);
            if (!d.chkOPGenDbInd->isChecked()) Tick(d.chkOPGenDbInd);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
    }
    void ImportConditions() {
        host.files.answers = {(kExamples / "savanna.ic").string()};
        Menu("MenuFileImportIC");
    }

    int copies = 0;
    fs::path lastCopy;
};

const char* const kMeans =
    "SELECT g.ProbabilisticTransitionGroup, om.IntervalStart, om.IntervalEnd FROM OutputProbabilisticTransitionMean om"
    " JOIN ProbabilisticTransitionGroup g ON g.ProbabilisticTransitionGroupID = om.ProbabilisticTransitionGroupID"
    " JOIN Project p ON p.ProjectID = om.ProjectID WHERE p.Name = ? ORDER BY 1, 2";
const char* const kIntervalText = "SELECT GMeanTimeInt FROM Project WHERE Name = ?";
// Both groups of the example over the whole run of 100 timesteps.
const char* const kWholeRun = "1|1|100|\n2|1|100|\n";

}  // namespace

// A project without intervals of its own (a new one, or one whose list
// File > Open erased when its list was closed without a choice) stores the
// empty text, reads it back as the one interval over the whole run, and
// every run with the output kept in the database stores the means of it.
TEST_F(SavedThenBatch, AProjectWithoutIntervalsHasTheWholeRunAsOne) {
    NewExampleModel();
    ImportConditions();
    SaveAs("Fresh");
    EXPECT_EQ(Rows(kIntervalText, {std::string("Fresh")}), "|\n");
    Reopen();
    ASSERT_EQ(model().gNumGraphIntervals, 1) << Shown();
    EXPECT_EQ(model().gGraphIntervalEnds(1), runSettings().gYears);

    KeepOutputInTheDatabase();
    Menu("MenuRunStartModel");
    Save();
    EXPECT_EQ(Rows(kMeans, {std::string("Fresh")}), kWholeRun);

    // The list erased by File > Open closed without a choice; run and saved
    // before any other load.
    OnModal<frmOpenProject>([](frmOpenProject& d) { Click(d.cmdCancel); });
    Menu("MenuFileOpenProject");
    ASSERT_EQ(model().gProjectName, "Fresh");
    ASSERT_EQ(model().gNumGraphIntervals, 0);
    DbExecute("DELETE FROM OutputProbabilisticTransitionMean");
    Menu("MenuRunStartModel");
    Save();
    EXPECT_EQ(Rows(kIntervalText, {std::string("Fresh")}), "|\n");
    EXPECT_EQ(Rows(kMeans, {std::string("Fresh")}), kWholeRun);
    Reopen();
    EXPECT_EQ(model().gNumGraphIntervals, 1);

    const Batch batch = RunBatchOnACopy("DELETE FROM OutputProbabilisticTransitionMean");
    EXPECT_EQ(batch.exitCode, 0) << batch.said;
    EXPECT_EQ(batch.said.find("the run takes"), std::string::npos) << batch.said;
    EXPECT_EQ(RowsOfCopy("SELECT g.ProbabilisticTransitionGroup, om.IntervalStart, om.IntervalEnd"
                         " FROM OutputProbabilisticTransitionMean om JOIN ProbabilisticTransitionGroup g"
                         " ON g.ProbabilisticTransitionGroupID = om.ProbabilisticTransitionGroupID ORDER BY 1, 2"),
              kWholeRun);
}

// Two regions, the initial conditions imported into the first only: the
// second is stored without any, runs in a batch with exit 0 and no default
// said; an area an outside edit damaged still takes the default, said.
TEST_F(SavedThenBatch, ARegionWithoutInitialConditionsIsAValidRegion) {
    const fs::path scenario = dir / "two.SCN";
    WriteFileBytes(scenario, TwoRegionExampleScenario());
    host.files.answers = {(kExamples / "distcode.txt").string()};
    host.messages.inputs = {"2", "Valley", "Hills"};
    OnModal<NewBox>([](NewBox& b) { Click(b.CancelBut); });
    Menu("MenuFileNew");
    host.files.answers = {(kExamples / "savanna.PVT").string(), scenario.string(), (kExamples / "savanna.LOC").string()};
    Menu("MenuFileImportPVT");
    ASSERT_EQ(model().gNumRegions, 2) << Shown();
    ImportConditions();
    SaveAs("Two regions");
    const char* const areas =
        "SELECT reg.Name, ic.Area, (SELECT COUNT(*) FROM InitialConditionsDetails d"
        " WHERE d.InitialConditionsID = ic.InitialConditionsID) FROM InitialConditions ic"
        " JOIN Region reg ON reg.RegionID = ic.RegionID ORDER BY reg.RegionNumber";
    ASSERT_EQ(Rows(areas), "Valley|1000|4|\nHills|100|0|\n") << Shown();

    const Batch batch = RunBatchOnACopy();
    EXPECT_EQ(batch.exitCode, 0) << batch.said;
    EXPECT_EQ(batch.said.find("the run takes"), std::string::npos) << batch.said;
    EXPECT_EQ(RowsOfCopy(areas), "Valley|1000|4|\nHills|100|0|\n");
    // Older saves stored such a region with area 0: the load gives it the
    // default without a word, and the batch saves that.
    const Batch older = RunBatchOnACopy(
        "UPDATE InitialConditions SET Area = 0 WHERE RegionID = (SELECT RegionID FROM Region WHERE Name = 'Hills')");
    EXPECT_EQ(older.exitCode, 0) << older.said;
    EXPECT_EQ(older.said.find("the run takes"), std::string::npos) << older.said;
    EXPECT_EQ(RowsOfCopy(areas), "Valley|1000|4|\nHills|100|0|\n");

    struct Damage {
        const char* name;
        const char* sql;
        const char* region;
    };
    const Damage damages[] = {
        {"negative area without conditions",
         "UPDATE InitialConditions SET Area = -5 WHERE RegionID = (SELECT RegionID FROM Region WHERE Name = 'Hills')",
         "Hills"},
        {"no area without conditions",
         "UPDATE InitialConditions SET Area = NULL WHERE RegionID = (SELECT RegionID FROM Region WHERE Name = 'Hills')",
         "Hills"},
        {"area 0 with conditions",
         "UPDATE InitialConditions SET Area = 0 WHERE RegionID = (SELECT RegionID FROM Region WHERE Name = 'Valley')",
         "Valley"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const Batch damaged = RunBatchOnACopy(d.sql);
        EXPECT_EQ(damaged.exitCode, 3) << damaged.said;
        EXPECT_NE(damaged.said.find(std::string("Area of region '") + d.region +
                                    "' (table InitialConditions) is empty, 0 or negative: the run takes 100."),
                  std::string::npos)
            << damaged.said;
    }

    // Run Settings, Initial Conditions: a Total Area of 0 takes the default
    // with one message for every region without an area.
    host.messages.shown.clear();
    OnModal<frmRunSettings>([](frmRunSettings& d) {
        ClickTab(d.tabOptions, 1);
        TypeIntoBox(d.txtArea, QStringLiteral("0"));
        Click(d.cmdOK);
    });
    Menu("MenuRunSettings");
    ASSERT_EQ(shown().size(), 1u) << Shown();
    EXPECT_EQ(shown()[0].prompt, "An invalid area was entered.\rThe default value will be used");
    EXPECT_EQ(shown()[0].title, "Warning");
    EXPECT_EQ(model().gRegionArea(1), 100.0f);
    EXPECT_EQ(model().gRegionArea(2), 100.0f);
}
