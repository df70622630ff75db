// One save never writes two text attributes' descriptors into one file.
// Nor is the attribute file written over a descriptor file.
// The example model holds "Notes" and "Remarks", each with its texts in a
// descriptor file of its own, and an attribute added since it was stored,
// so that the next save writes the attribute file. Each road that writes
// it (File > Export > Attributes, File > Save, File > Save As, Close with
// Yes) is answered with a descriptor file that another file of the save
// already is: the same file for both attributes (also spelt otherwise), a
// file whose texts a No keeps (asked before or after that No), or the
// attribute file itself. The name is refused with a message naming the
// attribute that has the file, the dialog comes up again, and a free name
// is then taken. Each attribute then reads back its own texts.
#include <QPushButton>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusStrip.h"
#include "core/TextFileContext.h"
#include "core/model/Model.h"
#include "diagram/DiagramState.h"
#include "store/CProject.h"
#include "store/ui/frmSaveAs.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDescriptorDialog = "Save Descriptor Text As";
constexpr const char* kNotes = " 1, 1100 1 \r\n\"grass note\"\r\n 1, 3300 1 \r\n\"pine note\"\r\n";
constexpr const char* kRemarks = " 1, 1100 1 \r\n\"grass remark\"\r\n 1, 1200 1 \r\n\"shrub remark\"\r\n";
constexpr const char* kHeld = "Notes: 1100=grass note|3300=pine note|; Remarks: 1100=grass remark|1200=shrub remark|; ";

enum class Road { ExportAttributes, Save, SaveAs, CloseYes };

// The answers one text attribute gives: Yes or No to the descriptor
// question, and after a Yes the files chosen in turn, in the test's folder
// ("*" stands for the base name, "@" is the attribute file being written,
// "~" before a name spells it relative to the working folder).
struct Answer {
    int reply;
    std::vector<const char*> files;
};

struct Clash {
    const char* name;
    Answer notes, remarks;
    // The attribute the refusal names ("" for the attribute file itself).
    const char* owner;
    // Each descriptor dialog's proposed name: a bare name ("*" for the base
    // name), or "!" for the name just refused, shown again.
    std::vector<const char*> proposed;
};

void PrintTo(const Clash& c, std::ostream* os) { *os << c.name; }

const Clash kClashes[] = {
    // Notes takes the proposal; Remarks, proposed another name, takes Notes' file.
    {"SameFileForBoth", {mb::Yes, {"*.DES"}}, {mb::Yes, {"*.DES", "own.DES"}}, "Notes", {"*.DES", "*2.DES", "!"}},
    {"SameFileSpeltOtherwise", {mb::Yes, {"mine.DES"}}, {mb::Yes, {"~mine.DES", "own.DES"}}, "Notes",
     {"*.DES", "*.DES", "!"}},
    // Remarks is asked later and keeps its file after its No.
    {"FileALaterNoKeeps", {mb::Yes, {"remarks.DES", "own.DES"}}, {mb::No, {}}, "Remarks", {"*.DES", "!"}},
    {"FileAnEarlierNoKeeps", {mb::No, {}}, {mb::Yes, {"notes.DES", "own.DES"}}, "Notes", {"*.DES", "!"}},
    {"TheAttributeFile", {mb::Yes, {"@", "own.DES"}}, {mb::No, {}}, "", {"*.DES", "!"}},
};

struct RoadCase {
    const char* name;
    Road road;
};

const RoadCase kRoads[] = {
    {"ExportAttributes", Road::ExportAttributes},
    {"Save", Road::Save},
    {"SaveAs", Road::SaveAs},
    {"CloseYes", Road::CloseYes},
};

void PrintTo(const RoadCase& r, std::ostream* os) { *os << r.name; }

class TwoTextAttributes : public KelvoApp {
public:
    // Every text attribute's non-empty texts by class code.
    static std::string Texts() {
        std::string all;
        for (const auto& attr : *gProject()->AttrText()) {
            std::map<std::string, std::string> byCode;
            for (const auto& v : attr->Values())
                if (!v->Text().empty()) byCode[model().gStateClassCodes(0, v->StateClassID()).toText()] = v->Text();
            all += attr->Name() + ": ";
            for (const auto& [code, text] : byCode) all += code + "=" + text + "|";
            all += "; ";
        }
        return all;
    }

