// Temporal multipliers take memory only when a project has some: a table of
// ones keeps its bounds and no elements through load, save, new run settings
// and a new project, and the first multipliers the user enters or the
// database holds give it its elements again.
#include <array>

#include "multipliers/annual/TemporalMults.h"
#include "platform/textio.h"
#include "store/TemporalMultiplierTable.h"
#include "store_fixture.h"

namespace {

class TemporalMemory : public StoreTest {
protected:
    TemporalMemory() {
        BuildSample();
        // The sample sets three multipliers; this project has none.
        RedimTemporalMultipliers(runSettings().gNumberMC, runSettings().gYears, model().gNumTransTypes, 0);
    }
    static const MArray<double, 3>& Table() { return model().gTemporalMults; }
    static std::array<int, 3> Bounds() { return model().gTemporalMultBounds; }
    // A loaded project saved as a new one (the load here reads no project record).
    void SaveAgain() {
        model().gCurRegion = 1;
        SaveAll(true);
    }
};

TEST_F(TemporalMemory, NoneTakeNoMemoryThroughSaveLoadAndLargerRuns) {
    SaveAll(true);
    EXPECT_EQ(Count("TemporalMultiplier"), 0);

    // The largest run the program takes.
    runSettings().gNumberMC = 300;
    runSettings().gYears = 1000;
    LoadAll();
    EXPECT_TRUE(Table().Empty());
    EXPECT_EQ(Bounds(), (std::array<int, 3>{300, 1000, model().gNumTransTypes}));

    GrowTemporalMultipliers(301, 1001, 3);
    EXPECT_TRUE(Table().Empty());
    EXPECT_EQ(Bounds()[0], 301);

    // Saved again: still nothing to write.
    SaveAgain();
    EXPECT_EQ(Count("TemporalMultiplier"), 0);

    // What the run reads: ones, 0 at index 0 as in a table of ones.
    EXPECT_EQ(TemporalMultiplier(model(), 300, 1000, 3), 1.0);
    EXPECT_EQ(TemporalMultiplier(model(), 1, 0, 1), 0.0);
    EXPECT_EQ(TemporalMultiplier(model(), 1, 1, 0), 0.0);
}

// The window shows no rows for a table without elements; a file loaded into
// it and confirmed with OK sets the table at the run's size, and the project
// saved with them reloads them.
TEST_F(TemporalMemory, MultipliersEnteredInTheWindowSurviveSaveAndReload) {
    SaveAll(true);
    LoadAll();
    ASSERT_TRUE(Table().Empty());

    const auto csv = dir / "in.csv";
    WriteFileBytes(csv,
                   "\"ProbabilisticTransitionType_Name\",\"Simulation\",\"Timestep\",\"Multiplier\"\r\n"
                   "\"Harvest\",2,4,0.5\r\n");
    CTemporalMults w;
    w.Form_Load();
    EXPECT_TRUE(w.rows.empty());
    host.files.answers = {csv.string()};
    ASSERT_TRUE(w.cmdLoad_Click());
    // Every simulation and timestep of the type, as for a table that had its elements.
    EXPECT_EQ(w.rows.size(), size_t(runSettings().gNumberMC) * size_t(runSettings().gYears));
    EXPECT_TRUE(Table().Empty());  // loading into the window alone sets nothing
    w.cmdOK_Click();
    ASSERT_FALSE(Table().Empty());
    EXPECT_EQ(Table().UBound(1), runSettings().gNumberMC);
    EXPECT_EQ(Table().UBound(2), runSettings().gYears);

    SaveAgain();
    EXPECT_EQ(Count("TemporalMultiplier"), 1);
    LoadAll();
    ASSERT_FALSE(Table().Empty());
    const int harvest = 3;
    EXPECT_EQ(Table()(2, 4, harvest), 0.5);
    EXPECT_EQ(Table()(1, 4, harvest), 1.0);
    EXPECT_EQ(TemporalMultiplier(model(), 2, 4, harvest), 0.5);

    // Cleared in the window: back to no elements.
    CTemporalMults again;
    again.Form_Load();
    host.messages.answers = {mb::Yes};
    ASSERT_TRUE(again.cmdClearAll_Click());
    again.cmdOK_Click();
    EXPECT_TRUE(Table().Empty());
}

}  // namespace
