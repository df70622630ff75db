// What can happen while a run goes on: every road still within the user's
// reach is refused or harmless, the run goes on to its end, and its results
// are the project's that ran. Beside it, a menu state that only the
// program's state sets: Close after an export's save question, the greyed
// panels that still open their dialogs, and Window > Cascade.
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>

#include "app_fixture.h"
#include "core/CommandGate.h"
#include "core/MainMenu.h"
#include "core/StaleResults.h"
#include "core/StatusPanels.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/ui/RunStatusBar.h"
#include "core/ui/Status.h"
#include "graphs/ui/GraphCommands.h"
#include "graphs/ui/GraphFrm.h"
#include "graphs/ui/frmGraphOpt.h"
#include "store/ui/frmSaveAs.h"
#include "support/mouse_input.h"

namespace {

// "Ran" (two regions, two classes, a fire pathway, 100 timesteps) is open;
// "Other" is the database's second project.
class RunRoads : public KelvoApp {
protected:
    RunRoads() {
        NewProject({"East"});
        NewClass("GRS", "Seed");
        SaveAs("Other");
        CloseProject();
        NewProject({"North", "South"});
        NewClass("GRS", "Seed");
        NewClass("FOR", "Pole");
        TypeFirePathway();
        SaveAs("Ran");
        host.messages.shown.clear();
    }

    bool Enabled(const char* entry) const { return form->Menu(QString::fromLatin1(entry))->isEnabled(); }
    // Every entry the menu state sets shows as it says now.
    void ExpectMenusAsTheStateSays() const {
        for (const MenuSetting& s : MenuStateNow()) {
            const QAction* a = form->Menu(QString::fromLatin1(s.entry));
            if (!a) continue;
            // A hidden action reads as disabled.
            if (s.property == MenuProperty::Enabled)
                EXPECT_EQ(a->isEnabled(), s.value && a->isVisible()) << s.entry;
            else
                EXPECT_EQ(a->isVisible(), s.value) << s.entry;
        }
    }
    // A key pressed with the main window in front, as a shortcut of its menus.
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), key, mods);
    }
    static void Settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // What a road done during a run left, seen at once, under the run.
    struct During {
        bool acted = false;
        bool running = false;
        bool projectOpen = false;
        std::string project;
        bool mainWindowShown = false;
        bool exitEnabled = true, openEnabled = true;
        bool annualOnBefore = false, annualOnAfter = false;
        std::string modals;
    };
    // Starts the run by start (Start Model or a batch), does act at the run's
    // first progress report, where it lets window events through.
    During RunDoing(const std::function<void()>& start, const std::function<void()>& act) {
        During d;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (d.acted || !RunIsGoingOn() || runStatusBar().Percent() == 0) return;
            d.acted = true;
            d.annualOnBefore = runSettings().gDoVariations;
            {
                ModalsSeen windows;
                act();
                Settle();
                d.modals = windows.Seen();
            }
            d.annualOnAfter = runSettings().gDoVariations;
            d.running = RunIsGoingOn();
            d.projectOpen = ProjectIsOpen();
            d.project = model().gProjectName;
            d.mainWindowShown = form->isVisible();
            d.exitEnabled = Enabled("MenuFileExit");
            d.openEnabled = Enabled("MenuFileOpenProject");
        });
        // The progress of the run before is no sign of this one.
        runStatusBar().ShowRunStatus(0, "");
        timer.start(0);
        start();
        return d;
    }
};

