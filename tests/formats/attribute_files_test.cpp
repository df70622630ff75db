// The attribute file (.ATT) and descriptor files (.DES).
#include <filesystem>
#include <memory>
#include <vector>

#include "formats/AttributeFiles.h"
#include "platform/textio.h"
#include "pathway_fixture.h"
#include "store/CProject.h"

namespace {

std::shared_ptr<CAttr> MakeAttr(CAttrs& set, const std::string& name, const std::string& units) {
    auto a = std::make_shared<CAttr>();
    a->ID(set.Count() + 100);
    a->Name(name);
    a->Units(units);
    set.Add(a);
    return a;
}

void AddValue(CAttr& a, int c, double value, const std::string& text) {
    auto v = std::make_shared<CAttValue>();
    v->ID(c);
    v->StateClassID(c);
    v->value(value);
    v->Text(text);
    a.Values().Add(v);
}

// name: class=text|value ... over every value, for comparing collections.
std::string Describe(const CAttrs& set) {
    std::string s;
    for (const auto& a : set) {
        s += a->Name() + "[" + a->Units() + "|" + a->Description() + "]:";
        for (const auto& v : a->Values())
            s += " " + std::to_string(v->StateClassID()) + "=" + v->Text() + "|" + textio::DoubleText(v->value());
        s += "\n";
    }
    return s;
}

}  // namespace

class AttributeFilesTest : public PathwayTest {
protected:
    AttributeFilesTest() {
        TwoRegionModel();
        gProject() = std::make_shared<CProject>();
    }
    ~AttributeFilesTest() override { gProject().reset(); }

    CProject& project() { return *gProject(); }

    // Habitat (categorical), Volume (numerical), Notes (text file), Photo (picture file).
    void FourAttributes() {
        auto habitat = MakeAttr(*project().AttrCategoricals(), "Habitat", "");
        AddValue(*habitat, 1, 0, "Open");
        AddValue(*habitat, 2, 0, " Closed ");
        auto volume = MakeAttr(*project().AttrNumerics(), "Volume", "m3");
        AddValue(*volume, 1, .5, "");
        AddValue(*volume, 3, 120, "");
        auto notes = MakeAttr(*project().AttrText(), "Notes", "");
        notes->Description(Write("notes.DES", " 1, 1410 1 \r\n\"Young stand\"\r\n"));
        AddValue(*notes, 1, 0, "Young stand");
        auto photo = MakeAttr(*project().AttrPictures(), "Photo", "");
        AddValue(*photo, 2, 0, "a.jpg");
    }

    std::string Save() {
        bool ask = false;
        std::string folder = dir.path().string();
        EXPECT_EQ(SaveAttributeFile(ask, folder), AttributeFilesWrite::Written);
        return ReadFileBytes(dir / "Proj.ATT");
    }
    void ReadBulk(const std::string& path) {
        m.gAttFileName = path;
        m.gBulkLoad = true;
        ReadAttributeFile();
        m.gBulkLoad = false;
    }
    std::string All() {
        return Describe(*project().AttrCategoricals()) + Describe(*project().AttrNumerics()) +
               Describe(*project().AttrText()) + Describe(*project().AttrPictures());
    }
};

TEST_F(AttributeFilesTest, WritesTheLayout) {
    FourAttributes();
    msgs().answers.push_back(mb::No);  // no descriptor file
    textFiles().gAttributesChanged = true;
    EXPECT_EQ(Save(),
              " 1, 4,\"Habitat\", \"Volume\", \"Notes\", \"Photo\"\r\n"
              " 1, 4,\"Level/group\", \"Numerical\", \"Text filename\", \"Picture filename\"\r\n"
              " 1, 4,\"\", \"m3\", \"\", \"\"\r\n"
              " 1, 1410,\"Open\",  .5, \"" + Path("notes.DES") + "\", \"\"\r\n"
              " 1, 2410,\"Closed\",  0, \"\", \"a.jpg\"\r\n"
              " 1, 3410,\"\",  120, \"\", \"\"\r\n"
              " 1, 1420,\"\",  0, \"\", \"\"\r\n");
    EXPECT_FALSE(textFiles().gAttributesChanged);
    EXPECT_EQ(shown()[0].prompt, "Do you also wish to save the text descriptors for the attribute:\n\"Notes\" ?");
    EXPECT_EQ(m.gAttFileName, Path("Proj.ATT"));
}