    std::string Att() const { return (dir / "new.ATT").string(); }

    // Notes and Remarks read from two.ATT and their own descriptor files,
    // stored as "Alpha"; then Vol added beside them.
    void Alpha() {
        NewExampleModel();
        WriteFileBytes(dir / "notes.DES", kNotes);
        WriteFileBytes(dir / "remarks.DES", kRemarks);
        const std::string notes = (dir / "notes.DES").string(), remarks = (dir / "remarks.DES").string();
        ImportAttributes("two.ATT", " 1, 2,\"Notes\", \"Remarks\"\r\n 1, 2,\"Text filename\", \"Text filename\"\r\n"
                                    " 1, 2,\"\", \"\"\r\n 1, 1100,\"" + notes + "\", \"" + remarks + "\"\r\n"
                                    " 1, 1200,\"\", \"" + remarks + "\"\r\n 1, 2300,\"\", \"\"\r\n"
                                    " 1, 3300,\"" + notes + "\", \"\"\r\n");
        SaveAs(QStringLiteral("Alpha"));
        ASSERT_EQ(Texts(), kHeld) << Shown();
        ImportAttributes("vol.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n 1, 1100,  12.5\r\n", mb::No);
    }

    // A file chosen, as the dialog gives it.
    std::string Spelt(const std::string& name, const std::string& base) const {
        if (name == "@") return Att();
        if (name.front() == '~') return fs::relative(dir / name.substr(1)).string();
        if (name.front() == '*') return (dir / (base + name.substr(1))).string();
        return (dir / name).string();
    }
};

class DescriptorFilesApart : public TwoTextAttributes,
                             public ::testing::WithParamInterface<std::tuple<RoadCase, Clash>> {};

TEST_P(DescriptorFilesApart, AFileOfAnotherIsRefusedAndEachAttributeKeepsItsTexts) {
    const auto& [road, clash] = GetParam();
    Alpha();
    if (HasFatalFailure()) return;
    const std::string notes = (dir / "notes.DES").string(), remarks = (dir / "remarks.DES").string();
    const std::string base = textFiles().gFileBaseName;
    ASSERT_FALSE(base.empty());

    host.messages.shown.clear();
    host.files.requests.clear();
    host.files.answers = {Att()};
    if (road.road == Road::CloseYes) host.messages.answers.push_back(mb::Yes);
    for (const Answer* a : {&clash.notes, &clash.remarks}) {
        host.messages.answers.push_back(a->reply);
        for (std::size_t i = 0; i < a->files.size(); ++i) {
            host.files.answers.push_back(Spelt(a->files[i], base));
            if (i + 1 < a->files.size()) host.messages.answers.push_back(mb::OK);   // the refusal
        }
    }
    switch (road.road) {
    case Road::ExportAttributes: Menu("MenuFileExportAttrs"); break;
    case Road::Save: Menu("MenuSave"); break;
    case Road::SaveAs:
        OnModal<frmSaveAs>([](frmSaveAs& d) {
            TypeIntoBox(d.txtName, QStringLiteral("Beta"), Qt::Key_unknown);
            Click(d.cmdOK);
        });
        Menu("MenuSaveAs");
        break;
    case Road::CloseYes: CloseProject(); break;
    }
    EXPECT_TRUE(host.files.answers.empty()) << Shown();
    EXPECT_TRUE(host.messages.answers.empty()) << Shown();
    host.files.answers.clear();
    host.messages.answers.clear();

    // One refusal, naming the attribute that has the file.
    const std::string refusedFile = [&] {
        for (const Answer* a : {&clash.notes, &clash.remarks})
            if (a->files.size() > 1) return Spelt(a->files.front(), base);
        return std::string();
    }();
    const std::string owner = *clash.owner ? "is the descriptor file of the attribute:\n\"" + std::string(clash.owner) + "\""
                                           : std::string("is the attribute file being saved.");
    std::vector<std::string> refusals;
    for (const ShownMessage& m : shown())
        if (m.style == mb::Exclamation) refusals.push_back(m.prompt);
    EXPECT_EQ(refusals, std::vector<std::string>{"The file:\n" + refusedFile + "\n" + owner +
                                                 "\n\nPlease choose another file."})
        << Shown();
    std::vector<std::string> proposed, expected;
    for (const FileDialogRequest& r : host.files.requests)
        if (r.title == kDescriptorDialog) proposed.push_back(r.fileName);
    for (const std::string p : clash.proposed) expected.push_back(p == "!" ? refusedFile : base + p.substr(1));
    EXPECT_EQ(proposed, expected);

    // The files a No keeps are as they were.
    if (clash.notes.reply == mb::No) {
        EXPECT_EQ(ReadFileBytes(notes), kNotes);
    }
    if (clash.remarks.reply == mb::No) {
        EXPECT_EQ(ReadFileBytes(remarks), kRemarks);
    }

    if (road.road == Road::ExportAttributes) {
        // The project as stored holds neither the new file nor Vol.
        ASSERT_TRUE(diagram().FormLoaded);
        EXPECT_TRUE(statusStrip().Modified());
        host.files.answers = {Att()};
        host.messages.answers = {mb::Yes};   // the attributes held are replaced
        host.messages.shown.clear();
        Menu("MenuFileImportAttrs");
        ASSERT_FALSE(shown().empty());
        EXPECT_EQ(shown().front().title, "Attributes");   // the question answered
        host.messages.shown.erase(host.messages.shown.begin());
    } else {
        if (road.road == Road::CloseYes) {
            EXPECT_FALSE(diagram().FormLoaded) << Shown();
        } else {
            ASSERT_TRUE(diagram().FormLoaded);
            EXPECT_FALSE(statusStrip().Modified()) << Shown();
            CloseProject();
        }
        host.messages.shown.clear();
        OpenProject(road.road == Road::SaveAs ? QStringLiteral("Beta") : QStringLiteral("Alpha"));
        EXPECT_FALSE(statusStrip().Modified());
    }
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(model().gAttFileName, Att());
    EXPECT_EQ(Texts(), kHeld);
}