// Every road a user has while a run goes on: refused without a word or a
// window, the run goes on, and afterwards the project that ran is open with
// its own results and the menus of a project with results.
TEST_F(RunRoads, EveryRoadDuringARunIsRefusedOrHarmless) {
    auto panel = [this](int i) { return [this, i] { MouseClick(form->sbStatus()->panel(i)); }; };
    auto menu = [this](const char* entry) {
        return [this, entry] { form->Menu(QString::fromLatin1(entry))->trigger(); };
    };
    const struct Road {
        const char* name;
        std::function<void()> act;
    } roads[] = {
        {"ExitByMenu", menu("MenuFileExit")},
        {"CtrlX", [this] { Press(Qt::Key_X); }},
        {"MainWindowCloseBox", [this] { form->close(); }},
        {"OpenByMenu", menu("MenuFileOpenProject")},
        {"CtrlO", [this] { Press(Qt::Key_O); }},
        // The diagram's unload asks for the menus of no project; Open stays out of reach.
        {"MenuUpdateThenCtrlO",
         [this] {
             form->SetMenuEnabled(false, false, false);
             Press(Qt::Key_O);
         }},
        {"CloseByMenu", menu("MenuFileCloseProject")},
        {"CtrlN", [this] { Press(Qt::Key_N); }},
        {"CtrlS", [this] { Press(Qt::Key_S); }},
        {"CtrlA", [this] { Press(Qt::Key_A); }},
        {"Database", menu("MenuFilePropDatabase")},
        {"ImportPVT", menu("MenuFileImportPVT")},
        {"ImportProjectMDB", menu("MenuFileImportProjectMDB")},
        {"BatchRun", menu("MenuRunBatchRun")},
        {"Cascade", menu("mnuWArrange")},
        {"DiagramCloseBox",
         [this] {
             if (QMdiSubWindow* w = form->diagramWindow()) w->close();
         }},
        {"PanelYears", panel(RunStatusBar::Years)},
        {"PanelInitConds", panel(RunStatusBar::InitConds)},
        {"PanelTSD", panel(RunStatusBar::TSD)},
        {"PanelTransDisabled", panel(RunStatusBar::TransDisabled)},
        {"PanelAnnualMultOff", panel(RunStatusBar::AnnualMult)},
    };
    const int32_t ranKey = model().gProjectID;
    for (const bool batch : {false, true}) {
        for (const Road& r : roads) {
            SCOPED_TRACE(std::string(batch ? "Batch, " : "StartModel, ") + r.name);
            if (!ProjectIsOpen()) OpenProject(QStringLiteral("Ran"));
            ASSERT_EQ(model().gProjectName, "Ran") << Shown();
            // As the annual multiplier window leaves them: a panel that switches off.
            runSettings().gDoVariations = true;
            runStatusBar().SetPanelEnabled(RunStatusBar::AnnualMult, true);
            host.messages.shown.clear();
            host.messages.answers.clear();
            if (batch && statusStrip().Modified()) host.messages.answers = {mb::No};
            const During d = RunDoing(
                [&] {
                    if (batch) ChooseInBatch("Ran");
                    else Menu("MenuRunStartModel");
                },
                r.act);
            Settle();
            ASSERT_TRUE(d.acted);
            EXPECT_EQ(d.modals, "");
            EXPECT_TRUE(d.running);
            EXPECT_TRUE(d.projectOpen);
            EXPECT_EQ(d.project, "Ran");
            EXPECT_TRUE(d.mainWindowShown);
            EXPECT_FALSE(d.exitEnabled);
            EXPECT_FALSE(d.openEnabled);
            EXPECT_EQ(d.annualOnAfter, d.annualOnBefore) << "switched off under the run";

            // The run went to its end; nothing was asked on the way.
            EXPECT_EQ(Shown(), batch ? "[Batch Run complete.] " : "");
            EXPECT_FALSE(RunIsGoingOn());
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(runStatusBar().Percent(), 100);
            if (batch) {
                // The batch saved the project and closed it, as every batch does.
                EXPECT_FALSE(ProjectIsOpen());
                EXPECT_FALSE(model().gResultsValid);
                EXPECT_NE(model().gProjectName, "Other");
            } else {
                EXPECT_TRUE(ProjectIsOpen());
                EXPECT_EQ(model().gProjectName, "Ran");
                EXPECT_EQ(model().gProjectID, ranKey);
                EXPECT_TRUE(ResultsAreValid());
                EXPECT_TRUE(Enabled("MenuRunGraphResults"));
                EXPECT_TRUE(Enabled("MenuRunViewFinal"));
            }
            EXPECT_TRUE(Enabled("MenuFileExit"));
            ExpectMenusAsTheStateSays();
            runSettings().gDoVariations = false;
        }
    }
}