TEST_F(AttributeFilesTest, ReadsBackWithDescriptors) {
    FourAttributes();
    msgs().answers.push_back(mb::Yes);
    dialogs().answers.push_back(Path("Proj.DES"));
    Save();
    EXPECT_EQ(ReadFileBytes(dir / "Proj.DES"), " 1, 1410 1 \r\n\"Young stand\"\r\n");

    gProject() = std::make_shared<CProject>();
    ReadBulk(Path("Proj.ATT"));
    EXPECT_TRUE(shown().size() == 1u) << shown().back().prompt;
    // Numerical classes without a value come back as 0.
    EXPECT_EQ(All(),
              "Habitat[|]: 1=Open|0 2=Closed|0 3=|0 4=|0\n"
              "Volume[m3|]: 1=.5|.5 2=0|0 3=120|120 4=0|0\n"
              "Notes[|" + Path("Proj.DES") + "]: 1=Young stand|0 2=|0 3=|0 4=|0\n"
              "Photo[|]: 1=|0 2=a.jpg|0 3=|0 4=|0\n");
}

TEST_F(AttributeFilesTest, EmptySetIsWrittenAndReadBack) {
    EXPECT_EQ(Save(), " 1, 0,\r\n 1, 0,\r\n 1, 0,\r\n 1, 1410,\r\n 1, 2410,\r\n 1, 3410,\r\n 1, 1420,\r\n");
    FourAttributes();
    ReadBulk(Path("Proj.ATT"));
    EXPECT_EQ(All(), "");
    EXPECT_TRUE(shown().empty());
}

// File > Export > Attributes has nothing to write without an attribute:
// refused before any dialog, no file written. (The save above writes the
// empty file so that the project's old file cannot bring attributes back.)
TEST_F(AttributeFilesTest, ExportOfNoAttributeIsRefused) {
    dialogs().answers = {Path("none.ATT")};
    MenuFileExportAttrs_Click();
    EXPECT_TRUE(dialogs().requests.empty());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "Error occurred while saving Attribute files.");
    EXPECT_EQ(shown()[0].title, "ERROR");
    EXPECT_FALSE(std::filesystem::exists(Path("none.ATT")));

    FourAttributes();
    msgs().answers = {mb::No};  // no descriptor file
    MenuFileExportAttrs_Click();
    EXPECT_TRUE(std::filesystem::exists(Path("none.ATT")));
}

TEST_F(AttributeFilesTest, ClassSectionRules) {
    // Unknown code 5555 skipped quietly; "-999" ends the class lines; a kind
    // reading "Picture value" is numerical.
    const std::string att = Write("x.ATT",
                                  " 1, 2,\"A\", \"B\"\r\n 1, 2,\"class\", \"Picture value\"\r\n 1, 2,\"\", \"\"\r\n"
                                  " 1, 5555,\"x\", 1\r\n"
                                  " 1, 1002,\"y\", 2\r\n"
                                  " 1, -999, 0, 0\r\n"
                                  " 1, 1003,\"z\", 3\r\n");
    ReadBulk(att);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(All(), "A[|]: 2=y|0\nB[|]: 2=2|2\n");
}

TEST_F(AttributeFilesTest, AddingKeepsBothAndWarnsOfDuplicates) {
    FourAttributes();
    msgs().answers.push_back(mb::No);
    Save();
    msgs().answers = {mb::No};  // add to what is held
    dialogs().answers.push_back(Path("Proj.ATT"));
    shown().clear();
    ReadAttributeFile();
    ASSERT_GE(shown().size(), 3u);
    EXPECT_EQ(shown()[0].title, "Attributes");
    EXPECT_EQ(project().AttrCategoricals()->Count(), 2);
    EXPECT_EQ(project().AttrCategoricals()->Item(2)->ID(), 4);
    EXPECT_EQ(project().AttrText()->Item(2)->Values().Item(1)->Text(), "Young stand");
    EXPECT_EQ(shown()[1].prompt.rfind("The Categorical attribute 'Habitat' is duplicated. ", 0), 0u);
    EXPECT_EQ(shown()[2].prompt.rfind("The Numeric attribute 'Volume' is duplicated. ", 0), 0u);
}

