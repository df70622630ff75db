/*
 * Tests for the consistency checks run over the classes and pathways of pathway set 1, and for
 * pathway ordering. The ChecksTest fixture sizes the arrays for two transition types, naming code
 * 1000 Fire and 1001 Wind, and its helpers write classes and pathways for region 1. CheckClasses
 * then resolves successors, destinations and relative ages, fills derived arrays, and reports
 * problems as messages that the scripted host records in shown(). Replies to questions are queued
 * beforehand in host_.messages.answers.
 */
#include <array>
#include <string>
#include <vector>

#include "core/model/ModelChecks.h"
#include "core/model/PathwayOrder.h"
#include "core/model/RedimModelArrays.h"
#include "model_fixture.h"

// Pathway set 1, region 1, types FIRE (1000) and WIND (1001) listed.
class ChecksTest : public ModelTest {
protected:
    // gTransTypeIndex maps a type code to its row in gTransTypeNames, so 1000 names Fire and 1001
    // names Wind.
    ChecksTest() {
        m.gNumTransTypes = 2;
        RedimModelArrays(1);
        m.gCurPVT = 1;
        m.gCurRegion = 1;
        m.gTransTypeNames.Redim(2);
        m.gTransTypeNames(1) = "Fire";
        m.gTransTypeNames(2) = "Wind";
        m.gTransTypeIndex(1000) = 1;
        m.gTransTypeIndex(1001) = 2;
    }
    // Class k with cover, stage, ages 0..endAge, successor (cover, stage).
    void Class(int k, I16 cover, I16 stage, I16 startAge, I16 endAge, I16 toCover, I16 toStage) {
        // Pathway slot 0 of gPathToCover and gPathToStage holds the succession target. gNumClasses
        // is raised to the highest class written.
        m.gClassCover(1, k) = cover;
        m.gClassStage(1, k) = stage;
        m.gClassStartAge(1, k) = startAge;
        m.gClassEndAge(1, k) = endAge;
        m.gPathToCover(1, k, 0) = toCover;
        m.gPathToStage(1, k, 0) = toStage;
        if (k > m.gNumClasses) m.gNumClasses = static_cast<I16>(k);
    }
    // Increments the class's pathway count first, so pathways are numbered from 1. The relative
    // age is fixed at 77 so a test can see whether it was kept, and the minimum age goes in
    // gPathAgeRange(0, ..., region 1, ...).
    void Path(int k, I16 type, I16 toCover, I16 toStage, I16 ageAfter = 0, I16 minAge = 0) {
        const int n = ++m.gClassPathCount(1, k);
        m.gPathType(1, k, n) = type;
        m.gPathToCover(1, k, n) = toCover;
        m.gPathToStage(1, k, n) = toStage;
        m.gPathAgeAfter(1, k, n) = ageAfter;
        m.gPathRelativeAge(1, k, n) = 77;
        m.gPathAgeRange(0, 1, 1, k, n) = minAge;
    }
    // A small consistent model: 1 -> 2 -> 3 -> 3.
    void Chain() {
        // Classes 1 to 3 cover ages 0-9, 10-49 and 50-999; each succeeds to the next stage, and
        // stage 3 succeeds to itself.
        Class(1, 1000, 1, 0, 9, 1000, 2);
        Class(2, 1000, 2, 10, 49, 1000, 3);
        Class(3, 1000, 3, 50, 999, 1000, 3);
    }
};

