#include <vector>

#include "core/model/RunSettings.h"
#include "distmult_fixture.h"
#include "multipliers/landscape/LandChgEditor.h"
#include "sim/landscape_multipliers.h"

using lcm::CLCFValsEditor;

// Variable 1 "Old forest" (breakpoints 20, 0, 60, 0) links types 1 and 3;
// variable 2 "Edges" (breakpoint 50) links type 2 and 1; variable 3 links
// only type 3, which is not in use.
class LCFValsTest : public DistMultTest {
protected:
    LCFValsTest() {
        m.gLCFDefs.Redim(3, 8);
        m.gLCFLinkTable.Redim(3, 2);
        auto def = [&](int v, const char* name, std::vector<double> breaks, std::vector<int> links) {
            m.gLCFDefs(v, 1) = Variant(name);
            for (int k = 0; k < 4; ++k) m.gLCFDefs(v, 4 + k) = Variant(breaks[static_cast<std::size_t>(k)]);
            m.gLCFDefs(v, 8) = Variant(static_cast<int>(links.size()));
            for (std::size_t j = 0; j < links.size(); ++j) m.gLCFLinkTable(v, static_cast<int>(j) + 1) = static_cast<I16>(links[j]);
        };
        def(1, "Old forest", {20, 0, 60, 0}, {1, 3});
        def(2, "Edges", {50, 0, 0, 0}, {2, 1});
        def(3, "Wind", {10, 0, 0, 0}, {3});
    }
    // Rows: 1 "Old forest", 2 Fire, 3 "Edges", 4 Insects, 5 Fire.
    std::string& C(int r, int c) { return ed.grid.Cell(r, c); }
    std::vector<std::string> Row(int r) {
        return {C(r, 2), C(r, 3), C(r, 4), C(r, 5), C(r, 6), C(r, 7)};
    }
    CLCFValsEditor ed;
};

TEST_F(LCFValsTest, OpeningShowsVariablesWithTheirBreakpoints) {
    m.gLFMults(1, 2) = Variant("2");
    ed.Form_Load();
    ASSERT_EQ(ed.grid.Rows(), 6);
    EXPECT_EQ(ed.grid.headers[1], "Dist.Type ");
    EXPECT_EQ(ed.grid.headers[7], " 100%");
    EXPECT_EQ(C(1, 0), "Old forest");
    EXPECT_EQ(Row(1), (std::vector<std::string>{"0", "20", "", "60", "", "100"}));
    EXPECT_EQ(C(2, 3), "2");
    EXPECT_EQ(C(5, 3), "2");
    EXPECT_EQ(ed.OpenedMults(1, 2), Variant("2"));
    EXPECT_TRUE(ed.OpenedMults(2, 2).isEmpty());
    EXPECT_FALSE(ed.BeforeEdit(1, 3));
    EXPECT_FALSE(ed.BeforeEdit(2, 1));
    EXPECT_TRUE(ed.BeforeEdit(2, 2));
    EXPECT_TRUE(ed.Form_Activate());
    EXPECT_TRUE(ed.RedrawEnabled());
}

TEST_F(LCFValsTest, WithoutLinkedTypesInUseTheWindowWarnsAndCloses) {
    m.gTransTypeInUse(1) = m.gTransTypeInUse(2) = 0;
    ed.Form_Load();
    EXPECT_FALSE(ed.RedrawEnabled());
    EXPECT_FALSE(ed.Form_Activate());
    EXPECT_EQ(shown().at(0).title, "Warning");
    EXPECT_EQ(shown().at(0).style, mb::OKOnly | mb::Exclamation);
}

TEST_F(LCFValsTest, EditsSpreadAndKeysTouchOnlyTheRow) {
    ed.Form_Load();
    C(2, 4) = "1.5";
    ed.AfterEdit(2, 4);
    EXPECT_EQ(C(5, 4), "1.5");

    ed.grid.row = 2;  // Ctrl+C copies the variable's row
    ed.grid.col = 3;
    ed.KeyUp(lcm::kKeyC, lcm::kShiftCtrl);
    EXPECT_EQ(Row(2), (std::vector<std::string>{"0", "20", "", "60", "", "100"}));
    EXPECT_EQ(C(5, 3), "");
    ed.KeyUp(lcm::kKeyC, 0);
    ed.KeyUp(lcm::kKeyBack, 0);
    EXPECT_EQ(C(2, 3), "2");
    ed.grid.row = 1;  // nothing on a group row
    ed.KeyUp(lcm::kKeyDelete, 0);
    EXPECT_EQ(C(1, 3), "20");
}

TEST_F(LCFValsTest, PredefinedCurvesStayOnTheirRow) {
    ed.Form_Load();
    ed.grid.row = 2;
    ed.PredefinedCurveClick(2);
    EXPECT_EQ(Row(2), (std::vector<std::string>{"0.25", "", "", "3", "", ""}));
    EXPECT_EQ(C(5, 2), "");
    ed.grid.row = 1;
    ed.PredefinedCurveClick(0);
    EXPECT_EQ(C(1, 2), "0");
}