TEST_F(AttributeFilesTest, ReadFailuresLeaveTheAttributes) {
    FourAttributes();
    const std::string before = All();
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"", "Attribute file not found: "},
        {" 1, 2,\"A\"\r\n", "Error reading initial section of attributes file. Please check filename or structure."},
        // A line the calculated-attribute section cannot read stays this reader's failure.
        {" 1, 1,\"V\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"\"\r\n 1, 1001, 2\r\njunk\r\n",
         "Error reading initial section of attributes file."},
        // Counts must be numbers the file can back.
        {" 1, x,\"V\"\r\n 1, x,\"Numerical\"\r\n 1, x,\"\"\r\n", "Error reading initial section of attributes file."},
        {" 1, 32767,\"V\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"\"\r\n", "Error reading initial section of attributes file."},
        // A value beyond double range is refused on its line.
        {" 1, 1,\"V\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"\"\r\n 1, 1001, 1e309\r\n",
         "Line 4, character 11 of the attribute file "},
    };
    for (const auto& k : cases) {
        shown().clear();
        const std::string path = k.bytes.empty() ? Path("none.ATT") : Write("bad.ATT", k.bytes);
        ReadBulk(path);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].prompt.rfind(k.message, 0), 0u) << shown()[0].prompt;
        EXPECT_EQ(shown()[0].title, "ERROR: Attribute file");
        EXPECT_EQ(All(), before);
    }
}

