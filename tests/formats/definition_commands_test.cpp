/*
 * Tests the menu commands that import and export the five definition files: disturbance codes and
 * groups, cover type names and abbreviations, and structural stages. Each test writes small CRLF
 * files into the fixture's folder, scripts the file dialog and message box answers, runs a
 * command, and then checks the recorded dialog requests, message boxes and hook counters together
 * with the lookup tables the readers filled. The export tests first import one file of each kind
 * in their fixture constructor, so the writers have data and the dialogs can offer the paths last
 * read.
 */
#include <filesystem>
#include <functional>

#include "core/model/CodeLookups.h"
#include "formats/DefinitionCommands.h"
#include "formats_fixture.h"

namespace {

// One line per file kind, each with a single code; the first disturbance type read gets number
// 1000, so FIRE is looked up as 1000 below.
const char* const kDistcode = "FIRE 1 0 0 Fire\r\n";
const char* const kDistgrp = " 1 Fires\r\n";
const char* const kCover = "410 Forest\r\n";
const char* const kCoverc = "410 FOR\r\n";
const char* const kStage = "1 Seed Seedling\r\n";

}  // namespace

// An empty subclass gives these tests their own suite name while they share the formats fixture.
class DefinitionCommandsTest : public FormatsTest {};

// Import-all asks for just one file and finds the other four beside it by base name in any letter
// case, keeping the extension of the chosen file.
TEST_F(DefinitionCommandsTest, ImportAllFindsTheFiveFilesWhateverTheirCase) {
    Write("DISTCODE.DAT", kDistcode);
    Write("Distgrp.dat", kDistgrp);
    Write("COVER.dat", kCover);
    Write("coverc.DAT", kCoverc);
    Write("STRUCTUR.dat", kStage);
    Write("distcode.txt", "WRONG 0 0 0 Wrong\r\n");  // another extension is not taken
    // The answer names the group file rather than the code file, so any of the five can be picked.
    dialogs().answers = {Path("Distgrp.dat")};
    MenuFileImportDefAll_Click();

    ASSERT_EQ(dialogs().requests.size(), 1u);
    EXPECT_EQ(dialogs().requests[0].title, "Select one code file:");
    EXPECT_EQ(dialogs().requests[0].fileName, "distcode.txt");
    // The substantial-change question comes first, then an information NOTE after the files are
    // read.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].prompt, "You are about to make a substantial change to the components of your project.");
    EXPECT_EQ(shown()[1].title, "NOTE");
    EXPECT_EQ(shown()[1].style, mb::Information);

    EXPECT_EQ(GetDistName(1000), "Fire");
    EXPECT_EQ(m.gTransGroupNames(1), "Fires");
    EXPECT_EQ(GetCoverTypeAbbrev(1000), "FOR");
    EXPECT_EQ(GetStageName(1), "Seedling");
    // Slot 1 is the code file and slot 5 the stage file, each recorded with the letter case found
    // on disk.
    EXPECT_EQ(m.gDefinitionFiles(1), Path("DISTCODE.DAT"));
    EXPECT_EQ(m.gDefinitionFiles(5), Path("STRUCTUR.dat"));
    // The whole import marks the project modified once, not once per file.
    EXPECT_EQ(hooks.modifiedCalls, 1);
}

// A missing file is reported and the remaining files are still read; the function returns true
// even though two files failed.
TEST_F(DefinitionCommandsTest, ImportAllReadsTheRestWhenOneFileIsMissing) {
    Write("distcode.dat", kDistcode);
    Write("distgrp.dat", kDistgrp);
    Write("coverc.dat", kCoverc);
    Write("structur.dat", kStage);
    dialogs().answers = {Path("distgrp.dat")};
    ASSERT_TRUE(ImportAllDefinitionFiles());
    ASSERT_EQ(shown().size(), 3u);
    EXPECT_EQ(shown()[1].prompt, "File '" + Path("cover.dat") + "' does not exist!");
    EXPECT_EQ(shown()[2].title, "ERROR: Cover Type file");  // coverc stops at its first code
    EXPECT_EQ(GetDistName(1000), "Fire");
    EXPECT_EQ(GetStageName(1), "Seedling");
}

