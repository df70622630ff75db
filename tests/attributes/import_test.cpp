// Calculated attributes read from an attribute file, with the import log.
#include <gtest/gtest.h>

#include "attr_model_fixture.h"
#include "platform/scripted_host.h"
#include "store/CProject.h"
#include "support/test_support.h"

namespace {

// Routes message boxes to a recorder and writes the import log into a temporary directory.
// TearDown restores the earlier host and resets the model, so no test leaks either into the next.
class AttImport : public ::testing::Test {
protected:
    void SetUp() override {
        MakeAttrModel();
        saved_ = host();
        Host h = saved_;
        h.messages = &messages;
        InstallHost(h);
        project.log().FilePath((dir / "AttImport.log").string());
    }
    void TearDown() override {
        InstallHost(saved_);
        ResetModel();
    }

    // Writes the text as a.att and returns LoadAttCalcs' result code. The tests treat a negative
    // code as failure.
    int32_t Import(const std::string& text) {
        WriteFileBytes(dir / "a.att", text);
        return project.LoadAttCalcs((dir / "a.att").string());
    }
    std::string Log() const { return ReadFileBytes(dir / "AttImport.log"); }
    const CAttrs& calcs() const { return *project.AttCalcs(); }

    TempDir dir;
    ScriptedMessages messages;
    CProject project;

private:
    Host saved_;
};

// Two attribute columns, the first calculated; two intervals of limits and
// one block of values over the classes 1PP and 12GR.
const char* const kGoodFile =
    "1, 3, \"Smoke\", \"Cover\", \"Carbon\"\r\n"
    "\r\n"
    "x, x, \"Calculated\", categorical, CALCULATED\r\n"
    "x, x, \"t\", , \"kg\"\r\n"
    "x, -9999, 2, 1, 10, 20\r\n"
    "x, -999, Smoke, 0, 5, -1, 6\r\n"
    "x, -999, Carbon, 1, 2, 3, 4\r\n"
    "x, DistID, -, 2, 1PP, 12GR\r\n"
    "\r\n"
    "x, FIRE, -, -, 1.5, 2.5\r\n"
    "x, GRAZE, -, -, 3, 4\r\n"
    "x, distid, -, 1, 2PP\r\n"
    "x, FIRE, -, -, 7\r\n";

// The preloaded "Old" is replaced, so two attributes remain. "Cover" is categorical, so it is not
// imported. Limits boundaries 1, 10, 20 give intervals 1–10 and 11–20, with each interval starting
// one step after the previous end. The first block gives Smoke four values (FIRE and GRAZE for 1PP
// and 12GR). The second gives Carbon one, for 2PP, class 3. The mixed case of DistID and
// CALCULATED is accepted.
TEST_F(AttImport, ReadsAttributesLimitsAndValues) {
    project.AttCalcs()->MakeNew("Old", "", "");
    EXPECT_GE(Import(kGoodFile), 0);
    ASSERT_EQ(calcs().Count(), 2);
    const CAttr& smoke = *calcs().Item(1);
    EXPECT_EQ(smoke.Name(), "Smoke");
    EXPECT_EQ(smoke.Units(), "t");
    // Imported attributes get ID -1 rather than a position number.
    EXPECT_EQ(smoke.ID(), -1);
    ASSERT_EQ(smoke.Limits().Count(), 2);
    EXPECT_EQ(smoke.Limits().Item(1)->StepStart(), 1);
    EXPECT_EQ(smoke.Limits().Item(1)->StepEnd(), 10);
    EXPECT_EQ(smoke.Limits().Item(2)->StepStart(), 11);
    EXPECT_EQ(smoke.Limits().Item(2)->StepEnd(), 20);
    EXPECT_EQ(smoke.Limits().Item(2)->Minimum(), -1);
    EXPECT_EQ(smoke.Limits().Item(2)->Maximum(), 6);
    ASSERT_EQ(smoke.Values().Count(), 4);
    const CAttValue& v = *smoke.Values().Item(4);
    EXPECT_EQ(v.StateClassID(), 2);
    EXPECT_EQ(v.TransitionTypeID(), 2);
    EXPECT_EQ(v.value(), 4.0);
    const CAttr& carbon = *calcs().Item(2);
    EXPECT_EQ(carbon.Units(), "kg");
    ASSERT_EQ(carbon.Values().Count(), 1);
    EXPECT_EQ(carbon.Values().Item(1)->StateClassID(), 3);
    EXPECT_EQ(carbon.Limits().Item(1)->Minimum(), 1);
    // A clean import shows no message box and logs only the open and close lines.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Log(), "\"INFO\",\"Opened attribute file.\",\"" + (dir / "a.att").string() +
                         "\"\r\n\"INFO\",\"Closed attribute file.\",\"" +
                         (dir / "a.att").string() + "\"\r\n");
}

