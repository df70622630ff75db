/*
 * Tests saving and reading the location file, which places each class of each pathway set in a
 * slot of the diagram. The fixture builds two sets numbered 1 and 7, three classes with their
 * couplet dictionary entries, and their slots: gSlotClass maps a slot to a class, and gClassSlot
 * holds each class's slot plus one. ReadFromProject feeds bytes through the project-file path
 * under a bulk load. The tests check the written layout, a round trip, warnings for unknown sets
 * and classes, failures that leave the slots unchanged, and the dialog path.
 */
#include "core/model/CodeLookups.h"
#include "formats/LocationFile.h"
#include "formats_fixture.h"
#include "platform/kelvo_error.h"

namespace {

// Builds the runs of blanks that spell out the padded columns of the expected output.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace

// Sets 1 and 2 (numbered 1 and 7). Class 1 = stage 3 of 410 in both sets,
// class 2 = stage 1 of 420 in set 1 only, class 3 = stage 2 of 420 in set 2
// only. Class 2 stands in slot 0, class 3 in slot 5, class 1 in slot 17.
class LocationFileTest : public FormatsTest {
protected:
    LocationFileTest() {
        AddCoverTypeCode("410");
        AddCoverTypeCode("420");
        m.gCoverTypeIndex(CoverTypeCountSlot) = 2;
        m.ScenarioHeader.NumPVTs = 2;
        m.gPVTNumbers(1) = 1;
        m.gPVTNumbers(2) = 7;
        m.gNumClasses = 3;
        SetClass(1, 1, 1000, 3);
        SetClass(2, 1, 1000, 3);
        SetClass(1, 2, 1001, 1);
        SetClass(2, 3, 1001, 2);
        // Each key is the stage digit followed by the cover code, so "3410" is stage 3 of 410,
        // which is class 1.
        SetClassDictEntry("3410", 1);
        SetClassDictEntry("1420", 2);
        SetClassDictEntry("2420", 3);
        m.gSlotClass.Redim(MaxClassSlots);
        Place(2, 0);
        Place(3, 5);
        Place(1, 17);
        m.gProjectName = "Proj";
        textFiles().gFileBaseName = "Proj";
        m.ScenarioHeader.FileNames[1] = Path("Proj.PVT");
    }
    void SetClass(int p, int c, int16_t cover, int16_t stage) {
        m.gClassCover(p, c) = cover;
        m.gClassStage(p, c) = stage;
    }
    void Place(int c, int slot) {
        m.gSlotClass(slot) = static_cast<int16_t>(c);
        // Slot 0 is stored as 1, so 0 can mark a class with no place. Index 0 set to 1 is the mark
        // the read tests check to see whether any positions were applied.
        m.gClassSlot(c) = static_cast<int16_t>(slot + 1);
        m.gClassSlot(0) = 1;
    }
    void ClearPlaces() {
        m.gSlotClass.Redim(MaxClassSlots);
        m.gClassSlot.Fill(0);
    }
    // Reads these bytes as the location file named by the project file.
    void ReadFromProject(const std::string& bytes) {
        m.ScenarioHeader.FileNames[3] = Write("p.loc", bytes);
        // The path from the project file is used only under a bulk load, as the last test shows.
        m.gBulkLoad = true;
        ReadLocationFile();
    }
};

TEST_F(LocationFileTest, WritesOneLinePerPlacedClassSetBySet) {
    textFiles().gExportFolder = dir.path().string();
    SaveLocationFile();
    EXPECT_EQ(m.ScenarioHeader.FileNames[3], Path("Proj.LOC"));
    // Each set writes only its own classes in slot order. Set 1 has class 2 at slot 0 and class 1
    // at slot 17; set 7 has class 3 at slot 5 and class 1 at slot 17. The wider number 17 takes
    // one blank from the padding.
    EXPECT_EQ(ReadFileBytes(Path("Proj.LOC")),
              " 1 " + Blanks(11) + " 0 " + Blanks(11) + "420" + Blanks(11) + " 1 \r\n" +
                  " 1             17           410            3 \r\n" +  // slot 17 of set 1
                  " 7 " + Blanks(11) + " 5 " + Blanks(11) + "420" + Blanks(11) + " 2 \r\n" +
                  " 7 " + Blanks(11) + " 17 " + Blanks(10) + "410" + Blanks(11) + " 3 \r\n");
}

TEST_F(LocationFileTest, WrittenPositionsReadBack) {
    textFiles().gExportFolder = dir.path().string();
    SaveLocationFile();
    // Clearing the places first proves that the read puts them back.
    ClearPlaces();
    m.gBulkLoad = true;
    // The save set FileNames[3] to Proj.LOC, so the bulk load reads that file without a dialog.
    ReadLocationFile();
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(dialogs().requests.empty());
    EXPECT_EQ(m.gSlotClass(0), 2);  // slot 0 is a valid slot
    EXPECT_EQ(m.gSlotClass(5), 3);
    EXPECT_EQ(m.gSlotClass(17), 1);
    EXPECT_EQ(m.gClassSlot(1), 18);
    EXPECT_EQ(m.gClassSlot(2), 1);
    EXPECT_EQ(m.gClassSlot(0), 1);
}

TEST_F(LocationFileTest, WarnsAboutUnknownSetsAndClasses) {
    ClearPlaces();
    // Line fields are set number, slot, cover and stage. Set 9 is unknown and warned about once
    // across two lines. Stage 5 of 420 has no class. Class 1 is placed at slot 3 and then at slot
    // 8, which gives gClassSlot 9. Classes 2 and 3 are never placed and are listed at the end.
    ReadFromProject(" 9  1  410  3\r\n 9  2  410  3\r\n 1  4  420  5\r\n 1  3  410  3\r\n 7  8  410  3\r\n");
    ASSERT_EQ(shown().size(), 3u);
    EXPECT_EQ(shown()[0].prompt, "PVT does not exist in PVT file\nPVT number  9\n");  // once for the run
    EXPECT_EQ(shown()[0].title, "WARNING");
    EXPECT_EQ(shown()[1].prompt,
              "Class (couplet) in location file does not exist in PVT file\nCover Type ID  420\nStructural Stage  5");
    EXPECT_EQ(shown()[2].prompt,
              "The following class(es) are not defined in your location file and will not be included in the "
              "pathway diagram.\r\n     1420,2420");
    EXPECT_EQ(shown()[2].title, "Warning");
    EXPECT_EQ(shown()[2].style, mb::Exclamation);
    // The later line of class 1 decides its slot.
    EXPECT_EQ(m.gClassSlot(1), 9);
    EXPECT_EQ(m.gSlotClass(8), 1);
    EXPECT_EQ(m.gSlotClass(3), 1);  // the earlier slot keeps its entry
}

TEST_F(LocationFileTest, AnUndefinedCoverTypeFailsAndChangesNothing) {
    // Snapshots taken before the read for the comparisons after it.
    const auto slotsBefore = m.gSlotClass;
    const auto classSlotsBefore = m.gClassSlot;
    try {
        // The first line is valid, but the undefined cover on the second fails the whole read, and
        // the first line's placement is not kept.
        ReadFromProject(" 1  3  410  3\r\n 1  4  999  1\r\n");
        FAIL() << "no failure";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, ErrUndefinedCoverType);
        EXPECT_EQ(e.description, "\r\nThe following cover type code found in " + Path("p.loc") +
                                     " is not defined for this project.\r\n   Cover Type\n   999\n\r\nPlease fix "
                                     "the files and import the project again.");
    }
    EXPECT_TRUE(std::equal(slotsBefore.begin(), slotsBefore.end(), m.gSlotClass.begin(), m.gSlotClass.end()));
    EXPECT_TRUE(std::equal(classSlotsBefore.begin(), classSlotsBefore.end(), m.gClassSlot.begin()));

