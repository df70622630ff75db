// The project list, name and associated-filenames windows, driven through
// their widgets on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "core/StatusStrip.h"
#include "core/clsDBEngine.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/schema/SchemaCatalog.h"
#include "core/ui/MainForm.h"
#include "diagram/ui/DiagramInstall.h"
#include "platform/scripted_host.h"
#include "store/ProjectCommands.h"
#include "store/ui/ProjectCommandsUi.h"
#include "store/ui/frmOpenProject.h"
#include "store/ui/frmPrjEdit.h"
#include "store/ui/frmSaveAs.h"
#include "support/test_support.h"

namespace {

// Fixture giving each test a fresh model and status strip and a blank database in its own
// temporary directory, opened as the global database. Every project a test needs is added through
// AddProject or ThreeProjects.
class ProjectWindowsTest : public ::testing::Test {
protected:
    // The body runs after dir, db and host are built, so dir already names a usable directory. The
    // blank database must be created before OpenDB reads it.
    ProjectWindowsTest() {
        ResetModel();
        ResetStatusStrip();
        schema::CreateBlankDatabase(dir / "Test.mdb");
        gDB().OpenDB((dir / "Test.mdb").string());
    }
    // Runs before the members are destroyed, so the database is closed while dir and db still
    // exist.
    ~ProjectWindowsTest() override { gDB().CloseDB(); }

    // The values follow the column list: name, description, date. The return value is the largest
    // ProjectID after the insert, which the tests take as the ID of the row just added.
    int32_t AddProject(const std::string& name, const std::string& modified, const std::string& description) {
        DbExecute("INSERT INTO Project (Name, Description, DateModified) VALUES (?, ?, ?)",
                  {name, description, modified});
        return DbQuery("SELECT max(ProjectID) FROM Project").Fields(0).AsLong();
    }
    // The dates are chosen so that date order differs from both name order and insertion order.
    // Newest first, the list reads Beta, Alpha, Gamma, and later tests rely on those row positions
    // (0, 1, 2).
    void ThreeProjects() {
        alpha = AddProject("Alpha", "2024-03-01 10:05:00", "First");
        beta = AddProject("Beta", "2024-05-17 08:30:00", "Second");
        gamma = AddProject("Gamma", "2023-12-31 23:59:00", "Third");
    }
    // Clicks a button of the next modal window once it is up.
    static void ClickWhenShown(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

    TempDir dir;
    ScopedGDB db;
    ScriptedHost host;
    // The IDs stay 0 until ThreeProjects fills them.
    int32_t alpha = 0, beta = 0, gamma = 0;
};

}  // namespace

// Alpha is the open project. In newest-first order it is row 1, between Beta and Gamma.
TEST_F(ProjectWindowsTest, OpenListShowsTheProjectsAndOpensTheChosenOne) {
    ThreeProjects();
    model().gProjectID = alpha;
    model().gProjectName = "Alpha";
    frmOpenProject list;
    list.FormMode(OpenMode);
    list.Form_Load();
    list.show();
    list.Form_Activate();
    EXPECT_EQ(list.windowTitle(), "Open Project");
    EXPECT_EQ(list.cmdOpen->text(), "&Open");
    EXPECT_FALSE(list.cmdDelete->isHidden());
    ASSERT_EQ(list.vsFlex->rowCount(), 3);
    EXPECT_TRUE(list.vsFlex->isColumnHidden(0));
    EXPECT_TRUE(list.vsFlex->isColumnHidden(4));
    EXPECT_EQ(list.vsFlex->horizontalHeaderItem(2)->text(), "Name");
    EXPECT_EQ(list.vsFlex->horizontalHeaderItem(3)->text(), "Date Modified");
    EXPECT_EQ(list.vsFlex->item(0, 2)->text(), "Beta");  // newest first
    // The stored "2024-05-17 08:30:00" is shown without seconds.
    EXPECT_EQ(list.vsFlex->item(0, 3)->text(), "2024-05-17 08:30");
    // The open project starts current, with its description.
    EXPECT_EQ(list.vsFlex->currentRow(), 1);
    EXPECT_EQ(list.txtDescr->toPlainText(), "First");
    EXPECT_FALSE(list.txtDescr->isEnabled());

    list.cmdOpen->click();  // the open project is refused
    // The prompt is matched exactly, trailing space included.
    EXPECT_EQ(host.messages.lastPrompt(), "The project is currently open. ");
    EXPECT_TRUE(list.isVisible());

    // Row 2 is Gamma, the oldest project. Choosing it closes the window and gives its ID paired
    // with its name.
    list.vsFlex->setCurrentCell(2, 2);
    EXPECT_EQ(list.txtDescr->toPlainText(), "Third");
    list.cmdOpen->click();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.Projects(), (ProjectChoice{{gamma, "Gamma"}}));
}

