// The File menu's project commands on a real database file: what is asked,
// what is written and what each answer does.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/StaleResults.h"
#include "core/CSession.h"
#include "core/model/DbLookups.h"
#include "core/model/RunSettings.h"
#include "core/schema/SchemaCatalog.h"
#include "platform/new_file_dialog.h"
#include "project_commands_fixture.h"
#include "run/RunCommands.h"
#include "core/StatusPanels.h"
#include "run/ProjectAccess.h"
#include "sim/CDetailedOutput.h"
#include "store/StoredOutput.h"

namespace fs = std::filesystem;

namespace {

// The exact text of the save prompt for a project named 'Alpha', trailing space included, since
// prompts are compared character for character.
const char* const kSaveChanges = "Do you want to save changes you made to 'Alpha'? ";

// Every row of the tables that make up a project, without key columns, in
// a stable order: two databases holding the same project give the same text.
std::vector<std::string> ProjectContents() {
    std::vector<std::string> rows;
    // Tables missing from the open database are skipped, so one list serves every database this
    // code reads, including a freshly made one.
    for (const char* table : {"Project", "CoverType", "StructuralStage", "StateClass", "ProbabilisticTransitionType",
                              "ProbabilisticTransitionGroup", "Region", "PVT", "ProbabilisticTransition",
                              "DeterministicTransition", "InitialConditions", "Location"}) {
        if (!gDB().TableExists(table)) continue;
        // Rows come back in database order; the sort at the end removes any dependence on it.
        Recordset rs = DbQuery(std::string("SELECT * FROM ") + table);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string row = table;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const std::string& name = rs.FieldName(i);
                // Columns whose names end in "ID" or "Id" are dropped because keys differ between
                // databases. For example, a Region row with RegionID=7 and a name North gives
                // "Region|North" in any database that holds the project.
                if (name.size() >= 2 && (name.substr(name.size() - 2) == "ID" || name.substr(name.size() - 2) == "Id"))
                    continue;
                // Columns whose names begin with "Date" are also left out of the comparison.
                if (name.rfind("Date", 0) == 0) continue;
                // Each kept field is added after a '|' in its text form, so the field order of the
                // table fixes the shape of the row string.
                row += "|" + rs.Fields(i).AsText();
            }
            rows.push_back(row);
        }
    }
    // Sorting the whole set makes two databases holding the same project give equal vectors,
    // whatever their insertion order or keys.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows one side has and the other lacks, for a readable failure.
std::string Differences(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::string text;
    // Only presence is checked, so a row held twice on one side and once on the other is not
    // reported.
    for (const auto& row : a)
        if (std::find(b.begin(), b.end(), row) == b.end()) text += "\n  only first: " + row;
    for (const auto& row : b)
        if (std::find(a.begin(), a.end(), row) == a.end()) text += "\n  only second: " + row;
    return text;
}

}  // namespace

// The references give every test the short names m and rs for the fixture's model and run
// settings. They are bound once, when the fixture is built.
class CommandsTest : public ProjectCommandsTest {
protected:
    Model& m = model();
    RunSettings& rs = runSettings();
};

// --- the save prompt and saving ------------------------------------------------------

TEST_F(CommandsTest, PromptSaveChangesAnswers) {
    StoreSample("Alpha");
    // StoreSample leaves the project unmodified, so the prompt returns true without showing a box.
    EXPECT_TRUE(PromptSaveChanges());  // unmodified: nothing asked
    EXPECT_TRUE(shown().empty());

    statusStrip().SetModified(true);
    // Scripted answers are taken in order, one for each message box shown.
    host.messages.answers = {mb::Cancel};
    EXPECT_FALSE(PromptSaveChanges());
    EXPECT_EQ(host.messages.lastPrompt(), kSaveChanges);
    // The style is the sum of the button-set flag and the icon flag.
    EXPECT_EQ(shown().back().style, mb::YesNoCancel + mb::Exclamation);
    // Cancel returns false and leaves the modified mark set, so the caller's command stops.
    EXPECT_TRUE(statusStrip().Modified());

    // No marks nothing: only the unload that gives the project up does.
    host.messages.answers = {mb::No};
    // No returns true so the command goes on, but the mark remains until the project is actually
    // given up.
    EXPECT_TRUE(PromptSaveChanges());
    EXPECT_TRUE(statusStrip().Modified());

    statusStrip().SetModified(true);
    m.gProjectDesc = "changed in memory";
    host.messages.answers = {mb::Yes};
    EXPECT_TRUE(PromptSaveChanges()) << host.messages.lastPrompt();
    // The project already has a key, so Yes writes under it without opening the name dialog. The
    // Description check then shows the in-memory value reached the Project row.
    EXPECT_TRUE(windows.nameModes.empty());  // a stored project is saved under its key
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_EQ(DbQuery("SELECT Description FROM Project").Fields(0).AsText(), "changed in memory");
}

TEST_F(CommandsTest, CancellingTheNameDialogAtThePromptCancelsTheCommand) {
    ResetModel();
    BuildSample();
    // Key 0 makes the project unstored, so Yes at the prompt must go through the Save As name
    // dialog.
    m.gProjectID = 0;
    m.gProjectName = "Alpha";
    statusStrip().SetModified(true);
    host.messages.answers = {mb::Yes};
    windows.names = {{.cancel = true}};
    // Cancelling that dialog turns Yes into a cancel: the prompt returns false and nothing is
    // stored.
    EXPECT_FALSE(PromptSaveChanges());
    EXPECT_EQ(windows.nameModes, (std::vector<int32_t>{SaveProjectAsMode}));
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_EQ(ProjectCount(), 0);

    // And so Open stops before its list.
    host.messages.answers = {mb::Yes};
    windows.names = {{.cancel = true}};
    // Open calls the prompt first; its false return means the list never opens and the current
    // project stays.
    MenuFileOpenProject_Click();
    EXPECT_TRUE(windows.listModes.empty());
    EXPECT_EQ(m.gProjectName, "Alpha");
}