// Under a run the menu bar is drawn as it works: Help alone is enabled, and
// it opens by a click and by Alt+H; every other menu is grey and opens by
// neither, nor does a pointer moved onto it from the open Help menu.
TEST_F(RunRoads, OnlyHelpOpensDuringARunAsItIsDrawn) {
    QMenuBar* bar = form->menuBar();
    auto clickOn = [this, bar](const char* menu) {
        return [this, bar, menu] {
            form->activateWindow();
            QApplication::setActiveWindow(form.get());
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form->Menu(QString::fromLatin1(menu))).center());
        };
    };
    auto altKey = [this](Qt::Key key) { return [this, key] { Press(key, Qt::AltModifier); }; };
    const struct Road {
        const char* name;
        std::function<void()> act;
        const char* opens;   // the menu of the bar shown afterwards, "" for none
    } roads[] = {
        {"ClickHelp", clickOn("MenuHelp"), "MenuHelp"},
        {"AltH", altKey(Qt::Key_H), "MenuHelp"},
        {"ClickFile", clickOn("MenuFile"), ""},
        {"AltF", altKey(Qt::Key_F), ""},
        {"ClickRun", clickOn("MenuRun"), ""},
        {"AltR", altKey(Qt::Key_R), ""},
        {"HelpThenPointerOnFile",
         [this, bar, clickOn] {
             clickOn("MenuHelp")();
             QTest::mouseMove(bar, bar->actionGeometry(form->Menu(QStringLiteral("MenuFile"))).center());
         },
         "MenuHelp"},
    };
    auto shownMenus = [this, bar] {
        std::string shown;
        for (QAction* a : bar->actions())
            if (a->menu() && a->menu()->isVisible()) shown += a->objectName().toStdString();
        return shown;
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        std::string drawnEnabled, opened;
        const During d = RunDoing([this] { Menu("MenuRunStartModel"); },
                                  [&] {
                                      for (QAction* a : bar->actions())
                                          if (a->isVisible() && a->isEnabled())
                                              drawnEnabled += a->objectName().toStdString() + " ";
                                      r.act();
                                      Settle();
                                      opened = shownMenus();
                                      for (QAction* a : bar->actions())
                                          if (a->menu()) a->menu()->hide();
                                  });
        Settle();
        ASSERT_TRUE(d.acted);
        EXPECT_TRUE(d.running);
        EXPECT_EQ(drawnEnabled, "MenuHelp ");
        EXPECT_EQ(opened, r.opens);
        EXPECT_EQ(Complaints(), "");
        EXPECT_FALSE(RunIsGoingOn());
        EXPECT_TRUE(ResultsAreValid());
        // After the run every menu is drawn as the state says again.
        EXPECT_TRUE(form->Menu(QStringLiteral("MenuFile"))->isEnabled());
        ExpectMenusAsTheStateSays();
    }
}

// File > Export > Transitions > Probabilistic on a new project, Yes to the
// save question, a name for it, the file saved: the project stays open, and
// so does Close. No command can set an entry against the menu state.
TEST_F(RunRoads, CloseStaysWithTheProjectAfterAnExportsSaveQuestion) {
    CloseProject();
    NewExampleModel();
    ASSERT_TRUE(statusStrip().Modified()) << Shown();
    host.messages.shown.clear();
    host.messages.answers = {mb::Yes};
    OnModal<frmSaveAs>([](frmSaveAs& d) {
        TypeIntoBox(d.txtName, QStringLiteral("Exported"), Qt::Key_unknown);
        Click(d.cmdOK);
    });
    const std::string csv = (dir / "prob.csv").string();
    host.files.answers = {csv};
    Menu("MenuFileExportTransProb");
    EXPECT_TRUE(std::filesystem::exists(csv)) << Shown();
    EXPECT_TRUE(ProjectIsOpen());
    EXPECT_FALSE(statusStrip().Modified());
    for (const char* e : {"MenuFileCloseProject", "MenuSave", "MenuSaveAs", "MenuFileImport", "MenuFileExport",
                          "MenuFileProperties"})
        EXPECT_TRUE(Enabled(e)) << e;
    ExpectMenusAsTheStateSays();

    // A command that sets an entry itself is put back at once.
    form->Menu(QStringLiteral("MenuFileCloseProject"))->setEnabled(false);
    EXPECT_TRUE(Enabled("MenuFileCloseProject"));
    CloseProject();
    EXPECT_FALSE(ProjectIsOpen());
    form->Menu(QStringLiteral("MenuFileImportPVT"))->setEnabled(true);
    EXPECT_FALSE(Enabled("MenuFileImportPVT"));
    ExpectMenusAsTheStateSays();
}

