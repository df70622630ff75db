/*
 * Shared fixture for the pathway, scenario, location and attribute file tests. PathwayTest loads
 * fixed type, cover and stage definitions and offers small builders that write straight into the
 * model arrays. TwoRegionModel uses those builders to make one set in two regions. Export,
 * WriteFiles and Import move a model to and from files in subfolders of the test folder, and
 * ExpectSameModel compares the parts those files carry. PathwayHooks, installed as the text-file
 * hooks, answers the set chooser with a fixed index and counts menu, modified and set-location
 * calls for tests to check.
 */
#pragma once
// A small model for the pathway, scenario, location and attribute files:
// transition types FIRE and GRAZ, cover types 410 and 420, stages 1..3.
#include <string>
#include <vector>

#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/RedimModelArrays.h"
#include <filesystem>

#include "formats/PathwayFile.h"
#include "formats/PathwayImport.h"
#include "formats/PathwaySets.h"
#include "formats_fixture.h"

// The parts of a model the pathway-file set carries.
inline void ExpectSameModel(const Model& a, const Model& b) {
    // Counts are asserted first because the loops below take their bounds from a. Pathway fields
    // are compared from n = 1, since pathway 0 holds only the successor's cover and stage.
    ASSERT_EQ(a.ScenarioHeader.NumPVTs, b.ScenarioHeader.NumPVTs);
    ASSERT_EQ(a.gNumClasses, b.gNumClasses);
    ASSERT_EQ(a.gNumRegions, b.gNumRegions);
    EXPECT_EQ(a.gCurPVT, b.gCurPVT);
    for (int r = 1; r <= a.gNumRegions; ++r) EXPECT_EQ(a.gRegionNames(r), b.gRegionNames(r));
    for (int p = 1; p <= a.ScenarioHeader.NumPVTs; ++p) {
        EXPECT_EQ(a.gPVTNumbers(p), b.gPVTNumbers(p));
        EXPECT_EQ(a.gPVTNames(p), b.gPVTNames(p));
        EXPECT_EQ(a.gPVTClassCount(p), b.gPVTClassCount(p));
        for (int c = 1; c <= a.gNumClasses; ++c) {
            SCOPED_TRACE("set " + std::to_string(p) + " class " + std::to_string(c));
            EXPECT_EQ(a.gClassCover(p, c), b.gClassCover(p, c));
            EXPECT_EQ(a.gClassStage(p, c), b.gClassStage(p, c));
            EXPECT_EQ(a.gClassStartAge(p, c), b.gClassStartAge(p, c));
            EXPECT_EQ(a.gClassEndAge(p, c), b.gClassEndAge(p, c));
            // Asserted so that a count mismatch stops before b is indexed by a's count.
            ASSERT_EQ(a.gClassPathCount(p, c), b.gClassPathCount(p, c));
            EXPECT_EQ(a.gClassSlot(c), b.gClassSlot(c));
            for (int n = 0; n <= a.gClassPathCount(p, c); ++n) {
                SCOPED_TRACE("pathway " + std::to_string(n));
                EXPECT_EQ(a.gPathToCover(p, c, n), b.gPathToCover(p, c, n));
                EXPECT_EQ(a.gPathToStage(p, c, n), b.gPathToStage(p, c, n));
                if (n == 0) continue;
                EXPECT_EQ(a.gPathType(p, c, n), b.gPathType(p, c, n));
                EXPECT_EQ(a.gPathAgeAfter(p, c, n), b.gPathAgeAfter(p, c, n));
                EXPECT_EQ(a.gPathRelativeAge(p, c, n), b.gPathRelativeAge(p, c, n));
                EXPECT_EQ(a.gPathKeepRelAge(p, c, n), b.gPathKeepRelAge(p, c, n));
                for (int r = 1; r <= a.gNumRegions; ++r) {
                    SCOPED_TRACE("region " + std::to_string(r));
                    EXPECT_EQ(a.gPathProb(p, r, c, n), b.gPathProb(p, r, c, n));
                    EXPECT_EQ(a.gPathPropn(p, r, c, n), b.gPathPropn(p, r, c, n));
                    EXPECT_EQ(a.gPathAgeRange(0, p, r, c, n), b.gPathAgeRange(0, p, r, c, n));
                    EXPECT_EQ(a.gPathAgeRange(1, p, r, c, n), b.gPathAgeRange(1, p, r, c, n));
                    EXPECT_EQ(a.gPathMinTSD(p, r, c, n), b.gPathMinTSD(p, r, c, n));
                    EXPECT_EQ(a.gPathMaxTSD(p, r, c, n), b.gPathMaxTSD(p, r, c, n));
                    EXPECT_EQ(a.gPathRelTSD(p, r, c, n), b.gPathRelTSD(p, r, c, n));
                }
            }
        }
    }
}

