/*
 * Tests the annual multiplier sequence dialog. Its choice lives in runSettings().gMCSequence and
 * its file path in project file 7. Form_Load copies both in, and OK, or Yes at the close prompt,
 * stores them back, marking the project modified only when something changed. The read-from-file
 * option needs a path before anything is stored.
 */
#include "multipliers/annual/TemporalSequencing.h"
#include "temporal_fixture.h"

namespace {

using Sequencing = TemporalTest;

TEST_F(Sequencing, OKWithoutChangesStoresTheSameValues) {
    runSettings().gMCSequence = 2;
    model().gProjectFiles(7) = "/x/a.mcm";
    CAnnMultSeq d;
    d.Form_Load();
    // The option mirrors gMCSequence.
    EXPECT_EQ(d.option, 2);
    EXPECT_EQ(d.path, "/x/a.mcm");
    EXPECT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(runSettings().gMCSequence, 2);
    EXPECT_EQ(model().gProjectFiles(7), "/x/a.mcm");
    // The same values are stored, so the project stays unmodified.
    EXPECT_FALSE(statusStrip().Modified());
}

TEST_F(Sequencing, FileOptionNeedsAPath) {
    CAnnMultSeq d;
    d.Form_Load();
    d.optVar_Click(msReadFromFile);
    // Refused because no path is set.
    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(host.messages.lastPrompt(),
              "Please use the Browse button to locate the file containing the multipliers");
    EXPECT_EQ(host.messages.shown.back().style, mb::Exclamation);
    EXPECT_EQ(runSettings().gMCSequence, 2);
    // Cancel leaves the settings as they were before the dialog.
    d.cmdCancel_Click();
    EXPECT_EQ(runSettings().gMCSequence, 2);
    EXPECT_EQ(model().gProjectFiles(7), "");
    EXPECT_FALSE(statusStrip().Modified());

    d.optVar_Click(msReadFromDatabase);
    // The database option needs no path and stores 3.
    EXPECT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(runSettings().gMCSequence, 3);
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(Sequencing, BrowseStartsFromAnExistingFileOnly) {
    model().gProjectFiles(7) = (dir / "gone.mcm").string();
    CAnnMultSeq d;
    d.Form_Load();
    // The saved path does not exist, so the browse dialog opens with no file name; the empty
    // answer returns false and leaves the dialog unmodified.
    host.files.answers = {""};
    EXPECT_FALSE(d.cmdBrowse_Click());
    EXPECT_EQ(host.files.requests.back().fileName, "");
    EXPECT_EQ(host.files.requests.back().title, "Select Multiplier File");
    EXPECT_EQ(host.files.requests.back().filter, "Multiplier files|*.MCM|All files (*.*)|*.*");
    EXPECT_FALSE(d.modified);

    const std::string there = Write("there.mcm", "");
    model().gProjectFiles(7) = there;
    host.files.answers = {"/y/b.mcm"};
    // An existing file is offered as the starting name, and the answer becomes the path and marks
    // the dialog modified.
    EXPECT_TRUE(d.cmdBrowse_Click());
    EXPECT_EQ(host.files.requests.back().fileName, there);
    EXPECT_EQ(d.path, "/y/b.mcm");
    EXPECT_TRUE(d.modified);
}

TEST_F(Sequencing, CloseBoxAsksWhenChanged) {
    CAnnMultSeq d;
    d.Form_Load();
    // Nothing has changed, so it closes without asking.
    EXPECT_TRUE(d.Form_QueryUnload());
    EXPECT_TRUE(host.messages.shown.empty());

    d.optVar_Click(msReadFromFile);
    host.messages.answers = {mb::Cancel};
    // Cancel keeps the window open.
    EXPECT_FALSE(d.Form_QueryUnload());
    EXPECT_EQ(host.messages.lastPrompt(), "Do you want to save the changes?");
    EXPECT_EQ(host.messages.shown.back().style, mb::YesNoCancel | mb::Exclamation);
    host.messages.answers = {mb::Yes};
    EXPECT_FALSE(d.Form_QueryUnload());   // the empty path is refused
    d.txtVar_Change("/z/c.mcm");
    host.messages.answers = {mb::Yes};
    EXPECT_TRUE(d.Form_QueryUnload());
    EXPECT_EQ(model().gProjectFiles(7), "/z/c.mcm");

    d.optVar_Click(msSameSequence);
    host.messages.answers = {mb::No};
    // No lets the window close, and gMCSequence stays 2.
    EXPECT_TRUE(d.Form_QueryUnload());
    EXPECT_EQ(runSettings().gMCSequence, 2);
}

}  // namespace
