// The project list (open, import, export, delete) and the name dialog's
// decisions, on a real database file.
#include <string>
#include <vector>

#include "core/model/DbLookups.h"
#include "project_commands_fixture.h"
#include "store/ProjectList.h"
#include "store/ProjectNameDialog.h"

namespace {

// Inserts a Project row with bound parameters, so quotes in the name are stored as text, and
// returns the largest ProjectID afterwards as the new row's key. Passing DbValue::Null() as the
// description stores a null.
int32_t AddProjectRow(const std::string& name, const std::string& modified, const DbValue& description) {
    DbExecute("INSERT INTO Project (Name, Description, DateModified) VALUES (?, ?, ?)", {name, description, modified});
    return static_cast<int32_t>(DbQuery("SELECT max(ProjectID) FROM Project").Fields(0).AsLong());
}

}  // namespace

// Adds three projects whose dates and letter case give two different orders: newest first is beta,
// Alpha, Gamma; by name, ignoring case, it is Alpha, beta, Gamma.
class ProjectListTest : public ProjectCommandsTest {
protected:
    // The keys are kept so that tests can set gProjectID to a known row. beta's description is
    // null, so tests can check that the list shows a null description as empty.
    void ThreeProjects() {
        alpha = AddProjectRow("Alpha", "2024-03-01 10:05:00", "First");
        beta = AddProjectRow("beta", "2024-05-17 08:30:59", DbValue::Null());
        gamma = AddProjectRow("Gamma", "2023-12-31 23:59:00", "Old one");
    }
    // These stay 0 until ThreeProjects runs. A test that skips it must not rely on them.
    int32_t alpha = 0, beta = 0, gamma = 0;
};

// The lowercase "beta" sorts between "Alpha" and "Gamma" by name, so the name order ignores case.
// By date it comes first because 2024-05-17 is the newest of the three.
TEST_F(ProjectListTest, ListsNewestFirstOrByName) {
    ThreeProjects();
    std::vector<std::string> byDate, byName;
    for (Recordset rs = GetProjectList(true); !rs.Eof(); rs.MoveNext()) byDate.push_back(rs["Name"].AsText());
    for (Recordset rs = GetProjectList(false); !rs.Eof(); rs.MoveNext()) byName.push_back(rs["Name"].AsText());
    EXPECT_EQ(byDate, (std::vector<std::string>{"beta", "Alpha", "Gamma"}));
    EXPECT_EQ(byName, (std::vector<std::string>{"Alpha", "beta", "Gamma"}));

    // Row 0 of the list is a header, so three projects give four rows in date order. Row(1) is
    // beta, and its time is cut to minutes ("08:30:59" becomes "08:30").
    OpenProjectList list;
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.RowCount(), 4);
    EXPECT_EQ(list.Row(1).name, "beta");
    EXPECT_EQ(list.Row(1).dateModified, "2024-05-17 08:30");
    EXPECT_EQ(list.Description(1), "");  // null
    EXPECT_EQ(list.Description(2), "First");
    EXPECT_EQ(list.Description(0), "");  // the header
    EXPECT_TRUE(shown().empty());
}

// With no project rows, Load returns false and shows an exclamation box. Only the header row is
// left: ActivateRow gives 0, choosing row 0 fails, and Cancel yields no choice.
TEST_F(ProjectListTest, EmptyDatabaseSaysSoAndChoosesNothing) {
    OpenProjectList list;
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(host.messages.lastPrompt(), "There are no projects defined in the database.");
    EXPECT_EQ(host.messages.shown.back().style, mb::Exclamation);
    EXPECT_EQ(list.ActivateRow(), 0);
    EXPECT_FALSE(list.Choose(0, {}));
    list.Cancel();
    EXPECT_TRUE(list.Projects().empty());
}

// The starting row follows gProjectID. It is row 1 when nothing is open, and Alpha's row 2 once
// Alpha is open, since Alpha is second by date. It is 0, the header, when the open key is not in
// the list.
TEST_F(ProjectListTest, OpenModeStartsOnTheOpenProjectAndRefusesIt) {
    ThreeProjects();
    Model& m = model();
    OpenProjectList list;
    list.Load();
    EXPECT_EQ(list.ActivateRow(), 1);  // none open: the first row
    m.gProjectID = alpha;
    m.gProjectName = "Alpha";
    EXPECT_EQ(list.ActivateRow(), 2);

    EXPECT_FALSE(list.Choose(0, {}));  // header row
    EXPECT_FALSE(list.Choose(2, {}));
    EXPECT_EQ(host.messages.lastPrompt(), "The project is currently open. ");
    EXPECT_TRUE(list.Projects().empty());

    // Row 3 is Gamma, the oldest project. The choice holds Gamma's key and name together.
    ASSERT_TRUE(list.Choose(3, {}));
    EXPECT_EQ(list.Projects(), (ProjectChoice{{gamma, "Gamma"}}));
    // A later showing closed by its close box gives nothing, not the earlier choice.
    list.BeginShowing();
    list.Cancel();
    EXPECT_TRUE(list.Projects().empty());

    m.gProjectID = 999;  // not in the list
    EXPECT_EQ(list.ActivateRow(), 0);
}