// A greyed panel for the initial conditions, the years, the simulations or
// TSD opens its dialog as the greyed Trans. Disabled panel does, with a
// project open; with none it does nothing.
TEST_F(RunRoads, GreyedPanelsOpenTheirDialogs) {
    const struct Row {
        int panel;
        const char* opens;
    } rows[] = {
        {RunStatusBar::InitConds, "frmRunSettings "},
        {RunStatusBar::Years, "frmRunSettings "},
        {RunStatusBar::MC, "frmRunSettings "},
        {RunStatusBar::TSD, "frmTSDGroups "},
        {RunStatusBar::TransDisabled, "frmTwoLists "},
        {RunStatusBar::AnnualMult, ""},   // a greyed multiplier has nothing to switch off
    };
    for (const bool open : {true, false}) {
        if (!open) CloseProject();
        for (const Row& r : rows) {
            SCOPED_TRACE(std::to_string(r.panel) + (open ? " open" : " closed"));
            runStatusBar().SetPanelEnabled(r.panel, false);
            PanelLabel* label = form->sbStatus()->panel(r.panel);
            ASSERT_TRUE(label->Greyed());
            host.messages.shown.clear();
            ModalsSeen windows;
            MouseClick(label);
            Settle();
            EXPECT_EQ(windows.Seen(), open ? r.opens : "");
            EXPECT_EQ(Complaints(), "");
        }
    }
}

// Window > Cascade places the windows from the top left and each keeps the
// size that shows its content; the Status window stays in its corner.
TEST_F(RunRoads, CascadeKeepsEachWindowsSize) {
    Menu("MenuRunStartModel");
    ASSERT_TRUE(ResultsAreValid()) << Shown();
    OnModal<frmGraphOpt>([](frmGraphOpt& opt) { Click(opt.cmdOK); });
    Menu("MenuRunGraphResults");
    QMdiSubWindow* strip = form->statusWindow()->window();
    const QSize stripSize = strip->size();
    std::vector<std::pair<QMdiSubWindow*, QSize>> before;
    for (QMdiSubWindow* w : form->mdiArea()->subWindowList())
        if (w != strip && w->isVisible()) before.emplace_back(w, w->size());
    ASSERT_EQ(before.size(), 2u);   // the diagram and the Results window
    ASSERT_NE(ResultsWindowHost()->window(), nullptr);

    Menu("mnuWArrange");
    Settle();
    const QSize client = form->mdiArea()->viewport()->size();
    QPoint least(client.width(), client.height());
    for (const auto& [w, size] : before) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        const QPoint at = w->pos();
        least = QPoint(std::min(least.x(), at.x()), std::min(least.y(), at.y()));
        EXPECT_EQ(w->width(), std::min(size.width(), client.width() - at.x()));
        EXPECT_EQ(w->height(), std::min(size.height(), client.height() - at.y()));
        EXPECT_GT(w->height(), 150);
        EXPECT_GT(w->width(), 200);
    }
    EXPECT_EQ(least, QPoint(0, 0));
    EXPECT_NE(before[0].first->pos(), before[1].first->pos());
    EXPECT_EQ(strip->size(), stripSize);
    EXPECT_EQ(strip->geometry().right() + 1, client.width());
    EXPECT_EQ(strip->geometry().bottom() + 1, client.height());
}

}  // namespace