TEST_F(CommandsTest, SaveNamesANewProjectOnceAndThenWritesUnderItsKey) {
    ResetModel();
    BuildSample();
    m.gProjectID = 0;
    m.gProjectName = "Project1";
    statusStrip().SetModified(true);
    // The name is given with spaces around it; the stored name "Alpha" shows it is trimmed.
    windows.names = {{.name = "  Alpha ", .description = "First"}};
    MenuSave_Click();
    ASSERT_EQ(windows.nameModes.size(), 1u);
    // The key the first save gave the project; later saves must reuse it.
    const int32_t key = m.gProjectID;
    EXPECT_GT(key, 0);
    EXPECT_EQ(ProjectNames(), (std::vector<std::string>{"Alpha"}));
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_EQ(statusStrip().PRJLabel(), "Project: Alpha");
    EXPECT_NE(gProject(), nullptr);

    const long classes = Count("StateClass");
    statusStrip().SetModified(true);
    MenuSave_Click();
    // With a key set, Save writes in place. The unchanged StateClass count shows the rows were
    // rewritten, not added a second time.
    EXPECT_EQ(windows.nameModes.size(), 1u);  // not asked again
    EXPECT_EQ(m.gProjectID, key);
    EXPECT_EQ(Count("StateClass"), classes);
    EXPECT_FALSE(statusStrip().Modified());

    // Save As under a new name makes a second project.
    windows.names = {{.name = "Beta"}};
    // Save As asks for a name even for a stored project; an unused name gives a new key.
    MenuSaveAs_Click();
    EXPECT_EQ(windows.nameModes.back(), SaveProjectAsMode);
    EXPECT_NE(m.gProjectID, key);
    EXPECT_EQ(ProjectNames(), (std::vector<std::string>{"Alpha", "Beta"}));

    // Save As onto the first: its row takes the project in memory.
    host.messages.answers = {mb::Yes};
    windows.names = {{.name = "Alpha", .description = "over"}};
    MenuSaveAs_Click();
    EXPECT_EQ(m.gProjectID, key);
    EXPECT_EQ(ProjectCount(), 2);
    EXPECT_EQ(DbQuery("SELECT Description FROM Project WHERE ProjectID = ?", {key}).Fields(0).AsText(), "over");
}

