// File > New on a real database file: the new project is built from the
// defaults whatever project was open before, its region names are told
// apart as the stored pathways find them (exactly), and the strip names no
// region of the project given up while the new one's regions are asked.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/StatusPanels.h"
#include "core/TextFileContext.h"
#include "core/model/DbLookups.h"
#include "core/model/RunSettings.h"
#include "project_commands_fixture.h"

namespace {

const char* const kRegionNameTaken = "That Region name already exists. Please enter another name for the new region.";

// The strip's region label at every question asked.
class LabelWatchingMessages : public ScriptedMessages {
public:
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& def) override {
        labels.push_back(statusStrip().REGLabel());
        return ScriptedMessages::InputBox(prompt, title, def);
    }
    std::vector<std::string> labels;
};

}  // namespace

class NewProjectCommand : public ProjectCommandsTest {
protected:
    NewProjectCommand() {
        WriteDefinitionFiles();
        runStatusBar().InitStatusPanels();
    }

    // File > New with these answers to the region questions.
    void New(std::vector<std::optional<std::string>> answers) {
        host.files.answers = {folder + "/distcode.dat"};
        host.messages.inputs.assign(answers.begin(), answers.end());
        MenuFileNew_Click();
    }
    void SaveAs(const std::string& name) {
        windows.names.push_back({name});
        MenuSaveAs_Click();
        ASSERT_FALSE(statusStrip().Modified()) << host.messages.lastPrompt();
    }
    void Open(int32_t key, const std::string& name) {
        windows.lists.push_back({{key, name}});
        MenuFileOpenProject_Click();
        ASSERT_EQ(model().gProjectID, key) << host.messages.lastPrompt();
    }
    // Every setting column of the project's row, by name.
    static std::map<std::string, std::string> Settings(int32_t key) {
        std::map<std::string, std::string> columns;
        Recordset rs = DbQuery("SELECT * FROM Project WHERE ProjectID = ?", {key});
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const std::string& name = rs.FieldName(i);
            // Identity, time of saving and keys of other rows are no settings.
            if (name == "ProjectID" || name == "Name" || name == "PVTID" || name == "RegionID" ||
                name.rfind("Date", 0) == 0)
                continue;
            columns[name] = rs.Fields(i).IsNull() ? "(null)" : rs.Fields(i).AsText();
        }
        return columns;
    }
    static std::vector<std::string> StoredRegionNames(int32_t key) {
        std::vector<std::string> names;
        Recordset rs = DbQuery(
            "SELECT r.Name FROM Region r JOIN Project p ON p.PVTID = r.PVTID WHERE p.ProjectID = ? ORDER BY "
            "r.RegionNumber",
            {key});
        for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs.Fields(0).AsText());
        return names;
    }
    int Refusals() const {
        int n = 0;
        for (const ShownMessage& s : host.messages.shown) n += s.prompt == kRegionNameTaken;
        return n;
    }

    const std::string folder = (dir / "defs").string();
};

