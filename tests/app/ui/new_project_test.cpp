// File > New on definition files of which one is missing: New stops after
// naming the file, and the project in memory stays as it was.
#include <QPushButton>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "diagram/ui/NewBox.h"

class NewProjectWindows : public KelvoApp {};

TEST_F(NewProjectWindows, MissingDefinitionFileStopsNewAndKeepsTheProject) {
    NewProject({"North"});
    NewClass("FOR", "Seed");
    SaveAs("Kept");
    const std::filesystem::path stages = dir / "defs" / "structur.txt";
    const std::string stageBytes = ReadFileBytes(stages);
    std::filesystem::remove(stages);
    host.messages.shown.clear();

    int classDialogs = 0;
    OnModal<NewBox>([&](NewBox& b) {
        ++classDialogs;
        Click(b.CancelBut);
    });
    host.files.answers.push_back((dir / "defs" / "distcode.txt").string());
    Menu("MenuFileNew");
    EXPECT_EQ(host.messages.lastPrompt(), "File '" + stages.string() + "' does not exist!");
    for (const ShownMessage& shownMessage : shown()) EXPECT_NE(shownMessage.style, -1) << "asked: " << shownMessage.prompt;
    EXPECT_EQ(classDialogs, 0);
    const Model& m = model();
    EXPECT_EQ(m.gProjectName, "Kept");
    EXPECT_GT(m.gProjectID, 0);
    EXPECT_EQ(m.gNumClasses, 1);
    EXPECT_EQ(m.gNumRegions, 1);
    EXPECT_EQ(GetStageName(1), "Seedling");
    EXPECT_EQ(m.gDefinitionFiles(5), stages.string());

    // With the file back, New makes the project and asks for its first class.
    WriteFileBytes(stages, stageBytes);
    host.files.answers.push_back((dir / "defs" / "distcode.txt").string());
    host.messages.inputs = {"1", "East"};
    Menu("MenuFileNew");
    EXPECT_EQ(classDialogs, 1);
    EXPECT_EQ(model().gProjectName, "Project1");
    EXPECT_EQ(model().gRegionNames(1), "East");
}

// File > New's region questions through the menu: a name given before is
// refused with the Regions window's message and asked again; a name that
// differs only in letter case is another region. The project saves with
// those regions (and, told apart by more than case, opens again with them).
TEST_F(NewProjectWindows, RegionNamesGivenTwiceAreAskedAgain) {
    struct Case {
        const char* name;
        std::vector<std::string> answers;  // the count, then the names as typed
        std::vector<std::string> regions;
        bool refused;
        bool reopened;
    } const cases[] = {
        {"Alike", {"2", "Dup", "Dup", "Hills"}, {"Dup", "Hills"}, true, true},
        {"CaseDiffers", {"2", "Valley", "valley"}, {"Valley", "valley"}, false, false},
    };
    NewProject({"North"});  // the definition files
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.shown.clear();
        host.files.answers.push_back((dir / "defs" / "distcode.txt").string());
        host.messages.inputs.assign(c.answers.begin(), c.answers.end());
        OnModal<NewBox>([](NewBox& b) { Click(b.CancelBut); });
        Menu("MenuFileNew");
        EXPECT_TRUE(host.messages.inputs.empty()) << Shown();
        bool refused = false;
        for (const ShownMessage& s : shown())
            refused = refused || s.prompt == "That Region name already exists. Please enter another name for the new region.";
        EXPECT_EQ(refused, c.refused) << Shown();
        NewClass("FOR", "Seed");
        SaveAs(QString::fromLatin1(c.name));
        EXPECT_FALSE(statusStrip().Modified()) << Shown();
        if (c.reopened) Reopen();
        const Model& m = model();
        ASSERT_EQ(m.gNumRegions, static_cast<int>(c.regions.size())) << Shown();
        for (int r = 1; r <= m.gNumRegions; ++r) EXPECT_EQ(m.gRegionNames(r), c.regions[r - 1]);
        EXPECT_EQ(m.gNumClasses, 1);
    }
}
