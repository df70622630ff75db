// Saving and loading every table of a large project: 480 classes with ten
// probabilistic pathways each in six regions (28,800 transition rows); then
// the whole project through SaveProjectToDB and LoadProjectFromDB, with the
// stored output of a run; 3,000 initial-condition records of one class,
// from the database and from a file; and a class with 2,000 pathways.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CSession.h"
#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelChecks.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "core/schema/SchemaCatalog.h"
#include "formats/InitialConditions.h"
#include "core/TextFileContext.h"
#include "platform/scripted_host.h"
#include "store/CProject.h"
#include "store/LoadProject.h"
#include "store/ProjectTables.h"
#include "store/SaveProject.h"
#include "store/StoredOutput.h"

namespace {

// Builds names such as "Cover 3" or "T7" by appending the decimal index to the prefix.
std::string Named(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// The model's sizes: covers x stages classes, each with `paths` pathways.
struct Sizes {
    // The defaults give 60 x 8 = 480 classes, each with 10 pathways in 6 regions, so 480 x 10 x 6
    // = 28,800 pathway rows.
    int covers = 60, stages = 8, types = 30, regions = 6, paths = 10;
};

// Resets the session, run settings and model, then fills the tables the store code saves:
// transition types and groups, cover types, stages, regions, classes with their pathways, and one
// initial-condition record per region and class.
void BuildLargeModel(const Sizes& z = {}) {
    const int kCovers = z.covers, kStages = z.stages, kTypes = z.types, kRegions = z.regions, kPaths = z.paths;
    ResetSession();
    ResetRunSettings();
    ResetModel();
    Model& m = model();
    m.gProjectName = "Large";
    // Ten group names; type t joins group t % 10 + 1, so with 30 types each group gets three.
    for (int g = 1; g <= 10; ++g) m.gTransGroupNames(g) = Named("Group ", g);
    m.gNumTransTypes = kTypes;
    m.gTypeCodeByIndex.Redim(kTypes);
    m.gTransTypeNames.Redim(kTypes);
    m.gTransTypeDescriptions.Redim(kTypes);
    m.gTransTypeGroups.Redim(3, kTypes);
    for (int t = 1; t <= kTypes; ++t) {
        // Both directions of the type mapping are kept: index to code in gTypeCodeByIndex and code
        // to index in gTransTypeIndex.
        const int16_t number = AddTransTypeCode(Named("T", t));
        m.gTypeCodeByIndex(t) = number;
        m.gTransTypeIndex(number) = static_cast<I16>(t);
        m.gTransTypeNames(t) = Named("Type ", t);
        m.gTransTypeGroups(1, t) = static_cast<I16>(t % 10 + 1);
    }
    for (int i = 1; i <= kCovers; ++i) {
        const int16_t number = AddCoverTypeCode(Named("C", i));
        m.gCoverTypeIndex(number) = static_cast<I16>(i);
        SetCoverTypeName(number, Named("Cover ", i));
    }
    m.gCoverTypeIndex(CoverTypeCountSlot) = kCovers;
    for (int s = 1; s <= kStages; ++s) {
        m.gStageAbbrevs(s) = Named("S", s);
        SetStageName(static_cast<int16_t>(s), Named("Stage ", s));
    }
    // The pathway count is assigned before the first RedimModelArrays call and the region count
    // before the second; the region names are sized on their own afterwards.
    m.gMaxPathways = kPaths;
    RedimModelArrays(1);
    m.gNumRegions = kRegions;
    RedimModelArrays(3);
    m.gRegionNames.Redim(kRegions);
    for (int r = 1; r <= kRegions; ++r) m.gRegionNames(r) = Named("Region ", r);

    // Slots count from 0: class c sits in slot c - 1, so gMaxSlot and the upper bounds of both
    // slot arrays are classes - 1.
    const int classes = kCovers * kStages;
    m.gMaxSlot = classes - 1;
    m.gSlotClass.Redim(classes - 1);
    m.gSlotOccupied.Redim(classes - 1);
    for (int c = 1; c <= classes; ++c) {
        // Class c gets cover 1000 + (c - 1) / kStages and stage (c - 1) % kStages + 1; with 8
        // stages, class 9 is cover 1001 stage 1 and class 16 is cover 1001 stage 8.
        const int16_t cover = static_cast<int16_t>(1000 + (c - 1) / kStages);
        const int16_t stage = static_cast<int16_t>((c - 1) % kStages + 1);
        // The dictionary entry is keyed by the stage and the cover's code, and it records the
        // class number c with its cover and stage.
        SetClassParts(SetClassDictEntry(StateClassCode(stage, GetCoverTypeCode(cover)), static_cast<int16_t>(c)),
                      cover, stage, static_cast<int16_t>(c));
        m.gClassCover(1, c) = cover;
        m.gClassStage(1, c) = stage;
        m.gClassEndAge(1, c) = 99;
        m.gSlotClass(c - 1) = static_cast<I16>(c);
        m.gSlotOccupied(c - 1) = 1;
        m.gClassSlot(c) = static_cast<I16>(c);
    }
    m.gNumClasses = static_cast<I16>(classes);
    m.gPVTClassCount(1) = m.gNumClasses;
    for (int c = 1; c <= classes; ++c) {
        // Pathway 0 points at the next class, wrapping at the end: with 480 classes, class 480
        // goes to 480 % 480 + 1 = 1.
        const int succ = c % classes + 1;
        m.gPathToCover(1, c, 0) = m.gClassCover(1, succ);
        m.gPathToStage(1, c, 0) = m.gClassStage(1, succ);
        m.gClassPathCount(1, c) = kPaths;
        for (int n = 1; n <= kPaths; ++n) {
            // Destination d = (c + 7n) % classes + 1, so class 1's pathway 1 goes to class 9; its
            // type is 1000 + (1 + 1) % 30 = 1002.
            const int d = (c + n * 7) % classes + 1;
            m.gPathType(1, c, n) = static_cast<I16>(1000 + (c + n) % kTypes);
            m.gPathToCover(1, c, n) = m.gClassCover(1, d);
            m.gPathToStage(1, c, n) = m.gClassStage(1, d);
            for (int r = 1; r <= kRegions; ++r) {
                // The probability grows with the pathway index, 0.01 for n = 1 up to 0.1 for n =
                // 10, so a class's ten probabilities sum to 0.55.
                m.gPathProb(1, r, c, n) = Var(0.1 * n / kPaths);
                m.gPathPropn(1, r, c, n) = 1.0;
                m.gPathAgeRange(1, 1, r, c, n) = 9999;
                m.gPathMaxTSD(1, r, c, n) = 9999;
                m.gPathRelTSD(1, r, c, n) = -9999;
            }
        }
    }
    CheckClasses();
    m.gCurRegion = 1;
    for (int r = 1; r <= kRegions; ++r) {
        m.gRegionArea(r) = 1000.0f;
        for (int c = 1; c <= classes; ++c) {
            m.gICCount(r, c) = 1;
            m.gICAges(r, c, 1, 1) = 50;
            // One record per region and class at age 50, each with proportion 1/classes, so each
            // region's proportions sum to 1.
            m.gICProportion(r, c, 1) = 1.0f / static_cast<float>(classes);
        }
    }
    m.gICSetUp = true;
}

// Fixture: a blank database in the temp folder holding the large model saved once; the destructor
// closes and deletes the file.
struct LargeProject {
    ScriptedHost host;
    ScopedGDB db;
    std::filesystem::path path = std::filesystem::temp_directory_path() / "kelvo_bench_store.mdb";
    CDetailedOutput detailedOutput;

    // `extend` changes the large model before it is saved.
    explicit LargeProject(void (*extend)() = nullptr) {
        schema::CreateBlankDatabase(path);
        gDB().OpenDB(path.string());
        BuildLargeModel();
        if (extend) extend();
        // Only this first save inserts the project record; the benchmarks call Save(false) to
        // write over it.
        Save(true);
    }
    ~LargeProject() {
        gDB().CloseDB();
        std::filesystem::remove(path);
    }
    // All the table saves run inside one transaction ending with UpdateProjectRecord and the
    // commit; isNew decides whether the project record is inserted first and is passed on to
    // SavePVTToDB.
    void Save(bool isNew) {
        gDB().StartTrans();
        if (isNew) InsertProjectRecord();
        SaveTransitionDefsToDB();
        SaveCoverTypesToDB();
        SaveStagesToDB();
        SaveStateClassesToDB();
        SavePVTToDB(isNew);
        SaveInitialConditionsToDB();
        SaveTSDGroupsToDB();
        SaveAreaLimitsByType();
        SaveAreaLimitsByGroup();
        SaveTransitionMultipliers();
        SaveTemporalMultipliers();
        UpdateProjectRecord(detailedOutput);
        gDB().CommtTrans();
    }
    void Load() {
        Model& m = model();
        // The arrays are resized before the loads; afterwards gCurRegion and gICSetUp are set to
        // the values BuildLargeModel leaves.
        RedimModelArrays(0);
        LoadTransitionDefsFromDB();
        LoadCoverTypesFromDB();
        LoadStagesFromDB();
        LoadStateClassesFromDB();
        LoadPVTFromDB();
        LoadInitialConditionsFromDB();
        LoadAreaLimitsByType();
        LoadAreaLimitsByGroup();
        LoadTransitionMultipliers();
        LoadTemporalMultipliers();
        m.gCurRegion = 1;
        m.gICSetUp = true;
    }
};

// Results of a 100-timestep run, stored with the project.
void AddResults() {
    Model& m = model();
    // Class stats are filled only at the last year Y, all five layers of class c set to 0.001 * c.
    const int16_t Y = runSettings().gYears;
    m.gClassStats.Redim(5, Y, MaxClassSlots);
    for (int c = 1; c <= m.gNumClasses; ++c)
        for (int layer = 1; layer <= 5; ++layer) m.gClassStats(layer, Y, c) = 0.001f * c;
    m.gTransTypeStats.Redim(5, Y, session().NumTTypes());
    // Layer 4 of each year gets 0.01 * t at the slot of each of the ten groups.
    for (int t = 1; t <= Y; ++t)
        for (int g = 1; g <= 10; ++g) m.gTransTypeStats(4, t, TransGroupSlot(g)) = 0.01f * t;
    m.gNumGraphIntervals = 4;
    m.gGraphIntervalEnds.Redim(4);
    // Interval ends of 25, 50, 75 and 100.
    for (int k = 1; k <= 4; ++k) m.gGraphIntervalEnds(k) = static_cast<I16>(25 * k);
    m.gResultsValid = true;
}

// Fixture: the large model with results, saved through SaveProjectToDB with database output
// enabled; id keeps the project ID that the save left in the model.
struct WholeProject {
    ScriptedHost host;
    ScopedGDB db;
    std::filesystem::path path = std::filesystem::temp_directory_path() / "kelvo_bench_project.mdb";
    int32_t id = 0;

    explicit WholeProject(const Sizes& sizes = {}) {
        schema::CreateBlankDatabase(path);
        gDB().OpenDB(path.string());
        BuildLargeModel(sizes);
        AddResults();
        gProject() = std::make_shared<CProject>();
        gProject()->detailedOutput(std::make_shared<CDetailedOutput>());
        gProject()->detailedOutput()->DBOutputEnabled(true);
        SaveProjectToDB(true);
        id = model().gProjectID;
    }
    ~WholeProject() {
        // The project and the database output are dropped before the database closes and its file
        // is removed.
        gProject().reset();
        ResetDBOutput();
        gDB().CloseDB();
        std::filesystem::remove(path);
    }
};

void BM_SaveProjectToDB(benchmark::State& state) {
    WholeProject p;
    model().gProjectID = p.id;
    LoadProjectFromDB();  // the stored output is kept by every save
    // Each iteration saves over the same project, passing false.
    for (auto _ : state) SaveProjectToDB(false);
}
BENCHMARK(BM_SaveProjectToDB)->Unit(benchmark::kMillisecond);

void BM_LoadProjectFromDB(benchmark::State& state) {
    WholeProject p;
    for (auto _ : state) {
        // The project ID is set again before every load.
        model().gProjectID = p.id;
        LoadProjectFromDB();
    }
}
BENCHMARK(BM_LoadProjectFromDB)->Unit(benchmark::kMillisecond);

// Two classes of 2,000 (and 8,000) pathways each in one region: the load
// sizes the pathway arrays once, not once per pathway, and its time and
// memory follow the pathways stored.
void BM_LoadManyPathways(benchmark::State& state) {
    const int kMany = static_cast<int>(state.range(0));
    // One cover and two stages give two classes in one region, each with kMany pathways.
    WholeProject p(Sizes{.covers = 1, .stages = 2, .types = 1, .regions = 1, .paths = kMany});
    for (auto _ : state) {
        ResetModel();  // the pathway arrays back to their default size
        model().gProjectID = p.id;
        LoadProjectFromDB();
        // A load that keeps fewer than kMany pathways on class 1 stops the benchmark with an
        // error.
        if (model().gClassPathCount(1, 1) != kMany) state.SkipWithError("pathways lost");
    }
}
BENCHMARK(BM_LoadManyPathways)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_SaveLargeProject(benchmark::State& state) {
    LargeProject p;
    for (auto _ : state) p.Save(false);
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond);

void BM_LoadLargeProject(benchmark::State& state) {
    LargeProject p;
    for (auto _ : state) p.Load();
}
BENCHMARK(BM_LoadLargeProject)->Unit(benchmark::kMillisecond);

// 3,000 initial-condition records of one class: the load must not copy the
// record arrays of every region and class once per record.
constexpr int kManyRecords = 3000;

// Grows the record arrays in place to 3,000 records per region and class, keeping the records
// already there, and fills 3,000 records for region 1, class 1 only.
void AddManyInitialConditions() {
    Model& m = model();
    // R and C are the current upper bounds of gICCount, so the resize keeps every region and
    // class.
    const int R = m.gICCount.UBound(1), C = m.gICCount.UBound(2);
    m.gICAges.RedimPreserve(R, C, 1, kManyRecords);
    m.gICTSD.RedimPreserve(R, C, kManyRecords);
    m.gICProportion.RedimPreserve(R, C, kManyRecords);
    m.gICCount(1, 1) = kManyRecords;
    for (int k = 1; k <= kManyRecords; ++k) {
        // Record k gets k % 100 in both age slots, TSD k and an equal share of 1/3000.
        m.gICAges(1, 1, 0, k) = static_cast<I16>(k % 100);
        m.gICAges(1, 1, 1, k) = static_cast<I16>(k % 100);
        m.gICTSD(1, 1, k) = static_cast<I16>(k);
        m.gICProportion(1, 1, k) = 1.0f / kManyRecords;
    }
}

void BM_LoadManyInitialConditions(benchmark::State& state) {
    // The records are added before the constructor's save, so the database holds all 3,000 before
    // timing starts.
    LargeProject p(AddManyInitialConditions);
    for (auto _ : state) {
        // Only the initial-condition load is timed, read again from the same saved rows on every
        // iteration.
        LoadInitialConditionsFromDB();
        if (model().gICCount(1, 1) != kManyRecords) state.SkipWithError("records lost");
    }
}
BENCHMARK(BM_LoadManyInitialConditions)->Unit(benchmark::kMillisecond);

// The same 3,000 records of one class read from an initial-conditions file.
void BM_ReadManyInitialConditionRecords(benchmark::State& state) {
    ScriptedHost host;
    BuildLargeModel();
    model().gCurPVT = 1;
    std::string text;
    // Every line has the same leading fields, then k % 100 twice and k, ended by CR LF: the values
    // AddManyInitialConditions stores.
    for (int k = 1; k <= kManyRecords; ++k)
        text += "1 C1 1 " + std::to_string(k % 100) + " " + std::to_string(k % 100) + " " + std::to_string(k) + "\r\n";
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kelvo_bench_many.ic";
    // Written in binary mode so that "\r\n" reaches the file unchanged.
    std::ofstream(path, std::ios::binary) << text;
    textFiles().gICFileName = path.string();
    for (auto _ : state) {
        InitialConditionsRead ic;
        // Each iteration reads the file into a fresh InitialConditionsRead; a failed read or a
        // count other than 3,000 in counts(1) stops the benchmark with an error.
        if (!ReadInitialConditions(ic) || ic.counts(1) != kManyRecords) state.SkipWithError("records lost");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadManyInitialConditionRecords)->Unit(benchmark::kMillisecond);

}  // namespace