// A value of a hand-written file comes back whole, from the file and again
// from the file the next save writes (a numerical one as the number at its
// start), or the file is refused naming the line and the character, and the
// attributes held stay as they were.
TEST_F(AttributeFilesTest, ValuesComeBackWholeOrAreRefusedWhereRead) {
    const std::string header = " 1, 3,\"Hab\", \"Vol\", \"Photo\"\r\n"
                               " 1, 3,\"Level/group\", \"Numerical\", \"Picture filename\"\r\n"
                               " 1, 3,\"\", \"\", \"\"\r\n";
    const struct {
        const char* name;
        const char* values;  // of class 1410, after " 1, 1410," (character 10 on)
        const char* read;    // Hab|Vol|Photo as read; "" when refused
        int character = 0;   // of the refusal
        const char* refusal = "";
        const char* set = " 1";  // the pathway set number before the class code
    } cases[] = {
        {"QuoteInsideQuotes", "\"12\"pipe\",  .5, \"a.jpg\"", "12\"pipe|.5|a.jpg"},
        {"CommaTabAndBlanksInside", "\" a, b\tc \",  1, \"my pics, 2.jpg\"", "a, b\tc|1|my pics, 2.jpg"},
        {"QuoteInUnquotedTexts", "12\"pipe,  1, 3\" x.jpg", "12\"pipe|1|3\" x.jpg"},
        {"QuoteEndingAText", "\"pipe 12\"\"  , 1, \"\"", "pipe 12\"|1|"},
        {"QuoteFollowedByAComma", "\"a\", b\",  1, \"\"", "", 12,
         "The line holds more than its 3 values: the double quote here is followed by a comma and so ends the "
         "value of \"Hab\". A text in double quotes cannot hold a double quote followed by a comma."},
        {"QuoteNeverClosed", "\"x\",  1, \"a.jpg", "", 19,
         "The double quote that opens the value of \"Photo\" is never closed: no double quote after it is "
         "followed by a comma or the end of the line."},
        {"QuoteClosedOnlyByALaterValue", "\"12pipe,  1, \"a.jpg\"", "", 10,
         "The line ends after 1 of its 3 values: the double quote here opens the value of \"Hab\" and is not "
         "closed before the comma after it."},
        {"TooFewValues", "\"x\",  1", "", 17, "The line ends after 2 of its 3 values."},
        {"CommaAfterTheLastValue", "\"x\",  1, \"\",", "", 22,
         "The line ends with a comma after the last of its 3 values."},
        // A number is what starts the field; the rest is the value's text.
        {"NumberBeforeAComma", "\"x\", \"1,5\", \"\"", "x|1|"},
        {"NumberBeforeALetter", "\"x\",  12a, \"\"", "x|12|"},
        {"NumberAroundABlank", "\"x\", 1 5, \"\"", "x|15|"},
        {"NumberAroundATab", "\"x\", \"1\t5\", \"\"", "x|15|"},
        {"NumberBeforeAQuote", "\"x\", \"1\"5\", \"\"", "x|1|"},
        {"NumberSplitByAComma", "\"x\", 1,5, \"\"", "", 20,
         "The line holds more than its 3 values: another one begins here, after the value of \"Photo\"."},
        {"NumberBeyondRange", "\"x\", 1e309, \"\"", "", 15,
         "The number that begins the value \"1e309\" of \"Vol\" is beyond the range of numbers."},
        {"CategoricalBeginningBeyondRange", "\"1e999 trees\",  1, \"\"", "", 11,
         "The number that begins the value \"1e999 trees\" of \"Hab\" is beyond the range of numbers."},
        {"PictureBeginningBeyondRange", "\"x\", 1,  -1e999.jpg", "", 19,
         "The number that begins the value \"-1e999.jpg\" of \"Photo\" is beyond the range of numbers."},
        {"SetNumberBeyondRange", "\"x\",  1, \"\"", "", 2,
         "The number that begins the pathway set number \"1e999\" is beyond the range of numbers.", " 1e999"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        project().AttrCategoricals()->Clear();
        project().AttrNumerics()->Clear();
        project().AttrText()->Clear();
        project().AttrPictures()->Clear();
        FourAttributes();
        const std::string before = All();
        shown().clear();
        const std::string att = Write("hand.ATT", header + k.set + ", 1410," + k.values + "\r\n 1, 2410,\"y\", 2, \"\"\r\n");
        ReadBulk(att);
        if (*k.read == '\0') {
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_EQ(shown()[0].title, "ERROR: Attribute file");
            EXPECT_EQ(shown()[0].prompt, "Line 4, character " + std::to_string(k.character) +
                                             " of the attribute file " + att + ":\n" + k.refusal +
                                             "\n\nNothing was read from the file; please correct it.");
            EXPECT_EQ(All(), before);
            continue;
        }
        EXPECT_TRUE(shown().empty()) << shown()[0].prompt;
        const auto first = [&](const std::shared_ptr<CAttrs>& set) {
            const CAttValue& v = *set->Item(1)->Values().Item(1);
            return set == project().AttrNumerics() ? textio::DoubleText(v.value()) : v.Text();
        };
        const auto read = [&] {
            return first(project().AttrCategoricals()) + "|" + first(project().AttrNumerics()) + "|" +
                   first(project().AttrPictures());
        };
        EXPECT_EQ(read(), k.read);
        Save();
        ReadBulk(Path("Proj.ATT"));
        EXPECT_TRUE(shown().empty()) << shown()[0].prompt;
        EXPECT_EQ(read(), k.read);
    }
}

// A value that the reader would not give back is not written: the save
// fails and leaves no file.
TEST_F(AttributeFilesTest, ASaveWritesNoValueItsReaderWouldNotGiveBack) {
    FourAttributes();
    project().AttrCategoricals()->Item(1)->Values().Item(1)->Text("a\", b");
    msgs().answers.push_back(mb::No);  // no descriptor file
    bool ask = false;
    std::string folder = dir.path().string();
    EXPECT_EQ(SaveAttributeFile(ask, folder), AttributeFilesWrite::Failed);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].prompt, "Error occurred while saving Attribute files.");
    EXPECT_FALSE(std::filesystem::exists(dir / "Proj.ATT"));
}

