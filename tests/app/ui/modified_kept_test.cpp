// The answer No to the save question gives nothing up by itself: a command
// that stops after it leaves the project open with its changes, marked
// "Modified", so the next Close asks again; a command that goes on gives
// the project up and the strip says "Unmodified", with nothing asked twice.
// And the Status window keeps its corner when a maximised window closes.
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <optional>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/ui/Status.h"
#include "diagram/DiagramState.h"
#include "diagram/ui/NewBox.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "run/ui/frmRunSettings.h"
#include "store/ui/frmOpenProject.h"

namespace {

namespace fs = std::filesystem;

const char* const kSaveQuestion = "Do you want to save changes you made to '";

class ModifiedKept : public KelvoApp {
public:
    using KelvoApp::BatchRun;
    using KelvoApp::dir;
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::OnModal;
    using KelvoApp::OpenProject;
    using KelvoApp::Showing;
    using KelvoApp::form;

    // "Other" (one class) and "Kept" (two classes), both stored; "Kept" open.
    ModifiedKept() {
        NewProject({"North"});
        NewClass("GRS", "Seed");
        SaveAs("Other");
        CloseProject();
        NewProject({"North"});
        NewClass("GRS", "Seed");
        NewClass("FOR", "Pole");
        SaveAs("Kept");
        otherDb = (dir / "Other.mdb").string();
        fs::copy_file(dbPath, otherDb);
        host.messages.shown.clear();
    }