TEST_F(CommandsTest, SaveCancelledOrFailedLeavesTheProjectModified) {
    ResetModel();
    BuildSample();
    m.gProjectID = 0;
    statusStrip().SetModified(true);
    windows.names = {{.cancel = true}};
    MenuSave_Click();
    EXPECT_EQ(ProjectCount(), 0);
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_TRUE(shown().empty());

    // The store's save is replaced by one that throws. The command reports the message after a
    // fixed lead-in, with the Exclamation style, and leaves the mark set.
    projectStore().SaveProjectToDB = [](bool) -> bool { throw KelvoError(3022, "DB", "duplicate"); };
    windows.names = {{.name = "Alpha"}};
    MenuSave_Click();
    EXPECT_EQ(host.messages.lastPrompt(), "The following error occured: \r\nduplicate");
    EXPECT_EQ(shown().back().style, mb::Exclamation);
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(CommandsTest, ConfirmAndModifiedMarkAreQuietDuringABulkLoad) {
    // During a bulk load the confirmation returns true without asking, and setting the modified
    // mark has no effect.
    m.gBulkLoad = true;
    EXPECT_TRUE(ConfirmSubstantialChange());
    SetProjectModified(true);
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_TRUE(shown().empty());
    m.gBulkLoad = false;
    host.messages.answers = {mb::Cancel};
    // Outside a bulk load the question is asked, and Cancel refuses the change.
    EXPECT_FALSE(ConfirmSubstantialChange());
    EXPECT_EQ(host.messages.lastPrompt(),
              "You are about to make a substantial change to the components of your project.");
    SetProjectModified(true);
    EXPECT_TRUE(statusStrip().Modified());
}

// --- Open, Close, Exit ------------------------------------------------------------------

TEST_F(CommandsTest, OpenAsksFirstAndLoadsTheChosenProject) {
    const int32_t alpha = StoreSample("Alpha", "first");
    const int32_t beta = StoreSample("Beta");
    // Read after Beta is stored; Alpha is the same sample, so the later load of Alpha must give
    // the same class count.
    const long classes = m.gNumClasses;

    // An open class properties window stops Open before the save prompt or the list.
    windows.classWindows = 1;
    MenuFileOpenProject_Click();
    EXPECT_EQ(host.messages.lastPrompt(), "Please close all Class Properties forms before opening the new project.");
    windows.classWindows = 0;

    statusStrip().SetModified(true);
    host.messages.answers = {mb::Cancel};
    MenuFileOpenProject_Click();
    EXPECT_TRUE(windows.listModes.empty());
    EXPECT_EQ(m.gProjectID, beta);

    // Nothing chosen: the project stays, its results and graph intervals do not.
    m.gResultsValid = true;
    m.gNumGraphIntervals = 2;
    m.gGraphIntervalEnds.Redim(2);
    host.messages.answers = {mb::No};
    MenuFileOpenProject_Click();
    // An empty windows.lists means the list closes with nothing chosen. Results and graph
    // intervals are still cleared, although Beta stays open.
    EXPECT_EQ(windows.listModes, (std::vector<int32_t>{OpenMode}));
    EXPECT_EQ(m.gProjectID, beta);
    EXPECT_FALSE(m.gResultsValid);
    EXPECT_EQ(m.gNumGraphIntervals, 0);
    // The changes the No was going to give up are kept with the project.
    EXPECT_TRUE(statusStrip().Modified());

    // Each list answer is the sequence of (key, name) pairs the window returns as chosen.
    windows.lists = {{{alpha, "Alpha"}}};
    // The model is reset and only Beta's key kept. The description and class count must therefore
    // come from the load, not from memory.
    ResetModel();
    m.gProjectID = beta;
    host.messages.answers = {mb::No};
    MenuFileOpenProject_Click();
    EXPECT_EQ(m.gProjectID, alpha);
    EXPECT_EQ(m.gProjectName, "Alpha");
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_EQ(m.gProjectDesc, "first");
    EXPECT_EQ(m.gNumClasses, classes);
    ASSERT_FALSE(windows.menus.empty());
    // After a successful open the first of the three recorded menu flags is true; after a close or
    // a failed open all three are false.
    EXPECT_EQ(windows.menus.back(), std::make_tuple(true, false, false));
}

// Stored values the load replaced with defaults are said when the project
// opens, so that the user knows before any save writes them.
TEST_F(CommandsTest, OpenSaysWhichStoredValuesTookDefaults) {
    const int32_t alpha = StoreSample("Alpha");
    // NumberMC -1 is taken as missing. The project still opens, and the message names the field
    // and the simulation count used instead.
    DbExecute("UPDATE Project SET NumberMC = -1 WHERE ProjectID = ?", {alpha});
    windows.lists = {{{alpha, "Alpha"}}};
    MenuFileOpenProject_Click();
    EXPECT_EQ(m.gProjectID, alpha);
    EXPECT_EQ(host.messages.lastPrompt(),
              "The project 'Alpha' is open with defaults in place of stored values:\n     NumberMC (table Project) is "
              "empty or negative: the run takes " +
                  std::to_string(runSettings().gNumberMC) + " simulations.");
}

// A whole number stored with a fraction is refused by its table and field;
// an area of no cells opens with the default and says so.
TEST_F(CommandsTest, OpenRefusesNumbersThatAreNotWholeAndSaysAnAreaOfNoCells) {
    // Each case holds SQL with ?1 bound to the key, whether the project should open, and message
    // parts. All parts must appear, and the first must begin the message.
    struct Case {
        const char* sql;  // ?1: the project's key
        bool opens;
        std::vector<std::string> said;
    };
    const std::string refused = "Error opening the project.\r\n";
    const std::string defaults = "The project 'Alpha' is open with defaults in place of stored values:\n     ";
    const Case cases[] = {
        {"UPDATE Project SET NumberMC = 2.5 WHERE ProjectID = ?1", false,
         {refused + "The settings row of the project (project 'Alpha', table Project, field NumberMC) holds 2.5,"
                    " which is not a whole number."}},
        {"UPDATE Project SET Years = 5.5 WHERE ProjectID = ?1", false,
         {refused + "The settings row of the project (project 'Alpha', table Project, field Years) holds 5.5, which"
                    " is not a whole number."}},
        {"UPDATE StructuralStage SET StructuralStage = 1.5 WHERE StructuralStage = 1 AND ProjectID = ?1", false,
         {refused + "The structural stage '", "(project 'Alpha', table StructuralStage, field StructuralStage) holds"
                                             " 1.5, which is not a whole number from -32768 to 32767."}},
        {"UPDATE ProbabilisticTransitionGroup SET ProbabilisticTransitionGroup = 1.5"
         " WHERE ProbabilisticTransitionGroup = 1 AND ProjectID = ?1",
         false,
         {refused + "The transition group '", "(project 'Alpha', table ProbabilisticTransitionGroup, field"
                                            " ProbabilisticTransitionGroup) holds 1.5, which is not a whole number"}},
        {"UPDATE Project SET PSize = 0 WHERE ProjectID = ?1", true,
         {defaults + "PSize (table Project) is empty, 0 or negative: the run takes "}},
        {"UPDATE Project SET PSize = -3 WHERE ProjectID = ?1", true,
         {defaults + "PSize (table Project) is empty, 0 or negative: the run takes "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case stores a fresh Alpha, so no case sees the previous one's edit.
        const int32_t alpha = StoreSample("Alpha");
        // Exactly one changed row proves the case altered what it means to test.
        ASSERT_EQ(DbExecute(c.sql, {alpha}), 1);
        windows.lists = {{{alpha, "Alpha"}}};
        MenuFileOpenProject_Click();
        // A refused load leaves no project open, so the key is 0.
        EXPECT_EQ(m.gProjectID, c.opens ? alpha : 0);
        const std::string said = host.messages.lastPrompt();
        // rfind with position 0 only matches at the start, so this is a prefix test.
        EXPECT_EQ(said.rfind(c.said[0], 0), 0u) << said;
        for (const std::string& part : c.said) EXPECT_NE(said.find(part), std::string::npos) << said;
        if (c.opens) {
            // For the cases that open, the whole message is fixed: the defaults lead-in, the field
            // text, then the default cell count and " cells.".
            EXPECT_EQ(said, c.said[0] + std::to_string(rs.gNumCells) + " cells.");
        }
    }
}

TEST_F(CommandsTest, OpenReportsALoadFailure) {
    const int32_t alpha = StoreSample("Alpha");
    // The replaced loader throws; its message is shown unchanged with the Exclamation style.
    projectStore().LoadProjectFromDB = [] { throw KelvoError(5, "x", "Error opening the project.\r\nbroken"); };
    windows.lists = {{{alpha, "Alpha"}}};
    m.gProjectID = 0;
    MenuFileOpenProject_Click();
    EXPECT_EQ(host.messages.lastPrompt(), "Error opening the project.\r\nbroken");
    EXPECT_EQ(shown().back().style, mb::Exclamation);
}

// A project the load cannot read (its region row gone) is named in the
// message and nothing stays open under its key: the next Save asks for a
// name instead of overwriting it with the model still in memory.
TEST_F(CommandsTest, OpenOfAnUnreadableProjectLeavesNoProjectOpen) {
    StoreSample("Alpha");
    const int32_t beta = StoreSample("Beta");
    // RegionID -1 matches no Region row, so the load of Beta must fail on it.
    DbExecute("UPDATE Project SET RegionID = -1 WHERE ProjectID = ?", {beta});
    const long regions = Count("Region");
    windows.lists = {{{beta, "Beta"}}};
    // Changes declined for it go with the project the load replaced.
    statusStrip().SetModified(true);
    host.messages.answers = {mb::No};
    MenuFileOpenProject_Click();
    // No was answered, and after the failed load the mark is cleared, because the declined changes
    // belonged to the project the load replaced.
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_EQ(host.messages.lastPrompt(), "Error opening the project.\r\nThe project 'Beta' (key " +
                                              std::to_string(beta) +
                                              ") names a region (RegionID -1) that is not in the database (table Project, field RegionID).");
    EXPECT_EQ(m.gProjectID, 0);
    ASSERT_FALSE(windows.menus.empty());
    EXPECT_EQ(windows.menus.back(), std::make_tuple(false, false, false));

    // With key 0 the next Save asks for a name. Cancelling it leaves the Region table and Beta's
    // bad RegionID exactly as they were.
    windows.names = {{.cancel = true}};
    MenuSave_Click();
    EXPECT_EQ(windows.nameModes.size(), 1u);
    EXPECT_EQ(Count("Region"), regions);
    Recordset row = DbQuery("SELECT RegionID FROM Project WHERE ProjectID = ?", {beta});
    EXPECT_EQ(row.Fields(0).AsLong(), -1);
}

TEST_F(CommandsTest, CloseDropsTheProject) {
    StoreSample("Alpha");
    statusStrip().SetModified(true);
    host.messages.answers = {mb::Cancel};
    // Cancel at the prompt keeps the project, its key and its project object.
    MenuFileCloseProject_Click();
    EXPECT_NE(m.gProjectID, 0);
    EXPECT_NE(gProject(), nullptr);

    host.messages.answers = {mb::No};
    // No closes the project: key, PVT key and project object are cleared, along with the mark.
    MenuFileCloseProject_Click();
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_EQ(m.gProjectID, 0);
    EXPECT_EQ(m.gPVTID, 0);
    EXPECT_EQ(gProject(), nullptr);
    EXPECT_EQ(windows.menus.back(), std::make_tuple(false, false, false));
}

TEST_F(CommandsTest, ExitEndsOnlyWhenThePromptAllows) {
    StoreSample("Alpha");
    statusStrip().SetModified(true);
    host.messages.answers = {mb::Cancel};
    // The main window is unloaded only when the prompt returns true; Cancel leaves the count at 0.
    MenuFileExit_Click();
    EXPECT_EQ(windows.mainWindowUnloads, 0);
    host.messages.answers = {mb::No};
    MenuFileExit_Click();
    EXPECT_EQ(windows.mainWindowUnloads, 1);
}

// --- New ----------------------------------------------------------------------------------

TEST_F(CommandsTest, RegionCountAnswers) {
    // Traced from the table: answers are clamped to 1..6 (9 gives 6, -3 gives 1), and halves go to
    // the even neighbour (1.5 and 2.5 give 2, 3.5 gives 4). Leading spaces and trailing words are
    // ignored, an exponent is read (2e0 gives 2), and text with no number gives 1.
    const std::map<std::string, int> cases = {
        {"0", 1}, {"", 1}, {"abc", 1}, {"9", 6}, {"2.5", 2}, {"3.5", 4}, {" 4 regions", 4},
        {"-3", 1}, {"1.5", 2}, {"6", 6}, {"6.4", 6}, {".", 1}, {"2e0", 2},
    };
    for (const auto& [answer, count] : cases) EXPECT_EQ(RegionCountAnswer(answer), count) << answer;
    // Only the first word of the trimmed answer is kept; a blank or empty answer takes the default
    // name passed in.
    EXPECT_EQ(RegionNameAnswer("  North Slope ", "Reg1"), "North");
    EXPECT_EQ(RegionNameAnswer("   ", "Reg2"), "Reg2");
    EXPECT_EQ(RegionNameAnswer("", "Reg4"), "Reg4");
}

TEST_F(CommandsTest, NewWithoutDefinitionFilesLeavesTheProjectAsItWas) {
    StoreSample("Alpha");
    const auto object = gProject();
    const int16_t classes = m.gNumClasses;
    const int32_t key = m.gProjectID;
    // An empty file answer is a cancelled definition-file dialog. New then shows an information
    // message and leaves the bulk-load flag, project object, key, name and class count as they
    // were.
    host.files.answers = {""};  // the definition file dialog cancelled
    MenuFileNew_Click();
    EXPECT_EQ(shown().front().prompt, "To start a new project you must first select your definition files.");
    EXPECT_EQ(shown().front().style, mb::Information);
    EXPECT_FALSE(m.gBulkLoad);
    EXPECT_EQ(gProject(), object);
    EXPECT_EQ(m.gProjectID, key);
    EXPECT_EQ(m.gProjectName, "Alpha");
    EXPECT_EQ(m.gNumClasses, classes);

    // Open class windows stop New before the definition files are asked for.
    windows.classWindows = 2;
    MenuFileNew_Click();
    EXPECT_EQ(host.messages.lastPrompt(), "Please close all Class Properties forms before creating the new project.");
}

TEST_F(CommandsTest, NewMakesAnUnstoredProjectWithTheChosenRegions) {
    StoreSample("Alpha");
    const auto old = gProject();
    // The returned path is the answer given to the definition-file dialog.
    const std::string distcode = WriteDefinitionFiles();
    runStatusBar().InitStatusPanels();
    host.files.answers = {distcode};
    // The inputs are the region count (2.5 gives 2), region 1's name (first word kept), and
    // nullopt for region 2, which takes the default "Reg2".
    host.messages.inputs = {"2.5", "North Slope", std::nullopt};
    m.gResultsValid = true;
    MenuFileNew_Click();

    EXPECT_FALSE(m.gBulkLoad);
    EXPECT_EQ(m.gProjectID, 0);
    EXPECT_EQ(m.gProjectName, "Project1");
    EXPECT_NE(gProject(), old);
    EXPECT_NE(gProject(), nullptr);
    EXPECT_FALSE(m.gResultsValid);
    // A new project starts with one transition type, no classes, and the run settings checked
    // below.
    EXPECT_EQ(m.gNumTransTypes, 1);
    EXPECT_EQ(m.gNumClasses, 0);
    ASSERT_EQ(m.gNumRegions, 2);
    EXPECT_EQ(m.gRegionNames(1), "North");
    EXPECT_EQ(m.gRegionNames(2), "Reg2");
    // Every region starts with the new project's area, not 0.
    EXPECT_EQ(m.gRegionArea(1), 100.0f);
    EXPECT_EQ(m.gRegionArea(2), 100.0f);
    EXPECT_EQ(statusStrip().REGLabel(), "Region: North");
    EXPECT_EQ(statusStrip().PRJLabel(), "Project: Project1");
    EXPECT_EQ(rs.gNumberMC, 1);
    EXPECT_EQ(rs.gYears, 100);
    EXPECT_EQ(rs.gMCSequence, 3);
    EXPECT_EQ(rs.gNumCells, 100);
    EXPECT_TRUE(rs.gAgeAfterTransition);
    EXPECT_EQ(m.ScenarioHeader.ScenarioName, "Project1");
    EXPECT_EQ(m.gPVTNumbers(1), 1);
    EXPECT_EQ(windows.newClassCalls, 1);
    EXPECT_TRUE(windows.state.NewPVTLayout);
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::Years).Text, "Years: 100");
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::MC).Text, "MC: 1");
    EXPECT_FALSE(statusStrip().Modified());
    // The region prompts as asked.
    const auto it = std::find_if(shown().begin(), shown().end(), [](const ShownMessage& s) {
        return s.prompt == "How many management regions would you like to include? (minimum=1, maximum=6)";
    });
    ASSERT_NE(it, shown().end());
    EXPECT_EQ(it->title, "Management Regions");
    EXPECT_TRUE(Shown("Enter the name of region 2 (with no spaces)."));
    // The count of 1 is Alpha alone, so New stored nothing.
    EXPECT_EQ(ProjectCount(), 1);  // nothing stored
}