// Names are read whole on one line; the dates keep to their own width.
TEST_F(ProjectWindowsTest, OpenListGivesNamesTheRoomTheyNeed) {
    // A long name, to check that the name column widens to fit it rather than wrapping.
    AddProject("Ponderosa pine foothills, fire suppression test", "2024-03-01 10:05:00", "");
    AddProject("Short", "2024-05-17 08:30:00", "");
    frmOpenProject list;
    list.FormMode(OpenMode);
    list.Form_Load();
    list.show();
    list.Form_Activate();
    QApplication::processEvents();
    // Saves a picture of the window next to the build directory for inspection. The test only
    // checks that the save succeeds.
    const QString dir = QStringLiteral(KELVO_BIN_DIR "/../test-artefacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(list.grab().save(dir + QStringLiteral("/open_project.png")));
    QTableWidget* g = list.vsFlex;
    EXPECT_FALSE(g->wordWrap());
    for (int r = 0; r < g->rowCount(); ++r) {
        // The name column must be strictly wider than each name, while the date column need only
        // fit its text. The name column is the one that takes the spare room.
        EXPECT_GT(g->columnWidth(2), g->fontMetrics().horizontalAdvance(g->item(r, 2)->text())) << r;
        EXPECT_GE(g->columnWidth(3), g->fontMetrics().horizontalAdvance(g->item(r, 3)->text())) << r;
    }
    EXPECT_GT(g->columnWidth(2), g->columnWidth(3));
    EXPECT_LE(g->columnWidth(1), 4);  // the marker strip, not an empty column
    // The last visible column ends inside the viewport, so no horizontal scrolling is needed.
    EXPECT_LE(g->columnViewportPosition(3) + g->columnWidth(3), g->viewport()->width());
}

// Gamma is open and Beta is deleted. The list then reads Alpha, Gamma, the current row returns to
// the open project, and the database keeps two rows.
TEST_F(ProjectWindowsTest, DeleteButtonRemovesTheRow) {
    ThreeProjects();
    model().gProjectID = gamma;
    frmOpenProject list;
    list.Form_Load();
    list.show();
    list.Form_Activate();
    list.vsFlex->setCurrentCell(0, 2);  // Beta
    host.messages.answers = {mb::Yes};
    list.cmdDelete->click();
    EXPECT_EQ(host.messages.lastPrompt(), "Are you sure you want to delete project Beta?");
    ASSERT_EQ(list.vsFlex->rowCount(), 2);
    EXPECT_EQ(list.vsFlex->item(0, 2)->text(), "Alpha");
    EXPECT_EQ(list.vsFlex->currentRow(), 1);  // the open project
    EXPECT_EQ(list.txtDescr->toPlainText(), "Third");
    EXPECT_EQ(DbQuery("SELECT count(*) FROM Project").Fields(0).AsLong(), 2);
}

// Rows 2 and 0 (Gamma, Beta) are selected in that order. The choice comes back in list order, Beta
// then Gamma, not in selection order.
TEST_F(ProjectWindowsTest, ImportModeChoosesTheSelectedRows) {
    ThreeProjects();
    frmOpenProject list;
    list.FormMode(ImportMode);
    list.Form_Load();
    list.show();
    list.Form_Activate();
    EXPECT_EQ(list.windowTitle(), "Import Projects");
    EXPECT_EQ(list.cmdOpen->text(), "Import");
    EXPECT_TRUE(list.cmdDelete->isHidden());
    list.vsFlex->clearSelection();
    list.vsFlex->selectRow(2);
    list.vsFlex->selectRow(0);
    list.cmdOpen->click();
    EXPECT_EQ(list.Projects(), (ProjectChoice{{beta, "Beta"}, {gamma, "Gamma"}}));
}

// One window is shown modally three times. Each showing replaces the earlier choice, so closing
// after a choice still yields nothing.
TEST_F(ProjectWindowsTest, ModalListClosedGivesNothing) {
    ThreeProjects();
    frmOpenProject list;
    ClickWhenShown([&] { list.cmdCancel->click(); });
    list.ShowModal();
    EXPECT_TRUE(list.Projects().empty());

    // Double-click chooses, as the button does.
    ClickWhenShown([&] { emit list.vsFlex->cellDoubleClicked(0, 2); });
    list.ShowModal();
    EXPECT_EQ(list.Projects(), (ProjectChoice{{beta, "Beta"}}));

    // The close box after an earlier choice: nothing.
    ClickWhenShown([&] { list.close(); });
    list.ShowModal();
    EXPECT_TRUE(list.Projects().empty());
}

TEST_F(ProjectWindowsTest, EmptyDatabaseListIsEmpty) {
    frmOpenProject list;
    // With no projects, Open only shows a message and leaves the window up, so Cancel is clicked
    // as well to end the modal loop.
    ClickWhenShown([&] { list.cmdOpen->click(); list.cmdCancel->click(); });
    list.ShowModal();
    EXPECT_EQ(host.messages.lastPrompt(), "There are no projects defined in the database.");
    EXPECT_EQ(list.vsFlex->rowCount(), 0);
    EXPECT_TRUE(list.Projects().empty());
}

// The checks inside each lambda run while the dialog's modal loop is active, because the
// zero-delay timer fires from inside ShowModal.
TEST_F(ProjectWindowsTest, SaveAsDialogNamesANewProjectOrOverwritesAListedOne) {
    ThreeProjects();
    Model& m = model();
    m.gProjectID = 0;
    m.gProjectName = "Project1";
    m.gProjectDesc = "desc";
    {
        frmSaveAs dialog;
        dialog.FormMode(0);
        ClickWhenShown([&] {
            EXPECT_EQ(dialog.windowTitle(), "Save Project As");
            EXPECT_EQ(dialog.cmdOK->text(), "Save");
            EXPECT_TRUE(dialog.cboName->isVisible());
            EXPECT_FALSE(dialog.txtName->isVisible());
            // The combo lists the three stored projects, and its edit text starts at the current
            // project name.
            EXPECT_EQ(dialog.cboName->count(), 3);
            EXPECT_EQ(dialog.cboName->currentText(), "Project1");
            // An all-blank name is refused with a message and the dialog stays open.
            dialog.cboName->setEditText("   ");
            dialog.cmdOK->click();  // refused, stays open
            EXPECT_TRUE(dialog.isVisible());
            dialog.cboName->setEditText("Delta");
            dialog.txtDescription->setPlainText("new one");
            dialog.cmdOK->click();
        });
        EXPECT_TRUE(dialog.ShowModal());
        EXPECT_EQ(host.messages.shown.front().prompt, "Please enter a project name.");
        EXPECT_EQ(m.gProjectName, "Delta");
        EXPECT_EQ(m.gProjectDesc, "new one");
        // ID 0 is kept, so Delta is saved as a new project rather than over a listed one.
        EXPECT_EQ(m.gProjectID, 0);
    }
    {
        frmSaveAs dialog;
        dialog.FormMode(SaveProjectAsMode);
        host.messages.answers = {mb::Yes};
        ClickWhenShown([&] {
            // Index 0 is Alpha, whose description fills in when the entry is activated. Confirming
            // the overwrite with Yes gives the model Alpha's ID and name.
            dialog.cboName->setCurrentIndex(0);
            emit dialog.cboName->activated(0);
            EXPECT_EQ(dialog.txtDescription->toPlainText(), "First");
            dialog.cmdOK->click();
        });
        EXPECT_TRUE(dialog.ShowModal());
        EXPECT_EQ(host.messages.lastPrompt(), "Are you sure you want to overwrite the project?");
        EXPECT_EQ(m.gProjectID, alpha);
        EXPECT_EQ(m.gProjectName, "Alpha");
    }
}

// Cancel leaves the model name unchanged and does not mark the project modified, even after the
// name field was edited.
TEST_F(ProjectWindowsTest, NameAndDescriptionDialogCancelChangesNothing) {
    Model& m = model();
    m.gProjectID = 7;
    m.gProjectName = "Mine";
    m.gProjectDesc = "text";
    frmSaveAs dialog;
    dialog.FormMode(NameAndDescriptionMode);
    ClickWhenShown([&] {
        EXPECT_EQ(dialog.windowTitle(), "Project Name and Description");
        EXPECT_TRUE(dialog.txtName->isVisible());
        EXPECT_EQ(dialog.txtName->text(), "Mine");
        dialog.txtName->setText("Other");
        dialog.cmdCancel->click();
    });
    EXPECT_FALSE(dialog.ShowModal());
    EXPECT_TRUE(dialog.IsCanceled());
    EXPECT_EQ(m.gProjectName, "Mine");
    EXPECT_FALSE(statusStrip().Modified());
}

// The grid holds ten rows but hides those without a file name, so only the attribute file and the
// trend file show.
TEST_F(ProjectWindowsTest, AssociatedFilenamesListOnlyTheNamedFilesAndClearOnDelete) {
    Model& m = model();
    m.gAttFileName = "/data/a.att";
    m.gProjectFiles(8) = "/data/t.trd";
    frmPrjEdit window;
    window.show();
    int shown = 0;
    for (int r = 0; r < window.vsGrid->rowCount(); ++r) shown += window.vsGrid->isRowHidden(r) ? 0 : 1;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(window.vsGrid->rowCount(), 10);
    window.vsGrid->setFocus();
    // The model's file at index 8 is shown in grid row 7.
    window.vsGrid->setCurrentCell(7, 1);  // Trend multipliers
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Delete on the current row clears that name and sets FileNamesCleared. Only OK writes the
    // change back and marks the project modified; the attribute file name is left as it was.
    QApplication::sendEvent(window.vsGrid, &del);
    EXPECT_TRUE(window.FileNamesCleared);
    window.cmdOK->click();
    EXPECT_EQ(m.gProjectFiles(8), "");
    EXPECT_EQ(m.gAttFileName, "/data/a.att");
    EXPECT_TRUE(statusStrip().Modified());
}

// Triggers each listed File menu action and fails if any message it shows says the command is not
// available.
TEST_F(ProjectWindowsTest, FileMenuEntriesRunTheProjectCommands) {
    ThreeProjects();
    MainForm form(nullptr);
    ConnectProjectCommands(form, InstallDiagram(form));
    // Every project list that comes up is closed.
    QTimer closer;
    int listsShown = 0;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<frmOpenProject*>(w); list && list->isVisible()) {
                ++listsShown;
                list->cmdCancel->click();
            }
    });
    closer.start(5);
    for (const char* name : {"MenuFileOpenProject", "MenuFileCloseProject", "MenuFileExportProjectMDB",
                             "MenuFileImportProjectMDB", "MenuFilePropDatabase"}) {
        host.messages.shown.clear();
        // The action is looked up by name, and a missing one fails the test with that name.
        QAction* a = form.Menu(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        // Enabled first, so that triggering runs the command whatever state the menu starts in.
        a->setEnabled(true);
        a->trigger();
        for (const auto& shownMessage : host.messages.shown)
            EXPECT_EQ(shownMessage.prompt.find("is not available"), std::string::npos) << name;
    }
    // Only Open and Export showed a list. The other three commands ran without one.
    EXPECT_EQ(listsShown, 2);  // Open and Export
    SetProjectWindows(nullptr);
}