// Each setting of the project record given a value other than a fresh
// start's in a stored project, that project opened, then File > New and
// Save As: the new project stores what a New right after start-up stores.
TEST_F(NewProjectCommand, ANewProjectStoresTheDefaultsWhateverWasOpenBefore) {
    SetRunAndGraphDefaults();  // as start-up leaves the program
    New({"1", "North"});
    SaveAs("Fresh");
    const std::map<std::string, std::string> defaults = Settings(model().gProjectID);
    // The run settings New gives; no graph interval but the whole run.
    EXPECT_EQ(defaults.at("Years"), "100");
    EXPECT_EQ(defaults.at("NumberMC"), "1");
    EXPECT_EQ(defaults.at("PSize"), "100");
    EXPECT_EQ(defaults.at("MCSequence"), "3");
    EXPECT_EQ(defaults.at("GTimeInt"), "1,100,0,10,50,100");
    EXPECT_TRUE(defaults.at("GMeanTimeInt") == "" || defaults.at("GMeanTimeInt") == "(null)")
        << defaults.at("GMeanTimeInt");
    EXPECT_EQ(defaults.at("Description"), "");

    struct Setting {
        const char* column;
        DbValue value;
    } const settings[] = {
        {"Description", std::string("An old project")},
        {"NumberMC", 3},
        {"MCSequence", 1},
        {"PSize", 500},
        {"BatchSequence", std::string("1,1,40")},
        {"RandomSeed", 12345},
        {"Years", 40},
        {"DisableProbabilisticTransitions", std::string("TT")},
        {"DoVariations", true},
        {"DoLandscape", true},
        {"DoLCF", true},
        {"DoTrend", true},
        {"UseMult", true},
        {"MultiplierOptions", std::string("40,1,2,1")},
        {"TrendRuleFilename", std::string("old.TRD")},
        {"TemporalPatternFilename", std::string("old.MSE")},
        {"NSEMultiplierFilename", std::string("old.NSE")},
        {"MCMultiplierFilename", std::string("old.MCM")},
        {"LandscapeDefinitionFilename", std::string("old.LCF")},
        {"LandscapeMultiplierFilename", std::string("old.LFM")},
        {"YearSequenceFilename", std::string("old.YSG")},
        {"YearMultiplierFilename", std::string("old.YTM")},
        {"GOptions", std::string("TTTTTTTTT")},
        {"GMeanTimeInt", std::string("1,40")},
        {"IndivResFilename", std::string("old1.csv")},
        {"AllResFilename", std::string("old2.csv")},
        {"FinalStateFilename", std::string("old3.csv")},
        {"GTimeInt", std::string("1,40,0,10,40,40")},
        {"AgeAfterTransition", false},
        {"GNumStd", 3},
        {"GPercCT", 0.5},
        {"DOPath", (dir / "output").string()},
        {"DOSummSCEna", true},
        {"DOSummSCTS", 5},
        {"DOSummTransEna", true},
        {"DOSummTransTS", 6},
        {"DODetSCEna", true},
        {"DODetSCTS", 7},
        {"DODetSCMin", true},
        {"DODetTransEna", true},
        {"DODetTransTS", 8},
        {"DODetTransMin", true},
        {"DODetTransDeterm", true},
        {"DODBOutputEna", true},
        {"UseTSD", true},
        {"DOTransByClassSummEna", true},
        {"DOTransByClassSummTS", 9},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.column);
        const int32_t old = StoreSample(std::string("Old ") + s.column);
        DbExecute(std::string("UPDATE Project SET ") + s.column + " = ? WHERE ProjectID = ?", {s.value, old});
        ASSERT_NE(Settings(old).at(s.column), defaults.at(s.column)) << "the value is no change";
        Open(old, std::string("Old ") + s.column);
        // Attributes changed and class codes read from a pathway file.
        textFiles().gAttributesChanged = true;
        textFiles().PVTClassCodes.Redim(1, 1);
        textFiles().PVTClassCodes(1, 1) = "1001";
        New({"1", "North"});
        EXPECT_FALSE(textFiles().gAttributesChanged);
        EXPECT_FALSE(textFiles().PVTClassCodes.InRange(1, 1) && !textFiles().PVTClassCodes(1, 1).empty());
        SaveAs(std::string("New after ") + s.column);
        const std::map<std::string, std::string> stored = Settings(model().gProjectID);
        for (const auto& [column, value] : defaults) EXPECT_EQ(stored.at(column), value) << column;
    }
}

