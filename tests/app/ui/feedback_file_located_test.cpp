// A landscape feedback definition file (.LCF) that File > Open does not find
// is said missing, naming it, before its locate dialog asks for another. A
// file chosen there that its reader refuses leaves the project naming the
// file it named; one it reads is the user's change: the project is then
// Modified, and the next save stores the file chosen.
#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "store/stored_project.h"

namespace {

namespace fs = std::filesystem;

const char* const kSaveQuestion = "Do you want to save changes you made to '";

enum class Pick { Cancel, Refused, Good };

// The open dialogs, each noting how many messages had been shown when it
// came up.
class NotingDialogs : public ScriptedFileDialogs {
public:
    explicit NotingDialogs(const ScriptedMessages& messages) : messages_(messages) {}
    std::string ShowOpen(const FileDialogRequest& r) override {
        shownBefore.push_back(messages_.shown.size());
        return ScriptedFileDialogs::ShowOpen(r);
    }
    std::vector<size_t> shownBefore;

private:
    const ScriptedMessages& messages_;
};

// The first definition row of the feedback variables.
std::string FirstVariable() {
    const Model& m = model();
    std::string s;
    for (int f = 1; f <= m.gLCFDefs.UBound(2); ++f)
        if (m.gLCFDefs.InRange(1, f) && !m.gLCFDefs(1, f).isEmpty()) s += m.gLCFDefs(1, f).toText() + " ";
    return s;
}

class FeedbackFileLocated : public KelvoApp, public ::testing::WithParamInterface<Pick> {
protected:
    fs::path File(const char* name) const { return dir / name; }
    std::string Named() const {
        return stored::Select(dbPath, "SELECT LandscapeDefinitionFilename FROM Project WHERE Name = 'Alpha'");
    }
};

TEST_P(FeedbackFileLocated, IsSaidMissingAndReplacedOnlyByAFileRead) {
    const Pick pick = GetParam();
    const std::string named = File("fire.LCF").string(), good = File("dry.LCF").string(),
                      refused = File("bad.LCF").string();
    const char* const kFire = "1\r\n\"Open\",\"Vol\",1,10,30,60,90,1\r\nFIRE\r\n";
    WriteFileBytes(named, kFire);
    WriteFileBytes(good, "1\r\n\"Dry\",\"Vol\",1,20,40,60,80,1\r\nGRAZ\r\n");
    WriteFileBytes(refused, "1\r\n\"Open\",\"Vol\",1,10,30,60,90,1\r\nNOPE\r\n");
    NewExampleModel();
    SaveAs(QStringLiteral("Alpha"));
    DbExecute("UPDATE Project SET LandscapeDefinitionFilename = ? WHERE Name = 'Alpha'", {named});
    Reopen();
    ASSERT_EQ(FirstVariable(), "Open Vol 1 10 30 60 90 1 ");
    CloseProject();
    fs::remove(named);

    NotingDialogs dialogs(host.messages);
    dialogs.answers = {pick == Pick::Cancel ? "" : pick == Pick::Refused ? refused : good};
    Host withDialogs = ::host();
    const Host before = withDialogs;
    withDialogs.files = &dialogs;
    InstallHost(withDialogs);
    host.messages.shown.clear();
    OpenProject(QStringLiteral("Alpha"));
    InstallHost(before);
    ASSERT_EQ(model().gProjectName, "Alpha") << Shown();

    // Said, naming the file, before the dialog asks for another.
    const std::string missing = "The LCF file " + named + " does not exist.\r\n\r\nChoose another file or file location.";
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().front().prompt, missing);
    EXPECT_EQ(shown().front().title, "LCF ERROR");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests.front().title, "Load LCF Information As");
    EXPECT_EQ(dialogs.shownBefore, std::vector<size_t>{1});
    const std::string saidMissing = "[" + missing + "] ";
    if (pick == Pick::Refused) {
        EXPECT_EQ(Complaints().rfind(saidMissing + "[\r\nThe following disturbance found in " + refused, 0), 0u)
            << Shown();
    } else {
        EXPECT_EQ(Complaints(), saidMissing);
    }
    EXPECT_EQ(FirstVariable(), pick == Pick::Good ? "Dry Vol 1 20 40 60 80 1 " : "");
    EXPECT_EQ(statusStrip().Modified(), pick == Pick::Good);

    // Close asks to save a file chosen in place of the one named; a save
    // stores the name the project then has.
    host.messages.shown.clear();
    if (pick == Pick::Good) {
        host.messages.answers = {mb::Yes};
        CloseProject();
        host.messages.answers.clear();
        EXPECT_EQ(Complaints().rfind("[" + std::string(kSaveQuestion), 0), 0u) << Shown();
    } else {
        Save();
        CloseProject();
        EXPECT_EQ(Complaints(), "");
    }
    EXPECT_EQ(Named(), (pick == Pick::Good ? good : named) + "|\n");

    // Put back, the file named is read at the next Open, without a dialog.
    WriteFileBytes(named, kFire);
    host.messages.shown.clear();
    host.files.requests.clear();
    OpenProject(QStringLiteral("Alpha"));
    EXPECT_EQ(Complaints(), "");
    EXPECT_TRUE(host.files.requests.empty());
    EXPECT_EQ(FirstVariable(), pick == Pick::Good ? "Dry Vol 1 20 40 60 80 1 " : "Open Vol 1 10 30 60 90 1 ");
    EXPECT_FALSE(statusStrip().Modified());
}

INSTANTIATE_TEST_SUITE_P(Picks, FeedbackFileLocated, ::testing::Values(Pick::Cancel, Pick::Refused, Pick::Good),
                         [](const ::testing::TestParamInfo<Pick>& info) {
                             return std::string(info.param == Pick::Cancel    ? "Cancelled"
                                                : info.param == Pick::Refused ? "RefusedFileChosen"
                                                                              : "GoodFileChosen");
                         });

}  // namespace
