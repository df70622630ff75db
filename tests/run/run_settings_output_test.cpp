/*
 * Tests the output tab. LoadOutputTab copies a CDetailedOutput's folder, report switches, timestep
 * intervals, size and database options into an OutputTab, and SaveOutputTab writes them back,
 * after which a reload returns the same values. BrowseOutputFolder opens the folder dialog through
 * the fixture host, starting in the stored output folder.
 */
#include <filesystem>

#include "run_settings_fixture.h"

using OutputTabTest = RunSettingsTest;

TEST_F(OutputTabTest, LoadAndSaveEveryFileSetting) {
    CDetailedOutput& out = *gProject()->detailedOutput();
    OutputTab tab = LoadOutputTab(out);
    EXPECT_EQ(tab.txtOPDir, "");   // a project that never chose a folder
    EXPECT_EQ(tab.txtOPTimesteps[0], "1");

    tab.txtOPDir = "/tmp/kelvo-out";
    tab.chkOPReportType = {true, false, true, true};
    tab.txtOPTimesteps = {"5", "7", "", "12"};
    tab.chkOPMinimizeSize = {false, false, true, false};
    tab.chkOPDeterministic = true;
    tab.chkOPGenDbInd = true;
    // An empty interval box stores 1, and an interval is kept even for a report that is turned
    // off.
    SaveOutputTab(out, tab);
    EXPECT_EQ(out.outputFolderSetting(), "/tmp/kelvo-out");
    EXPECT_TRUE(out.Enabled(0));
    EXPECT_FALSE(out.Enabled(1));
    EXPECT_EQ(out.timestepInterval(0), 5);
    EXPECT_EQ(out.timestepInterval(1), 7);   // kept while the file is off
    EXPECT_EQ(out.timestepInterval(2), 1);   // empty: every timestep
    EXPECT_EQ(out.timestepInterval(3), 12);
    EXPECT_TRUE(out.Minimized(2));
    EXPECT_FALSE(out.Minimized(3));
    EXPECT_TRUE(out.DetTransDetermEna());
    EXPECT_TRUE(out.DBOutputEnabled());

    const OutputTab again = LoadOutputTab(out);
    EXPECT_EQ(again.txtOPDir, "/tmp/kelvo-out");
    EXPECT_EQ(again.chkOPReportType, tab.chkOPReportType);
    EXPECT_EQ(again.txtOPTimesteps[1], "7");
    EXPECT_TRUE(again.chkOPMinimizeSize[2]);

    // The default folder is stored as no folder of its own.
    tab.txtOPDir = CDetailedOutput::DefaultFolder();
    // Saving the default folder stores an empty setting, as a project with no chosen folder has.
    SaveOutputTab(out, tab);
    EXPECT_EQ(out.outputFolderSetting(), "");
}

TEST_F(OutputTabTest, BrowseStartsInTheOutputFolderWhenItExists) {
    CDetailedOutput& out = *gProject()->detailedOutput();
    TempDir dir;
    out.outputFolder(dir.path().string());
    host_.files.answers = {"/chosen"};
    EXPECT_EQ(BrowseOutputFolder(out), "/chosen");
    ASSERT_EQ(host_.files.requests.size(), 1u);
    EXPECT_EQ(host_.files.requests[0].title, "Select Output Folder");
    // The dialog starts in the output folder only when it exists; for a missing folder the start
    // is empty. A cancelled dialog returns "".
    EXPECT_EQ(host_.files.requests[0].initDir, dir.path().string());

    out.outputFolder((dir / "missing").string());
    EXPECT_EQ(BrowseOutputFolder(out), "");   // cancelled
    EXPECT_EQ(host_.files.requests[1].initDir, "");
}
