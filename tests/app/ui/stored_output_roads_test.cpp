// Stored output belongs to the project it was made for. Every road that
// gives up or replaces the project in memory, and every change of its
// classes, drops the output held for it; a project saved afterwards, under
// a new name, is stored without any of it, and the project it came from
// keeps its own rows. Roads that change nothing keep it, and a Save As
// then copies the project together with its own output.
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/DBOutputState.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "diagram/DiagramState.h"
#include "diagram/ui/NewBox.h"
#include "run/ui/frmRunSettings.h"
#include "store/ui/frmOpenProject.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

int32_t ProjectKey(const std::string& name) {
    Recordset rs = DbQuery("SELECT ProjectID FROM Project WHERE Name = ?", {name});
    return rs.Eof() ? 0 : rs.Fields(0).AsLong();
}

// The rows of the three output tables under a key, whether or not their
// classes and groups still exist.
long OutputRowCount(int32_t project) {
    long n = 0;
    for (const char* table : {"OutputEndingConditions", "OutputProbabilisticTransitionMean", "OutputTime"})
        n += DbQuery(std::string("SELECT COUNT(*) FROM ") + table + " WHERE ProjectID = ?", {project})
                 .Fields(0)
                 .AsLong();
    return n;
}

// A project's stored output with classes named by stage and cover type and
// groups by number, so that it compares across saves that give new keys.
std::vector<std::string> OutputOf(int32_t project) {
    std::vector<std::string> rows;
    for (Recordset rs = DbQuery(
             "SELECT ss.StructuralStage || '/' || ct.CoverType, oc.ECPercent, oc.ECmin, oc.ECmax, oc.ECSD"
             " FROM OutputEndingConditions oc JOIN StateClass sc ON sc.StateClassID = oc.StateClassID"
             " JOIN CoverType ct ON ct.CoverTypeID = sc.CoverTypeID"
             " JOIN StructuralStage ss ON ss.StructuralStageID = sc.StructuralStageID"
             " WHERE oc.ProjectID = ? ORDER BY 1",
             {project});
         !rs.Eof(); rs.MoveNext())
        rows.push_back("class " + rs.Fields(0).AsText() + ": " + rs.Fields(1).AsText() + " " + rs.Fields(2).AsText() +
                       " " + rs.Fields(3).AsText() + " " + rs.Fields(4).AsText());
    for (Recordset rs = DbQuery(
             "SELECT g.ProbabilisticTransitionGroup, om.IntervalStart, om.IntervalEnd, om.MeanPercent"
             " FROM OutputProbabilisticTransitionMean om JOIN ProbabilisticTransitionGroup g"
             " ON g.ProbabilisticTransitionGroupID = om.ProbabilisticTransitionGroupID"
             " WHERE om.ProjectID = ? ORDER BY 1, 2",
             {project});
         !rs.Eof(); rs.MoveNext())
        rows.push_back("group " + rs.Fields(0).AsText() + " " + rs.Fields(1).AsText() + "-" + rs.Fields(2).AsText() +
                       ": " + rs.Fields(3).AsText());
    for (Recordset rs = DbQuery("SELECT OutputTime, NumberMC FROM OutputTime WHERE ProjectID = ?", {project});
         !rs.Eof(); rs.MoveNext())
        rows.push_back("time " + rs.Fields(0).AsText() + " of " + rs.Fields(1).AsText());
    return rows;
}

class StoredOutputRoads : public KelvoApp {
public:
    using KelvoApp::ChooseInBatch;
    using KelvoApp::CloseProject;
    using KelvoApp::dir;
    using KelvoApp::form;
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::NewClass;
    using KelvoApp::OnModal;
    using KelvoApp::OpenProject;
    using KelvoApp::Save;
    using KelvoApp::Shown;