    // Any other failure from a project-file path is introduced as such.
    try {
        // Slot 600 is out of range, so the read fails with the range error.
        ReadFromProject(" 1  600  410  3\r\n");
        FAIL() << "no failure";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, kelvo_err::SubscriptOutOfRange);
        // rfind from position 0 returns 0 only when the description starts with this prefix.
        EXPECT_EQ(e.description.rfind("The following error occurred:\r\n\r\nSlot 600 at line 1 of ", 0), 0u);
    }
}

TEST_F(LocationFileTest, TheDefaultFileBesideThePathwayFileIsOfferedInTheDialog) {
    ClearPlaces();
    // Without a bulk load the reader asks through the dialog, and the empty answer cancels with
    // DialogCancel.
    Write("proj.loc", " 1  3  410  3\r\n");
    dialogs().answers = {""};
    try {
        ReadLocationFile();
        FAIL() << "no failure";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, kelvo_err::DialogCancel);
    }
    ASSERT_EQ(dialogs().requests.size(), 1u);
    EXPECT_EQ(dialogs().requests[0].title, "Open Location File");
    EXPECT_EQ(dialogs().requests[0].filter, "Location files (*.LOC)|*.LOC|All files (*.*)|*.*");

    // Chosen in the dialog: failures keep their own description.
    Write("other.loc", " 1  3  777  3\r\n");
    // A file chosen in the dialog fails with the reader's own text, without the introduction used
    // for a project-file path.
    dialogs().answers = {Path("other.loc")};
    try {
        ReadLocationFile();
        FAIL() << "no failure";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.description, "The cover type code '777' at line 1 of " + Path("other.loc") +
                                     " is not defined for this project.");
    }
}

TEST_F(LocationFileTest, WithoutAFileNothingHappens) {
    ClearPlaces();
    // With no path set, the read returns without opening a dialog or showing a message.
    ReadLocationFile();
    // A path from the project file is not used outside a bulk load either.
    m.ScenarioHeader.FileNames[3] = Write("p.loc", " 1  3  410  3\r\n");
    ReadLocationFile();
    EXPECT_TRUE(dialogs().requests.empty());
    EXPECT_TRUE(shown().empty());
    // Index 0 stays 0, so no position was applied.
    EXPECT_EQ(m.gClassSlot(0), 0);
}
