/*
 * Tests the options tab of the run settings and the attribute editors reached from it.
 * LoadOptionsTab maps the run switches and the seed onto checkboxes and text, and enables
 * multiplier boxes only where multiplier data was read. It also fills a distribution text
 * recording the disabled transition groups. SaveOptionsTab writes the switches back, derives the
 * random seed and updates the run status bar. Attribute edits work on a copy of the project's set,
 * which replaces the original only on OK, and the next store save writes them to the attribute
 * file.
 */
#include "attributes/CAttrs.h"
#include "core/CSession.h"
#include "core/model/RunSettings.h"
#include "formats/AttributeFiles.h"
#include "formats/MultiplierFile.h"
#include "store/ProjectCommands.h"
#include "run_settings_fixture.h"

using OptionsTabTest = RunSettingsTest;

TEST_F(OptionsTabTest, LoadAndSaveTheSwitchesAndTheSeed) {
    RunSettings& rs = runSettings();
    rs.gUseTSD = true;
    rs.gUseMult = true;
    rs.gDoTrend = true;
    rs.gRandomSeed = 12345;
    session().ShowIDs = true;
    std::string dist;
    OptionsTab tab = LoadOptionsTab(dist);
    EXPECT_TRUE(tab.chkUseTSD);
    // chkMult order, shown by the save below: multipliers, variations, trend, landscape, feedback
    // (LCF).
    EXPECT_EQ(tab.chkMult, (std::array<bool, 5>{true, false, true, false, false}));
    // No trend, landscape or feedback table was read.
    EXPECT_EQ(tab.chkMultEnabled, (std::array<bool, 5>{true, true, false, false, false}));
    EXPECT_TRUE(tab.chkRandom);
    EXPECT_EQ(tab.txtRanSeed, "12345");
    EXPECT_TRUE(tab.chkShowIDs);

    tab.chkUseTSD = false;
    tab.chkMult = {false, true, false, true, true};
    // A seed of 0 is stored as -1, as are empty, non-numeric and negative text; only a positive
    // number such as 77 is kept.
    tab.txtRanSeed = "0";
    rs.gYears = 40;
    rs.gNumberMC = 3;
    SaveOptionsTab(tab);
    EXPECT_FALSE(rs.gUseTSD);
    EXPECT_FALSE(rs.gUseMult);
    EXPECT_TRUE(rs.gDoVariations);
    EXPECT_FALSE(rs.gDoTrend);
    EXPECT_TRUE(rs.gDoLandscape);
    EXPECT_TRUE(rs.gDoLCF);
    EXPECT_EQ(rs.gRandomSeed, -1.0f);
    // Saving refreshes the Years and MC panels from the run settings and shows TSD Off for the
    // cleared TSD switch.
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::Years).Text, "Years: 40");
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::MC).Text, "MC: 3");
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::Years).Enabled);
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::MC).Enabled);
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::TSD).Text, "TSD Off");

    for (const char* text : {"", "abc", "-4"}) {
        tab.txtRanSeed = text;
        SaveOptionsTab(tab);
        EXPECT_EQ(rs.gRandomSeed, -1.0f) << text;
    }
    tab.txtRanSeed = "77";
    SaveOptionsTab(tab);
    EXPECT_EQ(rs.gRandomSeed, 77.0f);
}

TEST_F(OptionsTabTest, MultiplierDataPresentLooksFromIndexOne) {
    m.gTrendValues.Redim(2, 100);
    m.gLandscapeMults.Redim(2, 7);
    m.gLFMults.Redim(2, 6);
    // Index 0 of either dimension never counts, so neither entry makes its table present.
    m.gTrendValues(0, 5) = Variant(1.0);     // index 0 does not count
    m.gLandscapeMults(1, 0) = Variant(2.0);
    // The argument picks the table: 2 is trend, 3 landscape, 4 feedback; 1 is false in every case
    // here.
    EXPECT_FALSE(MultiplierDataPresent(2));
    EXPECT_FALSE(MultiplierDataPresent(3));
    m.gTrendValues(2, 100) = Variant(0.5);
    m.gLFMults(1, 1) = Variant(1.5);
    EXPECT_TRUE(MultiplierDataPresent(2));
    EXPECT_FALSE(MultiplierDataPresent(3));
    EXPECT_TRUE(MultiplierDataPresent(4));
    EXPECT_FALSE(MultiplierDataPresent(1));
}

TEST_F(OptionsTabTest, DisableSomeTransitionsKeepsAndRestoresTheGroups) {
    const int S = session().NumTTypes();
    // Only slots from TransGroupSlot count, so this flag alone leaves the option unchecked.
    m.gDisabledTransGroups(1) = 1;   // slots 0..2 do not count as disabled groups
    std::string dist;
    EXPECT_FALSE(LoadOptionsTab(dist).chkOptions0);
    m.gDisabledTransGroups(TransGroupSlot(4)) = 1;
    m.gDisabledTransGroups(TransGroupSlot(7)) = 1;
    OptionsTab tab = LoadOptionsTab(dist);
    EXPECT_TRUE(tab.chkOptions0);
    // The distribution text holds one comma per transition type.
    EXPECT_EQ(std::count(dist.begin(), dist.end(), ','), S);
    const std::string before = DisabledFlagsText();

    // Unchecking clears the disabled state but leaves the text and the stored slot, so checking
    // again restores exactly the earlier flags from the text.
    DisableSomeTransitionsClicked(false, dist);
    EXPECT_FALSE(SomeTransitionsDisabled());
    EXPECT_EQ(m.gDisabledTransGroups(1), 1);
    EXPECT_EQ(dist, before);

    DisableSomeTransitionsClicked(true, dist);
    EXPECT_EQ(DisabledFlagsText(), before);
    EXPECT_TRUE(SomeTransitionsDisabled());
}