// --- between databases -------------------------------------------------------------------

// The scripted answers, noting for each Open whether it was the one that
// takes a name no file has yet.
class NewFileDialogs : public IFileDialogs, public INewFileDialog {
public:
    explicit NewFileDialogs(ScriptedFileDialogs& answers) : answers_(answers) {}
    std::string ShowOpen(const FileDialogRequest& r) override {
        opened.push_back(false);
        return answers_.ShowOpen(r);
    }
    std::string ShowOpenOrNew(const FileDialogRequest& r) override {
        opened.push_back(true);
        return answers_.ShowOpen(r);
    }
    std::string ShowSave(const FileDialogRequest& r) override { return answers_.ShowSave(r); }
    std::string BrowseForFolder(const std::string& title, const std::string& start) override {
        return answers_.BrowseForFolder(title, start);
    }
    std::vector<bool> opened;

private:
    // A reference, so the scripted answers object must outlive this wrapper.
    ScriptedFileDialogs& answers_;
};

class BetweenDatabasesTest : public CommandsTest {
protected:
    BetweenDatabasesTest() {
        // The second database sits in the fixture's directory. The constructor installs the
        // wrapper as the host's file dialogs, so every command in these tests goes through it.
        other = (dir / "Other.mdb").string();
        ::host().files = &newFileDialogs;
    }
    NewFileDialogs newFileDialogs{host.files};
    void Reconnect(const std::string& path) {
        // Closing before opening makes queries, counts and ProjectContents read the given file.
        gDB().CloseDB();
        gDB().OpenDB(path);
    }
    std::string other;
};