// In import and export modes the open project may be chosen. A choice with no selected rows still
// closes the dialog but yields nothing.
TEST_F(ProjectListTest, ImportAndExportTakeTheSelectedRowsInListOrder) {
    ThreeProjects();
    model().gProjectID = alpha;
    model().gProjectName = "Alpha";
    for (int32_t mode : {ImportMode, ExportMode}) {
        OpenProjectList list;
        list.FormMode(mode);
        list.Load();
        EXPECT_TRUE(list.MultiSelect());
        ASSERT_TRUE(list.Choose(1, {}));
        EXPECT_TRUE(list.Projects().empty());
        ASSERT_TRUE(list.Choose(1, {3, 2}));  // the open project included
        // The selection {3, 2} comes back in list order, row 2 (Alpha) before row 3 (Gamma), not
        // in the order it was given.
        EXPECT_EQ(list.Projects(), (ProjectChoice{{alpha, "Alpha"}, {gamma, "Gamma"}}));
    }
    OpenProjectList list;
    list.FormMode(ExportMode);
    EXPECT_EQ(list.Caption(), "Export Projects");
    EXPECT_EQ(list.ChooseCaption(), "Export");
    list.FormMode(ImportMode);
    EXPECT_EQ(list.Caption(), "Import Projects");
    // An unknown mode is stored and read back unchanged, while the caption falls back to the
    // open-mode text.
    list.FormMode(7);  // kept, changes nothing
    EXPECT_EQ(list.FormMode(), 7);
    EXPECT_EQ(list.Caption(), "Open Project");
}

// The open project is refused with a message and no question. For any other project the user is
// asked Yes/No, with No as the default button. Answering No leaves all three rows.
TEST_F(ProjectListTest, DeleteRefusesTheOpenAndTheOnlyProject) {
    ThreeProjects();
    Model& m = model();
    m.gProjectID = gamma;
    OpenProjectList list;
    list.Load();
    int row = 3;
    EXPECT_FALSE(list.Delete(row));
    EXPECT_EQ(host.messages.lastPrompt(), "The project is currently open. You must close it before deleting.");

    host.messages.answers = {mb::No};
    row = 1;
    EXPECT_FALSE(list.Delete(row));
    EXPECT_EQ(host.messages.lastPrompt(), "Are you sure you want to delete project beta?");
    EXPECT_EQ(host.messages.shown.back().style, mb::YesNo + mb::Exclamation + mb::DefaultButton2);
    EXPECT_EQ(ProjectCount(), 3);

    host.messages.answers = {mb::Yes};
    row = 1;
    // After beta, row 1, is deleted, the list has the header plus two rows. Delete moves row onto
    // the open project's row: Gamma, now row 2.
    ASSERT_TRUE(list.Delete(row));
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(row, 2);  // the open project's row
    EXPECT_EQ(list.Row(row).id, gamma);
    EXPECT_EQ(ProjectNames(), (std::vector<std::string>{"Alpha", "Gamma"}));

    // Removing Alpha behind the list's back leaves Gamma as the only project. With nothing open,
    // the delete is refused because it is the only one, not because it is open.
    DbExecute("DELETE FROM Project WHERE ProjectID = ?", {alpha});
    m.gProjectID = 0;
    OpenProjectList one;
    one.Load();
    row = 1;
    EXPECT_FALSE(one.Delete(row));
    EXPECT_EQ(host.messages.lastPrompt(), "This is the only project in the Kelvo database and cannot be removed.");
}