// Cancel in the dialog asked again ends the save as any Cancel does:
// nothing written, the project as it was.
TEST_F(TwoTextAttributes, CancelAfterARefusalWritesNothing) {
    Alpha();
    if (HasFatalFailure()) return;
    const std::string held = FileAttributes(), named = model().gAttFileName;
    host.messages.shown.clear();
    host.files.answers = {Att(), (dir / "remarks.DES").string(), ""};
    host.messages.answers = {mb::Yes, mb::OK};
    Menu("MenuSave");
    EXPECT_TRUE(host.files.answers.empty()) << Shown();
    EXPECT_TRUE(host.messages.answers.empty()) << Shown();
    EXPECT_FALSE(fs::exists(Att()));
    EXPECT_EQ(ReadFileBytes(dir / "remarks.DES"), kRemarks);
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_EQ(model().gAttFileName, named);
    EXPECT_EQ(FileAttributes(), held);
}

// The attribute file's own dialog refuses a descriptor file that a text
// attribute names, so that the attribute file never takes its texts' place.
TEST_F(TwoTextAttributes, TheAttributeFileIsNeverADescriptorFile) {
    Alpha();
    if (HasFatalFailure()) return;
    const std::string notes = (dir / "notes.DES").string();
    host.messages.shown.clear();
    host.files.requests.clear();
    host.files.answers = {notes, Att()};
    host.messages.answers = {mb::OK, mb::No, mb::No};  // the refusal, then No for Notes and Remarks
    Menu("MenuSave");
    EXPECT_TRUE(host.files.answers.empty()) << Shown();
    EXPECT_TRUE(host.messages.answers.empty()) << Shown();
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().front().prompt, "The file:\n" + notes +
                                          "\nis the descriptor file of the attribute:\n\"Notes\"\n\nPlease choose another file.");
    ASSERT_EQ(host.files.requests.size(), 2u);
    EXPECT_EQ(host.files.requests[1].fileName, notes);  // asked again, showing the name refused
    EXPECT_EQ(ReadFileBytes(notes), kNotes);
    EXPECT_FALSE(statusStrip().Modified()) << Shown();
    CloseProject();
    host.messages.shown.clear();
    OpenProject(QStringLiteral("Alpha"));
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(model().gAttFileName, Att());
    EXPECT_EQ(Texts(), kHeld);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<RoadCase, Clash>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Table, DescriptorFilesApart,
                         ::testing::Combine(::testing::ValuesIn(kRoads), ::testing::ValuesIn(kClashes)), CaseName);

}  // namespace
