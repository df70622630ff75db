// The project object and its attribute-import log.
#include <gtest/gtest.h>

#include "core/model/Model.h"
#include "platform/scripted_host.h"
#include "sim/CLogFile.h"
#include "store/CProject.h"
#include "support/test_support.h"

namespace {

// A new project has ID 0 and counts as modified, and all five attribute sets exist and are empty.
// Save and Load with a null store both return -1 and leave the modified flag set.
TEST(CProject, StartsUnsavedAndModified) {
    CProject p;
    EXPECT_TRUE(p.Modified());
    EXPECT_EQ(p.ID(), 0);
    // Each accessor hands back a reference to a shared pointer, so its address can be taken. The
    // loop checks that the pointer is set and that its set holds no items.
    for (const auto* set : {&p.AttCalcs(), &p.AttrNumerics(), &p.AttrCategoricals(),
                            &p.AttrPictures(), &p.AttrText()}) {
        ASSERT_TRUE(*set);
        EXPECT_EQ((*set)->Count(), 0);
    }
    // The attribute-import log is named AttImport.log from construction, yet stays closed until
    // something opens it.
    EXPECT_EQ(std::filesystem::path(p.log().FilePath()).filename(), "AttImport.log");
    EXPECT_FALSE(p.log().IsOpen());
    EXPECT_EQ(p.Save(nullptr), -1);
    EXPECT_EQ(p.Load(nullptr), -1);
    EXPECT_TRUE(p.Modified());
}

// Setting the ID to the value it already holds (0) leaves the cleared flag alone; only a different
// value (12) marks the project modified.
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
    // Adding an item to the calculated, numeric or categorical set marks the project modified,
    // while picture and text sets do not. Every set except the calculated one raises the
    // attribute-modified flag.
    const Case cases[] = {
        {"AttCalcs", true, false},       {"AttrNumerics", true, true},
        {"AttrCategoricals", true, true}, {"AttrPictures", false, true},
        {"AttrText", false, true},
    };
    // A fresh project with its flag cleared per case means the flag seen after MakeNew comes from
    // that one set alone.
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
        // The attribute-modified flag clears on its own, apart from the project's modified flag.
        p.AttrModified(false);
        EXPECT_FALSE(p.AttrModified());
    }
}

// Handing back a set makes the project hold that very object. A null set throws KelvoError and
// keeps the set already held.
TEST(CProject, ASetHandedBackReplacesTheOldOne) {
    CProject p;
    auto edited = std::make_shared<CAttrs>();
    edited->MakeNew("Smoke", "t", "");
    p.AttCalcs(edited);
    EXPECT_EQ(p.AttCalcs().get(), edited.get());
    EXPECT_THROW(p.AttCalcs(nullptr), KelvoError);
    EXPECT_EQ(p.AttCalcs().get(), edited.get());
}