// Hooks that also answer the set chooser and record the status strip.
class PathwayHooks : public RecordingTextFileHooks {
public:
    // The index returned by every chooser call; chooserShown records each list of names the
    // chooser was given.
    int chooserAnswer = 0;
    std::vector<std::vector<std::string>> chooserShown;
    int menusEnabledCalls = 0;
    int endSetLocations = 0;
    std::string caption;

    int ChoosePathwaySet(const std::string&, const std::vector<std::string>& names) override {
        chooserShown.push_back(names);
        return chooserAnswer;
    }
    void SetDiagramCaption(const std::string& c) override { caption = c; }
    void SetMenuEnabled(bool, bool, bool) override { ++menusEnabledCalls; }
    // Passes the flag to the recording base and also counts each time it is cleared.
    void SetProjectModified(bool modified) override {
        RecordingTextFileHooks::SetProjectModified(modified);
        if (!modified) ++clearedModified;
    }
    // Counts the call, then runs the interface's own EndSetLocations.
    void EndSetLocations() override {
        ++endSetLocations;
        ITextFileHooks::EndSetLocations();
    }
    int clearedModified = 0;
};

class PathwayTest : public FormatsTest {
protected:
    PathwayTest() {
        // The hooks are installed and the status strip reset before the definitions load.
        SetTextFileHooks(&phooks);
        ResetStatusStrip();
        Definitions();
    }

    // Transition types, cover types and stages as the definition files give them.
    void Definitions() {
        const char* types[][2] = {{"FIRE", "Fire"}, {"GRAZ", "Grazing"}};
        m.gNumTransTypes = 2;
        m.gTypeCodeByIndex.Redim(2);
        m.gTransTypeNames.Redim(2);
        // FIRE and GRAZ take type indexes 1 and 2, and each code number is mapped to its index and
        // name.
        for (int t = 1; t <= 2; ++t) {
            const int16_t number = AddTransTypeCode(types[t - 1][0]);
            m.gTypeCodeByIndex(t) = number;
            m.gTransTypeIndex(number) = static_cast<int16_t>(t);
            m.gTransTypeNames(t) = types[t - 1][1];
        }
        AddCoverTypeCode("410");
        AddCoverTypeCode("420");
        // The cover type count of 2 goes in its count slot.
        m.gCoverTypeIndex(CoverTypeCountSlot) = 2;
        // 1000 and 1001 are the numbers of covers 410 and 420 just added, the same as Cover410 and
        // Cover420.
        SetCoverTypeName(1000, "Pine");
        SetCoverTypeName(1001, "Oak");
        SetStageName(1, "Seed");
        SetStageName(2, "Pole");
        SetStageName(3, "Mature");
        RedimModelArrays(0);
        // Set numbers, set names and set class codes are sized to their maximum indexes.
        m.gPVTNumbers.Redim(MaxPVTIndex);
        m.gPVTNames.Redim(MaxPVTIndex);
        textFiles().PVTClassCodes.Redim(MaxPVTIndex, MaxClassSlots);
    }

    // A fresh program with the same definitions.
    void FreshModel() {
        // Clears the model, the run settings and the text-file state, then loads the same
        // definitions, so an import meets none of the exported model.
        ResetModel();
        ResetRunSettings();
        ResetTextFiles();
        Definitions();
    }

    // Numbers that the definitions give the codes: the first cover and the first type added are
    // each 1000.
    static constexpr int16_t Cover410 = 1000, Cover420 = 1001;
    static constexpr int16_t FIRE = 1000, GRAZ = 1001;

