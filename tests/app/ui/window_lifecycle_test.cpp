// The windows that hold project data and the commands that close or replace
// the project under them: each window is closed, or the command is refused
// before anything changes, and the other project of the database is never
// written. Then the roads between the commands: a batch run from the menu,
// failed imports, a refused Database or Close, results made invalid.
#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app_fixture.h"
#include "core/SelectDatabase.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "diagram/DiagramState.h"
#include "diagram/ui/NewBox.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "editors/regions/ui/Regions.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "graphs/ui/GraphCommands.h"
#include "graphs/ui/GraphFrm.h"
#include "graphs/ui/frmGraphOpt.h"
#include "multipliers/annual/ui/frmDefYSG.h"
#include "platform/sqlite_db.h"
#include "run/ui/frmBatchRun.h"
#include "store/ui/frmOpenProject.h"
#include "sim/ui/EndCond.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

// Every stored row of the project, table by table, as text.
std::string StoredRows(const std::string& path, int32_t project) {
    // Reads the file through its own connection and, for each table that has a ProjectID column,
    // appends one line "table:" followed by every cell of the project's rows, each cell ending in
    // "|". For example, a table T with a single row holding 5 and "x" gives "T:5|x|\n". Tables
    // without ProjectID are skipped, so only rows that belong to a project are compared.
    SqliteDb db;
    db.Open(path);
    std::string all;
    const SqliteRows tables = db.Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (size_t t = 0; t < tables.rows; ++t) {
        const std::string table = tables.cells[t].AsText();
        const SqliteRows columns = db.Query("SELECT name FROM pragma_table_info(?)", {table});
        bool keyed = false;
        for (size_t c = 0; c < columns.rows; ++c) keyed = keyed || columns.cells[c].AsText() == "ProjectID";
        if (!keyed) continue;
        // Ordering by the first column makes two reads of unchanged rows produce the same text,
        // whatever order the rows were written in.
        const SqliteRows rows = db.Query("SELECT * FROM \"" + table + "\" WHERE ProjectID = ? ORDER BY 1", {project});
        all += table + ":";
        for (const DbValue& v : rows.cells) all += v.AsText() + "|";
        all += "\n";
    }
    return all;
}

// With KELVO_SCREENSHOTS set, the main window as the user sees it, to
// /tmp/kelvo-<name>.png.
void Snap(QWidget* w, const char* name) {
    // Without the variable nothing is grabbed, so ordinary runs write no files.
    if (!std::getenv("KELVO_SCREENSHOTS")) return;
    // Pending paint events are handled first, so the grab shows the state the checks just saw.
    QApplication::processEvents();
    w->grab().save(QStringLiteral("/tmp/kelvo-%1.png").arg(QString::fromLatin1(name)));
}

// The shared steps of this file's tests. TwoProjects sets up the stored projects and their ids,
// and BackToMain returns to the same starting point between the cases of a loop.
class WindowLifecycle : public KelvoApp {
public:
    // For the tables' steps, which get the fixture as an argument.
    using KelvoApp::CloseProject;
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::NewProject;
    using KelvoApp::OnModal;
    using KelvoApp::OpenProject;
    using KelvoApp::Shown;
    using KelvoApp::Showing;

    // Two stored projects, "Other" and "Main", with two classes and a fire
    // pathway each; "Main" stays open.
    void TwoProjects() {
        // "Other" is stored and closed first, so the open "Main" and its rows are written second,
        // on the same database.
        NewProject({"North"});
        NewClass("GRS", "Seed");
        NewClass("FOR", "Pole");
        TypeFirePathway();
        SaveAs("Other");
        otherId = model().gProjectID;
        CloseProject();
        NewProject({"North", "South"});
        NewClass("GRS", "Seed");
        NewClass("FOR", "Pole");
        TypeFirePathway();
        SaveAs("Main");
        mainId = model().gProjectID;
        // A failed ASSERT here returns only from this helper. The test body goes on with ids of
        // zero and its own checks then fail.
        ASSERT_NE(otherId, 0);
        ASSERT_NE(mainId, 0);
        // This snapshot is taken once both projects are stored. Every later comparison against it
        // shows that nothing since then wrote Other's rows.
        otherRows = StoredRows(dbPath, otherId);
        // A fresh blank database as the target of File > Database. copy_file refuses an existing
        // target, so this helper runs at most once per test.
        otherDb = (dir / "Second.mdb").string();
        fs::copy_file(KELVO_BIN_DIR "/Kelvo_Blank.mdb", otherDb);
    }

