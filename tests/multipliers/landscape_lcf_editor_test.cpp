/*
 * Tests the LCF variables editor. Loading needs numeric attributes, and OK checks the rows and
 * commits them into gLCFDefs, gLCFLinkTable and gTypeLCF. The rows are also followed through Save,
 * Load and Variation > Open. The fixture adds a project with one categorical and two numeric
 * attributes and swaps the link dialog for a stub, so linking a row records its variable name and
 * ties Insects to that row. ThreeRows must run after every reset of the editor, because it loads
 * the form and adds the rows.
 */
#include "attributes/CAttrs.h"
#include "landscape_fixture.h"
#include "multipliers/landscape/LCFFile.h"
#include "multipliers/landscape/LCFVarsEditor.h"
#include "sim/landscape_multipliers.h"
#include "store/CProject.h"

using namespace landscape;

class LCFVarsTest : public LandscapeTest {
protected:
    LCFVarsTest() {
        gProject() = std::make_shared<CProject>();
        Add(*gProject()->AttrCategoricals(), "Kind");
        Add(*gProject()->AttrNumerics(), "Height");
        Add(*gProject()->AttrNumerics(), "Cover");
        // The stub widens links to column 1 when needed, writes 1 into column 0 and type index 2
        // into column 1, and points gTypeLCF of type 2 at the row, so the row linked last wins.
        lcfLinkDialog() = [this](int row, const std::string& name, LCFWorking& w) {
            linked.push_back(name);
            if (w.links.UBound(2) < 1) w.links.RedimPreserve(w.links.UBound(1), 1);
            w.links(row, 0) = 1;
            w.links(row, 1) = 2;
            w.typeLCF(2) = static_cast<int16_t>(row);
        };
    }
    ~LCFVarsTest() override {
        // Cleared so the global project and the dialog hook do not carry into later tests.
        gProject().reset();
        lcfLinkDialog() = nullptr;
    }
    static void Add(CAttrs& attrs, const std::string& name) {
        auto a = std::make_shared<CAttr>();
        // IDs run -1, -2, ... in the order attributes are added, so in each collection the first
        // one gets -1.
        a->ID(-(attrs.Count() + 1));
        a->Name(name);
        attrs.Add(a);
    }
    // Three complete rows, linked.
    void ThreeRows() {
        // Emptying gLCFDefs first makes Form_Load start with no rows.
        m.gLCFDefs.Redim(0, 8);
        ASSERT_TRUE(ed.Form_Load());
        for (int r = 1; r <= 3; ++r) {
            ed.cmdAdd_Click();
            // The columns are number, name, attribute, value, four breakpoints and disturbance
            // count; only the first breakpoint is filled.
            ed.rows.back() = {std::to_string(r), "V" + std::to_string(r), "Cover", "0.5", "10", "", "", "", ""};
            ed.LinkDisturbances(r);
        }
    }
    LCFVarsEditor ed;
    std::vector<std::string> linked;
};

TEST_F(LCFVarsTest, NoNumericAttributesShowsTheMessage) {
    gProject()->AttrNumerics(std::make_shared<CAttrs>());
    EXPECT_FALSE(ed.Form_Load());
    EXPECT_EQ(shown().back().prompt, "You have no numerical attributes defined.");
    EXPECT_EQ(shown().back().title, "LCF Error");
}

TEST_F(LCFVarsTest, OKCommitsRowsKeepingTheNumbersOfDroppedOnes) {
    ThreeRows();
    EXPECT_EQ(ed.rows[0][8], "1");
    // Row 2 loses its name, so once Yes is answered OK drops it, and rows 1 and 3 keep their
    // numbers instead of closing the gap.
    ed.rows[1][1] = "";
    host_.messages.answers = {mb::Yes};
    ASSERT_TRUE(ed.cmdOK_Click());
    EXPECT_EQ(m.gLCFDefs(1, 1), Variant("V1"));
    // The attribute is committed as a number; the reloaded window below shows it by name again.
    EXPECT_EQ(m.gLCFDefs(1, 2), Variant(2));
    EXPECT_TRUE(m.gLCFDefs(2, 1).isEmpty());
    EXPECT_TRUE(m.gLCFDefs(2, 3).isEmpty());
    EXPECT_EQ(m.gLCFDefs(3, 1), Variant("V3"));
    EXPECT_EQ(m.gLCFLinkTable(3, 1), 2);
    EXPECT_EQ(m.gLCFLinkTable(2, 0), 0);
    // Row 3 was linked last, so the stub leaves type 2 pointing at it.
    EXPECT_EQ(m.gTypeLCF(2), 3);
    // The committed variables come back into a new window.
    LCFVarsEditor again;
    ASSERT_TRUE(again.Form_Load());
    ASSERT_EQ(again.rows.size(), 3u);
    EXPECT_EQ(again.rows[2][2], "Cover");
    EXPECT_EQ(again.work.links(3, 1), 2);
}