// A pathway back to its own class keeps its relative age of 77. A pathway to another class gets
// its age-after minus the destination's start age: 60 - 50 = 10.
TEST_F(ChecksTest, ResolvesSuccessorsDestinationsAndRelativeAges) {
    Chain();
    Path(1, 1000, 1000, 1);      // to itself: relative age kept
    Path(2, 1001, 1000, 3, 60);  // to class 3: 60 - start age 50
    CheckClasses();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(m.gDetSuccessor(1), 2);
    EXPECT_EQ(m.gDetSuccessor(2), 3);
    EXPECT_EQ(m.gDetSuccessor(3), 3);
    EXPECT_EQ(m.gDetPredecessor(2), 1);
    // Both class 2 and class 3 succeed into class 3, and the predecessor recorded is 3, the later
    // of the two.
    EXPECT_EQ(m.gDetPredecessor(3), 3);
    EXPECT_EQ(m.gCurPathToClass(1, 1), 1);
    EXPECT_EQ(m.gCurPathRelAge(1, 1), 77);
    EXPECT_EQ(m.gCurPathToClass(2, 1), 3);
    EXPECT_EQ(m.gCurPathRelAge(2, 1), 10);
    EXPECT_EQ(m.gTransTypeInUse(1), 1);
    EXPECT_EQ(m.gTransTypeInUse(2), 1);
    EXPECT_EQ(m.gDiagramLoaded, 1);
}

// With no area set, the check sets 100 cells and an area of 100. It gives each class exactly one
// initial condition spanning its start to end age, replacing the count of 5.
TEST_F(ChecksTest, SetsCellsAreaAndOneInitialConditionPerClass) {
    Chain();
    m.gICCount(1, 2) = 5;
    CheckClasses();
    EXPECT_EQ(runSettings().gNumCells, 100);
    EXPECT_EQ(m.gRegionArea(1), 100.0f);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(m.gICCount(1, k), 1);
        EXPECT_EQ(m.gICAges(1, k, 0, 1), m.gClassStartAge(1, k));
        EXPECT_EQ(m.gICAges(1, k, 1, 1), m.gClassEndAge(1, k));
    }
}

// Two classes with the same cover and stage produce one OK-only warning naming both by letter. The
// succession and the pathway that target that pair resolve to the later class, C.
TEST_F(ChecksTest, DuplicateClassesAreReportedAndTheLaterOneWins) {
    Class(1, 1000, 5, 0, 99, 1000, 5);  // A
    Class(2, 1001, 1, 0, 99, 1000, 5);  // B, succeeds to cover 1000 stage 5
    Class(3, 1000, 5, 0, 99, 1000, 5);  // C, same as A
    Path(2, 1000, 1000, 5);
    CheckClasses();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "WARNING");
    EXPECT_EQ(shown()[0].style, mb::OKOnly);
    EXPECT_EQ(shown()[0].prompt,
              "Two classes have the same cover type and structural stage.\n"
              "Only one of the two classes will be visible in the diagram.  Use Diagram/Edit a class to "
              "change one of:\n\n"
              "Class letters: A & C\n"
              "Cover type:  1000\n"
              "Structural stage:  5\n\n"
              "Also note that the pathways going to class A will be assigned to class C.");
    EXPECT_EQ(m.gDetSuccessor(2), 3);
    EXPECT_EQ(m.gCurPathToClass(2, 1), 3);
}

// A successor that matches no class produces one message, and the class becomes its own successor.
TEST_F(ChecksTest, MissingSuccessorMakesTheClassItsOwnSuccessor) {
    Chain();
    m.gPathToStage(1, 2, 0) = 9;  // no class has stage 9
    CheckClasses();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt,
              "The class to go to through succession does not exist.\nOriginating class:  2 (B)");
    EXPECT_EQ(m.gDetSuccessor(2), 2);
}

// Classes run from 1 to 480: the last one is a class like any other.
TEST_F(ChecksTest, ClassAt480IsFoundAsSuccessorAndDestination) {
    Class(1, 1000, 1, 0, 9, 1000, 2);
    Class(480, 1000, 2, 0, 9, 1000, 2);
    Path(1, 1000, 1000, 2, 5);
    CheckClasses();
    // The prompt is streamed only when the expectation fails, which is exactly when a message
    // exists.
    EXPECT_TRUE(shown().empty()) << shown()[0].prompt;
    EXPECT_EQ(m.gDetSuccessor(1), 480);
    EXPECT_EQ(m.gDetSuccessor(480), 480);
    EXPECT_EQ(m.gCurPathToClass(1, 1), 480);
}