// A chosen name without an extension stops the import before any file is read or the project is
// marked modified.
TEST_F(DefinitionCommandsTest, ImportAllNeedsAnExtension) {
    dialogs().answers = {Path("distcode")};
    MenuFileImportDefAll_Click();
    EXPECT_EQ(msgs().lastPrompt(), "Error finding file drive or extension from filename: " + Path("distcode"));
    EXPECT_EQ(shown().back().style, mb::Exclamation);
    EXPECT_EQ(hooks.modifiedCalls, 0);
}

// While a Class Properties window is open, each import command refuses with one warning before any
// dialog is shown; only the named kind of data differs.
TEST_F(DefinitionCommandsTest, ImportsRefuseWhileClassWindowsAreOpen) {
    hooks.classWindows = 1;
    const std::pair<std::function<void()>, const char*> cases[] = {
        {MenuFileImportDefAll_Click, "the definitions"},
        {MenuFileImportDefDists_Click, "the transitions"},
        {MenuFileImportDefCover_Click, "the cover types"},
        {MenuFileImportDefStage_Click, "the structural stages"},
    };
    for (const auto& [command, what] : cases) {
        // Cleared for each case, so the size check counts only this command's box.
        shown().clear();
        command();
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].prompt, std::string("Please close all Class Properties forms before importing ") +
                                         what + ".");
        EXPECT_EQ(shown()[0].style, mb::Exclamation);
    }
    EXPECT_TRUE(dialogs().requests.empty());
    EXPECT_EQ(hooks.modifiedCalls, 0);
}