// The names, kinds and units lines hold one field for each attribute; a
// refusal says what stands where it points.
TEST_F(AttributeFilesTest, HeaderFieldsAreRefusedWhereRead) {
    const struct {
        const char* bytes;
        const char* refusal;
    } cases[] = {
        {" 1, 2,\"Hab\", \"Vol\r\n 1, 2,\"class\", \"Numerical\"\r\n 1, 2,\"\", \"\"\r\n",
         "Line 1, character 14 of the attribute file PATH:\nThe double quote that opens the name of attribute 2 is "
         "never closed"},
        // The empty field after the comma begins at the line end.
        {" 1, 2,\"Hab\", \"Vol\",\r\n 1, 2,\"class\", \"Numerical\"\r\n 1, 2,\"\", \"\"\r\n",
         "Line 1, character 20 of the attribute file PATH:\nThe line ends with a comma after the last of its 2 "
         "names.\n"},
        // A degree sign is one character, in a Windows-1252 file as in UTF-8.
        {" 1, 2,\"\xB0\x43\", \"Vol\",\r\n 1, 2,\"class\", \"Numerical\"\r\n 1, 2,\"\", \"\"\r\n",
         "Line 1, character 19 of the attribute file PATH:\nThe line ends with a comma after the last of its 2 "
         "names.\n"},
        {" 1, 2,\"\xC2\xB0\x43\", \"Vol\",\r\n 1, 2,\"class\", \"Numerical\"\r\n 1, 2,\"\", \"\"\r\n",
         "Line 1, character 19 of the attribute file PATH:\nThe line ends with a comma after the last of its 2 "
         "names.\n"},
        {" 1, 2,\"Hab\", \"Vol\"\r\n 1, 2,\"class\", \"Numerical\", \"Text\"\r\n 1, 2,\"\", \"\"\r\n",
         "Line 2, character 29 of the attribute file PATH:\nThe line holds more than its 2 kinds: another one begins "
         "here, after the kind of attribute 2.\n"},
        {" 1, 2,Hab, Vol, Text\r\n 1, 2,\"class\", \"Numerical\"\r\n 1, 2,\"\", \"\"\r\n",
         "Line 1, character 17 of the attribute file PATH:\nThe line holds more than its 2 names: another one begins "
         "here, after the name of attribute 2.\n"},
        // The name meant is Hab", b: its quote and comma end it.
        {" 1, 2,\"Hab\", b\", \"Vol\"\r\n 1, 2,\"class\", \"Numerical\"\r\n 1, 2,\"\", \"\"\r\n",
         "Line 1, character 11 of the attribute file PATH:\nThe line holds more than its 2 names: the double quote "
         "here is followed by a comma and so ends the name of attribute 1. A text in double quotes cannot hold a "
         "double quote followed by a comma.\n"},
        {" 1, 2,\"Hab\", \"Vol\"\r\n 1, 2,\"class\", \"Numerical\"\r\n 1, 2,\"\"\r\n 1, 1410, \"x\", 1\r\n",
         "Line 3, character 9 of the attribute file PATH:\nThe line ends after 1 of its 2 units."},
    };
    FourAttributes();
    const std::string before = All();
    for (const auto& k : cases) {
        shown().clear();
        const std::string att = Write("hand.ATT", k.bytes);
        ReadBulk(att);
        ASSERT_EQ(shown().size(), 1u);
        std::string refusal = k.refusal;
        refusal.replace(refusal.find("PATH"), 4, att);
        EXPECT_EQ(shown()[0].prompt.rfind(refusal, 0), 0u) << shown()[0].prompt;
        EXPECT_EQ(All(), before);
    }
}

// The whole pathway-file set with attributes, exported twice.
TEST_F(AttributeFilesTest, ExportImportExportGivesTheSameBytes) {
    FourAttributes();
    // As a read leaves a text attribute: every class holds a text.
    for (int c = 2; c <= 4; ++c) AddValue(*project().AttrText()->Item(1), c, 0, "");
    textFiles().gAttributesChanged = true;
    msgs().answers.push_back(mb::No);
    Export("a");
    ASSERT_TRUE(std::filesystem::exists(dir / "a" / "Proj.ATT"));
    const std::string attrs = All();

    FreshModel();
    gProject().reset();
    ASSERT_EQ(Import("a"), 0);
    ASSERT_TRUE(gProject());
    ReadBulk((dir / "a" / "Proj.ATT").string());
    m.gProjectName = "Proj";
    textFiles().gAttributesChanged = true;
    msgs().answers.push_back(mb::No);
    Export("b");
    for (const char* name : {"Proj.PVT", "Proj.SCN", "Proj.LOC", "Proj.ATT"})
        EXPECT_EQ(ReadFileBytes(dir / "a" / name), ReadFileBytes(dir / "b" / name)) << name;
}