    bool Enabled(const char* menu) const { return form->Menu(QString::fromLatin1(menu))->isEnabled(); }

    // The diagram windows the main window holds (shown or not).
    int DiagramWindows() const {
        // Hidden subwindows count too, so a diagram that was only hidden and not closed still
        // shows up here.
        int n = 0;
        for (QMdiSubWindow* w : form->mdiArea()->subWindowList())
            if (w->windowTitle().startsWith(QStringLiteral("Transition Pathway Diagram"))) ++n;
        return n;
    }

    // The Window menu's entries for diagram windows.
    int DiagramEntriesInWindowMenu() const {
        // -1 tells a missing menu apart from a menu with no diagram entries.
        QMenu* menu = form->SubMenu(QStringLiteral("mnuWindow"));
        if (!menu) return -1;
        // The signal is raised by hand, so any entries the menu fills in when it opens are there
        // before they are counted.
        emit menu->aboutToShow();
        int n = 0;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QStringLiteral("Transition Pathway Diagram"))) ++n;
        return n;
    }

public:
    // File > Database... onto the database at path.
    void SwitchDatabase(const std::string& path) {
        // The path is queued before the click because the file question is answered from the queue
        // while the command runs.
        host.files.answers.push_back(path);
        Menu("MenuFilePropDatabase");
    }

protected:
    // Back to "Main" open and unmodified on the first database.
    void BackToMain() {
        // Windows closed with deleteLater are destroyed now, so they cannot answer the queries
        // that follow.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A pending save question is answered No, which leaves the stored rows as they were.
        if (statusStrip().Modified()) host.messages.answers.push_back(mb::No);
        if (gDB().Connection().Path() != dbPath) SwitchDatabase(dbPath);
        // A loaded diagram is taken as the sign that a project is still open and must be closed
        // before the open.
        if (diagram().FormLoaded) CloseProject();
        OpenProject("Main");
        ASSERT_EQ(model().gProjectID, mainId) << Shown();
        // The messages of the return trip are dropped, so the next case starts counting from zero.
        host.messages.shown.clear();
    }

public:
    // File > Import > PVT of the example's pathway file: its cover types and
    // transition codes are not the project's, so the import fails.
    void FailedPvtImport() {
        // The answers are queued in order: pathway, scenario, then location file.
        host.files.answers = {(kExamples / "savanna.PVT").string(), (kExamples / "savanna.SCN").string(),
                              (kExamples / "savanna.LOC").string()};
        Menu("MenuFileImportPVT");
        // Any answer the failed import did not use is dropped, so it cannot answer a later
        // command's question.
        host.files.answers.clear();
    }

public:
    // The ids are zero until TwoProjects stores both projects.
    int32_t otherId = 0;
    int32_t mainId = 0;
    std::string otherRows;
    std::string otherDb;
};

// --- the table: windows x project commands --------------------------------------------------

enum class Rule { Refuses, Closes };

// One window kind. open shows it, showing returns it while it is up or null otherwise, and dismiss
// closes it after a refused command. Only refusing rows call dismiss, so closing rows leave it
// empty.
struct WindowRow {
    const char* name;
    Rule rule;
    std::function<void(WindowLifecycle&)> open;
    std::function<QWidget*(WindowLifecycle&)> showing;
    std::function<void(QWidget*)> dismiss;
};

struct CommandColumn {
    const char* name;
    // Goes through with the command, answering every question it asks.
    std::function<void(WindowLifecycle&)> complete;
    // Clicked with no answers queued, so only the refusal message can appear.
    const char* menu;   // the entry clicked when the command is to be refused
};