TEST(CProject, GetAttrArraysLaysOutTheFileAttributes) {
    ResetModel();
    model().gNumTransTypes = 2;
    CProject p;
    int16_t maxIndex = 7;
    MArray<int32_t, 1> kinds(0);
    kinds(0) = 42;
    MArray<std::string, 1> names, units;
    MArray<Variant, 2> classValues;
    MArray<std::string, 2> categories;
    MArray<std::string, 3> textFiles;
    p.GetAttrArrays(maxIndex, kinds, names, units, classValues, categories, textFiles);
    // With no file attributes maxIndex becomes -1, and the other arrays are not touched, as
    // kinds(0) still holding 42 shows.
    EXPECT_EQ(maxIndex, -1);
    EXPECT_EQ(kinds(0), 42);   // untouched

    // Items are numbered from 1, so Item(Count()) is the set's newest item. The value is reached
    // again by the ID its MakeNew returned, to give it its text.
    auto addValue = [](CAttrs& set, int32_t cls, double v, const std::string& text) {
        const int32_t id = set.Item(set.Count())->Values().MakeNew(cls, 0, v);
        set.Item(set.Count())->Values().Item(IdKey(id))->Text(text);
    };
    p.AttrPictures()->MakeNew("Photo", "", "");
    addValue(*p.AttrPictures(), 4, 0, "a.jpg");
    p.AttrText()->MakeNew("Notes", "", "");
    addValue(*p.AttrText(), 5, 0, "n.txt");
    p.AttrNumerics()->MakeNew("Height", "m", "");
    addValue(*p.AttrNumerics(), 1, 0.5, "");
    addValue(*p.AttrNumerics(), 2, 12, "");
    p.AttrCategoricals()->MakeNew("Habitat", "", "");
    addValue(*p.AttrCategoricals(), 1, 0, "Open");
    addValue(*p.AttrCategoricals(), 2, 0, "Closed");
    addValue(*p.AttrCategoricals(), 3, 0, "Open");

    // Attributes come out by kind: categorical 0, numeric 1, text 2, picture 3. The kind number
    // equals the index, so Habitat, Height, Notes, Photo take indexes 0 to 3.
    p.GetAttrArrays(maxIndex, kinds, names, units, classValues, categories, textFiles);
    ASSERT_EQ(maxIndex, 3);
    EXPECT_EQ(std::vector<int32_t>(kinds.begin(), kinds.end()), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Habitat", "Height", "Notes", "Photo"}));
    EXPECT_EQ(units(1), "m");
    EXPECT_EQ(classValues.UBound(1), 480);
    EXPECT_EQ(classValues(3, 0).toText(), "Open");
    EXPECT_EQ(classValues(1, 1).toText(), "0.5");
    EXPECT_EQ(classValues(2, 1).toText(), "12");
    // Height has values for classes 1 and 2 only, so class 3 stays empty.
    EXPECT_TRUE(classValues(3, 1).isEmpty());
    EXPECT_EQ(classValues(4, 3).toText(), "a.jpg");
    // Categories of attribute 0 are listed in order of first appearance. The repeated "Open" is
    // kept once, followed by an empty entry.
    EXPECT_EQ(categories(0, 0), "Open");
    EXPECT_EQ(categories(1, 0), "Closed");
    EXPECT_EQ(categories(2, 0), "");
    EXPECT_EQ(textFiles.UBound(2), 5);
    EXPECT_EQ(textFiles(5, 1, 2), "n.txt");
    ResetModel();
}

TEST(CProject, RunArraysCarryTheCalculatedAndFileAttributes) {
    ResetModel();
    model().gNumTransTypes = 2;
    CProject p;
    // A project without attributes gives a count of 0 and a max index of -1, matching
    // GetAttrArrays.
    sim::RunAttributeArrays none = GetRunAttributeArrays(p);
    EXPECT_EQ(none.attCalcCount, 0);
    EXPECT_EQ(none.attrMaxIndex, -1);

    p.AttCalcs()->MakeNew("Smoke", "t", "");
    p.AttCalcs()->Item(1)->Values().MakeNew(7, 2, 1.5);
    p.AttCalcs()->Item(1)->Limits().MakeNew(1, 10, 0, 4);
    p.AttrNumerics()->MakeNew("Height", "m", "");
    p.AttrNumerics()->Item(1)->Values().MakeNew(7, 0, 3);
    const sim::RunAttributeArrays a = GetRunAttributeArrays(p);
    EXPECT_EQ(a.attCalcCount, 1);
    EXPECT_EQ(a.valueTypes, 2);
    EXPECT_EQ(a.valueAttrs, 1);
    // With gNumTransTypes 2 there are 3 type columns, 0 to 2. Class 7, type 2 lands at (7*3+2)*2+0
    // = 46.
    EXPECT_EQ(a.values[(7 * 3 + 2) * 2 + 0], 1.5f);
    EXPECT_EQ(a.limits, (std::vector<float>{0, 4}));
    EXPECT_EQ(a.limitCols, 2);
    EXPECT_EQ(a.timesteps, (std::vector<int16_t>{1, 10}));
    EXPECT_EQ(a.timestepCnt, 1);
    EXPECT_EQ(a.attrMaxIndex, 0);
    EXPECT_EQ(a.kinds, std::vector<int32_t>{1});
    EXPECT_EQ(a.classValues[7].toText(), "3");
    // Rows cover classes 0 to 480, hence 481. transValues holds 481 rows of 6, i.e. 2886 entries.
    EXPECT_EQ(a.classTextRows, 481);
    EXPECT_EQ(a.transValues.size(), 481u * 6u);
    ResetModel();
}

// Without a path OpenLog gives olrNoPath. The path is trimmed of surrounding spaces, and a second
// open gives olrAlreadyOpen.
TEST(CLogFile, WritesQuotedLinesAndCounts) {
    TempDir dir;
    CLogFile log;
    EXPECT_EQ(log.OpenLog(false), olrNoPath);
    log.FilePath("  " + (dir / "a.log").string() + " ");
    EXPECT_EQ(log.FilePath(), (dir / "a.log").string());
    ASSERT_EQ(log.OpenLog(false), olrOK);
    EXPECT_EQ(log.OpenLog(false), olrAlreadyOpen);
    // Each entry is three quoted fields ending in CRLF, with inner quotes written as they are.
    // Kind 3 is written as UNKNOWN, and only errors and warnings are counted.
    log.Log(letError, "Line 1 not found.", "");
    log.Log(letWarning, "say \"hi\"", "a,b");
    log.Log(3, "x", "y");
    log.Log(letInfo, "done", "p");
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_EQ(log.CloseLog(), 0);
    // A second close returns -1, and logging while closed throws.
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
    // Opening to append kept the earlier error count, so one more error makes 2.
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_EQ(ReadFileBytes(dir / "a.log").substr(0, 7), "\"ERROR\"");
    // Opening afresh empties the file and resets both counts to 0.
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
    // A scripted message sink is installed so the open failure's report is captured instead of
    // shown.
    InstallHost(h);
    TempDir dir;
    CLogFile log;
    log.FilePath((dir / "no" / "such" / "x.log").string());
    EXPECT_EQ(log.OpenLog(false), olrFailed);
    EXPECT_FALSE(log.IsOpen());
    // The saved host goes back before the assertions, so a failing ASSERT cannot leave the
    // scripted host in place for later tests.
    InstallHost(saved);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].prompt.find("CLogFile.OpenLog()"), std::string::npos);
}

}  // namespace