TEST_F(BetweenDatabasesTest, ExportToANewDatabaseAndImportBackGiveTheSameProject) {
    const int32_t alpha = StoreSample("Alpha", "the sample");
    // A snapshot of the source taken before export, to compare the copy and the reimport against.
    const std::vector<std::string> before = ProjectContents();

    windows.lists = {{{alpha, "Alpha"}}};
    host.files.answers = {other};
    // Without a blank template beside the program, the command asks for one. A blank database is
    // made here and queued as the second file answer.
    if (!fs::exists(ProgramFolder() / "Kelvo_Blank.mdb")) {
        // Then the template is asked for.
        const fs::path blank = dir / "BlankKelvo.mdb";
        schema::CreateBlankDatabase(blank);
        host.files.answers.push_back(blank.string());
    }
    MenuFileExportProjectMDB_Click();
    // The destination's dialog is the one that takes a name no file has yet.
    ASSERT_FALSE(newFileDialogs.opened.empty());
    EXPECT_TRUE(newFileDialogs.opened.front());
    EXPECT_EQ(windows.listModes, (std::vector<int32_t>{ExportMode}));
    EXPECT_EQ(windows.listPreselected, (std::vector<int32_t>{alpha}));
    ASSERT_TRUE(fs::exists(other));
    // Back on the source, no project open.
    EXPECT_EQ(gDB().DBName(), "Test");
    EXPECT_EQ(windows.state.CurrentDatabasePath, dbPath.string());
    EXPECT_EQ(m.gProjectID, 0);
    EXPECT_EQ(windows.menus.back(), std::make_tuple(false, false, false));

    Reconnect(other);
    const std::vector<std::string> copy = ProjectContents();
    EXPECT_EQ(copy, before) << Differences(copy, before);

    // Import it back: the name is there, Yes replaces it.
    host.files.answers = {other};
    // The exported key is read in the other database before switching back, since keys differ
    // there.
    const int32_t exported = DbQuery("SELECT ProjectID FROM Project").Fields(0).AsLong();
    Reconnect(dbPath.string());
    windows.lists = {{{exported, "Alpha"}}};
    // Yes answers the question about the existing 'Alpha', so the import replaces it.
    host.messages.answers = {mb::Yes};
    MenuFileImportProjectMDB_Click();
    EXPECT_EQ(newFileDialogs.opened.back(), false);
    EXPECT_EQ(windows.listModes.back(), ImportMode);
    EXPECT_TRUE(Shown("A project named 'Alpha' already exists in this database.\rDo you want to overwrite it ?"));
    EXPECT_EQ(gDB().DBName(), "Test");
    EXPECT_EQ(ProjectCount(), 1);
    // One project under a key other than alpha's means the old row was replaced by a new one, not
    // updated in place.
    EXPECT_NE(DbQuery("SELECT ProjectID FROM Project").Fields(0).AsLong(), alpha);
    const std::vector<std::string> back = ProjectContents();
    EXPECT_EQ(back, before) << Differences(back, before);
    EXPECT_EQ(m.gProjectID, 0);
}