    // The example model with its initial conditions and a lone class E that
    // nothing leads into, stored as "Second" (never run, no output kept);
    // then the output kept with the project, a run, and the same model
    // stored as "First" with its output. "First" is open with it loaded.
    StoredOutputRoads() {
        NewExampleModel();
        host.files.answers = {(kExamples / "savanna.ic").string()};
        Menu("MenuFileImportIC");
        NewClass("GRS", "Late");
        SaveAs("Second");
        OnModal<frmRunSettings>([](frmRunSettings& d) {
            ClickTab(d.tabOptions, 3);
            if (!d.chkOPGenDbInd->isChecked()) Tick(d.chkOPGenDbInd);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        Menu("MenuRunStartModel");
        SaveAs("First");
        first = ProjectKey("First");
        second = ProjectKey("Second");
        // First's text files, for the project-file import.
        host.files.answers = {(dir / "First.PRJ").string()};
        Menu("MenuFileExportProjectfiles");
        prj = (dir / "First" / "First.PRJ").string();
        otherDb = (dir / "Other.mdb").string();
        fs::copy_file(dbPath, otherDb);
        BackToFirst();
        firstOutput = OutputOf(first);
    }

    void BackToFirst() {
        BackTo("First");
        ASSERT_TRUE(GetOutputInDB()) << Shown();
    }

    // Diagram > Edit Class Cover and Stage: the class's letters typed, the
    // cover type and stage picked, OK, and the answer to the question about
    // the output.
    void EditClass(const char* letters, const QString& cover, const QString& stage, int answer) {
        OnModal<NewBox>([=, this](NewBox& box) {
            TypeIntoBox(box.NewLetter, QString::fromLatin1(letters), Qt::Key_unknown);
            PickCoverAndStage(box, cover, stage);
            host.messages.answers = {answer};
            Click(box.OKBut);
            if (box.isVisible()) Click(box.CancelBut);
        });
        Menu("MenuEdit");
    }

    // The command of menu with its project list closed.
    void ListClosed(const char* menu) {
        OnModal<frmOpenProject>([](frmOpenProject& d) { Click(d.cmdCancel); });
        Menu(menu);
    }

    int32_t first = 0;
    int32_t second = 0;
    std::string prj;
    std::string otherDb;
    std::vector<std::string> firstOutput;
};

// A road taken with First open and its output loaded. dropped: the output
// held for First is gone from memory afterwards; open: a project is still
// open, and is then saved under a new name.
struct Road {
    const char* name;
    std::function<void(StoredOutputRoads&)> take;
    bool dropped;
    bool open;
};

TEST_F(StoredOutputRoads, EveryRoadThatReplacesTheProjectOrItsClassesDropsItsOutput) {
    ASSERT_FALSE(firstOutput.empty());
    ASSERT_EQ(OutputRowCount(second), 0);
    const std::string examples = kExamples.string();
    const Road roads[] = {
        // Another project takes the place of the one in memory.
        {"ImportPRJ",
         [](StoredOutputRoads& t) {
             t.host.files.answers = {t.prj};
             t.Menu("MenuFileImportProjectPRJ");
         },
         true, true},
        {"New",
         [examples](StoredOutputRoads& t) {
             t.host.files.answers = {examples + "/distcode.txt"};
             t.host.messages.inputs = {std::string("1"), std::string("Valley")};
             t.OnModal<NewBox>([](NewBox& b) { Click(b.CancelBut); });
             t.Menu("MenuFileNew");
         },
         true, true},
        {"OpenAnother", [](StoredOutputRoads& t) { t.OpenProject("Second"); }, true, true},
        {"ImportPVT",
         [examples](StoredOutputRoads& t) {
             t.host.files.answers = {examples + "/savanna.PVT", examples + "/savanna.SCN",
                                     examples + "/savanna.LOC"};
             t.Menu("MenuFileImportPVT");
         },
         true, true},
        // The project's classes change.
        {"ClassNew", [](StoredOutputRoads& t) { t.NewClass("SHR", "Late"); }, true, true},
        {"ClassCopy",
         [](StoredOutputRoads& t) {
             t.host.messages.inputs = {std::string("A")};
             t.NewClass("SHR", "Mid", "MenuDCopy");
         },
         true, true},
        {"ClassDelete",
         [](StoredOutputRoads& t) {
             t.host.messages.inputs = {std::string("E")};
             t.Menu("MenuDelete");
             EXPECT_EQ(model().gClassExists(5), 0) << t.Shown();
         },
         true, true},
        {"ClassEditAccepted", [](StoredOutputRoads& t) { t.EditClass("E", "SHR", "Late", mb::OK); }, true, true},
        // Nothing of the project changes.
        {"ClassEditCancelled", [](StoredOutputRoads& t) { t.EditClass("E", "SHR", "Late", mb::Cancel); }, false,
         true},
        {"OpenListClosed",
         [](StoredOutputRoads& t) { t.ListClosed("MenuFileOpenProject"); },
         false, true},
        {"ImportPRJCancelled", [](StoredOutputRoads& t) { t.Menu("MenuFileImportProjectPRJ"); }, false, true},
        {"Save", [](StoredOutputRoads& t) { t.Save(); }, false, true},
        // The project is given up.
        {"Close", [](StoredOutputRoads& t) { t.CloseProject(); }, true, false},
        {"DiagramCloseBox", [](StoredOutputRoads& t) { t.form->diagramWindow()->close(); }, true, false},
        {"Database",
         [](StoredOutputRoads& t) {
             t.host.files.answers = {t.otherDb};
             t.Menu("MenuFilePropDatabase");
         },
         true, false},
        {"ProjectImportMDBCancelled", [](StoredOutputRoads& t) { t.Menu("MenuFileImportProjectMDB"); }, true, false},
        {"ProjectExportMDBCancelled",
         [](StoredOutputRoads& t) { t.ListClosed("MenuFileExportProjectMDB"); },
         true, false},
        {"TransitionImportCancelled", [](StoredOutputRoads& t) { t.Menu("MenuFileImportTransProb"); }, true, false},
        {"BatchRunOfAnother", [](StoredOutputRoads& t) { t.ChooseInBatch("Second"); }, true, false},
        {"OpenOfAnUnreadableProject",
         [](StoredOutputRoads& t) {
             DbExecute("UPDATE Project SET RegionID = -RegionID WHERE Name = ?", {std::string("Second")});
             t.OpenProject("Second");
             DbExecute("UPDATE Project SET RegionID = -RegionID WHERE Name = ?", {std::string("Second")});
         },
         true, false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        host.messages.shown.clear();
        road.take(*this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(GetOutputInDB(), !road.dropped) << Shown();
        EXPECT_EQ(dbOutput().gDBOutputEC.empty(), road.dropped);
        ASSERT_EQ(diagram().FormLoaded, road.open) << Shown();
        if (road.open) {
            const std::string name = std::string("From") + road.name;
            SaveAs(QString::fromStdString(name));
            const int32_t saved = ProjectKey(name);
            ASSERT_NE(saved, 0) << Shown();
            ASSERT_NE(saved, first);
            if (road.dropped)
                EXPECT_EQ(OutputRowCount(saved), 0) << Shown();
            else
                EXPECT_EQ(OutputOf(saved), firstOutput);
        }
        EXPECT_EQ(OutputOf(first), firstOutput);
        BackToFirst();
    }
    // The batch saved Second after its run, with its output still not kept.
    EXPECT_EQ(OutputRowCount(second), 0);
}

}  // namespace