// Missing destinations are gathered into one message per class. A type is shown by name when
// gTransTypeIndex lists it (Wind) and by number otherwise (1000 here). The unlisted code then gets
// its own Yes/No message, and the unresolved destination stays 0.
TEST_F(ChecksTest, MissingDestinationsListNumberBelow1001AndNamesAbove) {
    Chain();
    m.gTransTypeIndex(1000) = 0;  // 1000 unlisted: it is listed by its number anyway
    Path(1, 1000, 2000, 4);
    Path(1, 1001, 2000, 5);
    // OK answers the destination message; Yes answers the question after the unlisted-code
    // message.
    host_.messages.answers = {mb::OK, mb::Yes};
    CheckClasses();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].prompt,
              "The class to go to after the following disturbance(s) does not exist.\n"
              "Please remember to change the destination.\n"
              "Originating class:  1 (A)\n"
              "Disturbance name,  target structural stage, target cover type\n"
              "1000   4   2000\n"
              "Wind   5   2000\n");
    EXPECT_EQ(shown()[1].prompt,
              "The following disturbance is not listed in DISTCODE.TXT.\n"
              "The simulation will ignore it.\n\n"
              "Class   Disturbance number\n"
              " 1 (A)       1000\n"
              "\nDo you want to show further error messages?");
    EXPECT_EQ(shown()[1].style, mb::YesNo);
    EXPECT_EQ(m.gCurPathToClass(1, 1), 0);
}

// Each class has the unlisted type 1500 and no destination, giving three destination messages.
// Answering No after the first unlisted-code message suppresses the other two.
TEST_F(ChecksTest, AnsweringNoSilencesOnlyTheUnlistedCodeMessages) {
    Chain();
    for (int k = 1; k <= 3; ++k) Path(k, 1500, 2000, 1);  // unlisted and no destination
    host_.messages.answers = {mb::OK, mb::No};
    CheckClasses();
    int unlisted = 0, missing = 0;
    for (const auto& s : shown()) {
        if (s.prompt.find("not listed in DISTCODE.TXT") != std::string::npos) ++unlisted;
        if (s.prompt.find("after the following disturbance") != std::string::npos) ++missing;
    }
    EXPECT_EQ(unlisted, 1);
    EXPECT_EQ(missing, 3);
    // The stop flag lives for one call.
    host_.messages.shown.clear();
    host_.messages.answers = {mb::No};
    // rfind with position 0 tests whether the prompt starts with the text.
    CheckDisturbanceCodes();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt.rfind("The following disturbance is not listed", 0), 0u);
}

// CheckDisturbanceCodes recomputes gTransTypeInUse from the pathways: type 1 is no longer used and
// is cleared, while type 2 is used by class 3 and is set.
TEST_F(ChecksTest, CheckDisturbanceCodesMarksTypesInUse) {
    Chain();
    Path(3, 1001, 1000, 3);
    m.gTransTypeInUse(1) = 1;
    CheckDisturbanceCodes();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(m.gTransTypeInUse(1), 0);
    EXPECT_EQ(m.gTransTypeInUse(2), 1);
}

TEST_F(ChecksTest, CheckDisturbanceCodesWithoutClassesOnlyClearsTypesInUse) {
    m.gTransTypeInUse(2) = 1;
    CheckDisturbanceCodes();
    EXPECT_EQ(m.gTransTypeInUse(2), 0);
    EXPECT_TRUE(shown().empty());
}

// Only Wind (type 2) is used by a pathway, so only its column of annual multipliers goes back to
// 1.0.
TEST_F(ChecksTest, ResetsAnnualMultipliersOfTypesInUse) {
    Chain();
    Path(1, 1001, 1000, 1);
    m.gAnnualMults.Fill(3.0f);
    CheckClasses();
    EXPECT_EQ(m.gAnnualMults(7, 2), 1.0f);
    EXPECT_EQ(m.gAnnualMults(7, 1), 3.0f);
}