TEST_F(BetweenDatabasesTest, OverwriteAnswersAndRefusals) {
    const int32_t alpha = StoreSample("Alpha");
    const int32_t beta = StoreSample("Beta");
    // The copy makes the destination already hold both projects, so every export there asks to
    // overwrite.
    fs::copy_file(dbPath, other);  // the destination holds both already

    // The open database is refused as the destination; Cancel ends the command.
    windows.lists = {{{alpha, "Alpha"}}};
    // Choosing the open database is refused with a message, and Cancel ends the command.
    host.files.answers = {dbPath.string()};
    host.messages.answers = {mb::Cancel};
    MenuFileExportProjectMDB_Click();
    EXPECT_EQ(host.messages.lastPrompt(),
              "The database '" + dbPath.string() + "' is currently open. \r\nPlease select another database.");
    EXPECT_EQ(m.gProjectID, 0);
    EXPECT_EQ(gDB().DBName(), "Test");

    // No skips Alpha, Cancel stops before Beta: nothing changes there.
    Reconnect(other);
    const std::vector<std::string> destination = ProjectContents();
    Reconnect(dbPath.string());
    windows.lists = {{{alpha, "Alpha"}, {beta, "Beta"}}};
    host.files.answers = {other};
    // No answers Alpha's overwrite question and Cancel Beta's, so the destination must match its
    // snapshot exactly.
    host.messages.answers = {mb::No, mb::Cancel};
    MenuFileExportProjectMDB_Click();
    Reconnect(other);
    EXPECT_EQ(ProjectContents(), destination);
    EXPECT_EQ(ProjectCount(), 2);
    Reconnect(dbPath.string());
}

TEST_F(BetweenDatabasesTest, AFailedCopyLeavesTheOverwrittenProjectInPlace) {
    const int32_t alpha = StoreSample("Alpha");
    fs::copy_file(dbPath, other);
    Reconnect(other);
    const std::vector<std::string> destination = ProjectContents();
    Reconnect(dbPath.string());

    // Save throws during the export. The command reports it, returns to the source with no open
    // transaction, and leaves the destination's Alpha as it was.
    projectStore().SaveProjectToDB = [](bool) -> bool { throw KelvoError(3022, "DB", "disk full"); };
    windows.lists = {{{alpha, "Alpha"}}};
    host.files.answers = {other};
    host.messages.answers = {mb::Yes};
    MenuFileExportProjectMDB_Click();
    EXPECT_EQ(host.messages.lastPrompt(), "The following error occured: \r\ndisk full");
    EXPECT_EQ(gDB().DBName(), "Test");  // back on the source
    EXPECT_EQ(gDB().TransLevel(), 0);
    Reconnect(other);
    EXPECT_EQ(ProjectContents(), destination);
    Reconnect(dbPath.string());
}

TEST_F(BetweenDatabasesTest, AProjectWithMoreGroupsThanTheDestinationTakesIsRefused) {
    const int32_t alpha = StoreSample("Alpha");  // uses group 5
    fs::copy_file(dbPath, other);
    Reconnect(other);
    // The destination is emptied and limited to 3 groups. The sample uses group 5, so the copy is
    // refused before any project is written.
    DbExecute("DELETE FROM Project");
    DbExecute("UPDATE GlobalSettings SET MaxGrp = 3");
    Reconnect(dbPath.string());

    windows.lists = {{{alpha, "Alpha"}}};
    host.files.answers = {other};
    MenuFileExportProjectMDB_Click();
    EXPECT_EQ(host.messages.lastPrompt(), "The project 'Alpha' uses transition group 5, but the database '" + other +
                                              "' allows at most 3 groups. The project was not copied.");
    Reconnect(other);
    EXPECT_EQ(ProjectCount(), 0);
    Reconnect(dbPath.string());
}