// Two copies of the sample project are saved, so each owns half the classes and transitions.
// Deleting the first must take its PVT and stored output times and leave exactly the second
// project's half.
TEST_F(ProjectListTest, DeletingAProjectTakesEveryRowOfItAndLeavesTheOthers) {
    BuildSample();
    SaveAll(true);
    // The first project's keys are kept now because the second save replaces projectID and pvtID.
    const int32_t first = projectID;
    const int32_t firstPVT = pvtID;
    DbExecute("INSERT INTO OutputTime (ProjectID, OutputTime, NumberMC) VALUES (?, '2024-01-01', 1)", {first});
    // Clearing the open key makes the next SaveAll store a second project instead of writing over
    // the first.
    model().gProjectID = 0;
    SaveAll(true);
    const int32_t second = projectID;
    const long classes = Count("StateClass"), paths = Count("ProbabilisticTransition");

    DeleteProjectFromDB(first);
    EXPECT_EQ(Count("Project"), 1);
    EXPECT_EQ(DbQuery("SELECT count(*) FROM PVT WHERE PVTID = ?", {firstPVT}).Fields(0).AsLong(), 0);
    EXPECT_EQ(Count("OutputTime"), 0);
    EXPECT_EQ(Count("StateClass"), classes / 2);
    EXPECT_EQ(Count("ProbabilisticTransition"), paths / 2);
    EXPECT_EQ(DbQuery("SELECT count(*) FROM StateClass WHERE ProjectID = ?", {second}).Fields(0).AsLong(), classes / 2);
    DeleteProjectFromDB(first);  // gone already: nothing happens
    EXPECT_EQ(Count("Project"), 1);
}

// A trigger makes deleting OutputTime rows abort. The whole delete must then be undone: the
// project, its PVT and its classes remain, and the transaction level is back at 0.
TEST_F(ProjectListTest, AFailedDeleteLeavesTheProjectWhole) {
    BuildSample();
    SaveAll(true);
    const long classes = Count("StateClass");
    DbExecute("INSERT INTO OutputTime (ProjectID, OutputTime, NumberMC) VALUES (?, '2024-01-01', 1)", {projectID});
    // The last statement of the delete fails.
    DbExecute("CREATE TRIGGER NoOutputDelete BEFORE DELETE ON OutputTime BEGIN SELECT RAISE(ABORT, 'locked'); END");
    try {
        DeleteProjectFromDB(projectID);
        // This line is reached only if DeleteProjectFromDB returns without throwing.
        FAIL() << "the delete should fail";
    } catch (const KelvoError& e) {
        // rfind with start 0 tests that the description begins with the given text.
        EXPECT_EQ(e.description.rfind("Error deleting the project\r\n", 0), 0u) << e.description;
    }
    EXPECT_EQ(Count("Project"), 1);
    EXPECT_EQ(Count("PVT"), 1);
    EXPECT_EQ(Count("StateClass"), classes);
    EXPECT_EQ(gDB().TransLevel(), 0);

    // The list keeps the row and tells the user.
    AddProjectRow("Other", "2020-01-01 00:00:00", "");
    // The delete still fails through the trigger. The list answers Yes to its question, then shows
    // the error and keeps all three rows (header plus two).
    model().gProjectID = 0;
    OpenProjectList list;
    list.Load();
    host.messages.answers = {mb::Yes};
    int row = 1;
    EXPECT_FALSE(list.Delete(row));
    EXPECT_EQ(host.messages.lastPrompt().rfind("The following error occurred while deleting the project: Error deleting", 0), 0u)
        << host.messages.lastPrompt();
    EXPECT_EQ(list.RowCount(), 3);
}

// --- the name dialog ---------------------------------------------------------------

class NameDialogTest : public ProjectListTest {
protected:
    // OK in mode 1 with a typed name; returns whether the dialog closes.
    bool SaveAs(const std::string& name, const std::string& desc = "d", int listIndex = -1) {
        // Mode 0 with a list index of -1 treats the name as typed rather than picked from the
        // list.
        ProjectNameForm form;
        form.FormMode(0);
        form.Load();
        return form.OK(name, desc, listIndex);
    }
};

// Names are trimmed and measured in characters, not bytes. 51 letters are refused, 50 letters
// padded with spaces are accepted, and 49 letters plus a two-byte "é" count as 50 and are
// accepted. A refused name leaves gProjectName as "Before".
TEST_F(NameDialogTest, NamesAreCheckedInBothModes) {
    ThreeProjects();
    const std::string fifty(50, 'n');
    struct Case {
        std::string name;
        bool closes;
        const char* message;
    };
    const Case cases[] = {
        {"   ", false, "Please enter a project name."},
        {"", false, "Please enter a project name."},
        {fifty + "n", false, "The project name must be shorter than 50 characters."},
        {"  " + fifty + "  ", true, nullptr},
        {std::string(49, 'n') + "\xC3\xA9", true, nullptr},  // 50 characters, 51 bytes
    };
    for (int32_t mode : {SaveProjectAsMode, NameAndDescriptionMode}) {
        for (const Case& c : cases) {
            Model& m = model();
            m.gProjectID = 0;
            m.gProjectName = "Before";
            host.messages.shown.clear();
            ProjectNameForm form;
            form.FormMode(mode);
            form.Load();
            EXPECT_EQ(form.OK(c.name, "desc", -1), c.closes) << mode << " " << c.name;
            if (c.message) {
                EXPECT_EQ(host.messages.lastPrompt(), c.message);
                EXPECT_EQ(m.gProjectName, "Before");
            } else {
                EXPECT_TRUE(host.messages.shown.empty());
                // Only the first 49 characters are compared, because the 50-character case ends in
                // "é" rather than "n".
                EXPECT_EQ(m.gProjectName.substr(0, 49), fifty.substr(0, 49));
            }
        }
    }
}