namespace {

// The texts of the first text attribute, class by class.
std::string Texts() {
    std::string s;
    for (const auto& v : gProject()->AttrText()->Item(1)->Values())
        s += std::to_string(v->StateClassID()) + "=" + v->Text() + "|";
    return s;
}

}  // namespace

// Any text written for one class comes back exactly, and the next class's
// record stays its own, through two writes and reads of the program's files.
TEST_F(AttributeFilesTest, DescriptorTextsComeBackAsWritten) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"Plain", "Young stand"},
        {"TwoLines", "Young stand\r\nby the river"},
        {"ThreeLines", "one\r\ntwo\r\nthree"},
        {"EndingInAQuote", "the \"old\" stand\""},
        {"ALoneQuote", "\""},
        {"WithCommas", "grass, shrubs, and trees"},
        {"Empty", ""},
        {"EndingInTwoQuotes", "text\"\""},
        {"ALineThatLooksLikeAHeader", "first\r\n 1, 2410 1 "},
        {"ALineOfANumber", "first\r\n12"},
        {"BlankLinesAndAnEndingBreak", "a\r\n\r\nb\r\n"},
        {"SurroundingBlanks", "  spaced  "},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        gProject() = std::make_shared<CProject>();
        auto notes = MakeAttr(*project().AttrText(), "Notes", "");
        AddValue(*notes, 1, 0, k.text);
        AddValue(*notes, 2, 0, "pine text");
        const std::string expected = "1=" + k.text + "|2=pine text|3=|4=|";
        std::string des;
        for (const char* name : {"first.DES", "second.DES"}) {
            std::filesystem::remove(dir / name);
            msgs().answers = {mb::Yes};
            dialogs().answers = {Path(name)};
            Save();
            if (!des.empty()) {
                EXPECT_EQ(ReadFileBytes(dir / name), des);
            }
            des = ReadFileBytes(dir / name);
            gProject() = std::make_shared<CProject>();
            ReadBulk(Path("Proj.ATT"));
            EXPECT_EQ(Texts(), expected) << des;
            EXPECT_TRUE(shown().size() == 1u) << shown().back().prompt;
            shown().clear();
        }
    }
}

// Plain texts keep the layout they always had.
TEST_F(AttributeFilesTest, PlainDescriptorTextsKeepTheirLayout) {
    auto notes = MakeAttr(*project().AttrText(), "Notes", "");
    AddValue(*notes, 1, 0, "Young stand");
    AddValue(*notes, 2, 0, "two\r\nlines \"quoted\"");
    msgs().answers = {mb::Yes};
    dialogs().answers = {Path("Proj.DES")};
    Save();
    EXPECT_EQ(ReadFileBytes(dir / "Proj.DES"),
              " 1, 1410 1 \r\n\"Young stand\"\r\n"
              " 1, 2410 1 \r\n\"two\"\r\n\"lines \"\"quoted\"\"\"\r\n");
}

