// The whole program as a new user meets it: the main window on the database
// the build put beside the program, a first project from the example model,
// a run of it, and a project closed and opened again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "app/MainWindowWiring.h"
#include "app_fixture.h"
#include "platform/ui/modal_helper.h"
#include "core/CSession.h"
#include "core/SelectDatabase.h"
#include "core/StatusStrip.h"
#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/ui/MainForm.h"
#include "core/ui/Status.h"
#include "diagram/ClassCommands.h"
#include "diagram/DiagramState.h"
#include "diagram/ui/NewBox.h"
#include "core/TextFileContext.h"
#include "graphs/IntervalMeans.h"
#include "platform/scripted_host.h"
#include "core/ui/RunStatusBar.h"
#include "store/ui/frmOpenProject.h"
#include "store/ui/frmSaveAs.h"
#include "run/ui/frmRunSettings.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgramFolder = KELVO_BIN_DIR;
const fs::path kExamples = kProgramFolder / "examples";

// Acts on the next modal window, which must be of type T.
template <class T>
void WhenShown(std::function<void(T*)> act) {
    WhenModal([act](QWidget* w) {
        T* window = qobject_cast<T*>(w);
        ASSERT_NE(window, nullptr) << "another window came up: " << w->metaObject()->className();
        act(window);
    });
}

QString Artefact(const char* name) {
    const QString dir = QStringLiteral(KELVO_BIN_DIR "/../test-artefacts");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QLatin1String(name);
}

class WholeProgram : public ::testing::Test {
protected:
    // Starts the program as its main() does; lastDb, when given, is the
    // database of the user's last session.
    void Start(const std::string& lastDb = "") {
        ResetProgram();
        if (!lastDb.empty()) host.settings.SaveSetting("Kelvo", "Settings", "LastDB0", lastDb);
        form = std::make_unique<MainForm>(nullptr);
        ConnectMainWindow(*form);
        ASSERT_FALSE(form->MDIForm_Load("").endProgram);
        // Shown as main() shows it: the window's own first size, no resize after.
        form->show();
        QApplication::processEvents();
    }
    // A copy of the blank template beside the program, so that nothing is
    // written into the program's own default database.
    void StartOnACopy() {
        const fs::path db = dir / "Projects.mdb";
        fs::copy_file(kProgramFolder / "Kelvo_Blank.mdb", db);
        Start(db.string());
    }
    void TearDown() override {
        form.reset();
        gDB().CloseDB();
    }

    void Trigger(const char* entry) {
        QAction* a = form->Menu(QString::fromLatin1(entry));
        ASSERT_NE(a, nullptr) << entry;
        ASSERT_TRUE(a->isEnabled()) << entry;
        a->trigger();
        QApplication::processEvents();
    }

    // File > New with the example definitions and two regions; the New
    // Class dialog it ends in is handed to onNewClass, then cancelled.
    void NewProject(std::function<void(NewBox*)> onNewClass = {}) {
        host.files.answers = {(kExamples / "distcode.txt").string()};
        host.messages.inputs = {"2", "North", "South"};
        WhenShown<NewBox>([this, onNewClass](NewBox* box) {
            ++newClassDialogs;
            if (onNewClass) onNewClass(box);
            Click(box->CancelBut);
        });
        Trigger("MenuFileNew");
    }

    // File > Import > PVT with the example's pathway, scenario and location
    // files, then its initial conditions.
    void ImportExampleModel() {
        host.files.answers = {(kExamples / "savanna.PVT").string(), (kExamples / "savanna.SCN").string(),
                              (kExamples / "savanna.LOC").string()};
        Trigger("MenuFileImportPVT");
        host.files.answers = {(kExamples / "savanna.ic").string()};
        Trigger("MenuFileImportIC");
    }

