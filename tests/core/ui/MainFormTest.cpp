/*
 * Drives the main window through a fixture that resets the global model, run-setting, session,
 * status-strip and database-selection state, creates a blank database, records it as the last one
 * used in the scripted host's settings, and loads the form on it. Tests then act through the
 * form's menus, status strip, run status bar, hidden pathway-set chooser, help viewer and
 * child-window registry, and read back widget state. Two tests also write screenshots to a folder
 * derived from the binary directory. The last test uses the child-window registry on its own,
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>

#include "core/CSession.h"
#include "core/CommandGate.h"
#include "core/MainMenu.h"
#include "core/SelectDatabase.h"
#include "core/StaleResults.h"
#include "core/StatusStrip.h"
#include "core/clsDBEngine.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/schema/SchemaCatalog.h"
#include "core/ui/About.h"
#include "core/ui/HelpViewer.h"
#include "core/ui/Hidden.h"
#include "core/ui/MDIChildren.h"
#include "core/ui/MainForm.h"
#include "core/ui/Status.h"
#include "platform/scripted_host.h"
#include "core/StatusPanels.h"
#include "core/ui/RunStatusBar.h"
#include "support/test_support.h"

namespace {

// A main window loaded on a fresh database, as start-up leaves it.
class MainFormTest : public ::testing::Test {
protected:
    // The setting must be saved before MDIForm_Load so start-up finds the new database. endProgram
    // false means start-up carried on. Showing the form and processing events gives real geometry
    // and visibility to check.
    void SetUp() override {
        ResetModel();
        ResetRunSettings();
        ResetSession();
        ResetStatusStrip();
        ResetDBSelection();
        db = (dir / "Projects.mdb").string();
        schema::CreateBlankDatabase(db);
        host.settings.SaveSetting("Kelvo", "Settings", "LastDB0", db);
        form = std::make_unique<MainForm>(nullptr);
        const LoadOutcome o = form->MDIForm_Load("");
        ASSERT_FALSE(o.endProgram);
        form->resize(1000, 700);
        form->show();
        QApplication::processEvents();
    }
    // The form is destroyed first, while the database and globals it was loaded on still exist.
    // Only then are they closed and reset.
    void TearDown() override {
        form.reset();
        gDB().CloseDB();
        ResetModel();
        ResetRunSettings();
        ResetSession();
    }
    // Reads the enabled state of the menu action whose object name is given.
    bool Enabled(const char* name) { return form->Menu(QString::fromLatin1(name))->isEnabled(); }

    ScriptedHost host;
    TempDir dir;
    std::string db;
    std::unique_ptr<MainForm> form;
};

// Builds the folder from the compile-time KELVO_BIN_DIR and creates it. mkpath also succeeds when
// the folder already exists.
QString ShotFolder() {
    const QString d = QStringLiteral(KELVO_BIN_DIR "/../screenshots");
    QDir().mkpath(d);
    return d;
}

}  // namespace

// Start-up must show no message; a failure prints the last prompt. The title carries the database
// path in parentheses, and the run and graph defaults are set.
TEST_F(MainFormTest, StartsOnTheDatabaseWithNoProject) {
    EXPECT_TRUE(host.messages.shown.empty()) << host.messages.lastPrompt();
    EXPECT_EQ(form->state().CurrentDatabasePath, db);
    EXPECT_TRUE(form->state().LoadComplete);
    EXPECT_TRUE(form->state().NewPVTLayout);
    EXPECT_EQ(form->state().HelpFile.filename(), "Kelvo.hlp");
    EXPECT_EQ(form->windowTitle(), QString::fromStdString("Orvandel  (" + db + ")"));
    EXPECT_EQ(runSettings().gYears, 100);
    EXPECT_EQ(model().gBarGraphTimesteps(3), 100);
    EXPECT_EQ(model().gLineGraphRange(0), 1);
    EXPECT_EQ(model().gMultOptions(0), 100);
    EXPECT_EQ(model().gMultOptions(2), 1);
    EXPECT_TRUE(model().gBulkLoad);
    // Before a project: File's New, Open, Database and Exit, Run's Batch Run, Help.
    for (const char* on : {"MenuFileNew", "MenuFileOpenProject", "MenuFilePropDatabase",
                           "MenuFileExit", "MenuRunBatchRun", "MenuHelp", "MenuFileImportDef"})
        EXPECT_TRUE(Enabled(on)) << on;
    for (const char* off : {"MenuDiagram", "MenuVar", "mnuWindow", "MenuRunSettings", "MenuSave"})
        EXPECT_FALSE(Enabled(off)) << off;
    EXPECT_FALSE(form->Menu(QStringLiteral("MenuVar"))->isVisible());  // a new database hides it
    EXPECT_FALSE(form->Menu(QStringLiteral("MenuResults"))->isVisible());
    // Status bar panel 3 shows "Years", greyed, and the progress bar stays hidden until a run.
    EXPECT_EQ(form->sbStatus()->panel(3)->text(), QStringLiteral("Years"));
    EXPECT_TRUE(form->sbStatus()->panel(3)->Greyed());
    EXPECT_FALSE(form->sbStatus()->pbRunStatus->isVisible());
}

// On 800 x 600 and 1024 x 768 screens the main window fits: its status
// bar's panels shorten their texts, the least needed first, each whole
// text kept as the panel's tooltip, also while a run shows its whole
// progress text.
TEST_F(MainFormTest, FitsSmallScreensWithItsPanelsShortened) {
    // Long texts, and every panel from InitConds to TrendMult enabled, make all panels compete for
    // room at once.
    RunStatusBar& bar = runStatusBar();
    bar.SetPanelText(RunStatusBar::Years, "Years: 1000");
    bar.SetPanelText(RunStatusBar::MC, "MC: 100");
    for (int i = RunStatusBar::InitConds; i <= RunStatusBar::TrendMult; ++i) bar.SetPanelEnabled(i, true);
    bar.SetTSDRun();
    RunStatusBarView* sb = form->sbStatus();
    struct Case {
        QSize screen;
        bool running;
    } const cases[] = {{{800, 600}, false}, {{800, 600}, true}, {{1024, 768}, false}, {{1024, 768}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width()) + (c.running ? " running" : ""));
        bar.SetProgressBarVisibility(c.running);
        if (c.running)
            bar.ShowRunStatus(40, "Simulation:100 of 100;  Years:1000 of 1000");
        form->resize(c.screen);
        QApplication::processEvents();
        // The form must be able to shrink to the screen width and take exactly that width, and the
        // status bar must fit inside it.
        EXPECT_LE(form->minimumSizeHint().width(), c.screen.width());
        EXPECT_LE(sb->minimumSizeHint().width(), c.screen.width());
        EXPECT_EQ(form->width(), c.screen.width());
        EXPECT_LE(sb->width(), c.screen.width());
        if (c.running) {
            RunProgressBar* pb = sb->pbRunStatus;
            // While running, the whole progress text must fit inside the progress bar.
            EXPECT_LT(pb->fontMetrics().horizontalAdvance(pb->text()), pb->width()) << pb->text().toStdString();
        }
        // Panels are numbered from 1 to PanelCount. Each must lie within the bar, and its shown
        // text must fit its contents. A shortened text ends in an ellipsis (U+2026), and its
        // tooltip carries the whole text.
        for (int i = 1; i <= RunStatusBar::PanelCount; ++i) {
            PanelLabel* p = sb->panel(i);
            SCOPED_TRACE("panel " + std::to_string(i) + ": " + p->WholeText().toStdString());
            EXPECT_LE(p->geometry().right(), sb->width());
            EXPECT_LE(p->fontMetrics().horizontalAdvance(p->text()), p->contentsRect().width());
            if (p->text() != p->WholeText()) {
                EXPECT_TRUE(p->text().endsWith(QChar(0x2026))) << p->text().toStdString();
                EXPECT_EQ(p->toolTip(), p->WholeText());
            }
        }
        // The years and simulations give up their room last.
        EXPECT_EQ(sb->panel(RunStatusBar::Years)->text(), QStringLiteral("Years: 1000"));
        EXPECT_EQ(sb->panel(RunStatusBar::MC)->text(), QStringLiteral("MC: 100"));
    }
    // Puts the bar back as the fixture left it.
    bar.SetProgressBarVisibility(false);
    bar.ResetStatusBar();
}

TEST_F(MainFormTest, SetMenuEnabledAppliesTheTable) {
    struct State {
        bool open, results, running;
    };
    // Every combination of open project, valid results and running is tried, both with the
    // variation menu hidden and with it shown.
    for (const State s : {State{false, false, false}, State{true, false, false},
                          State{true, true, false}, State{true, true, true}}) {
        for (bool hide : {true, false}) {
            session().HideVariationMenu = hide;
            // Going through ResultsMade keeps the results consistent with the current shape, so
            // they count as valid.
            if (s.results) ResultsMade();
            else model().gResultsValid = false;
            // Whether a project is open is the program's: a caller's word
            // that one is cannot enable its menus.
            model().gDiagramLoaded = s.open ? 1 : 0;
            // Nor can a caller's word that a run goes on, or that none does.
            std::optional<RunGoingOn> running;
            // A run is marked by a RunGoingOn object existing; the optional ends it when the loop
            // turns. The call passes true for an open project and the opposite of the running
            // state on purpose: the menus must follow the program's own state.
            if (s.running) running.emplace();
            form->SetMenuEnabled(true, s.results, !s.running);
            // Every entry of MenuStateTable for this state is checked against the real action. An
            // enabled entry must also be visible to read as enabled.
            for (const MenuSetting& m : MenuStateTable(s.open, s.results, s.running, hide)) {
                QAction* a = form->Menu(QString::fromLatin1(m.entry));
                ASSERT_NE(a, nullptr) << m.entry;
                // A hidden action reads as disabled.
                if (m.property == MenuProperty::Enabled)
                    EXPECT_EQ(a->isEnabled(), m.value && a->isVisible()) << m.entry;
                else
                    EXPECT_EQ(a->isVisible(), m.value) << m.entry;
            }
            // Exit would give the project up under the run.
            EXPECT_EQ(Enabled("MenuFileExit"), !s.running);
        }
    }
}

// Two sub-windows are registered under distinct keys. While a RunGoingOn exists, SetMenuEnabled
// must disable every registered child but keep Help Contents usable. Ending the run enables the
// children again.
TEST_F(MainFormTest, RunningDisablesTheChildWindows) {
    auto* w1 = new QWidget;
    auto* w2 = new QWidget;
    form->mdiArea()->addSubWindow(w1);
    form->mdiArea()->addSubWindow(w2);
    MDIChildren& reg = form->gMDIChildren();
    reg.FormKey = QStringLiteral("Class Properties for Class A: x");
    reg.FormObject = w1;
    reg.AddForm();
    reg.FormKey = QStringLiteral("Class Properties for Class B: y");
    reg.FormObject = w2;
    reg.AddForm();
    std::optional<RunGoingOn> running;
    running.emplace();
    form->SetMenuEnabled(true, true, true);
    EXPECT_FALSE(w1->isEnabled());
    EXPECT_FALSE(w2->isEnabled());
    EXPECT_TRUE(Enabled("MenuHelpContents"));
    running.reset();
    form->SetMenuEnabled(true, true, false);
    EXPECT_TRUE(w1->isEnabled());
    EXPECT_TRUE(w2->isEnabled());
}

TEST_F(MainFormTest, StatusStripShowsTheModifiedFlag) {
    Status* s = form->statusWindow();
    ASSERT_TRUE(s->window()->isVisible());
    EXPECT_EQ(s->window()->windowTitle(), QStringLiteral("Status"));
    EXPECT_EQ(s->ModifyLabel->text(), QStringLiteral("Unmodified"));
    // Setting the mark twice must leave it "Modified" on yellow. Clearing it gives "Unmodified" on
    // white.
    statusStrip().SetModified(true);
    statusStrip().SetModified(true);
    EXPECT_EQ(s->ModifyLabel->text(), QStringLiteral("Modified"));
    EXPECT_EQ(s->ModifyLabel->palette().color(QPalette::Window), QColor(255, 255, 0));
    statusStrip().SetModified(false);
    EXPECT_EQ(s->ModifyLabel->text(), QStringLiteral("Unmodified"));
    EXPECT_EQ(s->ModifyLabel->palette().color(QPalette::Window), QColor(255, 255, 255));

    // In the bottom right corner; a long region name widens it, a short one
    // does not narrow it.
    const QSize client = form->mdiArea()->viewport()->size();
    // The status window's bottom-right pixel sits at the last pixel of the MDI viewport.
    EXPECT_EQ(s->window()->geometry().bottomRight(), QPoint(client.width() - 1, client.height() - 1));
    const int before = s->window()->width();
    // A long region name widens the window leftwards: its right edge stays at the corner and the
    // label stays inside it.
    statusStrip().SetREGLabel("Region: A region with a rather long name");
    const int wide = s->window()->width();
    EXPECT_GT(wide, before);
    EXPECT_EQ(s->window()->geometry().right(), client.width() - 1);
    EXPECT_GE(s->REGLabel->geometry().right(), 0);
    EXPECT_TRUE(s->rect().contains(s->REGLabel->geometry()));
    // A shorter name keeps the wider width.
    statusStrip().SetREGLabel("Region: N");
    EXPECT_EQ(s->window()->width(), wide);
    // A long project name is read whole, not clipped.
    statusStrip().SetPRJLabel("Project: A project with a very, very, very, very long name");
    EXPECT_GT(s->window()->width(), wide);
    EXPECT_TRUE(s->rect().contains(s->PRJLabel->geometry()));
    EXPECT_EQ(s->window()->geometry().right(), client.width() - 1);

    // Enlarging the main window moves it with the corner.
    form->resize(1200, 800);
    QApplication::processEvents();
    const QSize bigger = form->mdiArea()->viewport()->size();
    EXPECT_EQ(s->window()->geometry().bottomRight(), QPoint(bigger.width() - 1, bigger.height() - 1));
}

TEST_F(MainFormTest, PathwaySetChooser) {
    Hidden* h = form->hiddenWindow();
    h->PVTList->addItems({"First", "Second", "Third"});
    // The combo index is 0-based and gCurPVT is 1-based, so picking index 2 gives set 3. Its name
    // reaches both the model and the status label, and the chooser hides.
    h->PVTList->setCurrentIndex(2);
    statusStrip().SetModified(true);
    h->OKBut_Click();
    EXPECT_EQ(model().gCurPVT, 3);
    EXPECT_EQ(model().gPVTName, "Third");
    EXPECT_EQ(statusStrip().PVTLabel(), "PVT: Third");
    EXPECT_EQ(form->statusWindow()->PVTLabel->text(), QStringLiteral("PVT: Third"));
    EXPECT_TRUE(statusStrip().Modified());  // the model was replaced: the mark stays
    EXPECT_FALSE(h->isVisible());

    // Cancel leaves the chosen set as it was, and ClearHiddenLists empties the chooser's list.
    h->PVTList->setCurrentIndex(0);
    h->CancelBut_Click();
    EXPECT_EQ(model().gCurPVT, 3);
    form->ClearHiddenLists();
    EXPECT_EQ(h->PVTList->count(), 0);

    // Picking for an import leaves the model alone.
    QTimer::singleShot(0, h, [h] {
        h->PVTList->setCurrentIndex(1);
        h->OKBut_Click();
    });
    EXPECT_EQ(h->PickPVT(QStringLiteral("Sets"), {"A", "B"}), 1);
    EXPECT_EQ(model().gCurPVT, 3);
    QTimer::singleShot(0, h, [h] { h->CancelBut_Click(); });
    EXPECT_EQ(h->PickPVT(QStringLiteral("Sets"), {"A", "B"}), -1);
}

TEST_F(MainFormTest, HelpAboutAndScreenshot) {
    // Help Contents must open the viewer on text mentioning batch mode; a failure prints the last
    // prompt shown.
    form->MenuHelpContents_Click();
    ASSERT_TRUE(form->helpViewer()->isVisible()) << host.messages.lastPrompt();
    EXPECT_TRUE(form->helpViewer()->text()->toPlainText().contains(QStringLiteral("batch mode")));
    form->helpViewer()->close();

    About about(form.get());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("ABOUT KELVO"));
    EXPECT_EQ(about.Label1->text(), QStringLiteral("Orvandel"));
    EXPECT_TRUE(about.lblVersion1->text().startsWith(QStringLiteral("Version ")));
    EXPECT_EQ(about.Label3->text(), QStringLiteral("For questions and support, please contact:"));

    // A picture of the window with its menu bar, status strip and panels, and
    // of the open File menu, for a person to look at.
    statusStrip().SetPRJLabel("Project: Demo");
    statusStrip().SetREGLabel("Region: North");
    statusStrip().SetModified(true);
    runStatusBar().SetPanelText(3, "Years: 100");
    runStatusBar().SetPanelEnabled(3, true);
    form->SetProgressBarVisibility(true);
    runStatusBar().ShowRunStatus(40, "Simulation 1, timestep 40");
    QApplication::processEvents();
    const QPixmap shot = form->grab();
    EXPECT_TRUE(shot.save(ShotFolder() + QStringLiteral("/main_window.png")));
    QMenu* file = form->SubMenu(QStringLiteral("MenuFile"));
    // The File menu pops up just below the menu bar and is grabbed. It is then hidden, and the
    // progress bar turned off, so later tests do not find them showing.
    file->popup(form->mapToGlobal(QPoint(0, form->menuBar()->height())));
    QApplication::processEvents();
    EXPECT_TRUE(file->grab().save(ShotFolder() + QStringLiteral("/file_menu.png")));
    file->hide();
    form->SetProgressBarVisibility(false);
}

TEST_F(MainFormTest, WindowMenuListsChildWindows) {
    auto* w = new QWidget;
    w->setWindowTitle(QStringLiteral("Transition Pathway Diagram - Demo"));
    form->mdiArea()->addSubWindow(w)->show();
    // gDiagramLoaded is set because the Window menu is enabled only with a project open.
    model().gDiagramLoaded = 1;   // its project is open
    form->SetMenuEnabled(true, false, false);
    QMenu* menu = form->SubMenu(QStringLiteral("mnuWindow"));
    // Emitting aboutToShow makes the menu build its entries: Cascade comes first, followed by the
    // titles of the open child windows, the Status window among them.
    emit menu->aboutToShow();
    QStringList titles;
    for (QAction* a : menu->actions()) titles << a->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Transition Pathway Diagram - Demo")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Status")));
    EXPECT_EQ(titles.first(), QStringLiteral("&Cascade"));
}

// With nothing registered, Count is 0, lookups return null and EnableForms does nothing.
TEST(MDIChildren, RegistryByCaption) {
    MDIChildren reg;
    EXPECT_EQ(reg.Count(), 0);
    EXPECT_EQ(reg.FormFound(QStringLiteral("x")), nullptr);
    reg.EnableForms(false);  // nothing registered: nothing happens

    QWidget a, b, made;
    MDIChildren::SetClassPropertiesFactory([&] { return &made; });
    // FormType 1 makes AddForm return the factory's widget; FormType 0 registers FormObject. Keys
    // are compared case-sensitively, so the lower-case caption is a second entry.
    reg.FormType = 1;
    reg.FormKey = QStringLiteral("Class Properties for Class A: one");
    EXPECT_EQ(reg.AddForm(), &made);
    reg.FormType = 0;
    reg.FormKey = QStringLiteral("class properties for class a: one");  // case counts
    reg.FormObject = &a;
    EXPECT_EQ(reg.AddForm(), &a);
    EXPECT_EQ(reg.Count(), 2);
    EXPECT_EQ(reg.FormFound(QStringLiteral("Class Properties for Class A: one")), &made);

    // A duplicate key throws KelvoError 457 and leaves the count at 2 and FormObject pointing at
    // b.
    reg.FormObject = &b;
    try {
        reg.AddForm();
        FAIL() << "duplicate key accepted";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, 457);
    }
    EXPECT_EQ(reg.Count(), 2);
    EXPECT_EQ(reg.FormObject, &b);

    // EnableForms reaches only registered widgets; b was refused and stays enabled.
    reg.EnableForms(false);
    EXPECT_FALSE(made.isEnabled());
    EXPECT_FALSE(a.isEnabled());
    EXPECT_TRUE(b.isEnabled());

    // RemoveForm removes the entry under the current FormKey. Removing it again throws KelvoError
    // 32811.
    reg.RemoveForm();
    EXPECT_EQ(reg.Count(), 1);
    try {
        reg.RemoveForm();
        FAIL() << "removing a missing key succeeded";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, 32811);
    }
    // Clears the factory so no later code receives this test's local widget.
    MDIChildren::SetClassPropertiesFactory(nullptr);
}
