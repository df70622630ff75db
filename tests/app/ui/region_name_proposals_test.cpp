// File > New's region questions through the menu: each proposes a name no
// region has yet, so that Return on the proposal, and Cancel, end the
// question whatever names the regions before it were given.
#include <QPushButton>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/model/Model.h"
#include "diagram/ui/NewBox.h"

namespace {

// Stands in the script for the user pressing Return on the proposed text.
const char* const kReturn = "<Return>";
const char* const kTaken = "That Region name already exists. Please enter another name for the new region.";

// The fixture's scripted answers, with Return taking the text the input box
// proposes; notes every proposal. A question asked again and again is
// stopped, so that a fault ends the command instead of the test run.
class ReturnKeyMessages : public IMessages {
public:
    explicit ReturnKeyMessages(ScriptedMessages& script) : script_(script) {}
    int MsgBox(const std::string& prompt, int style, const std::string& title) override {
        return script_.MsgBox(prompt, style, title);
    }
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& proposed) override {
        if (proposals.size() > 20) throw std::runtime_error("the question was asked without end");
        proposals.push_back(proposed);
        std::optional<std::string> answer = script_.InputBox(prompt, title, proposed);
        if (answer == kReturn) return proposed;
        return answer;
    }
    int MsgBoxReminder(const std::string& prompt, int style, const std::string& title,
                       const std::string& caption, bool& remindAgain) override {
        return script_.MsgBoxReminder(prompt, style, title, caption, remindAgain);
    }
    bool NagMsg(const std::string& message) override { return script_.NagMsg(message); }

    std::vector<std::string> proposals;

private:
    ScriptedMessages& script_;
};

class RegionNameProposals : public KelvoApp {
protected:
    RegionNameProposals() { InstallHost(MakeHost(keys, host.files, host.settings, host.progress, false)); }
    ~RegionNameProposals() override {
        InstallHost(MakeHost(host.messages, host.files, host.settings, host.progress, false));
    }
    ReturnKeyMessages keys{host.messages};
};

TEST_F(RegionNameProposals, EveryQuestionProposesAFreeNameAndEnds) {
    const std::optional<std::string> Return = std::string(kReturn), Cancel = std::nullopt;
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> answers;  // to the region questions, in turn
        std::vector<std::string> proposals;                // one for each question asked
        std::vector<std::string> regions;
        int refusals;
    } const cases[] = {
        {"ReturnThrough", {Return, Return, Return}, {"Reg1", "Reg2", "Reg3"}, {"Reg1", "Reg2", "Reg3"}, 0},
        {"CancelThrough", {Cancel, Cancel, Cancel}, {"Reg1", "Reg2", "Reg3"}, {"Reg1", "Reg2", "Reg3"}, 0},
        {"SecondsNameFirst", {"Reg2", Return, Return}, {"Reg1", "Reg3", "Reg4"}, {"Reg2", "Reg3", "Reg4"}, 0},
        {"SecondsNameFirstThenCancel", {"Reg2", Cancel, Cancel}, {"Reg1", "Reg3", "Reg4"}, {"Reg2", "Reg3", "Reg4"},
         0},
        {"ThirdsNameFirst", {"Reg3", Return, Return}, {"Reg1", "Reg2", "Reg4"}, {"Reg3", "Reg2", "Reg4"}, 0},
        {"BackwardsThenCancel", {"Reg3", "Reg1", Cancel}, {"Reg1", "Reg2", "Reg4"}, {"Reg3", "Reg1", "Reg4"}, 0},
        {"OtherNamesKeepTheNumber", {"North", "Reg1", Return}, {"Reg1", "Reg2", "Reg3"}, {"North", "Reg1", "Reg3"},
         0},
        // A name refused: the question comes again with the same free proposal.
        {"TakenThenReturn", {Return, "Reg1", Return, Return}, {"Reg1", "Reg2", "Reg2", "Reg3"},
         {"Reg1", "Reg2", "Reg3"}, 1},
        {"TakenThenCancel", {"Reg3", "Reg3", Cancel, Return}, {"Reg1", "Reg2", "Reg2", "Reg4"},
         {"Reg3", "Reg2", "Reg4"}, 1},
    };
    NewProject({"North"});  // the definition files
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.shown.clear();
        host.files.answers.push_back((dir / "defs" / "distcode.txt").string());
        host.messages.inputs = {std::to_string(c.regions.size())};
        host.messages.inputs.insert(host.messages.inputs.end(), c.answers.begin(), c.answers.end());
        keys.proposals.clear();
        OnModal<NewBox>([](NewBox& b) { Click(b.CancelBut); });
        Menu("MenuFileNew");
        EXPECT_TRUE(host.messages.inputs.empty()) << Shown();
        // The first proposal answers the question of the region count.
        ASSERT_FALSE(keys.proposals.empty()) << Shown();
        EXPECT_EQ(std::vector<std::string>(keys.proposals.begin() + 1, keys.proposals.end()), c.proposals);
        int refusals = 0;
        for (const ShownMessage& s : shown()) refusals += s.prompt == kTaken;
        EXPECT_EQ(refusals, c.refusals) << Shown();

        NewClass("FOR", "Seed");
        SaveAs(QString::fromLatin1(c.name));
        Reopen();
        const Model& m = model();
        ASSERT_EQ(m.gNumRegions, static_cast<int>(c.regions.size())) << Shown();
        for (int r = 1; r <= m.gNumRegions; ++r) EXPECT_EQ(m.gRegionNames(r), c.regions[r - 1]);
    }
}

}  // namespace