TEST_F(OptionsTabTest, ResampleDrawsFromTheClockSeed) {
    // For each clock value the seed is repeatable and falls in 0..32766, and nearby clock values
    // give different seeds.
    for (float clock : {0.0f, 1.0f, 43210.0f, 86399.0f}) {
        const std::string a = ResampleSeed(clock);
        EXPECT_EQ(a, ResampleSeed(clock));
        const int v = std::stoi(a);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32766);
    }
    EXPECT_NE(ResampleSeed(1.0f), ResampleSeed(2.0f));
}

TEST_F(OptionsTabTest, AttributeEditorsWorkOnACopy) {
    CProject& p = *gProject();
    const auto original = p.AttrNumerics();
    original->MakeNew("Height", "m", "");
    original->Modified(false);

    // Cancel: nothing changes.
    bool sawCopy = false;
    // The callback gets a separate copy holding the original's one attribute. Returning false
    // cancels, so the project keeps the same object with one attribute and the status strip stays
    // unmodified.
    EXPECT_FALSE(EditProjectAttributes(AttrKind::Numeric, [&](CAttrs& copy) {
        sawCopy = &copy != original.get() && copy.Count() == 1;
        copy.MakeNew("Width", "m", "");
        return false;
    }));
    EXPECT_TRUE(sawCopy);
    EXPECT_EQ(p.AttrNumerics(), original);
    EXPECT_EQ(original->Count(), 1);
    EXPECT_FALSE(statusStrip().Modified());

    // OK with changes: the project takes the edited copy.
    EXPECT_TRUE(EditProjectAttributes(AttrKind::Numeric, [](CAttrs& copy) {
        copy.MakeNew("Width", "m", "");
        return true;
    }));
    EXPECT_EQ(p.AttrNumerics()->Count(), 2);
    EXPECT_TRUE(p.AttrModified());
    EXPECT_TRUE(statusStrip().Modified());
}

// An edit of the numeric or categorical attributes is written to the
// attribute file by the next save, so that a reopen reads it back.
TEST_F(OptionsTabTest, AttributeEditsReachTheAttributeFile) {
    InstallFormatReaders();   // the attribute writer the store saves through
    // Each kind gets a fresh project and its own export folder. The attribute file is written
    // there as Proj.ATT and becomes gAttFileName.
    for (const AttrKind kind : {AttrKind::Numeric, AttrKind::Categorical}) {
        SCOPED_TRACE(kind == AttrKind::Numeric ? "numeric" : "categorical");
        TempDir dir;
        gProject() = std::make_shared<CProject>();
        TextFileState& files = textFiles();
        files.gAttributesChanged = false;
        files.gAttFileSaveAs = false;
        files.gExportFolder = dir.path().string();
        ASSERT_TRUE(EditProjectAttributes(kind, [](CAttrs& copy) {
            const int32_t id = copy.MakeNew("Width", "m", "");
            auto& values = copy.Item(copy.Count())->Values();
            values.MakeNew(1, 0, 3);   // class A
            values.Item(values.Count())->Text("3");
            // The callback's result is the OK answer, so a zero id would count as a cancel and
            // fail the assertion.
            return id != 0;
        }));
        EXPECT_TRUE(files.gAttributesChanged);
        projectStore().SaveChangedAttributes();   // what File > Save does first
        // The save clears gAttributesChanged, which the edit set.
        EXPECT_FALSE(files.gAttributesChanged);
        const std::string path = (dir / "Proj.ATT").string();
        EXPECT_EQ(model().gAttFileName, path);

        gProject() = std::make_shared<CProject>();
        // Bulk-load mode wraps the read; the new project must then hold exactly the one edited
        // attribute.
        model().gBulkLoad = true;
        ASSERT_TRUE(ReadAttributeFile());
        model().gBulkLoad = false;
        const auto& set = kind == AttrKind::Numeric ? gProject()->AttrNumerics() : gProject()->AttrCategoricals();
        ASSERT_EQ(set->Count(), 1) << ReadFileBytes(path);
        EXPECT_EQ(set->Item(1)->Name(), "Width");
        // Class A is 1C1: a code with letters is written as it stands.
        const std::string value = kind == AttrKind::Numeric ? " 0,1C1, 3\r\n" : " 0,1C1,\"3\"\r\n";
        EXPECT_NE(ReadFileBytes(path).find(value), std::string::npos) << ReadFileBytes(path);
    }
}