class WindowTable : public WindowLifecycle {
protected:
    // The two projects are set up once per row. Each column then reopens the window on "Main" and
    // BackToMain restores "Main" before the next column.
    void RunRow(const WindowRow& row) {
        TwoProjects();
        const std::vector<CommandColumn> columns = {
            {"Close", [](WindowLifecycle& t) { t.CloseProject(); }, "MenuFileCloseProject"},
            {"New", [](WindowLifecycle& t) { t.NewProject({"East"}); }, "MenuFileNew"},
            {"OpenAnother", [](WindowLifecycle& t) { t.OpenProject("Other"); }, "MenuFileOpenProject"},
            {"Database", [](WindowLifecycle& t) { t.SwitchDatabase(t.otherDb); }, "MenuFilePropDatabase"},
            {"BatchRun",
             [](WindowLifecycle& t) {
                 // The handler is registered before the menu entry that shows the modal dialog. It
                 // picks "Main" alone from the available list and confirms.
                 t.OnModal<frmBatchRun>([](frmBatchRun& d) {
                     const auto found = d.lstAvailable->findItems(QStringLiteral("Main"), Qt::MatchExactly);
                     ASSERT_EQ(found.size(), 1);
                     QTest::mouseClick(d.lstAvailable->viewport(), Qt::LeftButton, {},
                                       d.lstAvailable->visualItemRect(found.front()).center());
                     Click(d.cmdRight[0]);
                     Click(d.OKcmd);
                 });
                 t.Menu("MenuRunBatchRun");
             },
             "MenuRunBatchRun"},
            {"FailedPvtImport", [](WindowLifecycle& t) { t.FailedPvtImport(); }, "MenuFileImportPVT"},
        };
        for (const CommandColumn& col : columns) {
            // A failure is labelled with its row and column, for example "Regions x Database".
            SCOPED_TRACE(std::string(row.name) + " x " + col.name);
            row.open(*this);
            QWidget* w = row.showing(*this);
            ASSERT_NE(w, nullptr) << Shown();
            // Earlier messages are cleared, so the refusal is the first message shown.
            host.messages.shown.clear();
            const std::string caption = form->windowTitle().toStdString();
            if (row.rule == Rule::Refuses) {
                Menu(col.menu);
                ASSERT_FALSE(shown().empty()) << "nothing refused the command";
                // rfind at position 0 is a starts-with test. The one message must begin "Please
                // close".
                EXPECT_EQ(shown().front().prompt.rfind("Please close", 0), 0u) << Shown();
                EXPECT_EQ(shown().size(), 1u) << Shown();
                EXPECT_EQ(model().gProjectID, mainId);
                EXPECT_TRUE(diagram().FormLoaded);
                EXPECT_EQ(gDB().Connection().Path(), dbPath);
                EXPECT_EQ(form->windowTitle().toStdString(), caption);
                // The same window object is still shown, so the refused command neither closed nor
                // replaced it.
                EXPECT_EQ(row.showing(*this), w);
                row.dismiss(w);
            } else {
                col.complete(*this);
                // Deferred deletes are flushed before showing is asked again, so a window closed
                // with deleteLater reads as gone.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ(row.showing(*this), nullptr) << Shown();
            }
            // Saved, the project in memory writes its own rows only.
            if (model().gProjectID == mainId && Enabled("MenuSave")) Save();
            // This must hold after every column, including the batch run and the failed import.
            EXPECT_EQ(StoredRows(dbPath, otherId), otherRows);
            BackToMain();
        }
    }
};

TEST_F(WindowTable, RegionsWindowRefusesEveryCommand) {
    RunRow({"Regions", Rule::Refuses, [](WindowLifecycle& t) { t.Menu("MenuFilePropMngRegion"); },
            [](WindowLifecycle& t) -> QWidget* { return t.Showing<Regions>(); },
            [](QWidget* w) { Click(static_cast<Regions*>(w)->cmdCancel); }});
}

TEST_F(WindowTable, ClassPropertiesWindowRefusesEveryCommand) {
    RunRow({"ClassProperties", Rule::Refuses,
            [](WindowLifecycle& t) {
                // "A" is queued as the answer to the text input that the Change command asks for.
                t.host.messages.inputs = {std::string("A")};
                t.Menu("MenuChange");
            },
            [](WindowLifecycle& t) -> QWidget* { return t.Showing<SourceFrm>(); },
            [](QWidget* w) { Click(static_cast<SourceFrm*>(w)->cmdCancel); }});
}

TEST_F(WindowTable, ResultsWindowClosesWithItsProject) {
    RunRow({"Results", Rule::Closes,
            [](WindowLifecycle& t) {
                // A run comes first, since the graph command works on valid results.
                t.Menu("MenuRunStartModel");
                ASSERT_TRUE(model().gResultsValid) << t.Shown();
                t.OnModal<frmGraphOpt>([](frmGraphOpt& opt) { Click(opt.cmdOK); });
                t.Menu("MenuRunGraphResults");
            },
            [](WindowLifecycle&) -> QWidget* {
                // A results window that exists but is hidden counts as closed.
                GraphFrm* w = ResultsWindowHost() ? ResultsWindowHost()->window() : nullptr;
                return w && w->isVisible() ? w : nullptr;
            },
            {}});
}