    void Class(int p, int c, const std::string& code, int16_t stage, int16_t cover, int16_t start,
               int16_t end) {
        // Fills class c of set p and raises both the model's class count and the set's class count
        // to c when they are lower, so classes may be added in any order.
        m.gClassStage(p, c) = stage;
        m.gClassCover(p, c) = cover;
        m.gClassStartAge(p, c) = start;
        m.gClassEndAge(p, c) = end;
        textFiles().PVTClassCodes(p, c) = code;
        m.gNumClasses = std::max<int16_t>(m.gNumClasses, static_cast<int16_t>(c));
        m.gPVTClassCount(p) = std::max<int16_t>(m.gPVTClassCount(p), static_cast<int16_t>(c));
    }
    void Successor(int p, int c, int to) {
        // Pathway 0 takes the stage and cover of class to, which must already be filled.
        m.gPathToStage(p, c, 0) = m.gClassStage(p, to);
        m.gPathToCover(p, c, 0) = m.gClassCover(p, to);
    }
    // A pathway with its age after consistent with the destination's start age.
    int Pathway(int p, int c, int16_t type, int to, int16_t relAge, bool keep = false) {
        // Appends the next pathway number. For example, A's FIRE to C with relAge 5 gets 40 + 5 =
        // 45 as its age after, while GRAZ back to A gets A's start age 0.
        const int n = ++m.gClassPathCount(p, c);
        m.gPathType(p, c, n) = type;
        m.gPathToStage(p, c, n) = m.gClassStage(p, to);
        m.gPathToCover(p, c, n) = m.gClassCover(p, to);
        m.gPathRelativeAge(p, c, n) = relAge;
        m.gPathAgeAfter(p, c, n) =
            to == c ? m.gClassStartAge(p, c) : static_cast<int16_t>(m.gClassStartAge(p, to) + relAge);
        m.gPathKeepRelAge(p, c, n) = keep;
        return n;
    }
    // A probability as a scenario file carries it.
    void Prob(int p, int r, int c, int n, double prob, int16_t minAge, int16_t maxAge, int16_t minTSD) {
        // Every call gives proportion 1, maximum TSD 9999 and relative TSD -9999; only the
        // probability is held as a Variant.
        m.gPathProb(p, r, c, n) = Variant(prob);
        m.gPathPropn(p, r, c, n) = 1;
        m.gPathAgeRange(0, p, r, c, n) = minAge;
        m.gPathAgeRange(1, p, r, c, n) = maxAge;
        m.gPathMinTSD(p, r, c, n) = minTSD;
        m.gPathMaxTSD(p, r, c, n) = 9999;
        m.gPathRelTSD(p, r, c, n) = -9999;
    }
    void Regions(std::vector<std::string> names) {
        // The region count is set before the arrays are sized, then regions are named from 1 and
        // region 1 becomes current.
        m.gNumRegions = static_cast<int16_t>(names.size());
        m.gRegionNames.Redim(m.gNumRegions);
        RedimModelArrays(3);
        for (int r = 1; r <= m.gNumRegions; ++r) m.gRegionNames(r) = names[static_cast<std::size_t>(r - 1)];
        m.gCurRegion = 1;
    }
    void Place(int c, int slot) {
        // The slot table grows to MaxClassSlots on first use. slot is 0-based in gSlotClass but
        // stored one higher in gClassSlot, so Place(4, 8) sets gClassSlot(4) to 9. gClassSlot(0)
        // is set to 1 on every call.
        if (m.gSlotClass.UBound(1) < MaxClassSlots) m.gSlotClass.Redim(MaxClassSlots);
        m.gSlotClass(slot) = static_cast<int16_t>(c);
        m.gClassSlot(c) = static_cast<int16_t>(slot + 1);
        m.gClassSlot(0) = 1;
    }
    void MakeCurrent(int p) {
        m.gCurPVT = static_cast<int16_t>(p);
        LoadStateClassTable(p);
    }