TEST_F(LCFValsTest, RedrawIsStepWiseAtTheVariablesBreakpoints) {
    ed.Form_Load();
    for (auto [c, v] : std::vector<std::pair<int, const char*>>{{2, "1"}, {3, "2"}, {4, "9"}, {7, "4"}}) C(2, c) = v;
    ed.grid.row = 1;  // the group row draws its first type row
    EXPECT_TRUE(ed.Redraw());
    EXPECT_EQ(ed.grid.row, 2);
    EXPECT_EQ(ed.chart.x, (std::vector<double>{0, 20, 20, 100, 100}));
    EXPECT_EQ(ed.chart.y, (std::vector<double>{1, 1, 2, 2, 4}));

    ed.grid.row = 4;
    EXPECT_FALSE(ed.Redraw());
    EXPECT_EQ(msgs().lastPrompt(), lcm::kTooFewPoints);
}

TEST_F(LCFValsTest, OkSaveAndLoad) {
    m.gLFMults(2, 1) = Variant("5");
    m.gLFMults(2, 3) = Variant("7");
    ed.Form_Load();
    C(4, 2) = "8";  // an edit since opening
    C(2, 3) = "2";
    C(5, 3) = "2";

    dialogs().answers = {(dir / "out.LFM").string()};
    ed.MenuFileSave_Click();
    EXPECT_EQ(m.gProjectFiles(10), (dir / "out.LFM").string());
    EXPECT_EQ(ReadFileBytes(dir / "out.LFM"),
              "101   0   2  -1   -1   -1   2\r\n"
              "102  8  -1   7  -1   -1   7\r\n");
    EXPECT_FALSE(runSettings().gDoLCF);

    // Load: the file's values over the values at opening.
    const std::string path = Write("in.LFM", "-999 x\r\n102 4 -1 -1 -1 -1 -1 1 1\r\n\r\n101 9\r\n");
    dialogs().answers = {path};
    ed.MenuFileLoad_Click();
    EXPECT_EQ(Row(4), (std::vector<std::string>{"4", "", "7", "", "", ""}));
    EXPECT_EQ(C(2, 3), "");  // type 1 is not in the read part: back to its opening state
    EXPECT_EQ(msgs().lastPrompt(),
              "There is a problem in the landscape feedback multiplier file. Not all of every line will be read.");
    // The project's file changes only when OK stores what was loaded; a
    // file that fails to load never becomes it.
    EXPECT_EQ(m.gProjectFiles(10), (dir / "out.LFM").string());
    dialogs().answers = {Write("bad.LFM", "4242 1 1 1 1 1 1\r\n")};
    ed.MenuFileLoad_Click();
    EXPECT_EQ(m.gProjectFiles(10), (dir / "out.LFM").string());

    ed.MenuMultOff_Click();
    EXPECT_TRUE(runStatusBar().Panel(8).Enabled);
    EXPECT_TRUE(ed.OK());
    EXPECT_TRUE(runSettings().gDoLCF);
    EXPECT_EQ(m.gProjectFiles(10), path);
    EXPECT_EQ(m.gLFMults(2, 1), Variant("4"));
    EXPECT_EQ(m.gLFMults(2, 6), Variant("7"));
}

// The file each type's multipliers came from is kept with them, so that a
// message about a value names that file, not the project's file slot.
TEST_F(LCFValsTest, OkKeepsTheFileEachTypesValuesCameFrom) {
    sim::ResetLandscapeState();
    const std::string fire = Write("fire.LFM", "101 abc 1 1 1 1 1\r\n");
    const std::string insects = Write("insects.LFM", "102 4 -1 -1 -1 -1 2\r\n");
    ed.Form_Load();
    for (const std::string& path : {fire, insects}) {
        dialogs().answers = {path};
        ed.MenuFileLoad_Click();
    }
    // Nothing is kept before OK.
    EXPECT_TRUE(sim::landscapeState().gLFMultsFiles.empty());
    ed.MenuMultOff_Click();  // the multipliers switched on
    EXPECT_TRUE(ed.OK());
    EXPECT_EQ(m.gProjectFiles(10), insects);
    EXPECT_EQ(m.gLFMults(1, 1), Variant("abc"));
    const sim::FeedbackFiles& files = sim::landscapeState().gLFMultsFiles;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("101").file, fire);
    EXPECT_EQ(files.at("101").values, (std::vector<std::string>{"abc", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(files.at("102").file, insects);
    EXPECT_EQ(files.at("102").values, (std::vector<std::string>{"4", "", "", "", "", "2"}));
    sim::ResetLandscapeState();
}