// Descriptor files as earlier builds and hands wrote them: no record is
// lost, and every class of the attribute holds a text.
TEST_F(AttributeFilesTest, EarlierDescriptorFilesReadWithoutLosingARecord) {
    const struct {
        const char* name;
        std::string des;
        std::string texts;
    } cases[] = {
        {"Plain", " 1, 1410 1 \r\n\"Young stand\"\r\n 1, 2410 1 \r\n\"pine text\"\r\n",
         "1=Young stand|2=pine text|3=|4=|"},
        {"RawLineBreakInQuotes", " 1, 1410 1 \r\n\"first line\r\nsecond line\"\r\n 1, 2410 1 \r\n\"pine text\"\r\n",
         "1=first line\r\nsecond line|2=pine text|3=|4=|"},
        {"RawLineBreakWithLineFeeds", " 1, 1410 1 \n\"first line\nsecond line\"\n 1, 2410 1 \n\"pine text\"\n",
         "1=first line\r\nsecond line|2=pine text|3=|4=|"},
        {"EndingInTwoQuotes", " 1, 1410 1 \r\n\"first line second line\"\"\r\n 1, 2410 1 \r\n\"pine text\"\r\n",
         "1=first line second line\"|2=pine text|3=|4=|"},
        {"AnOpenQuoteEndsAtTheNextRecord", " 1, 1410 1 \r\n\"never closed\r\n 1, 2410 1 \r\n\"pine text\"\r\n",
         "1=never closed|2=pine text|3=|4=|"},
        {"AnotherSetsRecordIsPassedOver",
         " 1, 1410 1 \r\n\"Young stand\"\r\n 2, 1410 1 \r\n\"other set\"\r\n 1, 2410 1 \r\n\"pine text\"\r\n",
         "1=Young stand|2=pine text|3=|4=|"},
        {"NoSlotTrimsTheText", " 1, 1410\r\n\"  Young stand  \"\r\n", "1=Young stand|2=|3=|4=|"},
        {"UnquotedText", " 1, 1410 1 \r\nYoung stand, by the river\r\n", "1=Young stand by the river|2=|3=|4=|"},
        {"BlankLinesBetweenRecords", " 1, 1410 1 \r\n\"Young stand\"\r\n\r\n 1, 2410 1 \r\n\"pine text\"\r\n\r\n",
         "1=Young stand|2=pine text|3=|4=|"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string des = Write("old.DES", k.des);
        const std::string att = Write("old.ATT", " 1, 1,\"Notes\"\r\n 1, 1,\"Text filename\"\r\n 1, 1,\"\"\r\n"
                                                 " 1, 1410,\"" + des + "\"\r\n 1, 2410,\"" + des + "\"\r\n"
                                                 " 1, 3410,\"\"\r\n");
        gProject() = std::make_shared<CProject>();
        ReadBulk(att);
        EXPECT_TRUE(shown().empty()) << shown().front().prompt;
        ASSERT_EQ(project().AttrText()->Count(), 1);
        EXPECT_EQ(Texts(), k.texts);
        EXPECT_EQ(project().AttrText()->Item(1)->Description(), des);
        shown().clear();
    }
}

// File > Import > Attributes of a file of no attribute takes nothing away.
TEST_F(AttributeFilesTest, ImportOfAFileOfNoAttributeIsRefused) {
    FourAttributes();
    const std::string before = All();
    m.gAttFileName = Path("held.ATT");
    const std::string none = Write("none.ATT", " 1, 0,\r\n 1, 0,\r\n 1, 0,\r\n 1, 1410,\r\n");
    msgs().answers = {mb::Yes};  // overwrite what is held
    dialogs().answers = {none};
    EXPECT_FALSE(ReadAttributeFile());
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].prompt, "Error reading initial section of attributes file. Please check filename or structure.");
    EXPECT_EQ(shown()[1].title, "ERROR: Attribute file");
    EXPECT_EQ(All(), before);
    EXPECT_EQ(m.gAttFileName, Path("held.ATT"));
}