TEST_F(LCFVarsTest, ChecksStopOrDefaultAsTheAnswersSay) {
    const struct {
        int col;
        const char* value;
        std::vector<int> answers;
        bool closes;
        const char* start;
    } cases[] = {
        {3, "0", {mb::Yes}, false, "You must have a value between 0 and 1"},
        {3, "1.5", {mb::No}, true, "You must have a value between 0 and 1"},
        {3, "1", {}, true, nullptr},
        {4, "", {}, false, "All breakpoints values must be between 0 and 100"},
        {5, "100", {}, true, nullptr},
        {5, "100.5", {}, false, "All breakpoints values must be between 0 and 100"},
        {8, "0", {}, false, "You must assign at least one disturbance to row 2."},
        {2, "", {mb::No}, false, "In order to save this information correctly, you must select an attribute in row 2."},
    };
    for (const auto& c : cases) {
        // A fresh editor for each case, since each ThreeRows call adds three more rows.
        ed = LCFVarsEditor();
        ThreeRows();
        shown().clear();
        // Only row 2 changes: columns 4 and 5 are its first two breakpoints and column 8 its
        // disturbance count.
        ed.rows[1][static_cast<std::size_t>(c.col)] = c.value;
        host_.messages.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(ed.cmdOK_Click(), c.closes) << c.col << " " << c.value;
        if (c.start) {
            ASSERT_FALSE(shown().empty()) << c.col << " " << c.value;
            EXPECT_EQ(shown().back().prompt.rfind(c.start, 0), 0u) << shown().back().prompt;
        } else {
            EXPECT_TRUE(shown().empty()) << shown().back().prompt;
        }
        // Both closing cases on the value column commit "1": one because "1" was entered, the
        // other because "1.5" was answered No.
        if (c.closes && c.col == 3) {
            EXPECT_EQ(m.gLCFDefs(2, 3), Variant("1"));
        }
    }
}

TEST_F(LCFVarsTest, AddDisturbancesAsksForTheRow) {
    ThreeRows();
    linked.clear();
    // Of these six answers, two reach the link dialog (for V2 and V3) and two bring up the
    // invalid-row message.
    host_.messages.inputs = {std::string("0"), std::nullopt, std::string("4"), std::string("-1"), std::string("2.5"),
                             std::string("3")};
    for (int i = 0; i < 6; ++i) ed.cmdDist_Click();
    EXPECT_EQ(linked, (std::vector<std::string>{"V2", "V3"}));
    int invalid = 0;
    for (const auto& s : shown())
        invalid += s.prompt == "Invalid row entered. Please choose from the row numbers in the first column.";
    EXPECT_EQ(invalid, 2);
    EXPECT_EQ(shown().front().prompt,
              "Enter the row number of the row for which you would like to add disturbances (1 -3).");
}

TEST_F(LCFVarsTest, SaveAndLoadGiveTheRowsBack) {
    ThreeRows();
    ed.rows[0][5] = "25";
    // The first path answers the save dialog and the second answers the other window's load
    // dialog.
    dialogs().answers = {Path("v.LCF"), Path("v.LCF")};
    ed.MenuFileSave_Click();
    // Save records the file as project file 9.
    EXPECT_EQ(m.gProjectFiles(9), Path("v.LCF"));
    LCFVarsEditor other;
    ASSERT_TRUE(other.Form_Load());
    other.MenuFileLoad_Click();
    ASSERT_EQ(other.rows.size(), 3u);
    EXPECT_EQ(other.rows[0][1], "V1");
    EXPECT_EQ(other.rows[0][2], "Cover");
    EXPECT_EQ(other.rows[0][3], "0.5");
    EXPECT_EQ(other.rows[0][5], "25");
    EXPECT_EQ(other.rows[0][6], "");  // an empty breakpoint comes back empty
    EXPECT_EQ(other.rows[2][8], "1");
    EXPECT_EQ(other.work.links(2, 1), 2);
}

// Breakpoints left empty mean "no breakpoint" wherever the variables go: the
// window's OK, its file (which holds 0 for them), Variation > Open as a
// project load runs it, and the run's look-up, which reads them as none.
TEST_F(LCFVarsTest, EmptyBreakpointsStayEmptyThroughOKTheFileAndVariationOpen) {
    ThreeRows();
    ed.rows[0][5] = "50";
    ASSERT_TRUE(ed.cmdOK_Click());
    auto expectBreakpoints = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(m.gLCFDefs(1, 4).toNumber(), 10.0);
        EXPECT_EQ(m.gLCFDefs(1, 5).toNumber(), 50.0);
        EXPECT_TRUE(m.gLCFDefs(1, 6).isEmpty());
        EXPECT_TRUE(m.gLCFDefs(1, 7).isEmpty());
        // With breakpoints 10 and 50 and the rest empty, the look-up at 70 is expected to give the
        // third multiplier, 3; entries 4 and 5 are left unset.
        m.gLFMults.Redim(m.gNumTransTypes, 6);
        for (int b = 1; b <= 6; ++b)
            if (b != 4 && b != 5) m.gLFMults(2, b) = Variant(b);
        sim::FeedbackLookup(m, 1, 2, 70.0f);
        EXPECT_EQ(m.gLFMults(2, 0).toNumber(), 3.0);
    };
    expectBreakpoints("after OK");

    dialogs().answers = {Path("v.LCF")};
    ed.MenuFileSave_Click();
    EXPECT_NE(ReadFileBytes(Path("v.LCF")).find("\"V1\",\"Cover\",0.5,10,50,0,0,1"), std::string::npos);
    // Emptied so the checks that follow can pass only if the open reads the file back.
    m.gLCFDefs.Redim(0, 8);
    m.gBulkLoad = true;
    landscape::MenuVarLCFOpen_Click();
    m.gBulkLoad = false;
    expectBreakpoints("after Variation > Open");
    LCFVarsEditor again;
    ASSERT_TRUE(again.Form_Load());
    EXPECT_EQ(again.rows[0][6], "");
    EXPECT_EQ(again.rows[0][7], "");
}