    // Set 1 "Northern" (number 1) in two regions:
    //   A 1001 stage 1 of 410, ages 0..9   -> B; FIRE->C twice, FIRE->D, GRAZ->A (keeps age)
    //   B 1002 stage 2 of 410, ages 10..39 -> C; GRAZ->A
    //   C 1003 stage 3 of 410, ages 40..999 -> C; no pathways
    //   D 2001 stage 1 of 420, ages 0..99  -> D; FIRE->A
    void TwoRegionModel() {
        m.ScenarioHeader.NumPVTs = 1;
        m.gPVTNumbers(1) = 1;
        m.gPVTNames(1) = "Northern";
        Class(1, 1, "1001", 1, Cover410, 0, 9);
        Class(1, 2, "1002", 2, Cover410, 10, 39);
        Class(1, 3, "1003", 3, Cover410, 40, 999);
        Class(1, 4, "2001", 1, Cover420, 0, 99);
        Successor(1, 1, 2);
        Successor(1, 2, 3);
        Successor(1, 3, 3);
        Successor(1, 4, 4);
        Regions({"North", "South"});
        // a1 to a4 are pathways 1 to 4 of A in this order, so A's pathway 3 is the FIRE to D.
        const int a1 = Pathway(1, 1, FIRE, 3, 0);
        const int a2 = Pathway(1, 1, FIRE, 3, 5);
        const int a3 = Pathway(1, 1, FIRE, 4, 2);
        const int a4 = Pathway(1, 1, GRAZ, 1, 3, true);
        const int b1 = Pathway(1, 2, GRAZ, 1, 0);
        const int d1 = Pathway(1, 4, FIRE, 1, 0);
        // Region 1 has values for all of A's pathways and for D's. B's GRAZ has values only in
        // region 2.
        Prob(1, 1, 1, a1, .05, 0, 4, 0);
        Prob(1, 1, 1, a2, .02, 5, 9, 3);
        Prob(1, 1, 1, a3, .1, 0, 9, 0);
        Prob(1, 1, 1, a4, .5, 2, 9, 0);
        // Region 2: the first FIRE to C has no probability, the second has.
        Prob(1, 2, 1, a2, .3, 1, 8, 0);
        Prob(1, 2, 2, b1, .25, 10, 39, 2);
        Prob(1, 1, 4, d1, .125, 0, 99, 0);
        Prob(1, 2, 4, d1, .2, 5, 50, 0);
        MakeCurrent(1);
        // A, B and C take slots 0 to 2, and D takes slot 8.
        Place(1, 0);
        Place(2, 1);
        Place(3, 2);
        Place(4, 8);
        m.gProjectName = "Proj";
        // The title "Test scenario" and number 3 appear on every scenario table line.
        m.ScenarioHeader.ScenarioTitle = "Test scenario";
        m.ScenarioHeader.ScenarioName = "Scen";
        m.ScenarioHeader.ScenarioNumber = 3;
        m.ScenarioHeader.FirstYear = 0;
        runSettings().gYears = 150;
    }

    // Writes the files of the model into folder (a subfolder of the test's).
    std::string Export(const std::string& folder) {
        // gExportFolder points at the subfolder only while ExportPVTFiles runs, and the folder's
        // path is returned.
        const auto path = dir / folder;
        std::filesystem::create_directories(path);
        textFiles().gExportFolder = path.string();
        ExportPVTFiles();
        textFiles().gExportFolder.clear();
        return path.string();
    }
    // Writes the pathway and scenario files of an import into folder.
    void WriteFiles(const std::string& folder, const std::string& pvt, const std::string& scn) {
        std::filesystem::create_directories(dir / folder);
        // Both files carry the base name Proj, which Import reads back.
        WriteFileBytes(dir / folder / "Proj.PVT", pvt);
        WriteFileBytes(dir / folder / "Proj.SCN", scn);
    }
    // Imports <folder>/Proj.PVT with its scenario and location files.
    long Import(const std::string& folder) {
        auto& names = m.ScenarioHeader.FileNames;
        // FileNames slots 1 to 3 name the pathway, scenario and location files in the folder.
        // ImportPVT reports through result, which is returned.
        names[1] = (dir / folder / "Proj.PVT").string();
        names[2] = (dir / folder / "Proj.SCN").string();
        names[3] = (dir / folder / "Proj.LOC").string();
        long result = 0;
        ImportPVT(result);
        return result;
    }

    PathwayHooks phooks;
};