    // Run > Settings: the timesteps typed, OK: the project is modified.
    void EditTimesteps(int years) {
        OnModal<frmRunSettings>([years](frmRunSettings& d) {
            ClickTab(d.tabOptions, 0);
            TypeIntoBox(d.txtGeneral[0], QString::number(years));
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        ASSERT_EQ(runSettings().gYears, years);
        ASSERT_EQ(ModifiedLabel(), "Modified");
    }

    QString ModifiedLabel() const { return form->statusWindow()->ModifyLabel->text(); }

    int SaveQuestions() const {
        int n = 0;
        for (const ShownMessage& m : host.messages.shown) n += m.prompt.rfind(kSaveQuestion, 0) == 0;
        return n;
    }

    // "Kept" open, unmodified, on the first database.
    void BackToKept() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.messages.answers.clear();
        host.files.answers.clear();
        if (gDB().Connection().Path() != dbPath) {
            if (statusStrip().Modified()) host.messages.answers.push_back(mb::No);
            host.files.answers.push_back(dbPath);
            Menu("MenuFilePropDatabase");
        }
        if (diagram().FormLoaded) {
            if (statusStrip().Modified()) host.messages.answers.push_back(mb::No);
            CloseProject();
        }
        OpenProject("Kept");
        ASSERT_EQ(model().gProjectName, "Kept") << Shown();
        host.messages.shown.clear();
    }

    std::string otherDb;
};

// A command that asks the save question, answered No, and what it meets
// after the answer. open: the project on screen afterwards ("" none);
// kept: the edit is still in memory and unsaved.
struct Road {
    const char* name;
    std::function<void(ModifiedKept&)> command;
    const char* open;
    bool kept;
};

TEST_F(ModifiedKept, EveryCommandThatAsksKeepsOrGivesUpTheChanges) {
    const std::string defs = (dir / "defs" / "distcode.txt").string();
    const Road roads[] = {
        // Stopped after the answer: the project and its changes stay.
        {"NewEscapeAtDefinitionFiles", [](ModifiedKept& t) { t.Menu("MenuFileNew"); }, "Kept", true},
        {"OpenCancelInList",
         [](ModifiedKept& t) {
             t.OnModal<frmOpenProject>([](frmOpenProject& d) { Click(d.cmdCancel); });
             t.Menu("MenuFileOpenProject");
         },
         "Kept", true},
        {"DatabaseCancelInFileDialog", [](ModifiedKept& t) { t.Menu("MenuFilePropDatabase"); }, "Kept", true},
        {"BatchCancelInList", [](ModifiedKept& t) { t.BatchRun(nullptr); }, "Kept", true},
        {"PrjCancelInFileDialog", [](ModifiedKept& t) { t.Menu("MenuFileImportProjectPRJ"); }, "Kept", true},
        {"PrjFileUnreadable",
         [](ModifiedKept& t) {
             t.host.files.answers = {(t.dir / "missing.PRJ").string()};
             t.Menu("MenuFileImportProjectPRJ");
         },
         "Kept", true},
        {"ExitRefusedByAClassWindow",
         [](ModifiedKept& t) {
             t.host.messages.inputs = {std::string("A")};
             t.Menu("MenuChange");
             ASSERT_NE(t.Showing<SourceFrm>(), nullptr);
             t.host.messages.answers = {mb::No};
             t.Menu("MenuFileExit");
             EXPECT_EQ(t.host.messages.lastPrompt(),
                       "Please close all Class Properties forms before closing this project.");
             EXPECT_TRUE(t.form->isVisible());
             Click(t.Showing<SourceFrm>()->cmdCancel);
         },
         "Kept", true},
        // The transition export reads the database: the project stays, unsaved.
        {"TransitionExportCancelled", [](ModifiedKept& t) { t.Menu("MenuFileExportTransProb"); }, "Kept", true},
        {"TransitionExportDone",
         [](ModifiedKept& t) {
             t.host.files.answers = {(t.dir / "prob.csv").string()};
             t.Menu("MenuFileExportTransProb");
             EXPECT_TRUE(fs::exists(t.dir / "prob.csv"));
         },
         "Kept", true},

        // Going on: the project is given up, and with it its Modified mark.
        {"NewCompleted",
         [defs](ModifiedKept& t) {
             t.host.files.answers = {defs};
             t.host.messages.inputs = {std::string("1"), std::string("North")};
             t.OnModal<NewBox>([](NewBox& b) { Click(b.CancelBut); });
             t.Menu("MenuFileNew");
         },
         "Project1", false},
        {"OpenOther", [](ModifiedKept& t) { t.OpenProject("Other"); }, "Other", false},
        // The load has replaced the project before it fails.
        {"OpenOfAnUnreadableProject",
         [](ModifiedKept& t) {
             DbExecute("UPDATE Project SET RegionID = -RegionID WHERE Name = ?", {std::string("Other")});
             t.OpenProject("Other");
             DbExecute("UPDATE Project SET RegionID = -RegionID WHERE Name = ?", {std::string("Other")});
             EXPECT_EQ(t.host.messages.lastPrompt().rfind("Error opening the project.", 0), 0u);
         },
         "", false},
        {"Close", [](ModifiedKept& t) { t.Menu("MenuFileCloseProject"); }, "", false},
        {"DatabaseOther",
         [](ModifiedKept& t) {
             t.host.files.answers = {t.otherDb};
             t.Menu("MenuFilePropDatabase");
             EXPECT_EQ(gDB().Connection().Path(), t.otherDb);
         },
         "", false},
        {"BatchRun", [](ModifiedKept& t) { t.BatchRun("Other"); }, "", false},
        {"DiagramCloseBox", [](ModifiedKept& t) { t.form->diagramWindow()->close(); }, "", false},
        // The transition import closes the project before its file dialog.
        {"TransitionImportCancelled", [](ModifiedKept& t) { t.Menu("MenuFileImportTransProb"); }, "", false},
        {"ProjectExportCancelInList",
         [](ModifiedKept& t) {
             t.OnModal<frmOpenProject>([](frmOpenProject& d) { Click(d.cmdCancel); });
             t.Menu("MenuFileExportProjectMDB");
         },
         "", false},
        {"ProjectImportCancelInFileDialog", [](ModifiedKept& t) { t.Menu("MenuFileImportProjectMDB"); }, "", false},
    };
    int years = 40;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        EditTimesteps(++years);
        host.messages.shown.clear();
        host.messages.answers = {mb::No};
        host.files.answers.clear();
        road.command(*this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(SaveQuestions(), 1) << Shown();
        EXPECT_TRUE(host.files.answers.empty());

        if (road.kept) {
            ASSERT_TRUE(diagram().FormLoaded) << Shown();
            EXPECT_EQ(model().gProjectName, road.open);
            EXPECT_EQ(runSettings().gYears, years);
            EXPECT_TRUE(statusStrip().Modified());
            EXPECT_EQ(ModifiedLabel(), "Modified");
            // The next Close asks again; Cancel keeps the project.
            host.messages.shown.clear();
            host.messages.answers = {mb::Cancel};
            Menu("MenuFileCloseProject");
            EXPECT_EQ(SaveQuestions(), 1) << Shown();
            EXPECT_TRUE(diagram().FormLoaded);
            continue;   // the next edit goes on top of this one
        }

        EXPECT_FALSE(statusStrip().Modified());
        EXPECT_EQ(ModifiedLabel(), "Unmodified");
        EXPECT_EQ(diagram().FormLoaded, *road.open != '\0');
        if (diagram().FormLoaded) {
            EXPECT_EQ(model().gProjectName, road.open);
            host.messages.shown.clear();
            Menu("MenuFileCloseProject");
            EXPECT_EQ(SaveQuestions(), 0) << Shown();
        }
        BackToKept();
        // What was given up unsaved is not in the database.
        EXPECT_NE(runSettings().gYears, years);
    }
}

// Exit after No closes the program; the diagram closing with it does not
// ask the question a second time.
TEST_F(ModifiedKept, ExitAsksOnce) {
    EditTimesteps(55);
    host.messages.answers = {mb::No};
    Menu("MenuFileExit");
    EXPECT_EQ(SaveQuestions(), 1) << Shown();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(diagram().FormLoaded);
}

// A maximised Class Properties window closed: the area activates and
// maximises another window, and the Status window must not be the one
// that stays maximised over the diagram.
TEST_F(ModifiedKept, StatusWindowKeepsItsCornerWhenAMaximisedWindowCloses) {
    QMdiSubWindow* strip = form->statusWindow()->window();
    const QSize size = strip->size();
    for (const char* close : {"Cancel", "CloseBox"}) {
        SCOPED_TRACE(close);
        host.messages.inputs = {std::string("A")};
        Menu("MenuChange");
        SourceFrm* props = Showing<SourceFrm>();
        ASSERT_NE(props, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(props->parentWidget());
        ASSERT_NE(sub, nullptr);
        // Worked in first, as a user clicks into it, then maximised.
        Activate(props);
        QTest::mouseClick(props->cmdCancel->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        QApplication::processEvents();
        ASSERT_EQ(form->mdiArea()->activeSubWindow(), sub);
        sub->showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(sub->isMaximized());
        if (std::string(close) == "Cancel") Click(props->cmdCancel);
        else sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(Showing<SourceFrm>(), nullptr);

        EXPECT_FALSE(strip->isMaximized());
        EXPECT_TRUE(strip->isVisible());
        EXPECT_EQ(strip->size(), size);
        const QSize client = form->mdiArea()->viewport()->size();
        EXPECT_EQ(strip->geometry().right() + 1, client.width());
        EXPECT_EQ(strip->geometry().bottom() + 1, client.height());
    }
}

}  // namespace