// Probabilistic Transitions, Final Conditions and the YSG editor are modal:
// while one is up no project command can be reached.
TEST_F(WindowLifecycle, ModalWindowsBlockEveryProjectCommand) {
    TwoProjects();
    Menu("MenuRunStartModel");
    ASSERT_TRUE(model().gResultsValid) << Shown();
    // Each modal dialog must be the active modal widget. It is closed here so that the menu call
    // returns.
    const auto blocks = [this](QWidget& w) {
        EXPECT_EQ(QApplication::activeModalWidget(), &w);
        EXPECT_TRUE(w.isModal());
        EXPECT_TRUE(form->isEnabled());  // only blocked, not disabled
        w.close();
    };
    // Each handler is registered before its own menu entry, and the three dialogs are checked one
    // after the other.
    OnModal<frmProbabilistic>(blocks);
    Menu("MenuDiagramEditPathwaysProb");
    OnModal<EndCond>(blocks);
    Menu("MenuRunViewFinal");
    OnModal<frmDefYSG>(blocks);
    Menu("MenuVarYSG");
    // None of the three dialogs changed the open project.
    EXPECT_EQ(model().gProjectID, mainId);
}

// --- Run > Batch Run from the menu -------------------------------------------------------------

TEST_F(WindowLifecycle, BatchRunClosesTheOldDiagram) {
    TwoProjects();
    // A single diagram window at the start, the one of "Main".
    ASSERT_EQ(DiagramWindows(), 1);
    // A second batch runs with no diagram window left, so closing the old diagram must also work
    // when there is nothing to close.
    for (int batch = 1; batch <= 2; ++batch) {
        SCOPED_TRACE(batch);
        OnModal<frmBatchRun>([](frmBatchRun& d) {
            // cmdRight[1] puts both stored projects into the batch, as the next test's count of 2
            // shows.
            Click(d.cmdRight[1]);
            Click(d.OKcmd);
        });
        Menu("MenuRunBatchRun");
        // Deletes and other events are handled, so the diagram window closed by the batch is gone
        // before it is counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_NE(Shown().find("Batch Run complete."), std::string::npos) << Shown();
        EXPECT_EQ(DiagramWindows(), 0);
        // The Window menu must not list the closed diagram either.
        EXPECT_EQ(DiagramEntriesInWindowMenu(), 0);
        Snap(form.get(), "batch-run-done");
        host.messages.shown.clear();
    }
    // The project the batch left in memory opens again as usual.
    OpenProject("Main");
    // Reopening gives exactly one diagram window, not a leftover plus a new one.
    EXPECT_EQ(DiagramWindows(), 1);
}

