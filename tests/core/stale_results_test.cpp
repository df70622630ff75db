// The results of a run keep the shape of the run they came from; any change
// of that shape makes them stale, whatever made it, and the Modified mark
// that every change passes drops them, greys their menus and closes the
// Results window.
#include <functional>

#include "core/StaleResults.h"
#include "core/StatusStrip.h"
#include "core/StoreWindows.h"
#include "model_fixture.h"

namespace {

// Stands in for both window interfaces. It records each ResultsValid value passed to
// SetMenuEnabled and counts graph window unloads. Each menu refresh also asserts that a project is
// open and no run is going on.
struct RecordingWindows : IStoreWindows, IModelWindows {
    std::vector<bool> menuResults;
    int graphUnloads = 0;
    void SetMenuEnabled(bool ProjectOpen, bool ResultsValid, bool Running) override {
        EXPECT_TRUE(ProjectOpen);
        EXPECT_FALSE(Running);
        menuResults.push_back(ResultsValid);
    }
    void UnloadGraphWindow() override { ++graphUnloads; }
};

// Two regions with initial conditions, three classes, two transition types
// in a group, and results of a 100-timestep run made from them.
class ResultsShapeTest : public ModelTest {
protected:
    // The status strip is reset and the recorder installed before the model is built, so a later
    // Modified mark reaches the recorder. ResultsMade must come last: it takes the shape from the
    // fully built model and run settings.
    ResultsShapeTest() {
        ResetStatusStrip();
        SetStoreWindows(&windows);
        SetModelWindows(&windows);
        RunSettings& rs = runSettings();
        rs.gYears = 100;
        rs.gNumberMC = 2;
        rs.gNumCells = 500;
        m.gDiagramLoaded = 1;   // the project is open
        m.gNumRegions = 2;
        m.gCurRegion = 1;
        m.gRegionNames.Redim(2);
        m.gRegionNames(1) = "North";
        m.gRegionNames(2) = "South";
        m.gRegionArea.Redim(2);
        m.gRegionArea(1) = 1000;
        m.gRegionArea(2) = 500;
        m.gRegionSequence.Redim(2, 1);
        m.gICCount.Redim(2, MaxClassSlots);
        m.gICProportion.Redim(2, MaxClassSlots, 1);
        m.gICAges.Redim(2, MaxClassSlots, 1, 1);
        m.gICTSD.Redim(2, MaxClassSlots, 1);
        m.gICCount(1, 1) = 1;
        m.gICProportion(1, 1, 1) = 1.0f;
        m.gNumClasses = 3;
        m.gClassCover.Redim(MaxPVTIndex, MaxClassSlots);
        m.gClassStage.Redim(MaxPVTIndex, MaxClassSlots);
        for (int c = 1; c <= 3; ++c) {
            m.gClassExists(c) = 1;
            m.gClassCover(1, c) = static_cast<I16>(1000 + c);
            m.gClassStage(1, c) = static_cast<I16>(c);
        }
        m.gCoverTypeIndex(1001) = 1;
        m.gNumTransTypes = 2;
        m.gTypeCodeByIndex.Redim(2);
        m.gTypeCodeByIndex(1) = 1000;
        m.gTypeCodeByIndex(2) = 1001;
        m.gTransTypeGroups.Redim(3, 2);
        m.gTransTypeGroups(1, 1) = 1;
        ResultsMade();
    }
    // Clears the store-window hook and the status strip, so the next test does not start with this
    // recorder or this mark.
    ~ResultsShapeTest() override {
        SetStoreWindows(nullptr);
        ResetStatusStrip();
    }
    RecordingWindows windows;
};

// A named edit to the model or run settings, and whether it must make the results stale.
struct Change {
    const char* name;
    std::function<void(Model&, RunSettings&)> make;
    bool stale;
};

TEST_F(ResultsShapeTest, EveryPartOfTheShapeMakesTheResultsStaleAndNothingElse) {
    // The rows before the inner comment each change one part of the results' shape. The rows after
    // it change data a run reads but the results are not indexed by, so they must leave the
    // results valid.
    const Change changes[] = {
        {"Timesteps", [](Model&, RunSettings& rs) { rs.gYears = 150; }, true},
        {"FewerTimesteps", [](Model&, RunSettings& rs) { rs.gYears = 50; }, true},
        {"Simulations", [](Model&, RunSettings& rs) { rs.gNumberMC = 3; }, true},
        {"Cells", [](Model&, RunSettings& rs) { rs.gNumCells = 250; }, true},
        {"RegionChosen", [](Model& m, RunSettings&) { m.gCurRegion = 2; }, true},
        {"RegionAdded", [](Model& m, RunSettings&) { m.gNumRegions = 3; }, true},
        {"RegionSequence", [](Model& m, RunSettings&) { m.gRegionSequence(1, 1) = 2; }, true},
        {"LongerRegionSequence", [](Model& m, RunSettings&) { m.gRegionSequence.RedimPreserve(2, 2); }, true},
        {"RegionArea", [](Model& m, RunSettings&) { m.gRegionArea(1) = 900; }, true},
        {"InitialShare", [](Model& m, RunSettings&) { m.gICProportion(1, 1, 1) = 0.5f; }, true},
        {"InitialConditionsOfTheOtherRegion", [](Model& m, RunSettings&) { m.gICCount(2, 2) = 1; }, true},
        {"InitialAges", [](Model& m, RunSettings&) { m.gICAges(1, 1, 1, 1) = 10; }, true},
        {"MoreInitialRecords", [](Model& m, RunSettings&) { m.gICTSD.RedimPreserve(2, MaxClassSlots, 2); }, true},
        {"ClassAdded",
         [](Model& m, RunSettings&) {
             m.gNumClasses = 4;
             m.gClassExists(4) = 1;
         },
         true},
        {"ClassDeleted", [](Model& m, RunSettings&) { m.gClassExists(2) = 0; }, true},
        {"ClassCoverChanged", [](Model& m, RunSettings&) { m.gClassCover(1, 2) = 1009; }, true},
        {"ClassStageChanged", [](Model& m, RunSettings&) { m.gClassStage(1, 3) = 7; }, true},
        {"PathwaySet", [](Model& m, RunSettings&) { m.gCurPVT = 2; }, true},
        {"CoverTypeOrdinals", [](Model& m, RunSettings&) { m.gCoverTypeIndex(1005) = 1; }, true},
        {"TransitionTypeAdded", [](Model& m, RunSettings&) { m.gNumTransTypes = 3; }, true},
        {"TransitionTypeNumber", [](Model& m, RunSettings&) { m.gTypeCodeByIndex(2) = 1002; }, true},
        {"TransitionGroupMembership", [](Model& m, RunSettings&) { m.gTransTypeGroups(2, 2) = 1; }, true},
        // What a run reads but the results are not indexed by.
        {"RegionRenamed", [](Model& m, RunSettings&) { m.gRegionNames(1) = "Nord"; }, false},
        {"ClassMovedOnTheDiagram", [](Model& m, RunSettings&) { m.gClassSlot(2) = 17; }, false},
        {"ClassAges", [](Model& m, RunSettings&) { m.gClassEndAge.Redim(MaxPVTIndex, MaxClassSlots); }, false},
        {"RandomSeed", [](Model&, RunSettings& rs) { rs.gRandomSeed = 7; }, false},
        {"TransitionTypeName", [](Model& m, RunSettings&) { m.gTransTypeNames.Redim(2); }, false},
        {"GraphOptions", [](Model& m, RunSettings&) { m.gGraphOptions(3) = true; }, false},
    };
    // Each change starts from valid results: the model and settings are copied so they can be put
    // back, and the recorder is replaced so its counts belong to this row alone.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Model kept = m;
        const RunSettings keptSettings = runSettings();
        windows = RecordingWindows();
        c.make(m, runSettings());
        // ResultsAreValid compares the current shape with the recorded one straight away, while
        // gResultsValid stays true until the change is marked.
        EXPECT_EQ(ResultsAreValid(), !c.stale);
        EXPECT_TRUE(m.gResultsValid) << "nothing drops them before the change is marked";

        // Marking the change drops stale results. That shows as exactly one menu refresh with
        // ResultsValid false and one graph unload; a harmless change produces neither.
        statusStrip().SetModified(true);
        EXPECT_EQ(m.gResultsValid, !c.stale);
        EXPECT_EQ(windows.menuResults, c.stale ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(windows.graphUnloads, c.stale ? 1 : 0);

        // Put back, the project has the results' shape again.
        m = kept;
        runSettings() = keptSettings;
        ResultsMade();
    }
}

// Once dropped, results do not come back when the shape is restored, and clearing the mark does
// not unload the graph a second time. ResultsTimesteps still reports the dropped run's 100.
TEST_F(ResultsShapeTest, DroppedResultsStayDroppedUntilTheNextRun) {
    runSettings().gYears = 150;
    statusStrip().SetModified(true);
    ASSERT_FALSE(m.gResultsValid);
    runSettings().gYears = 100;
    EXPECT_FALSE(ResultsAreValid());
    statusStrip().SetModified(false);
    EXPECT_EQ(windows.graphUnloads, 1);
    EXPECT_EQ(ResultsTimesteps(), 100) << "the arrays of the dropped results";

    // After a new run, ResultsTimesteps keeps the run's own 100 even when the setting changes to
    // 120.
    ResultsMade();
    EXPECT_TRUE(ResultsAreValid());
    runSettings().gYears = 120;
    EXPECT_EQ(ResultsTimesteps(), 100) << "the results hold the run's timesteps";
}

// While gBatchRunning is set, the Modified mark still drops stale results but neither refreshes
// the menus nor unloads the graph window.
TEST_F(ResultsShapeTest, ABatchDropsStaleResultsWithoutTouchingTheWindows) {
    runSettings().gBatchRunning = true;
    runSettings().gYears = 150;
    statusStrip().SetModified(true);
    EXPECT_FALSE(m.gResultsValid);
    EXPECT_TRUE(windows.menuResults.empty());
    EXPECT_EQ(windows.graphUnloads, 0);
}

}  // namespace
