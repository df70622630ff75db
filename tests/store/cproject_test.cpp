// The project object and its attribute-import log.
#include <gtest/gtest.h>

#include "platform/scripted_host.h"
#include "sim/CLogFile.h"
#include "store/CProject.h"
#include "support/test_support.h"

namespace {

TEST(CProject, StartsUnsavedAndModified) {
    CProject p;
    EXPECT_TRUE(p.Modified());
    EXPECT_EQ(p.ID(), 0);
    for (const auto* set : {&p.AttCalcs(), &p.AttrNumerics(), &p.AttrCategoricals(),
                            &p.AttrPictures(), &p.AttrText()}) {
        ASSERT_TRUE(*set);
        EXPECT_EQ((*set)->Count(), 0);
    }
    EXPECT_EQ(std::filesystem::path(p.log().FilePath()).filename(), "AttImport.log");
    EXPECT_FALSE(p.log().IsOpen());
    EXPECT_EQ(p.Save(nullptr), -1);
    EXPECT_EQ(p.Load(nullptr), -1);
    EXPECT_TRUE(p.Modified());
}

TEST(CProject, IdMarksModifiedOnlyWhenItChanges) {
    CProject p;
    p.Modified(false);
    p.ID(0);
    EXPECT_FALSE(p.Modified());
    p.ID(12);
    EXPECT_TRUE(p.Modified());
    EXPECT_EQ(p.ID(), 12);
}

TEST(CProject, ModifiedConsultsCalculatedNumericAndCategoricalOnly) {
    struct Case {
        const char* set;
        bool projectModified;
        bool attrModified;
    };
    const Case cases[] = {
        {"AttCalcs", true, false},       {"AttrNumerics", true, true},
        {"AttrCategoricals", true, true}, {"AttrPictures", false, true},
        {"AttrText", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        CProject p;
        p.Modified(false);
        std::shared_ptr<CAttrs> set = std::string(c.set) == "AttCalcs" ? p.AttCalcs()
            : std::string(c.set) == "AttrNumerics"     ? p.AttrNumerics()
            : std::string(c.set) == "AttrCategoricals" ? p.AttrCategoricals()
            : std::string(c.set) == "AttrPictures"     ? p.AttrPictures()
                                                       : p.AttrText();
        EXPECT_FALSE(p.Modified());
        set->MakeNew("x", "", "");
        EXPECT_EQ(p.Modified(), c.projectModified);
        EXPECT_EQ(p.AttrModified(), c.attrModified);
        p.AttrModified(false);
        EXPECT_FALSE(p.AttrModified());
    }
}

TEST(CProject, ASetHandedBackReplacesTheOldOne) {
    CProject p;
    auto edited = std::make_shared<CAttrs>();
    edited->MakeNew("Smoke", "t", "");
    p.AttCalcs(edited);
    EXPECT_EQ(p.AttCalcs().get(), edited.get());
    EXPECT_THROW(p.AttCalcs(nullptr), KelvoError);
    EXPECT_EQ(p.AttCalcs().get(), edited.get());
}

TEST(CLogFile, WritesQuotedLinesAndCounts) {
    TempDir dir;
    CLogFile log;
    EXPECT_EQ(log.OpenLog(false), olrNoPath);
    log.FilePath("  " + (dir / "a.log").string() + " ");
    EXPECT_EQ(log.FilePath(), (dir / "a.log").string());
    ASSERT_EQ(log.OpenLog(false), olrOK);
    EXPECT_EQ(log.OpenLog(false), olrAlreadyOpen);
    log.Log(letError, "Line 1 not found.", "");
    log.Log(letWarning, "say \"hi\"", "a,b");
    log.Log(3, "x", "y");
    log.Log(letInfo, "done", "p");
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_EQ(log.CloseLog(), 0);
    EXPECT_EQ(log.CloseLog(), -1);
    EXPECT_THROW(log.Log(letInfo, "closed", ""), KelvoError);
    EXPECT_EQ(ReadFileBytes(dir / "a.log"),
              "\"ERROR\",\"Line 1 not found.\",\"\"\r\n"
              "\"WARNING\",\"say \"hi\"\",\"a,b\"\r\n"
              "\"UNKNOWN\",\"x\",\"y\"\r\n"
              "\"INFO\",\"done\",\"p\"\r\n");

    // Appending keeps lines and counts; writing afresh empties both.
    ASSERT_EQ(log.OpenLog(true), olrOK);
    log.Log(letError, "again", "");
    log.CloseLog();
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_EQ(ReadFileBytes(dir / "a.log").substr(0, 7), "\"ERROR\"");
    ASSERT_EQ(log.OpenLog(false), olrOK);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(log.Warnings(), 0);
    log.CloseLog();
    EXPECT_EQ(ReadFileBytes(dir / "a.log"), "");
}

TEST(CLogFile, AFileThatCannotBeOpenedIsReportedAndStaysClosed) {
    ScriptedMessages messages;
    Host saved = host();
    Host h = saved;
    h.messages = &messages;
    InstallHost(h);
    TempDir dir;
    CLogFile log;
    log.FilePath((dir / "no" / "such" / "x.log").string());
    EXPECT_EQ(log.OpenLog(false), olrFailed);
    EXPECT_FALSE(log.IsOpen());
    InstallHost(saved);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].prompt.find("CLogFile.OpenLog()"), std::string::npos);
}

}  // namespace