// The destination's settings are read as start-up reads them: a value the
// session could not take refuses the copy by table and field.
TEST_F(BetweenDatabasesTest, TheDestinationsGlobalSettingsAreReadByTheLoadsRule) {
    const int32_t alpha = StoreSample("Alpha");
    fs::copy_file(dbPath, other);
    Reconnect(other);
    DbExecute("DELETE FROM Project");
    Reconnect(dbPath.string());
    const struct {
        const char* value;
        const char* description;
    } cases[] = {
        {"30.5", "holds 30.5, which is not a whole number from -32768 to 32767."},
        {"NULL", "has no value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Reconnect(other);
        DbExecute("PRAGMA ignore_check_constraints = 1");
        DbExecute(std::string("UPDATE GlobalSettings SET MaxGrp = ") + c.value);
        Reconnect(dbPath.string());
        windows.lists = {{{alpha, "Alpha"}}};
        host.files.answers = {other};
        MenuFileExportProjectMDB_Click();
        EXPECT_EQ(host.messages.lastPrompt(),
                  std::string("The following error occured: \r\nThe global settings (table GlobalSettings, field "
                              "MaxGrp) ") +
                      c.description);
        EXPECT_EQ(gDB().DBName(), "Test");
        Reconnect(other);
        EXPECT_EQ(ProjectCount(), 0);
        Reconnect(dbPath.string());
    }
}

TEST_F(BetweenDatabasesTest, ImportRefusesTheOpenDatabaseAndEndsWhereItBegan) {
    StoreSample("Alpha");
    host.files.answers = {dbPath.string()};
    // OK dismisses the refusal message; the command then ends without the list, on the source,
    // with no project open and the program still running.
    host.messages.answers = {mb::OK};  // then the dialog is cancelled
    MenuFileImportProjectMDB_Click();
    EXPECT_TRUE(Shown("The database '" + dbPath.string() + "' is currently open. \r\nPlease select another database."));
    EXPECT_TRUE(windows.listModes.empty());
    EXPECT_EQ(gDB().DBName(), "Test");
    EXPECT_EQ(m.gProjectID, 0);
    EXPECT_EQ(windows.programEnds, 0);
}

// --- Properties ---------------------------------------------------------------------------------

TEST_F(BetweenDatabasesTest, DatabaseSwitchesOrGoesBack) {
    const int32_t alpha = StoreSample("Alpha");
    fs::copy_file(dbPath, other);

    MenuFilePropDatabase_Click();  // the Open dialog cancelled
    EXPECT_EQ(gDB().DBName(), "Test");
    EXPECT_EQ(m.gProjectID, alpha);  // the project stays

    Reconnect(other);
    // MaxGrp 12 lets the switch be seen through the session, which reads the new database's
    // settings.
    DbExecute("UPDATE GlobalSettings SET MaxGrp = 12");
    Reconnect(dbPath.string());
    host.files.answers = {other};
    MenuFilePropDatabase_Click();
    EXPECT_EQ(gDB().DBName(), "Other");
    EXPECT_EQ(windows.state.CurrentDatabasePath, other);
    EXPECT_EQ(session().MaxDistGrps, 12);
    EXPECT_EQ(m.gProjectID, 0);
    // The session is restored, since the switch changed its settings.
    ResetSession();
}

TEST_F(CommandsTest, ProjectNameAndDescriptionSetsTheCaptions) {
    StoreSample("Alpha");
    m.gCurPVT = 1;
    m.gPVTNames(1) = "old";
    // Even cancelled, the dialog sets PVT 1's name and the project caption from the current name,
    // and leaves the mark clear.
    windows.names = {{.cancel = true}};
    MenuFilePropProject_Click();
    EXPECT_EQ(windows.nameModes.back(), NameAndDescriptionMode);
    EXPECT_EQ(m.gPVTNames(1), "Alpha");
    EXPECT_EQ(statusStrip().PRJLabel(), "Project: Alpha");
    EXPECT_FALSE(statusStrip().Modified());

    // New name and description rename PVT 1, update the caption and mark the project modified.
    windows.names = {{.name = "Renamed", .description = "d"}};
    MenuFilePropProject_Click();
    EXPECT_EQ(m.gPVTNames(1), "Renamed");
    EXPECT_EQ(statusStrip().PRJLabel(), "Project: Renamed");
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(CommandsTest, AssociatedFileNamesClearOnlyWhatWasEmptied) {
    m.gAttFileName = "/data/a.att";
    // gProjectFiles(4) appears as row index 3, among nine fixed rows.
    m.gProjectFiles(4) = "/data/x.mse";
    m.gMultFileName = "/data/p.mlt";
    std::vector<AssociatedFileRow> rows = AssociatedFileRows();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].fileType, "Attribute file");
    EXPECT_EQ(rows[3].fileName, "/data/x.mse");
    EXPECT_EQ(rows[8].fileType, "Probability mulitpliers");

    std::vector<AssociatedFileRow> shownRows;
    for (const auto& r : rows)
        if (!r.fileName.empty()) shownRows.push_back(r);
    // With false nothing is applied and nothing is shown, so the attribute file stays.
    ApplyAssociatedFileRows(shownRows, false);  // OK without clearing
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(m.gAttFileName, "/data/a.att");

    shownRows[0].fileName.clear();
    // With true only the emptied row is cleared; the other names stay. An information note says
    // the change needs a save and reload, and the project is marked modified.
    ApplyAssociatedFileRows(shownRows, true);
    EXPECT_EQ(m.gAttFileName, "");
    EXPECT_EQ(m.gProjectFiles(4), "/data/x.mse");
    EXPECT_EQ(m.gMultFileName, "/data/p.mlt");
    EXPECT_EQ(host.messages.lastPrompt(),
              "Note that changes do not take effect until you save and reload the project file.");
    EXPECT_EQ(shown().back().style, mb::Information);
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(CommandsTest, TheBatchRunCommandAsksTheSavePrompt) {
    const int32_t alpha = StoreSample("Alpha");
    // The store-backed access is installed, so its prompt and load go through the same code as the
    // menu commands.
    InstallStoreProjectAccess();
    IProjectAccess& access = projectAccess();
    ASSERT_EQ(access.GetProjectList().size(), 1u);
    statusStrip().SetModified(true);
    host.messages.answers = {mb::Cancel};
    EXPECT_FALSE(access.PromptSaveChanges());
    EXPECT_EQ(host.messages.lastPrompt(), kSaveChanges);
    ResetModel();
    access.LoadProject(alpha);
    EXPECT_EQ(m.gProjectName, "Alpha");
    // The access is uninstalled so later tests do not use it.
    InstallProjectAccess(nullptr);
}

// --- stored output over the File commands -------------------------------------------

namespace {

// Results of a run of the sample: every class's statistics at the last
// timestep are `level` plus a little per class, and one interval of means.
void FakeRun(float level, const char* when) {
    Model& m = model();
    const int16_t Y = runSettings().gYears;
    // Every class gets value level + 0.01*c in all five layers at the last year Y. For example,
    // level 1.0 gives class 3 the value 1.03.
    m.gClassStats.Redim(5, Y, MaxClassSlots);
    for (int c = 1; c <= m.gNumClasses; ++c)
        for (int layer = 1; layer <= 5; ++layer) m.gClassStats(layer, Y, c) = level + 0.01f * c;
    m.gTransTypeStats.Redim(5, Y, session().NumTTypes());
    // Layer 4 of group 1's slot holds level in every year.
    for (int t = 1; t <= Y; ++t) m.gTransTypeStats(4, t, TransGroupSlot(1)) = level;
    // A single graph interval runs from year 1 to Y.
    m.gNumGraphIntervals = 1;
    m.gGraphIntervalEnds.Redim(1);
    m.gGraphIntervalEnds(0) = 1;
    m.gGraphIntervalEnds(1) = Y;
    // The results are recorded as made, then output time slot 1 is set from the given text.
    ResultsMade();
    MainFormOutputTime()[1] = ParseDbDate(when);
}

// The stored output of a project: each class's mean, the group means and the time.
std::vector<std::string> StoredOutputOf(int32_t project) {
    std::vector<std::string> rows;
    // Rows are ordered by key and given without keys, so outputs of two projects can be compared
    // directly.
    for (Recordset rs = DbQuery("SELECT sc.StateClassID, oc.ECPercent FROM OutputEndingConditions oc"
                                " JOIN StateClass sc ON sc.StateClassID = oc.StateClassID"
                                " WHERE oc.ProjectID = ? ORDER BY 1",
                                {project});
         !rs.Eof(); rs.MoveNext())
        rows.push_back("EC " + rs.Fields(1).AsText());
    for (Recordset rs = DbQuery("SELECT IntervalStart, IntervalEnd, MeanPercent FROM OutputProbabilisticTransitionMean"
                                " WHERE ProjectID = ? ORDER BY rowid",
                                {project});
         !rs.Eof(); rs.MoveNext())
        rows.push_back("mean " + rs.Fields(0).AsText() + "-" + rs.Fields(1).AsText() + " " + rs.Fields(2).AsText());
    // The stored time and simulation count of the run.
    for (Recordset rs = DbQuery("SELECT OutputTime, NumberMC FROM OutputTime WHERE ProjectID = ?", {project});
         !rs.Eof(); rs.MoveNext())
        rows.push_back("time " + rs.Fields(0).AsText() + " " + rs.Fields(1).AsText());
    return rows;
}

}  // namespace

class StoredOutputCommands : public CommandsTest {
protected:
    // The sample stored as "Alpha" with output to the database on, then
    // saved again with the results of a run (R1).
    int32_t StoreWithResults() {
        // Database output state is reset before storing, so no earlier test's flags carry over.
        ResetDBOutput();
        const int32_t alpha = StoreSample("Alpha");
        // A detailed output with database output on makes the following save write the run's
        // results.
        gProject()->detailedOutput(std::make_shared<CDetailedOutput>());
        gProject()->detailedOutput()->DBOutputEnabled(true);
        FakeRun(1.0f, "2024-01-01 10:00:00");
        MenuSave_Click();
        return alpha;
    }
};

TEST_F(StoredOutputCommands, StoredResultsNeverGoBackToOlderOnes) {
    const int32_t alpha = StoreWithResults();
    const std::vector<std::string> first = StoredOutputOf(alpha);
    ASSERT_FALSE(first.empty());

    // Open the project with R1 stored, run, save: R2 is stored.
    windows.lists = {{{alpha, "Alpha"}}};
    MenuFileOpenProject_Click();
    // Opening a project with stored output turns database output on.
    ASSERT_TRUE(GetOutputInDB());
    FakeRun(2.0f, "2024-02-02 20:00:00");
    MenuSave_Click();
    const std::vector<std::string> second = StoredOutputOf(alpha);
    ASSERT_NE(second, first);

    // Open, Close the list (the results are no longer valid), save twice.
    MenuFileOpenProject_Click();
    ASSERT_FALSE(m.gResultsValid);
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        MenuSave_Click();
        EXPECT_TRUE(shown().empty()) << host.messages.lastPrompt();
        EXPECT_EQ(StoredOutputOf(alpha), second);
    }

    // Save As copies those results, not the ones loaded at open.
    windows.names = {{.name = "Beta"}};
    // Save As copies the results stored under Alpha to the new key, and leaves Alpha's unchanged.
    MenuSaveAs_Click();
    const int32_t beta = m.gProjectID;
    ASSERT_NE(beta, alpha);
    EXPECT_EQ(StoredOutputOf(beta), second);
    EXPECT_EQ(StoredOutputOf(alpha), second);
}