// A new name leaves gProjectID at 0, so the save writes a new row, and the description keeps its
// trailing spaces. A typed name matching a stored one in any case asks to overwrite: No keeps the
// dialog open and changes nothing, Yes takes that project's key.
TEST_F(NameDialogTest, SaveAsChoosesTheRowTheSaveWillWrite) {
    ThreeProjects();
    Model& m = model();
    m.gProjectID = 0;
    ASSERT_TRUE(SaveAs("Delta", "typed  "));
    EXPECT_EQ(m.gProjectID, 0);  // a new row
    EXPECT_EQ(m.gProjectName, "Delta");
    EXPECT_EQ(m.gProjectDesc, "typed  ");

    // A typed name of a stored project (any case, as the database compares it).
    host.messages.answers = {mb::No};
    EXPECT_FALSE(SaveAs("GAMMA"));
    EXPECT_EQ(host.messages.lastPrompt(), "A project with this name already exists. Do you want to overwrite it?");
    EXPECT_EQ(m.gProjectID, 0);
    EXPECT_EQ(m.gProjectName, "Delta");
    host.messages.answers = {mb::Yes};
    ASSERT_TRUE(SaveAs("Gamma"));
    EXPECT_EQ(m.gProjectID, gamma);

    // A name chosen from the list, the first entry included.
    ProjectNameForm form;
    // The default mode lists projects by name. Gamma is open, so ListIndex is 2 and Description is
    // Gamma's.
    form.Load();
    ASSERT_EQ(form.List().size(), 3u);
    EXPECT_EQ(form.List()[0].name, "Alpha");
    EXPECT_EQ(form.ListIndex(), 2);  // the open project's entry
    EXPECT_EQ(form.Description(), "Old one");
    EXPECT_EQ(form.DescriptionOf(alpha), "First");
    // Answers are used in order. The first OK gets No and stays open; the second gets Yes. A name
    // picked from the list is asked about with a different question than a typed one.
    host.messages.answers = {mb::No, mb::Yes};
    EXPECT_FALSE(form.OK("Alpha", "x", 0));
    EXPECT_EQ(host.messages.lastPrompt(), "Are you sure you want to overwrite the project?");
    ASSERT_TRUE(form.OK("Alpha", "x", 0));
    EXPECT_EQ(m.gProjectID, alpha);
}

// The name holds apostrophes. Only a lookup that binds it as text finds the stored row, whose key
// the accepted overwrite then takes.
TEST_F(NameDialogTest, ApostrophesAreLookedUpAsText) {
    const int32_t id = AddProjectRow("O'Brien's", "2024-01-01 00:00:00", "");
    host.messages.answers = {mb::Yes};
    ASSERT_TRUE(SaveAs("O'Brien's"));
    EXPECT_EQ(model().gProjectID, id);
}

// A refused overwrite followed by Cancel must leave the open project's key, name and description
// as they were.
TEST_F(NameDialogTest, CancelAfterARefusedOverwriteChangesNothing) {
    ThreeProjects();
    Model& m = model();
    m.gProjectID = beta;
    m.gProjectName = "beta";
    m.gProjectDesc = "mine";
    ProjectNameForm form;
    form.Load();
    host.messages.answers = {mb::No};
    EXPECT_FALSE(form.OK("Alpha", "other", -1));
    form.Cancel();
    EXPECT_TRUE(form.IsCanceled());
    EXPECT_EQ(m.gProjectID, beta);
    EXPECT_EQ(m.gProjectName, "beta");
    EXPECT_EQ(m.gProjectDesc, "mine");
}

// Extra spaces around the name and after the description do not count as a change, so Modified
// stays false. A new description sets it, but the key stays the same.
TEST_F(NameDialogTest, RenameMarksTheProjectOnlyWhenSomethingChanged) {
    Model& m = model();
    m.gProjectID = 4;
    m.gProjectName = "Name";
    m.gProjectDesc = "Desc";
    ProjectNameForm form;
    form.FormMode(NameAndDescriptionMode);
    form.Load();
    EXPECT_EQ(form.Caption(), "Project Name and Description");
    ASSERT_TRUE(form.OK(" Name ", "Desc  ", -1));
    EXPECT_FALSE(statusStrip().Modified());
    ASSERT_TRUE(form.OK("Name", "New description", -1));
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_EQ(m.gProjectDesc, "New description");
    EXPECT_EQ(m.gProjectID, 4);  // a rename reaches the database at the next save
}
