// File > New on definition files of which one is missing: New stops after
// naming the file, and the project in memory stays as it was.
#include <QPushButton>

#include "app_fixture.h"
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