TEST_F(DefinitionCommandsTest, SingleKindImports) {
    // Disturbances: two dialogs, then the reader; modified afterwards.
    dialogs().answers = {Write("a.txt", kDistcode), Write("b.txt", kDistgrp)};
    // The disturbance import asks for the code file and then the group file, and reads them only
    // after both answers.
    MenuFileImportDefDists_Click();
    ASSERT_EQ(dialogs().requests.size(), 2u);
    EXPECT_EQ(dialogs().requests[0].title, "Open disturbance code file");
    EXPECT_EQ(dialogs().requests[1].filter,
              "Disturbance group files|distgrp.*|ASCII files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_EQ(GetDistName(1000), "Fire");
    EXPECT_EQ(hooks.modifiedCalls, 1);

    // Stages: a failing read still marks the project modified.
    dialogs().answers = {Write("s.txt", "x Bad Bad\r\n")};
    MenuFileImportDefStage_Click();
    EXPECT_EQ(dialogs().requests.back().fileName, "structur.txt");
    EXPECT_EQ(hooks.modifiedCalls, 2);

    // Cancel at the substantial-change question: no dialog.
    const auto before = dialogs().requests.size();
    // Cancel answers the substantial-change question, so the cover import ends before it shows any
    // dialog.
    msgs().answers = {mb::Cancel};
    MenuFileImportDefCover_Click();
    EXPECT_EQ(dialogs().requests.size(), before);
}

TEST_F(DefinitionCommandsTest, CancellingTheSecondCoverDialogReadsNothing) {
    // With a diagram loaded, the drawBoxes counter shows whether a redraw happened.
    m.gDiagramLoaded = 1;
    // The empty second answer cancels the abbreviation dialog, so neither cover file is read even
    // though the first was chosen.
    dialogs().answers = {Write("c.txt", kCover), ""};
    MenuFileImportDefCover_Click();
    EXPECT_EQ(dialogs().requests.size(), 2u);
    EXPECT_EQ(dialogs().requests[1].title, "Open cover type files (Abbrev)");
    EXPECT_EQ(shown().size(), 1u);  // only the substantial-change question
    // An upper bound of 0 on the cover code rows means no code was read.
    EXPECT_EQ(m.gCoverTypeCodes.UBound(2), 0);
    EXPECT_EQ(hooks.modifiedCalls, 0);
    EXPECT_EQ(hooks.drawBoxes, 0);

    dialogs().answers = {Write("c.txt", kCover), Write("cc.txt", kCoverc)};
    MenuFileImportDefCover_Click();
    EXPECT_EQ(GetCoverTypeAbbrev(1000), "FOR");
    EXPECT_EQ(hooks.drawBoxes, 2);  // by the reader and again by the command
}

// Imports one file of each kind and then clears the recorded requests and boxes, so each export
// test sees only its own.
class DefinitionExportTest : public DefinitionCommandsTest {
protected:
    DefinitionExportTest() {
        dialogs().answers = {Write("d.in", kDistcode), Write("g.in", kDistgrp)};
        MenuFileImportDefDists_Click();
        dialogs().answers = {Write("c.in", kCover), Write("cc.in", kCoverc)};
        MenuFileImportDefCover_Click();
        dialogs().answers = {Write("s.in", kStage)};
        MenuFileImportDefStage_Click();
        dialogs().requests.clear();
        shown().clear();
    }
};

// With an export folder set, export writes all five .txt files there with no dialog and no
// overwrite question, replacing an existing file.
TEST_F(DefinitionExportTest, ExportFolderWritesTheFiveFilesWithoutAsking) {
    const auto out = dir / "out";
    std::filesystem::create_directories(out);
    WriteFileBytes(out / "cover.txt", "old contents\r\n");
    textFiles().gExportFolder = out.string();
    MenuFileExportDef_Click();
    EXPECT_TRUE(dialogs().requests.empty());
    EXPECT_TRUE(shown().empty());
    // The writers pad the columns, so the text differs from the spacing that was imported.
    EXPECT_EQ(ReadFileBytes(out / "cover.txt"), "410           Forest\r\n");
    EXPECT_EQ(ReadFileBytes(out / "coverc.txt"), "410  FOR\r\n");
    EXPECT_EQ(ReadFileBytes(out / "distgrp.txt"), " 1   Fires\r\n");
    EXPECT_EQ(ReadFileBytes(out / "distcode.txt"), "FIRE   1    0    0   Fire\r\n");
    EXPECT_EQ(ReadFileBytes(out / "STRUCTUR.txt"), " 1            Seed          Seedling\r\n");
    // Slot 5 now points at the written stage file, whose base name is upper case.
    EXPECT_EQ(m.gDefinitionFiles(5), (out / "STRUCTUR.txt").string());
}

// Export asks for cover names, cover abbreviations and groups in that order; an empty third answer
// ends it after the first two files are written.
TEST_F(DefinitionExportTest, CancellingTheThirdDialogKeepsTheFirstTwo) {
    dialogs().answers = {Path("cover.txt"), Path("coverc.txt"), ""};
    MenuFileExportDef_Click();
    ASSERT_EQ(dialogs().requests.size(), 3u);
    EXPECT_EQ(dialogs().requests[0].title, "Save Cover Types As");
    // The save dialog proposes the cover file that was last imported.
    EXPECT_EQ(dialogs().requests[0].fileName, Path("c.in"));  // the path last read
    EXPECT_EQ(dialogs().requests[2].title, "Save Disturbance Groups As");
    EXPECT_EQ(dialogs().requests[2].filter, ".txt files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_TRUE(std::filesystem::exists(Path("cover.txt")));
    EXPECT_TRUE(std::filesystem::exists(Path("coverc.txt")));
    EXPECT_FALSE(std::filesystem::exists(Path("distgrp.txt")));
    // The cover slot follows the written file, while the group slot keeps the imported path
    // because the group file was never written.
    EXPECT_EQ(m.gDefinitionFiles(3), Path("cover.txt"));
    EXPECT_EQ(m.gDefinitionFiles(2), Path("g.in"));
    EXPECT_TRUE(shown().empty());
}

// Choosing an existing file asks before replacing it; No shows the dialog again, and the next
// answer is written instead.
TEST_F(DefinitionExportTest, AsksBeforeReplacingAFile) {
    Write("cover.txt", "old\r\n");
    // No to the question shows the dialog again.
    dialogs().answers = {Path("cover.txt"), Path("cover2.txt"), ""};
    msgs().answers = {mb::No};
    MenuFileExportDef_Click();
    ASSERT_GE(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "Do you wish to overwrite the file:\n" + Path("cover.txt") + "?");
    EXPECT_EQ(shown()[0].title, "Warning");
    EXPECT_EQ(ReadFileBytes(Path("cover.txt")), "old\r\n");
    EXPECT_EQ(ReadFileBytes(Path("cover2.txt")), "410           Forest\r\n");
}

// A folder that does not exist makes the write fail: one error box is shown and the export folder
// setting is cleared.
TEST_F(DefinitionExportTest, AWriteFailureIsReported) {
    textFiles().gExportFolder = Path("no/such/folder");
    MenuFileExportDef_Click();
    ASSERT_EQ(shown().size(), 1u);
    // rfind from position 0 tests that the prompt starts with this text.
    EXPECT_EQ(shown()[0].prompt.rfind("The following error occured:\r\n\r\n", 0), 0u);
    EXPECT_EQ(textFiles().gExportFolder, "");
}
