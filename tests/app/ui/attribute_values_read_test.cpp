// A value of a hand-written attribute file, added through File > Import >
// Attributes to a stored project that holds a numeric attribute, is either
// refused there (a quote never closed), naming the file, the line and the
// character, with the project, its status strip and what File > Save stores
// as they were; or it comes back after File > Save, Close and Open: whole,
// or for a numeric attribute as the number at its start. One row per field
// and character.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusStrip.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "platform/textio.h"
#include "store/CProject.h"
#include "store/stored_project.h"

namespace {

namespace fs = std::filesystem;

class AttributeValuesRead;

struct Field {
    const char* name;
    const char* attribute;
    const char* kind;
    // Whether the field holds a number: the number at its start is read.
    bool number;
    // The text of the class line for the value typed (writing any file it
    // names).
    std::function<std::string(AttributeValuesRead&, const std::string&)> written;
    // The field's value for class 1100 in the project.
    std::function<std::string()> read;
};

struct Character {
    const char* name;
    const char* text;  // "" for the quote never closed
};

const Character kCharacters[] = {
    {"DoubleQuote", "\""}, {"Comma", ","}, {"Tab", "\t"}, {"Blank", " "}, {"QuoteNeverClosed", ""},
};

class AttributeValuesRead : public KelvoApp, public ::testing::WithParamInterface<std::tuple<Field, Character>> {
public:
    using KelvoApp::dir;
};

// The value of class 1100 in the set's attribute of this name.
std::shared_ptr<CAttValue> Of1100(const std::shared_ptr<CAttrs>& set, const std::string& name) {
    for (const auto& a : *set)
        if (a->Name() == name)
            for (const auto& v : a->Values())
                if (model().gStateClassCodes(0, v->StateClassID()).toText() == "1100") return v;
    return nullptr;
}

std::string TextOf1100(const std::shared_ptr<CAttrs>& set, const std::string& name) {
    const auto v = Of1100(set, name);
    return v ? v->Text() : "(none)";
}

std::string Value(AttributeValuesRead&, const std::string& value) { return value; }

const Field kFields[] = {
    {"CategoricalValue", "Hab", "Level/group", false, Value,
     [] { return TextOf1100(gProject()->AttrCategoricals(), "Hab"); }},
    {"PictureFileName", "Photo", "Picture filename", false, Value,
     [] { return TextOf1100(gProject()->AttrPictures(), "Photo"); }},
    // The descriptor file is there, named as typed, and gives class 1100 its text.
    {"DescriptorFileName", "Notes", "Text filename", false,
     [](AttributeValuesRead& t, const std::string& value) {
         const fs::path des = t.dir / (value + ".DES");
         WriteFileBytes(des, " 1, 1100 1 \r\n\"grass text\"\r\n");
         return des.string();
     },
     [] {
         const auto v = Of1100(gProject()->AttrText(), "Notes");
         if (!v) return std::string("(none)");
         return v->Text() == "grass text" ? v->DescriptorFile() : "(text lost: " + v->Text() + ")";
     }},
    {"NumericValue", "Depth", "Numerical", true, Value,
     [] {
         const auto v = Of1100(gProject()->AttrNumerics(), "Depth");
         return v ? textio::DoubleText(v->value()) : "(none)";
     }},
};

constexpr const char* kClassLine = " 1, 1100,";  // the value starts at character 10

TEST_P(AttributeValuesRead, RefusedNamingLineAndCharacterOrBackWholeAfterSaveAndOpen) {
    const auto& [field, character] = GetParam();
    NewExampleModel();
    ImportAttributes("vol.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n"
                                " 1, 1100,  12.5\r\n 1, 1200,  3\r\n 1, 2300,  40\r\n 1, 3300,  250\r\n");
    host.files.answers = {(dir / "Alpha.ATT").string()};
    SaveAs(QStringLiteral("Alpha"));
    ASSERT_FALSE(statusStrip().Modified()) << Shown();
    const std::string held = FileAttributes();
    const std::string named = model().gAttFileName;
    const std::string stored = stored::Select(dbPath, "SELECT AttributesFilename FROM Project");
    const std::string heldFile = ReadFileBytes(dir / "Alpha.ATT");

    const bool unclosed = *character.text == '\0';
    const std::string typed = std::string("12") + character.text + (field.number ? "5" : "pipe");
    const std::string value = field.written(*this, typed);
    const std::string read = field.number ? textio::DoubleText(textio::Val(value)) : value;
    const std::string att = (dir / "hand.ATT").string();
    host.messages.shown.clear();
    ImportAttributes("hand.ATT",
                     std::string(" 1, 1,\"") + field.attribute + "\"\r\n 1, 1,\"" + field.kind +
                         "\"\r\n 1, 1,\"\"\r\n" + kClassLine + "\"" + value + (unclosed ? "" : "\"") + "\r\n",
                     mb::No);  // added to Vol
    if (HasFatalFailure()) return;

    if (unclosed) {
        const std::string refusal = std::string("Line 4, character 10 of the attribute file ") + att +
                                    ":\nThe double quote that opens the value of \"" + field.attribute +
                                    "\" is never closed";
        ASSERT_EQ(shown().back().prompt.rfind(refusal, 0), 0u) << Shown();
        EXPECT_EQ(shown().back().title, "ERROR: Attribute file");
        EXPECT_EQ(FileAttributes(), held);
        EXPECT_EQ(model().gAttFileName, named);
        EXPECT_FALSE(statusStrip().Modified());
        host.files.requests.clear();
        Save();
        EXPECT_TRUE(host.files.requests.empty()) << "the save asked for " << host.files.requests.front().title;
        EXPECT_EQ(stored::Select(dbPath, "SELECT AttributesFilename FROM Project"), stored);
        EXPECT_EQ(ReadFileBytes(dir / "Alpha.ATT"), heldFile);
        return;
    }
    for (const ShownMessage& m : shown()) EXPECT_EQ(m.title, "Attributes") << m.prompt;  // added, not replaced
    ASSERT_EQ(field.read(), read);
    EXPECT_TRUE(statusStrip().Modified());
    const std::string added = FileAttributes();

    host.files.answers = {(dir / "Alpha2.ATT").string()};
    host.messages.answers = {mb::No};  // no new descriptor file
    Save();
    host.messages.answers.clear();
    ASSERT_FALSE(statusStrip().Modified()) << Shown();
    host.messages.shown.clear();
    Reopen();
    ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(field.read(), read);
    EXPECT_EQ(FileAttributes(), added);
}

void PrintTo(const Field& f, std::ostream* os) { *os << f.name; }
void PrintTo(const Character& c, std::ostream* os) { *os << c.name; }

std::string RowName(const ::testing::TestParamInfo<std::tuple<Field, Character>>& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(FieldsAndCharacters, AttributeValuesRead,
                         ::testing::Combine(::testing::ValuesIn(kFields), ::testing::ValuesIn(kCharacters)), RowName);

// A field of a categorical, numerical or picture-file attribute is the
// number at its start (0 when none) with the field as its text, on every
// road that reads the file: the real program in batch mode runs the project
// that names it, File > Open and File > Import > Attributes hold it, and
// File > Save writes a numerical value as its number. Only a number beyond
// range is refused, naming the line and the character. One row per kind
// and field.
struct Kind {
    const char* name;
    const char* kind;  // as the kinds line gives it
    std::shared_ptr<CAttrs> (*set)();
    // The line a save writes for class 1100 beside Vol (categorical
    // attributes first, then numerical, then picture) from its field.
    std::string (*line)(const std::string& field);
};

const Kind kKinds[] = {
    {"Numerical", "Numerical", [] { return gProject()->AttrNumerics(); },
     [](const std::string& field) { return " 1, 1100, 7, " + field; }},
    {"Categorical", "Level/group", [] { return gProject()->AttrCategoricals(); },
     [](const std::string& field) { return " 1, 1100," + field + ",  7"; }},
    {"Picture", "Picture filename", [] { return gProject()->AttrPictures(); },
     [](const std::string& field) { return " 1, 1100, 7, " + field; }},
};

struct Number {
    const char* name;
    const char* field;  // as the class line holds it, from character 11
    const char* text;   // the value's text
    double value;
    bool refused = false;
};

const Number kNumbers[] = {
    {"Plain", "12", "12", 12},
    {"Unit", "12 m", "12 m", 12},
    {"Percent", "50%", "50%", 50},
    {"NoNumber", "N/A", "N/A", 0},
    {"DecimalComma", "\"1,5\"", "1,5", 1},
    {"SignApart", "- 1", "- 1", -1},
    {"ExponentAndWord", "3.5e1 trees", "3.5e1 trees", 35},
    {"DExponent", "1D3", "1D3", 1000},
    {"Empty", "", "", 0},
    {"BeyondRange", "1e999", "1e999", 0, true},
    {"BeyondRangeAndWord", "1e999 trees", "1e999 trees", 0, true},
};

class AttributeNumbersRead : public KelvoApp, public ::testing::WithParamInterface<std::tuple<Kind, Number>> {};

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

TEST_P(AttributeNumbersRead, AreTheNumberAtTheirStartOnEveryRoad) {
    const auto& [kind, number] = GetParam();
    NewExampleModel();
    host.files.answers = {(kExamples / "savanna.ic").string()};
    Menu("MenuFileImportIC");
    SaveAs(QStringLiteral("Alpha"));
    ASSERT_FALSE(statusStrip().Modified()) << Shown();
    const int32_t id = model().gProjectID;
    const std::string bytes = std::string(" 1, 1,\"Height\"\r\n 1, 1,\"") + kind.kind + "\"\r\n 1, 1,\"m\"\r\n" +
                              " 1, 1100, " + number.field + "\r\n";
    const fs::path att = dir / "hand.ATT";
    WriteFileBytes(att, bytes);
    const std::string refusal = "Line 4, character 11 of the attribute file " + att.string() +
                                ":\nThe number that begins the value \"" + number.text +
                                "\" of \"Height\" is beyond the range of numbers.\n\nNothing was read from the file; "
                                "please correct it.";
    const auto held = [&] {
        const auto v = Of1100(kind.set(), "Height");
        return v ? textio::DoubleText(v->value()) + "|" + v->Text() : std::string("(none)");
    };
    const std::string read = number.refused ? "(none)" : textio::DoubleText(number.value) + "|" + number.text;

    // The real program in batch mode over a copy of the project naming the file.
    DbExecute("UPDATE Project SET AttributesFilename = ? WHERE ProjectID = ?", {att.string(), id});
    const fs::path copy = dir / "batch.mdb";
    fs::copy_file(dbPath, copy);
    const stored::Batch batch = stored::RunBatch(dir, copy);
    if (number.refused) {
        EXPECT_EQ(batch.exitCode, 3) << batch.said;
        EXPECT_NE(batch.said.find("The project 'Alpha' (key " + std::to_string(id) + ") was not run."),
                  std::string::npos)
            << batch.said;
        // Said as the windows say it, and once more as the cause, each ending once.
        EXPECT_NE(batch.said.find("ERROR: Attribute file: " + refusal + "\n"), std::string::npos) << batch.said;
        EXPECT_NE(batch.said.find("cannot be read. File '" + att.string() + "': " + refusal + "\n"),
                  std::string::npos)
            << batch.said;
    } else {
        EXPECT_EQ(batch.exitCode, 0) << batch.said;
        EXPECT_TRUE(fs::exists(dir / "out" / "Alpha" / "ClassesSummary.csv")) << batch.said;
    }
    EXPECT_EQ(ReadFileBytes(att), bytes) << "the batch rewrote the file";

    // File > Open of the project naming it.
    host.messages.shown.clear();
    Reopen();
    ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
    EXPECT_EQ(held(), read);
    EXPECT_EQ(Complaints(), number.refused ? "[" + refusal + "] " : "");

    // File > Import > Attributes of it, added to a numeric attribute Vol
    // (7 for class 1100) that takes the place of what the load read.
    ImportAttributes("vol.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"\"\r\n 1, 1100, 7\r\n");
    if (HasFatalFailure()) return;
    const std::string vol = FileAttributes();
    host.messages.shown.clear();
    ImportAttributes("hand.ATT", bytes, mb::No);
    if (HasFatalFailure()) return;
    EXPECT_EQ(held(), read);
    if (number.refused) {
        ASSERT_FALSE(shown().empty());
        EXPECT_EQ(shown().back().prompt, refusal);
        EXPECT_EQ(FileAttributes(), vol);
        return;
    }
    for (const ShownMessage& m : shown()) EXPECT_EQ(m.title, "Attributes") << m.prompt;  // added, not replaced

    // File > Save writes a numerical value as its number; Close and Open read it back.
    const fs::path saved = dir / "Alpha2.ATT";
    host.files.answers = {saved.string()};
    Save();
    ASSERT_FALSE(statusStrip().Modified()) << Shown();
    ASSERT_EQ(model().gAttFileName, saved.string());
    const bool numerical = kind.set() == gProject()->AttrNumerics();
    EXPECT_NE(ReadFileBytes(saved).find("\r\n" +
                                        kind.line(numerical ? textio::StrDouble(number.value)
                                                            : "\"" + std::string(number.text) + "\"") +
                                        "\r\n"),
              std::string::npos)
        << ReadFileBytes(saved);
    host.messages.shown.clear();
    Reopen();
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(held(), numerical ? textio::DoubleText(number.value) + "|" + textio::DoubleText(number.value) : read);
}

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }
void PrintTo(const Number& n, std::ostream* os) { *os << n.name; }

INSTANTIATE_TEST_SUITE_P(
    KindsAndFields, AttributeNumbersRead, ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kNumbers)),
    [](const ::testing::TestParamInfo<std::tuple<Kind, Number>>& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

}  // namespace