// Class lines that name descriptor files in any order: each file is read
// once for the attribute; a class takes the text of the file its own line
// names when that file holds its record, else of the first file read that
// does; so every text comes back once and to its own class, and the files
// written from it read back to the same bytes. A missing file is asked for
// once; its replacement stands for it at every class that names it.
TEST_F(AttributeFilesTest, EachDescriptorFileIsReadOnce) {
    const struct {
        const char* name;
        std::vector<std::string> files;  // named by the class lines of 1410, 2410, 3410
        std::string missingChosen;       // the file chosen for a missing one
        std::string texts = "1=grass text|2=shrub text|3=pine text|4=|";
    } cases[] = {
        {"ABA", {"a.DES", "b.DES", "a.DES"}, ""},
        // a.DES holds no text of 2410, b.DES none of 3410: each comes from
        // the other file.
        {"AAB", {"a.DES", "a.DES", "b.DES"}, ""},
        {"BAllB", {"b.DES", "all.DES", "b.DES"}, ""},
        {"AllAAll", {"all.DES", "a.DES", "all.DES"}, ""},
        // No file read holds a text of 2410.
        {"AEmptyA", {"a.DES", "", "a.DES"}, "", "1=grass text|2=|3=pine text|4=|"},
        {"OneFileForAll", {"all.DES", "all.DES", "all.DES"}, ""},
        // b.DES and other.DES both hold a text of 2410: the one its own line
        // names gives it, else the first read.
        {"TwoHoldOneNamed", {"b.DES", "other.DES", "a.DES"}, "", "1=grass text|2=other shrub text|3=pine text|4=|"},
        {"TwoHoldNeitherNamed", {"b.DES", "", "other.DES"}, "", "1=|2=shrub text|3=|4=|"},
        {"TwoHoldNeitherNamedOtherFirst", {"other.DES", "", "b.DES"}, "", "1=|2=other shrub text|3=|4=|"},
        {"MissingNamedTwice", {"gone.DES", "b.DES", "gone.DES"}, "a.DES"},
        {"MissingReplacedByOneReadBefore", {"all.DES", "gone.DES", "all.DES"}, "all.DES"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // a.DES holds the texts of 1410 and 3410, b.DES (like all.DES) that
        // of 2410 too, other.DES another text of 2410.
        Write("a.DES", " 1, 1410 1 \r\n\"grass text\"\r\n 1, 3410 1 \r\n\"pine text\"\r\n");
        Write("b.DES", " 1, 2410 1 \r\n\"shrub text\"\r\n");
        Write("other.DES", " 1, 2410 1 \r\n\"other shrub text\"\r\n");
        Write("all.DES", " 1, 1410 1 \r\n\"grass text\"\r\n 1, 2410 1 \r\n\"shrub text\"\r\n"
                         " 1, 3410 1 \r\n\"pine text\"\r\n");
        std::string lines = " 1, 1,\"Notes\"\r\n 1, 1,\"Text filename\"\r\n 1, 1,\"\"\r\n";
        const char* codes[] = {"1410", "2410", "3410"};
        for (std::size_t i = 0; i < 3; ++i)
            lines += std::string(" 1, ") + codes[i] + ",\"" + (k.files[i].empty() ? "" : Path(k.files[i])) + "\"\r\n";
        const std::string att = Write("old.ATT", lines);
        gProject() = std::make_shared<CProject>();
        shown().clear();
        dialogs().requests.clear();
        if (!k.missingChosen.empty()) dialogs().answers = {Path(k.missingChosen)};
        textFiles().gAttributesChanged = false;
        ReadBulk(att);
        const std::string& expected = k.texts;
        EXPECT_EQ(Texts(), expected);
        const bool replaced = !k.missingChosen.empty();
        EXPECT_EQ(dialogs().requests.size(), replaced ? 1u : 0u);
        EXPECT_EQ(shown().size(), replaced ? 1u : 0u);
        // Only a file written anew names the replacement.
        EXPECT_EQ(textFiles().gAttributesChanged, replaced);

        // A No names for each class a file the rule gives its text from.
        msgs().answers = {mb::No};
        shown().clear();
        Save();
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown().front().prompt, "Do you also wish to save the text descriptors for the attribute:\n\"Notes\" ?");
        gProject() = std::make_shared<CProject>();
        ReadBulk(Path("Proj.ATT"));
        EXPECT_EQ(Texts(), expected) << ReadFileBytes(dir / "Proj.ATT");

        std::string written[2];
        for (std::string& bytes : written) {
            std::filesystem::remove(dir / "x.DES");
            msgs().answers = {mb::Yes};
            dialogs().answers = {Path("x.DES")};
            bytes = Save() + ReadFileBytes(dir / "x.DES");
            gProject() = std::make_shared<CProject>();
            ReadBulk(Path("Proj.ATT"));
            EXPECT_EQ(Texts(), expected);
        }
        EXPECT_EQ(written[0], written[1]);
    }
}