// When gClassSlot(0) is not set, CheckClasses removes diagram rows from gDiagramRows down to 1,
// sets gClassSlot(0) to -1, and then loads the diagram. With gClassSlot(0) already set to 1, it
// only loads the diagram.
TEST_F(ChecksTest, RemovesDiagramRowsUnlessLocationsAreStored) {
    struct Rows : IModelWindows {
        std::string log;
        void LoadClassBoxes(int16_t row) override { log += std::to_string(row) + ","; }
        void LoadDiagram() override { log += "load"; }
    } w;
    SetModelWindows(&w);
    Chain();
    m.gDiagramRows = 3;
    CheckClasses();
    EXPECT_EQ(w.log, "3,2,1,load");
    EXPECT_EQ(m.gClassSlot(0), -1);
    w.log.clear();
    m.gClassSlot(0) = 1;
    CheckClasses();
    EXPECT_EQ(w.log, "load");
    EXPECT_EQ(m.gClassSlot(0), 1);
}

// A path count far above the pathway dimension must not lead the check to read past the arrays.
TEST_F(ChecksTest, PathCountBeyondTheArraysIsNotFollowed) {
    Chain();
    m.gClassPathCount(1, 1) = 30000;
    m.gNumClasses = 3;
    EXPECT_NO_FATAL_FAILURE(CheckClasses());
}

// ---- pathway order --------------------------------------------------------

TEST_F(ChecksTest, OrderByDestinationThenTypeThenMinimumAge) {
    // Each case lists class 1's pathways as (destination stage, type, min age), and want holds the
    // pathway numbers in the expected order. In the first case, pathways 1 (stage 3, 1001), 2
    // (stage 2, 1000) and 3 (stage 3, 1000) sort to 2, 3, 1.
    struct Case {
        const char* name;
        std::vector<std::array<I16, 3>> paths;  // destination stage, type, min age
        std::vector<I16> want;
    };
    const Case cases[] = {
        {"destination then type", {{3, 1001, 0}, {2, 1000, 0}, {3, 1000, 0}}, {2, 3, 1}},
        {"age breaks ties", {{2, 1000, 30}, {2, 1000, 10}}, {2, 1}},
        {"equal keys keep order", {{2, 1000, 5}, {2, 1000, 5}, {1, 1000, 5}}, {3, 1, 2}},
    };
    for (const auto& c : cases) {
        // Resetting per case keeps pathway counts from the previous case from adding up.
        ResetModel();
        m.gNumTransTypes = 2;
        RedimModelArrays(1);
        m.gCurPVT = 1;
        Chain();
        for (auto [stage, type, age] : c.paths) Path(1, type, 1000, stage, 0, age);
        CheckClasses();
        // OrderPathways writes from position 1 and leaves position 0 as it is. It grows the vector
        // as needed, as the empty vector in the region test shows.
        std::vector<int16_t> order(1, 0);
        OrderPathways(1, 1, order);
        EXPECT_EQ(std::vector<I16>(order.begin() + 1, order.begin() + 1 + c.want.size()), c.want) << c.name;
    }
}

// A class without pathways gets just 1 at position 1; positions 0 and 2 keep their 9.
TEST_F(ChecksTest, OrderOfAClassWithoutPathwaysIsJustOne) {
    Chain();
    std::vector<int16_t> order = {9, 9, 9};
    OrderPathways(1, 2, order);
    EXPECT_EQ(order, (std::vector<int16_t>{9, 1, 9}));
}

// Ordering reads minimum ages from region 1 even when gCurRegion is 2. Region 1's ages 50 and 20
// give the order 2, 1, whereas region 2's ages 0 and 90 would give 1, 2.
TEST_F(ChecksTest, OrderUsesRegionOneWhateverTheCurrentRegion) {
    m.gNumRegions = 2;
    RedimModelArrays(3);
    m.gCurRegion = 2;
    Chain();
    Path(1, 1000, 1000, 2, 0, 50);
    Path(1, 1000, 1000, 2, 0, 20);
    m.gPathAgeRange(0, 1, 2, 1, 1) = 0;   // region 2 would say the other way
    m.gPathAgeRange(0, 1, 2, 1, 2) = 90;
    CheckClasses();
    std::vector<int16_t> order;
    OrderPathways(1, 1, order);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 1);
}