    // File > Save As, the name typed into the dialog.
    void SaveAs(const QString& name) {
        WhenShown<frmSaveAs>([name](frmSaveAs* dialog) {
            dialog->cboName->setFocus();
            QLineEdit* edit = dialog->cboName->lineEdit();
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, name);
            Click(dialog->cmdOK);
        });
        Trigger("MenuSaveAs");
    }

    QWidget* StatusWindow() const { return form->statusWindow()->window(); }
    bool StatusInTheCorner() const {
        const QSize client = form->mdiArea()->viewport()->size();
        return StatusWindow()->geometry().bottomRight() == QPoint(client.width() - 1, client.height() - 1);
    }
    std::string Prompts() const {
        std::string all;
        for (const ShownMessage& s : host.messages.shown) all += s.prompt + "\n";
        return all;
    }

    ScriptedHost host;
    TempDir dir;
    std::unique_ptr<MainForm> form;
    int newClassDialogs = 0;
};

}  // namespace

TEST_F(WholeProgram, FirstStartNewProjectFromTheExampleOpensTheNewClassDialog) {
    Start();
    // The default database beside the program, taken without a question.
    EXPECT_TRUE(host.messages.shown.empty()) << Prompts();
    EXPECT_TRUE(form->windowTitle().contains(QString::fromStdString((kProgramFolder / "Kelvo.mdb").string())))
        << form->windowTitle().toStdString();
    EXPECT_TRUE(StatusInTheCorner());
    EXPECT_TRUE(form->grab().save(Artefact("main_window_first_start.png")));

    int covers = 0, stages = 0;
    NewProject([&](NewBox* box) {
        covers = box->NewCTList->count();
        stages = box->NewSSList->count();
    });
    EXPECT_EQ(newClassDialogs, 1);
    EXPECT_EQ(covers, 3);
    EXPECT_EQ(stages, 3);
    ASSERT_EQ(host.files.requests.size(), 1u);
    EXPECT_EQ(host.files.requests[0].title, "Select one code file:");

    const Model& m = model();
    EXPECT_EQ(m.gProjectName, "Project1");
    EXPECT_EQ(m.gNumTransTypes, 2);
    ASSERT_EQ(m.gNumRegions, 2);
    EXPECT_EQ(m.gRegionNames(2), "South");
    // Every region starts with the new project's area.
    EXPECT_EQ(m.gRegionArea(1), 100.0f);
    EXPECT_EQ(m.gRegionArea(2), 100.0f);
    EXPECT_EQ(Prompts().find("error"), std::string::npos) << Prompts();
}

TEST_F(WholeProgram, TheExampleRunsWithHelpAtHandAndTheWholeProgressText) {
    StartOnACopy();
    NewProject();
    ImportExampleModel();
    ASSERT_EQ(model().gNumClasses, 4) << Prompts();
    ASSERT_TRUE(model().gICSetUp || model().gICCount(1, 1) > 0) << Prompts();
    runSettings().gNumberMC = 10;
    runSettings().gYears = 150;

    QMdiSubWindow* diagram = form->diagramWindow();
    ASSERT_NE(diagram, nullptr);
    diagram->showMaximized();
    QApplication::processEvents();

    RunStatusBarView* bar = form->sbStatus();
    struct Seen {
        int ticks = 0;
        bool helpEnabled = true, diagramMaximized = false, textFits = true, activeColour = true;
        QString longest;
        QPixmap shot;
    } seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        RunProgressBar* pb = bar->pbRunStatus;
        if (!pb->isVisible() || pb->text().isEmpty()) return;
        ++seen.ticks;
        seen.helpEnabled = seen.helpEnabled && form->Menu(QStringLiteral("MenuHelp"))->isEnabled() &&
                           form->Menu(QStringLiteral("MenuHelpContents"))->isEnabled();
        seen.diagramMaximized = seen.diagramMaximized || diagram->isMaximized();
        if (pb->text().size() > seen.longest.size()) seen.longest = pb->text();
        seen.textFits = seen.textFits && pb->fontMetrics().horizontalAdvance(pb->text()) < pb->width();
        // The bar is drawn in the colour of an enabled widget, though panel 1 is greyed.
        const QImage shot = pb->grab().toImage();
        const QColor active = pb->palette().color(QPalette::Active, QPalette::Highlight);
        const QColor grey = pb->palette().color(QPalette::Disabled, QPalette::Highlight);
        bool sawActive = false;
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, shot.height() / 2);
            sawActive = sawActive || c == active;
            if (active != grey && c == grey) seen.activeColour = false;
        }
        if (pb->percent() > 5) seen.activeColour = seen.activeColour && sawActive;
        if (pb->percent() >= 70 && seen.shot.isNull()) seen.shot = bar->grab();
    });
    watch.start(0);
    Trigger("MenuRunStartModel");
    watch.stop();

    EXPECT_TRUE(model().gResultsValid) << Prompts();
    ASSERT_GT(seen.ticks, 0);
    EXPECT_TRUE(seen.helpEnabled);
    EXPECT_FALSE(seen.diagramMaximized);
    EXPECT_TRUE(seen.longest.startsWith(QStringLiteral("Simulation:10 of 10;  Years:1")) &&
                seen.longest.endsWith(QStringLiteral("%)")))
        << seen.longest.toStdString();
    EXPECT_TRUE(seen.textFits);
    EXPECT_TRUE(seen.activeColour);
    EXPECT_TRUE(seen.shot.save(Artefact("status_bar_during_run.png")));
    // After the run Help is still there and panel 1 is back to its own width.
    EXPECT_TRUE(form->Menu(QStringLiteral("MenuHelp"))->isEnabled());
    EXPECT_FALSE(bar->pbRunStatus->isVisible());
}

