// The example model beside the program reads as it stands: its definitions,
// its pathway, scenario and location files and its initial conditions.
#include "formats/DefinitionCommands.h"
#include "formats/InitialConditions.h"
#include "pathway_fixture.h"

namespace {

const std::filesystem::path kExamples = KELVO_TEST_DATA "/examples";

class ExampleModelTest : public FormatsTest {
protected:
    ExampleModelTest() { SetTextFileHooks(&phooks); }
    // Joins every shown prompt, one per line, so that a failed assertion prints what the readers
    // reported.
    std::string Messages() const {
        std::string all;
        for (const ShownMessage& s : host_.messages.shown) all += s.prompt + "\n";
        return all;
    }
    PathwayHooks phooks;
};

}  // namespace

TEST_F(ExampleModelTest, ReadsWithoutAComplaint) {
    // The scripted dialog answers the first file request with the example's definition file.
    dialogs().answers = {(kExamples / "distcode.txt").string()};
    ASSERT_TRUE(ImportAllDefinitionFiles());
    EXPECT_EQ(m.gNumTransTypes, 2);
    EXPECT_EQ(m.gCoverTypeIndex(CoverTypeCountSlot), 3);
    EXPECT_EQ(GetStageName(3), "Late_seral");
    const std::size_t definitionMessages = msgs().shown.size();  // the NOTE before the dialog

    auto& names = m.ScenarioHeader.FileNames;
    names[1] = (kExamples / "savanna.PVT").string();
    names[2] = (kExamples / "savanna.SCN").string();
    names[3] = (kExamples / "savanna.LOC").string();
    // Starts at -1 so that the assertion passes only if the import stores 0.
    long result = -1;
    ImportPVT(result);
    ASSERT_EQ(result, 0) << Messages();
    EXPECT_EQ(m.gNumClasses, 4);
    EXPECT_EQ(m.gNumRegions, 1);
    EXPECT_EQ(m.gRegionNames(1), "Valley");
    EXPECT_EQ(m.gPVTName, "Savanna");
    EXPECT_EQ(m.gClassPathCount(1, 4), 1);
    EXPECT_EQ(m.gPathProb(1, 1, 4, 1).toNumber(), .005);
    EXPECT_EQ(m.gClassSlot(4), 4);  // placed from the location file

    textFiles().gICFileName = (kExamples / "savanna.ic").string();
    InitialConditionsRead ic;
    ASSERT_TRUE(ReadInitialConditions(ic)) << Messages();
    EXPECT_EQ(ic.area, 1000.0f);
    float total = 0;
    // Each of the four classes must hold exactly one record, so their first shares together make
    // up the whole, 1.0.
    for (int c = 1; c <= 4; ++c) {
        ASSERT_EQ(ic.counts(c), 1) << c;
        total += ic.shares(c, 1);
    }
    EXPECT_FLOAT_EQ(total, 1.0f);
    // Reading the pathway, scenario, location and initial-conditions files adds no message to
    // those counted after the definitions.
    EXPECT_EQ(msgs().shown.size(), definitionMessages) << Messages();
}
