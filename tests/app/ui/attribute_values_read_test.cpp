// A value of a hand-written attribute file, added through File > Import >
// Attributes to a stored project that holds a numeric attribute, is either
// refused there, naming the file, the line and the character, with the
// project, its status strip and what File > Save stores as they were; or it
// comes back whole after File > Save, Close and Open. One row per field and
// character.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusStrip.h"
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
    // Whether the field holds a number: every character below is refused.
    bool number;
    // The text of the class line for the value typed (writing any file it
    // names).
    std::function<std::string(AttributeValuesRead&, const std::string&)> written;
    // The field's value for class 1100 in the project.
    std::function<std::string()> read;
};

struct Character {
    const char* name;
    const char* text;
    const char* said;  // as the refusal names it; "" for the quote never closed
};

const Character kCharacters[] = {
    {"DoubleQuote", "\"", "a double quote"},
    {"Comma", ",", "a comma"},
    {"Tab", "\t", "a tab"},
    {"Blank", " ", "a space"},
    {"QuoteNeverClosed", "", ""},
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
    const std::string att = (dir / "hand.ATT").string();
    host.messages.shown.clear();
    ImportAttributes("hand.ATT",
                     std::string(" 1, 1,\"") + field.attribute + "\"\r\n 1, 1,\"" + field.kind +
                         "\"\r\n 1, 1,\"\"\r\n" + kClassLine + "\"" + value + (unclosed ? "" : "\"") + "\r\n",
                     mb::No);  // added to Vol
    if (HasFatalFailure()) return;

    if (unclosed || field.number) {
        const std::string refusal =
            unclosed ? std::string("Line 4, character 10 of the attribute file ") + att +
                           ":\nThe double quote that opens the value of \"" + field.attribute + "\" is never closed"
                     : "Line 4, character 13 of the attribute file " + att + ":\nThe value \"" + typed +
                           "\" of the numeric attribute \"" + field.attribute + "\" holds " + character.said +
                           ", which no number holds.";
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
    ASSERT_EQ(field.read(), value);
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
    EXPECT_EQ(field.read(), value);
    EXPECT_EQ(FileAttributes(), added);
}

void PrintTo(const Field& f, std::ostream* os) { *os << f.name; }
void PrintTo(const Character& c, std::ostream* os) { *os << c.name; }

std::string RowName(const ::testing::TestParamInfo<std::tuple<Field, Character>>& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(FieldsAndCharacters, AttributeValuesRead,
                         ::testing::Combine(::testing::ValuesIn(kFields), ::testing::ValuesIn(kCharacters)), RowName);

}  // namespace