// Each truncated header returns -2, logs its error, closes the log and leaves the preloaded "Kept"
// attribute untouched.
TEST_F(AttImport, HeaderFailuresLeaveTheSetAlone) {
    struct Case {
        const char* text;
        int32_t result;
        const char* logged;
    };
    const Case cases[] = {
        {"", -2, "Line 1 not found."},
        {"1, 1\r\n", -2, "Line 1 found, but missing PVTno and the number of attributes."},
        {"1, 1, A\r\n\r\n", -2, "Line 2 not found."},
        {"1, 1, A\r\nx, x, calculated\r\n", -2, "Line 3 not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        project.AttCalcs()->Clear();
        project.AttCalcs()->MakeNew("Kept", "", "");
        EXPECT_EQ(Import(c.text), c.result);
        ASSERT_EQ(calcs().Count(), 1);
        EXPECT_EQ(calcs().Item(1)->Name(), "Kept");
        EXPECT_NE(Log().find(std::string("\"ERROR\",\"") + c.logged + "\""), std::string::npos);
        EXPECT_FALSE(project.log().IsOpen());
    }
    // A missing file returns -1, and the log holds only that error, so each load starts its log
    // afresh.
    EXPECT_EQ(project.LoadAttCalcs((dir / "none.att").string()), -1);
    EXPECT_EQ(Log(), "\"ERROR\",\"Attribute file does not exist.\",\"" +
                         (dir / "none.att").string() + "\"\r\n");
    EXPECT_EQ(calcs().Item(1)->Name(), "Kept");
}

// Three codes in the file are unknown. NOPE raises an error box. WIND is reported by a box and a
// warning. Class 9ZZ gets only a warning. Only FIRE for 1PP survives, and its 9ZZ column,
// "bad-but-skipped", is never parsed.
TEST_F(AttImport, UnknownCodesAreReportedAndSkipped) {
    EXPECT_GE(Import("1, 1, Smoke\r\nx, x, calculated\r\nx, x, t\r\n"
                     "x, distid, -, 2, 1PP, 9ZZ\r\n"
                     "x, NOPE, -, -, 1, 2\r\n"
                     "x, WIND, -, -, 1, 2\r\n"
                     "x, FIRE, -, -, 1, bad-but-skipped\r\n"),
              0);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].prompt, "Invalid disturbance code 'NOPE' in attribute file.");
    EXPECT_EQ(messages.shown[0].title, "ERROR");
    EXPECT_EQ(messages.shown[1].prompt,
              "The disturbance code WIND is not present in the disturbance code file: "
              "DISTCODE.TXT. The multiplier will not be used.");
    const CAttValues& values = calcs().Item(1)->Values();
    ASSERT_EQ(values.Count(), 1);
    EXPECT_EQ(values.Item(1)->value(), 1.0);
    const std::string log = Log();
    EXPECT_NE(log.find("\"WARNING\",\"Missing ProbabilisticTransitionType for the given code.  "
                       "The CalculatedAttributeValue record will be skipped for this "
                       "StateClass.\",\"WIND\""),
              std::string::npos);
    EXPECT_NE(log.find("\"WARNING\",\"Missing StateClass for the given code.  The "
                       "CalculatedAttributeValue record will be skipped for this "
                       "StateClass.\",\"9ZZ\""),
              std::string::npos);
    // The warning counter counts the WIND and 9ZZ warnings only.
    EXPECT_EQ(project.log().Warnings(), 2);
}