// The names answered to New's region questions: a name given before is
// refused and the question asked again; letter case tells names apart.
// Each project saves with the names as given and opens again with them
// (names alike but for letter case are opened by the load's own tests).
TEST_F(NewProjectCommand, RegionNamesAreRefusedOnlyWhenGivenBeforeExactly) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> answers;
        std::vector<std::string> regions;
        int refusals;
        bool reopened;  // opened again after the save
    } const cases[] = {
        {"TwoAlike", {"2", "Dup", "Dup", "Other"}, {"Dup", "Other"}, 1, true},
        {"CaseDiffers", {"2", "Valley", "valley"}, {"Valley", "valley"}, 0, false},
        {"FirstWordAlike", {"2", "High Plains", "High Country", "Low"}, {"High", "Low"}, 1, true},
        {"CancelTakesTheFreeProposal", {"3", "Reg2", std::nullopt, "East"}, {"Reg2", "Reg3", "East"}, 0, true},
        {"RefusedTwice", {"3", "A", "B", "A", "B", "C"}, {"A", "B", "C"}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.shown.clear();
        New(c.answers);
        EXPECT_EQ(Refusals(), c.refusals);
        for (const ShownMessage& s : host.messages.shown) {
            if (s.prompt == kRegionNameTaken) {
                EXPECT_EQ(s.style, mb::Exclamation | mb::OKOnly);
            }
        }
        ASSERT_EQ(model().gNumRegions, static_cast<int>(c.regions.size()));
        for (int r = 1; r <= model().gNumRegions; ++r) EXPECT_EQ(model().gRegionNames(r), c.regions[r - 1]);
        EXPECT_TRUE(host.messages.inputs.empty()) << "questions left unasked";
        SaveAs(c.name);
        const int32_t key = model().gProjectID;
        EXPECT_EQ(StoredRegionNames(key), c.regions);
        if (!c.reopened) continue;
        Open(key, c.name);
        ASSERT_EQ(model().gNumRegions, static_cast<int>(c.regions.size()));
        for (int r = 1; r <= model().gNumRegions; ++r) EXPECT_EQ(model().gRegionNames(r), c.regions[r - 1]);
    }
}

// While New asks for the new project's regions, the strip names none of
// the project given up; once they are answered it names the first.
TEST_F(NewProjectCommand, TheStripNamesNoRegionOfTheProjectBefore) {
    const int32_t old = StoreSample("Alpha");
    Open(old, "Alpha");
    ASSERT_NE(statusStrip().REGLabel(), "Region:");
    LabelWatchingMessages watching;
    const Host previous = ::host();
    InstallHost(MakeHost(watching, host.files, host.settings, host.progress, false));
    host.files.answers = {folder + "/distcode.dat"};
    watching.inputs = {"2", "Valley", "Hills"};
    MenuFileNew_Click();
    InstallHost(previous);
    ASSERT_EQ(watching.labels.size(), 3u);
    for (const std::string& label : watching.labels) EXPECT_EQ(label, "Region:");
    EXPECT_EQ(statusStrip().REGLabel(), "Region: Valley");
}

// A type whose definitions line names one group twice: the new project
// holds it as one member of that group, and the save stores one membership,
// which the next open reads back as it was.
TEST_F(NewProjectCommand, AGroupNamedTwiceInTheDefinitionsIsStoredOnce) {
    WriteFileBytes(folder + "/distcode.dat", "FIRE 1 1 0 Fire\r\nWIND 2 1 2 Wind\r\n");
    WriteFileBytes(folder + "/distgrp.dat", " 1 Fires\r\n 2 Winds\r\n");
    New({"1", "North"});
    const Model& m = model();
    ASSERT_EQ(m.gNumTransTypes, 2);
    EXPECT_EQ(m.gTransGroupMembers(1, 0), 2);
    EXPECT_EQ(m.gTransGroupMembers(2, 0), 1);
    SaveAs("Twice");
    const int32_t key = m.gProjectID;
    const auto memberships = [&](int32_t project) {
        std::vector<std::string> rows;
        Recordset rs = DbQuery(
            "SELECT t.ProbabilisticTransitionType, g.ProbabilisticTransitionGroup FROM ProbTransGroupProbTrans x"
            " JOIN ProbabilisticTransitionType t ON t.ProbabilisticTransitionTypeID = x.probabilisticTransitionTypeID"
            " JOIN ProbabilisticTransitionGroup g ON g.ProbabilisticTransitionGroupID = x.probabilisticTransitionGroupID"
            " WHERE t.ProjectID = ? ORDER BY 1, 2",
            {project});
        for (; !rs.Eof(); rs.MoveNext()) rows.push_back(rs.Fields(0).AsText() + " " + rs.Fields(1).AsText());
        return rows;
    };
    const std::vector<std::string> stored = {"FIRE 1", "WIND 1", "WIND 2"};
    EXPECT_EQ(memberships(key), stored);
    Open(key, "Twice");
    EXPECT_EQ(m.gTransGroupMembers(1, 0), 2);
    EXPECT_EQ(m.gTransGroupMembers(2, 0), 1);
    SaveAs("Twice again");
    EXPECT_EQ(memberships(m.gProjectID), stored);
}