TEST_F(WindowLifecycle, BatchRunLeftWithoutOkRunsNothing) {
    TwoProjects();
    // Main's stored rows before any attempt, checked again after both ways out.
    const std::string mainRows = StoredRows(dbPath, mainId);
    const std::pair<const char*, std::function<void(frmBatchRun&)>> ways[] = {
        {"Escape", [](frmBatchRun& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"CloseBox", [](frmBatchRun& d) { d.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        host.messages.shown.clear();
        OnModal<frmBatchRun>([&leave](frmBatchRun& d) {
            Click(d.cmdRight[1]);
            // Both projects are in the selected list, so leaving without OK is the only thing that
            // stops them from running.
            ASSERT_EQ(d.lstSelected->count(), 2);
            Snap(&d, "batch-run-list");
            leave(d);
        });
        Menu("MenuRunBatchRun");
        // Leaving the dialog shows no message at all.
        EXPECT_EQ(Shown(), "");
        EXPECT_EQ(model().gProjectID, mainId);
        EXPECT_TRUE(diagram().FormLoaded);
        // No run happened, so there are no valid results and "Main" can still be saved.
        EXPECT_FALSE(model().gResultsValid);
        EXPECT_TRUE(Enabled("MenuSave"));
    }
    EXPECT_EQ(StoredRows(dbPath, mainId), mainRows);
    EXPECT_EQ(StoredRows(dbPath, otherId), otherRows);
}

// --- failed imports -------------------------------------------------------------------------

// File > New on the example's definitions with one region "Valley", then its
// pathway, scenario and location files: the example model, stored as "Savanna".
class FailedImport : public WindowLifecycle {
protected:
    // NewExampleModel comes from the fixture. Its four classes are checked before the project is
    // stored.
    void ExampleProject() {
        NewExampleModel();
        ASSERT_EQ(model().gNumClasses, 4) << Shown();
        SaveAs("Savanna");
        ASSERT_NE(model().gProjectID, 0);
    }

    // A copy of the example file with the grazing code made unknown.
    std::string WithUnknownCode(const char* file) {
        std::string text = ReadFileBytes(kExamples / file);
        // Each "GRAZ" becomes "XXXX". The search resumes at the replaced spot, and since the text
        // keeps its length and the new text cannot match, "GRAZGRAZ" becomes "XXXXXXXX" in two
        // steps.
        for (size_t at = text.find("GRAZ"); at != std::string::npos; at = text.find("GRAZ", at)) text.replace(at, 4, "XXXX");
        // The copy keeps the example's file name but lives in the test's directory.
        const fs::path copy = dir / file;
        WriteFileBytes(copy, text);
        return copy.string();
    }
};

// The import refused after its model reset: the error shows once and the
// project stays open as it was stored, its diagram drawn, nothing to save.
TEST_F(FailedImport, KeepsTheProjectAsItWas) {
    ExampleProject();
    const int32_t key = model().gProjectID;
    host.messages.shown.clear();
    host.files.answers = {WithUnknownCode("savanna.PVT"), (kExamples / "savanna.SCN").string(),
                          (kExamples / "savanna.LOC").string()};
    Menu("MenuFileImportPVT");
    int errors = 0;
    // Warnings that start with "You are about to make a substantial change" are not counted. Every
    // other message counts as an error.
    for (const ShownMessage& m : shown())
        if (m.prompt.rfind("You are about to make a substantial change", 0) != 0) ++errors;
    EXPECT_EQ(errors, 1) << "the error shows once: " << Shown();
    Snap(form.get(), "failed-import");
    EXPECT_TRUE(diagram().FormLoaded);
    EXPECT_EQ(DiagramWindows(), 1);
    EXPECT_EQ(model().gProjectID, key);
    EXPECT_EQ(model().gNumClasses, 4);
    EXPECT_TRUE(Enabled("MenuSave"));
    // After the failed import nothing is marked modified, yet Save stays enabled.
    EXPECT_FALSE(statusStrip().Modified());
    host.messages.shown.clear();
    // Closing and reopening shows the stored project is the one the import left.
    CloseProject();
    OpenProject("Savanna");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(model().gProjectID, key);
    EXPECT_EQ(model().gNumClasses, 4);
    EXPECT_EQ(DiagramWindows(), 1);
}

// --- refused commands change nothing --------------------------------------------------------------

TEST_F(WindowLifecycle, DatabaseRefusedWithAClassWindowOpenSwitchesNothing) {
    TwoProjects();
    host.messages.inputs = {std::string("A")};
    Menu("MenuChange");
    ASSERT_NE(Showing<SourceFrm>(), nullptr);
    const QString caption = form->windowTitle();
    // The most recent database setting, which a completed switch would change.
    const std::string recent = host.settings.GetSetting("Kelvo", "Settings", "LastDB0", "");
    host.messages.shown.clear();
    host.files.answers = {otherDb};
    Menu("MenuFilePropDatabase");
    EXPECT_EQ(Shown(), "[Please close all Class Properties forms before closing this project.] ");
    // The queued path is still there, so no file dialog opened before the refusal.
    EXPECT_EQ(host.files.answers.size(), 1u) << "no file dialog before the refusal";
    EXPECT_EQ(gDB().Connection().Path(), dbPath);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(host.settings.GetSetting("Kelvo", "Settings", "LastDB0", ""), recent);
    EXPECT_EQ(model().gProjectID, mainId);
    EXPECT_TRUE(Enabled("MenuSave"));
    Snap(form.get(), "database-refused");
    host.files.answers.clear();
}

TEST_F(WindowLifecycle, CloseRefusedWithAClassWindowOpenAsksNothing) {
    TwoProjects();
    host.messages.inputs = {std::string("A")};
    Menu("MenuChange");
    ASSERT_NE(Showing<SourceFrm>(), nullptr);
    // An unsaved edit would normally lead to a save question. The queued No would answer it if one
    // appeared.
    statusStrip().SetModified(true);   // an edit not saved yet
    host.messages.shown.clear();
    host.messages.answers = {mb::No};
    Menu("MenuFileCloseProject");
    EXPECT_EQ(Shown(), "[Please close all Class Properties forms before closing this project.] ");
    // The edit is still marked unsaved, so the refused close neither saved it nor discarded it.
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_EQ(model().gProjectID, mainId);
    Snap(form.get(), "close-refused");
    host.messages.answers.clear();
}

// --- results made invalid ----------------------------------------------------------------------

TEST_F(WindowLifecycle, ResultsMadeInvalidCannotBeViewed) {
    TwoProjects();
    const std::pair<const char*, std::function<void(WindowLifecycle&)>> ways[] = {
        {"OpenCancelled",
         [](WindowLifecycle& t) {
             // Cancelling the Open dialog leaves "Main" loaded but must still invalidate its
             // results.
             t.OnModal<frmOpenProject>([](frmOpenProject& d) { Click(d.cmdCancel); });
             t.Menu("MenuFileOpenProject");
             EXPECT_EQ(model().gProjectID, t.mainId);
         }},
    };
    for (const auto& [name, invalidate] : ways) {
        SCOPED_TRACE(name);
        Menu("MenuRunStartModel");
        ASSERT_TRUE(model().gResultsValid) << Shown();
        OnModal<frmGraphOpt>([](frmGraphOpt& opt) { Click(opt.cmdOK); });
        Menu("MenuRunGraphResults");
        // The results are viewable before the invalidating step, so the checks after it mean
        // something.
        ASSERT_TRUE(Enabled("MenuRunViewFinal"));
        host.messages.shown.clear();
        invalidate(*this);
        EXPECT_FALSE(model().gResultsValid);
        EXPECT_FALSE(Enabled("MenuRunGraphResults"));
        EXPECT_FALSE(Enabled("MenuRunViewFinal"));
        // A results window that was never made or is now hidden both pass.
        EXPECT_TRUE(ResultsWindowHost()->window() == nullptr || !ResultsWindowHost()->window()->isVisible());
        // A new run stays possible.
        EXPECT_TRUE(Enabled("MenuRunStartModel"));
        Snap(form.get(), (std::string("results-invalid-") + name).c_str());
    }
}

// --- the status strip ---------------------------------------------------------------------------

TEST_F(WindowLifecycle, StatusStripForgetsTheScenarioAndPathwaySet) {
    TwoProjects();
    const std::pair<const char*, std::function<void(WindowLifecycle&)>> ways[] = {
        {"Close", [](WindowLifecycle& t) { t.CloseProject(); }},
        {"New", [](WindowLifecycle& t) { t.NewProject({"East"}); }},
        {"Database", [](WindowLifecycle& t) { t.SwitchDatabase(t.otherDb); }},
    };
    for (const auto& [name, act] : ways) {
        SCOPED_TRACE(name);
        // As a scenario and pathway import of the open project left them.
        statusStrip().SetSCNLabel("SCN: savanna.SCN");
        statusStrip().SetPVTLabel("PVT: Savanna");
        act(*this);
        // Each label falls back to its bare prefix once the project is gone or replaced.
        EXPECT_EQ(statusStrip().SCNLabel(), "SCN:");
        EXPECT_EQ(statusStrip().PVTLabel(), "PVT:");
        Snap(form.get(), (std::string("strip-after-") + name).c_str());
        if (std::string(name) == "New") {
            // Only File > New puts up a new region, here the "East" it was given.
            EXPECT_EQ(statusStrip().REGLabel(), "Region: East");
        }
        BackToMain();
    }
}

// --- the transition imports close the project --------------------------------------------------

TEST_F(WindowLifecycle, TransitionImportClosesTheDiagramWithItsProject) {
    TwoProjects();
    ASSERT_EQ(DiagramWindows(), 1);
    // An empty answer makes the import give up at its file dialog.
    host.files.answers = {""};   // the import itself given up at its file
    Menu("MenuFileImportTransProb");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Even when the import itself is given up, the project and its diagram are closed: the id is 0
    // and Save is disabled.
    EXPECT_FALSE(diagram().FormLoaded);
    EXPECT_EQ(DiagramWindows(), 0);
    EXPECT_EQ(model().gProjectID, 0);
    EXPECT_FALSE(Enabled("MenuSave"));
    // Reopening "Main" gives one diagram window again.
    OpenProject("Main");
    EXPECT_EQ(DiagramWindows(), 1);
}

}  // namespace