TEST_F(WholeProgram, TheStatusWindowComesBackWithAnOpenedProject) {
    StartOnACopy();
    NewProject();
    SaveAs(QStringLiteral("Savanna"));
    ASSERT_GT(model().gProjectID, 0) << Prompts();

    Trigger("MenuFileCloseProject");
    EXPECT_TRUE(StatusWindow()->isHidden());

    WhenShown<frmOpenProject>([](frmOpenProject* list) {
        QTableWidget* grid = list->vsFlex;
        ASSERT_EQ(grid->rowCount(), 1);
        const QRect cell = grid->visualItemRect(grid->item(0, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        Click(list->cmdOpen);
    });
    Trigger("MenuFileOpenProject");
    EXPECT_EQ(model().gProjectName, "Savanna") << Prompts();

    // Shown, in its corner, and listed in the Window menu.
    EXPECT_TRUE(StatusWindow()->isVisible());
    EXPECT_TRUE(StatusInTheCorner());
    QMenu* windows = form->SubMenu(QStringLiteral("mnuWindow"));
    emit windows->aboutToShow();
    QStringList titles;
    for (QAction* a : windows->actions()) titles << a->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Status"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(form->grab().save(Artefact("main_window_after_open.png")));
}

namespace {
int VisibleBoxes() {
    int shown = 0;
    for (int i = 0; i <= model().gSlotClass.UBound(); ++i) shown += Box(i).Visible ? 1 : 0;
    return shown;
}
}  // namespace

// The first model's steps as a user takes them, run settings untouched:
// the imported initial conditions are saved with the project.
TEST_F(WholeProgram, TheExampleSavedAfterItsImportsKeepsItsInitialConditions) {
    StartOnACopy();
    NewProject();
    ImportExampleModel();
    ASSERT_EQ(VisibleBoxes(), 4) << Prompts();
    SaveAs(QStringLiteral("Savanna"));
    Trigger("MenuFileCloseProject");
    WhenShown<frmOpenProject>([](frmOpenProject* list) { Click(list->cmdOpen); });
    Trigger("MenuFileOpenProject");
    ASSERT_EQ(model().gProjectName, "Savanna") << Prompts();

    const Model& m = model();
    EXPECT_EQ(m.gRegionArea(1), 1000.0f);
    float share = 0;
    for (int c = 1; c <= m.gNumClasses; ++c)
        for (int k = 1; k <= m.gICCount(1, c); ++k) share += m.gICProportion(1, c, k);
    EXPECT_NEAR(share, 1.0f, 1e-4f) << Prompts();
    EXPECT_EQ(DbQuery("SELECT COUNT(*) FROM InitialConditionsDetails d JOIN InitialConditions ic"
                      " ON ic.InitialConditionsID = d.InitialConditionsID WHERE ic.ProjectID = ?",
                      {m.gProjectID})
                  .Fields(0)
                  .AsLong(),
              4);
}

// The output files name a class by its class code, the stage followed by
// the cover-type code: the same right after the import as after a reopen.
TEST_F(WholeProgram, ClassCodesAreTheSameAfterTheImportAndAfterAReopen) {
    StartOnACopy();
    NewProject();
    ImportExampleModel();
    auto codes = [] {
        const Model& m = model();
        std::map<std::string, std::string> byParts;
        for (int c = 1; c <= m.gNumClasses; ++c)
            byParts[GetCoverTypeCode(m.gClassCover(m.gCurPVT, c)) + "/" + std::to_string(m.gClassStage(m.gCurPVT, c))] =
                m.gStateClassCodes(0, c).toText();
        return byParts;
    };
    const auto imported = codes();
    EXPECT_EQ(imported, (std::map<std::string, std::string>{
                            {"100/1", "1100"}, {"200/1", "1200"}, {"300/2", "2300"}, {"300/3", "3300"}}))
        << Prompts();
    SaveAs(QStringLiteral("Savanna"));
    Trigger("MenuFileCloseProject");
    WhenShown<frmOpenProject>([](frmOpenProject* list) { Click(list->cmdOpen); });
    Trigger("MenuFileOpenProject");
    ASSERT_EQ(model().gProjectName, "Savanna") << Prompts();
    EXPECT_EQ(codes(), imported);
}

// The README's first model, its attributes imported by the classes' codes
// (the stage followed by the cover-type code) and saved: the file imported
// holds them, so the save asks for none; after the next start the Numeric
// editor shows their values.
TEST_F(WholeProgram, AttributesSavedAfterTheImportShowAfterTheNextStart) {
    StartOnACopy();
    NewProject();
    ImportExampleModel();
    SaveAs(QStringLiteral("Savanna"));
    const fs::path imported = dir / "vol.ATT";
    WriteFileBytes(imported, " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n"
                             " 1, 1100,  12.5\r\n 1, 1200,  3\r\n 1, 2300,  40\r\n 1, 3300,  250\r\n");
    host.files.answers = {imported.string()};
    Trigger("MenuFileImportAttrs");
    host.files.requests.clear();
    Trigger("MenuSave");
    EXPECT_TRUE(host.files.requests.empty()) << host.files.requests.front().title;

    // The next start, on the same database; the project opened from its list.
    form.reset();
    gDB().CloseDB();
    Start((dir / "Projects.mdb").string());
    WhenShown<frmOpenProject>([](frmOpenProject* list) { Click(list->cmdOpen); });
    Trigger("MenuFileOpenProject");
    ASSERT_EQ(model().gProjectName, "Savanna") << Prompts();
    host.messages.shown.clear();

    QStringList values;
    WhenShown<frmRunSettings>([&values](frmRunSettings* d) {
        ClickTab(d->tabOptions, 2);
        WhenShown<frmAttrNumeric>([&values](frmAttrNumeric* w) {
            ClickTab(w->tabAttCalc, 1);
            QTableWidget* grid = w->vsfValues;
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c)
                    if (const QTableWidgetItem* item = grid->item(r, c)) values << item->text().trimmed();
            Click(w->cmdCancel);
        });
        Click(d->cmdNumericalAttr);
        Click(d->cmdCancel);
    });
    Trigger("MenuRunSettings");
    EXPECT_EQ(Prompts(), "");
    for (const char* value : {"Vol", "12.5", "3", "40", "250"})
        EXPECT_TRUE(values.contains(QString::fromLatin1(value)))
            << value << " not in " << values.join(QLatin1Char('|')).toStdString();
}

// A pathway import given up at its scenario file, then a new project made
// from the example: the new project's classes are drawn.
TEST_F(WholeProgram, ANewProjectAfterAnAbandonedImportDrawsItsClasses) {
    StartOnACopy();
    NewProject();
    ImportExampleModel();
    ASSERT_EQ(VisibleBoxes(), 4) << Prompts();
    host.files.answers = {(kExamples / "savanna.PVT").string(), ""};
    Trigger("MenuFileImportPVT");

    host.messages.answers = {mb::No};   // the new project the abandoned import left, never saved
    NewProject();
    ImportExampleModel();
    EXPECT_EQ(model().gNumClasses, 4) << Prompts();
    EXPECT_EQ(VisibleBoxes(), 4) << Prompts();
    Trigger("MenuRunStartModel");
    EXPECT_EQ(VisibleBoxes(), 4) << Prompts();
}