TEST_F(AttImport, AMalformedLineIsLoggedWithItsNumberAndAddsNothingOfItself) {
    const std::string text =
        "1, 1, Smoke\r\nx, x, calculated\r\nx, x, t\r\n"
        "x, distid, -, 2, 1PP, 12GR\r\n"
        "x, FIRE, -, -, 1, 2\r\n"
        "x, GRAZE, -, -, 3, oops\r\n"
        "x, FIRE, -, -, 5, 6\r\n";
    try {
        Import(text);
        FAIL() << "no error";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, kelvo_err::TypeMismatch);
    }
    // The rows before it stay; nothing of the bad row was added.
    EXPECT_EQ(calcs().Item(1)->Values().Count(), 2);
    EXPECT_NE(Log().find("\"ERROR\",\"Line 6: Type mismatch\",\"x, GRAZE, -, -, 3, oops\""),
              std::string::npos);
    EXPECT_FALSE(project.log().IsOpen());

    // A body line without a comma is malformed too; the next import starts a fresh log.
    EXPECT_THROW(Import("1, 1, Smoke\r\nx, x, calculated\r\nx, x, t\r\nlonely\r\n"), KelvoError);
    // The new log starts with the opening line, so nothing from the failed import before it
    // remains.
    EXPECT_EQ(Log().rfind("\"INFO\",\"Opened attribute file.\"", 0), 0u);
    EXPECT_NE(Log().find("\"ERROR\",\"Line 4: Subscript out of range\",\"lonely\""),
              std::string::npos);
}

// Covers four endings: -999 before -9999 returns -2 and keeps Smoke; a limits line naming an
// unknown attribute stops the import quietly before any values are read; a second -9999 line
// replaces the first, giving intervals 5–8 and 9–9; and a values block for a set with no
// calculated attribute throws after the set is emptied.
TEST_F(AttImport, LimitsAndBlocksThatEndTheImport) {
    // -999 before any -9999: what was read stays, result -2.
    EXPECT_EQ(Import("1, 1, Smoke\r\nx, x, calculated\r\nx, x, t\r\nx, -999, Smoke, 1, 2\r\n"), -2);
    EXPECT_EQ(calcs().Count(), 1);
    EXPECT_NE(Log().find("\"ERROR\",\"-999 found prior to a line starting with -9999.\""),
              std::string::npos);

    // A limits line naming no calculated attribute ends quietly.
    EXPECT_GE(Import("1, 1, Smoke\r\nx, x, calculated\r\nx, x, t\r\n"
                     "x, -9999, 1, 1, 10\r\nx, -999, Other, 1, 2\r\n"
                     "x, distid, -, 1, 1PP\r\nx, FIRE, -, -, 3\r\n"),
              0);
    EXPECT_EQ(calcs().Item(1)->Values().Count(), 0);
    EXPECT_NE(Log().find("\"INFO\",\"Closed attribute file.\""), std::string::npos);

    // A second -9999 replaces the first; a block line ending the file is handled.
    EXPECT_GE(Import("1, 1, Smoke\r\nx, x, calculated\r\nx, x, t\r\n"
                     "x, -9999, 1, 1, 10\r\nx, -9999, 2, 5, 8, 9\r\n"
                     "x, distid, -, 1, 1PP\r\nx, FIRE, -, -, 3\r\nx, -999, Smoke, 1, 2, 3, 4\r\n"),
              0);
    const CAttCalcLimits& lim = calcs().Item(1)->Limits();
    ASSERT_EQ(lim.Count(), 2);
    EXPECT_EQ(lim.Item(1)->StepStart(), 5);
    EXPECT_EQ(lim.Item(2)->StepStart(), 9);
    EXPECT_EQ(lim.Item(2)->StepEnd(), 9);

    // A values block with no calculated attribute for it is an error.
    EXPECT_THROW(Import("1, 1, Smoke\r\nx, x, numeric\r\nx, x, t\r\nx, distid, -, 1, 1PP\r\n"),
                 KelvoError);
    EXPECT_EQ(calcs().Count(), 0);
}

}  // namespace
