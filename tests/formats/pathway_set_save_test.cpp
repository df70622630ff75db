// A set chosen from a multi-set pathway file is what File > Save stores: the
// database keeps one pathway set, and it must be the chosen one.
#include <filesystem>

#include "core/clsDBEngine.h"
#include "core/schema/SchemaCatalog.h"
#include "pathway_fixture.h"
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
        imported = m;
        m.gProjectName = "Proj";
        if (!gProject()) gProject() = std::make_shared<CProject>();
        ASSERT_TRUE(SaveProjectToDB(true));
        const int32_t id = m.gProjectID;
        FreshModel();
        m.gProjectID = id;
        LoadProjectFromDB();
        ASSERT_EQ(m.gProjectID, id);
    }

    // Slot 1 of the loaded project holds set 2 of the import, class by class.
    void ExpectSecondSetStored() {
        EXPECT_EQ(m.gPVTNames(1), "Southern");
        EXPECT_EQ(m.gPVTNumbers(1), 7);
        int classes = 0;
        for (int c = 1; c <= imported.gNumClasses; ++c) {
            if (imported.gClassCover(2, c) <= 0) continue;
            ++classes;
            SCOPED_TRACE("class " + std::to_string(c));
            const int d = FindClassByParts(1, imported.gClassCover(2, c), imported.gClassStage(2, c));
            ASSERT_GT(d, 0);
            EXPECT_EQ(m.gClassStartAge(1, d), imported.gClassStartAge(2, c));
            EXPECT_EQ(m.gClassEndAge(1, d), imported.gClassEndAge(2, c));
            ASSERT_EQ(m.gClassPathCount(1, d), imported.gClassPathCount(2, c));
            for (int n = 1; n <= m.gClassPathCount(1, d); ++n) {
                EXPECT_EQ(m.gPathType(1, d, n), imported.gPathType(2, c, n));
                EXPECT_EQ(m.gPathToCover(1, d, n), imported.gPathToCover(2, c, n));
                EXPECT_EQ(m.gPathToStage(1, d, n), imported.gPathToStage(2, c, n));
                for (int r = 1; r <= m.gNumRegions; ++r) {
                    EXPECT_DOUBLE_EQ(m.gPathProb(1, r, d, n).toNumber(), imported.gPathProb(2, r, c, n).toNumber());
                    EXPECT_EQ(m.gPathAgeRange(1, 1, r, d, n), imported.gPathAgeRange(1, 2, r, c, n));
                }
            }
        }
        int stored = 0;
        for (int d = 1; d <= m.gNumClasses; ++d) stored += m.gClassCover(1, d) > 0 ? 1 : 0;
        EXPECT_EQ(stored, classes);
    }

    Model imported;
};

TEST_F(PathwaySetSave, ChosenSetWithTheFirstSetsCodes) {
    TwoRegionModel();
    Class(2, 1, "1001", 1, Cover410, 0, 19);
    Successor(2, 1, 1);
    const int n = Pathway(2, 1, GRAZ, 1, 0);
    Prob(2, 1, 1, n, .4, 0, 19, 0);
    Prob(2, 2, 1, n, .6, 5, 15, 0);
    ChooseSaveAndReload();
    ExpectSecondSetStored();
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
    ExpectSecondSetStored();
}

}  // namespace
