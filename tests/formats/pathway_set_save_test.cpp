// A set chosen from a multi-set pathway file is what File > Save stores: the
// database keeps one pathway set, and it must be the chosen one.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/schema/SchemaCatalog.h"
#include "pathway_fixture.h"
#include "platform/textio.h"
#include "store/CProject.h"
#include "store/LoadProject.h"
#include "store/SaveProject.h"

namespace {

class PathwaySetSave : public PathwayTest {
protected:
    PathwaySetSave() {
        const std::filesystem::path db = dir / "Sets.mdb";
        const std::filesystem::path blank = std::filesystem::path(KELVO_BIN_DIR) / "Kelvo_Blank.mdb";
        if (std::filesystem::exists(blank)) std::filesystem::copy_file(blank, db);
        else schema::CreateBlankDatabase(db);
        gDB().OpenDB(db.string());
    }
    ~PathwaySetSave() override { gDB().CloseDB(); }

    // Set 2 "Southern" (number 7) of the given classes; exported, imported
    // with set 2 chosen, saved as a new project, loaded back.
    void ChooseSaveAndReload() {
        m.ScenarioHeader.NumPVTs = 2;
        m.gPVTNumbers(2) = 7;
        m.gPVTNames(2) = "Southern";
        Export("a");
        FreshModel();
        phooks.chooserAnswer = 1;
        ASSERT_EQ(Import("a"), 0);
        ASSERT_EQ(m.gCurPVT, 2);
        chosen = Describe(2);
        // What the fixture's definitions leave out and a database save needs.
        m.gTransTypeGroups.Redim(3, m.gNumTransTypes);
        m.gTransTypeDescriptions.Redim(m.gNumTransTypes);
        m.gCoverTypeIndex(Cover410) = 1;
        m.gCoverTypeIndex(Cover420) = 2;
        for (int stage = 1; stage <= 3; ++stage) m.gStageAbbrevs(stage) = "S" + std::to_string(stage);
        m.gProjectName = "Proj";
        if (!gProject()) gProject() = std::make_shared<CProject>();
        ASSERT_TRUE(SaveProjectToDB(true));
        const int32_t id = m.gProjectID;
        FreshModel();
        m.gProjectID = id;
        LoadProjectFromDB();
        ASSERT_EQ(m.gProjectID, id);
    }

    // The classes of set p with their ages and pathways, by codes (internal
    // numbers differ between an import and a database load), sorted.
    static std::string Describe(int p) {
        const Model& m = model();
        std::vector<std::string> lines;
        for (int c = 1; c <= m.gNumClasses; ++c) {
            if (m.gClassCover(p, c) <= 0) continue;
            auto code = [&](int16_t stage, int16_t cover) { return StateClassCode(stage, GetCoverTypeCode(cover)); };
            std::string line = code(m.gClassStage(p, c), m.gClassCover(p, c)) + " ages " +
                               std::to_string(m.gClassStartAge(p, c)) + "-" + std::to_string(m.gClassEndAge(p, c));
            for (int n = 1; n <= m.gClassPathCount(p, c); ++n) {
                line += "; " + GetTransTypeCode(m.gPathType(p, c, n)) + " to " +
                        code(m.gPathToStage(p, c, n), m.gPathToCover(p, c, n));
                for (int r = 1; r <= m.gNumRegions; ++r)
                    line += " " + textio::DoubleText(m.gPathProb(p, r, c, n).toNumber()) + "@" +
                            std::to_string(m.gPathAgeRange(0, p, r, c, n)) + "-" +
                            std::to_string(m.gPathAgeRange(1, p, r, c, n));
            }
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        return text;
    }

    std::string chosen;
};

TEST_F(PathwaySetSave, ChosenSetWithTheFirstSetsCodes) {
    TwoRegionModel();
    Class(2, 1, "1001", 1, Cover410, 0, 19);
    Successor(2, 1, 1);
    const int n = Pathway(2, 1, GRAZ, 1, 0);
    Prob(2, 1, 1, n, .4, 0, 19, 0);
    Prob(2, 2, 1, n, .6, 5, 15, 0);
    ChooseSaveAndReload();
    EXPECT_EQ(m.gPVTNames(1), "Southern");
    EXPECT_EQ(m.gPVTNumbers(1), 7);
    EXPECT_EQ(Describe(1), chosen);
}

TEST_F(PathwaySetSave, ChosenSetWithCodesOfItsOwn) {
    TwoRegionModel();
    Class(2, 1, "3001", 3, Cover420, 0, 50);
    Class(2, 2, "3002", 2, Cover420, 51, 200);
    Successor(2, 1, 2);
    Successor(2, 2, 2);
    const int n = Pathway(2, 1, GRAZ, 2, 4);
    Prob(2, 2, 1, n, .75, 0, 50, 0);
    ChooseSaveAndReload();
    EXPECT_EQ(m.gPVTNames(1), "Southern");
    EXPECT_EQ(m.gPVTNumbers(1), 7);
    EXPECT_EQ(Describe(1), chosen);
}

}  // namespace