// A project saved over another one takes none of the other's output: held
// by none and with database output off, it leaves the key without output,
// where the rewrite of the classes alone would leave the other's time row.
TEST_F(StoredOutputCommands, SavedOverAnotherProjectItKeepsNoneOfItsOutput) {
    const int32_t alpha = StoreWithResults();
    ASSERT_FALSE(StoredOutputOf(alpha).empty());
    // Closing turns database output off, and Beta is stored without it.
    MenuFileCloseProject_Click();
    ASSERT_FALSE(GetOutputInDB());
    StoreSample("Beta");
    ASSERT_FALSE(gProject()->detailedOutput() && gProject()->detailedOutput()->DBOutputEnabled());
    host.messages.answers = {mb::Yes};
    windows.names = {{.name = "Alpha"}};
    // Overwriting Alpha's key with Beta must remove all of Alpha's stored output, the time row
    // included.
    MenuSaveAs_Click();
    ASSERT_EQ(m.gProjectID, alpha) << host.messages.lastPrompt();
    EXPECT_EQ(StoredOutputOf(alpha), std::vector<std::string>{});
}

TEST_F(StoredOutputCommands, ResultsStoredAfterAClassChangeAreKeptByLaterSaves) {
    const int32_t alpha = StoreWithResults();

    // A class's cover type changed: the old output goes at the next save,
    // and the run made afterwards is stored in its place and stays.
    MarkDBOutputForDeletion();
    FakeRun(3.0f, "2024-03-03 03:00:00");
    MenuSave_Click();
    const std::vector<std::string> fresh = StoredOutputOf(alpha);
    ASSERT_FALSE(fresh.empty());
    m.gResultsValid = false;
    MenuSave_Click();
    EXPECT_EQ(StoredOutputOf(alpha), fresh);
}
