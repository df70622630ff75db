#pragma once
// The open project in memory: program-wide arrays and counters that every
// subsystem reads and writes in place. One Model object, reached through
// model(); a test starts from a fresh one with ResetModel().
//
// Index conventions (every array runs from 0 to an inclusive upper bound;
// index 0 of the pathway-set, class, region, type and group dimensions
// carries no data unless said otherwise):
//   p  pathway set 0..MaxPVTIndex (5); a project from the database uses 1
//   c  class index 1..gNumClasses (at most MaxClassSlots = 480)
//   n  pathway of a class 0..gMaxPathways; 0 = deterministic transition,
//      1..gClassPathCount(p, c) the probabilistic ones
//   r  management region 1..gNumRegions
//   t  transition-type index 1..gNumTransTypes (gTransTypeIndex maps an
//      internal type number, 1000 upward, to it)
//   g  transition-group code 1..MaxDistGrps (session); arrays 0..NumTTypes
//      use the TransGroupSlot layout: 0 all, 1 deterministic,
//      2 all probabilistic, g + 2 group g
//   y  timestep 0..MaxTimesteps (0 = initial state)
//
// Every array is an MArray (one contiguous block, a(i, j, ...) inline) or,
// for the pathway tables, a RowArray with the same interface.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/model/CodeIDDictionary.h"
#include "core/model/MArray.h"
#include "core/model/RowArray.h"
#include "core/model/Variant.h"

using I16 = int16_t;
using I32 = int32_t;
using F32 = float;
using F64 = double;
using Flag = bool;
using Str = std::string;
using Var = Variant;

// Fixed limits.
inline constexpr int MaxPVTIndex = 5;
inline constexpr int MaxClassSlots = 480;
inline constexpr int DiagramRows = 60;
inline constexpr int DiagramColumns = 8;
inline constexpr int DefaultMaxPathways = 10;
inline constexpr int MaxTimeIntervals = 5;
inline constexpr int MaxTimesteps = 1000;
inline constexpr int MaxStructuralStages = 99;
inline constexpr int MaxDistCode = 9999;
inline constexpr int FirstInternalNumber = 1000;
inline constexpr int ClassNumberOffset = 999;
inline constexpr int CoverTypeCountSlot = 999;
inline constexpr int MaxCoverTypeNumber = 10000;   // cover-type tables are 0..10000
inline constexpr int TransTypeInUseBound = 1000;   // gTransTypeInUse is at least 0..1000

// TransGroupSlot entries.
inline constexpr int SlotAllTransitions = 0;
inline constexpr int SlotDeterministic = 1;
inline constexpr int SlotAllProbabilistic = 2;
inline constexpr int TransGroupSlot(int g) { return g + 2; }

// Scenario-file state kept for the scenario reader and writer.
struct ScenarioHeaderRecord {
    Str FileNames[4];
    I16 NumPVTs = 1;
    I16 ScenarioNumber = 1;
    Str ScenarioName = "Project1";
    Str ScenarioTitle = "new";
    I16 FirstYear = 0;
    I16 LastYear = 1000;
};

struct ResultsShape;  // core/StaleResults.cpp

struct Model {
    Model();

    // ---- counters and current selections -------------------------------
    I16 gNumClasses = 0;          // highest class index in use over all sets
    MArray<I16, 1> gPVTClassCount;  // (p): classes in each pathway set
    I16 gCurPVT = 1;              // current pathway set 1..5
    I16 gMaxPathways = DefaultMaxPathways;  // upper bound of every pathway dimension
    I16 gNumTransTypes = 0;
    I16 gNumRegions = 1;
    I16 gCurRegion = 0;           // current region (during a run: from the region sequence)
    I16 gNumIntervals = 0;        // time intervals of the area-limit table

    // ---- state classes (p, c) ------------------------------------------
    MArray<I16, 2> gClassCover;      // internal cover-type number (1000 up)
    MArray<I16, 2> gClassStage;      // structural-stage code 0..99
    MArray<I16, 2> gClassStartAge;   // age on entering by succession
    MArray<I16, 2> gClassEndAge;     // age at which succession moves the cell
    MArray<I16, 2> gClassPathCount;  // probabilistic transitions 1..count

    // ---- transitions (p, c, n) -----------------------------------------
    // The pathway tables are row arrays: a row of pathways (of one set and
    // class, and below of one region) takes memory only once written, since
    // every row is as long as the longest pathway list of the project.
    RowArray<I16, 3> gPathType;         // internal transition-type number
    RowArray<I16, 3> gPathToCover;      // cover-type number of the destination
    RowArray<I16, 3> gPathToStage;      // stage code of the destination
    RowArray<I16, 3> gPathAgeAfter;     // age after the transition
    RowArray<I16, 3> gPathRelativeAge;
    RowArray<Flag, 3> gPathKeepRelAge;

    // ---- region-dependent transition fields (p, r, c, n) ----------------
    RowArray<Var, 4> gPathProb;         // probability 0..1; empty until set
    RowArray<F64, 4> gPathPropn;        // proportion 0..1
    RowArray<I16, 4> gPathMinTSD;
    RowArray<I16, 4> gPathMaxTSD;
    RowArray<I16, 4> gPathRelTSD;
    RowArray<I16, 5> gPathAgeRange;     // (0 min | 1 max, p, r, c, n)

    // ---- views of the current pathway set ------------------------------
    RowArray<I16, 2> gCurPathToClass;   // (c, n): destination class (CheckClasses)
    RowArray<I16, 2> gCurPathRelAge;    // (c, n): relative age (CheckClasses)
    MArray<I16, 1> gDetSuccessor;     // (c) fixed 0..480
    MArray<I16, 1> gDetPredecessor;   // (c) fixed 0..480, 0 none
    MArray<I16, 1> gTransTypeInUse;   // (t) 1 when a pathway uses the type

    // ---- diagram state -------------------------------------------------
    I16 gDiagramRows = 0;             // rows of class boxes
    I16 gMaxSlot = 0;                 // rows x 8 - 1; 0 after clearing
    I16 gLaneRows = 0;
    I16 gDiagramColumns = 0;
    MArray<I16, 1> gClassExists;      // (c) fixed 0..480
    MArray<I16, 1> gClassSlot;        // (c) fixed 0..480; element 0 = layout flag
    MArray<I16, 1> gSlotClass;        // (slot 0..gMaxSlot) class standing there
    MArray<I16, 1> gSlotOccupied;     // (slot 0..gMaxSlot)
    I16 gSelectedBox = 0;
    I16 gSetLocMode = 0;              // -1 while in set-location mode
    I16 gDiagramLoaded = 0;           // 1 while the diagram window is loaded
    I16 gDiagramRedrawing = 0;
    I16 gDiagramDrawFailed = 0;
    I16 gCoverTypeRows = 0;
    Str gPVTName;
    MArray<I16, 1> gShownTransGroups;    // (slot 0..NumTTypes) 1 = drawn
    I16 gPathwayFilter = -1;             // -1 all, 1 no zero prob., 0 only zero

    // ---- regions and initial conditions --------------------------------
    MArray<Str, 1> gRegionNames;      // (r)
    MArray<F32, 1> gRegionArea;       // (r)
    MArray<I16, 2> gRegionSequence;   // (1 region | 2 timesteps, entry i)
    MArray<I16, 2> gICCount;          // (r, c)
    MArray<I16, 4> gICAges;           // (r, c, 0 min | 1 max, k)
    MArray<I16, 3> gICTSD;            // (r, c, k)
    MArray<F32, 3> gICProportion;     // (r, c, k)
    MArray<I16, 1> gICMaxTSD;         // (r)
    MArray<Flag, 1> gICHasMaxTSD;     // (r)

    // ---- multipliers and limits ----------------------------------------
    // (row, t): rows 1..R multiplier of type t in region r; R + 1 area
    // minimum, R + 2 area maximum (-1 none); R + 3..R + 12 spare rows.
    MArray<F32, 2> gProbMult;
    MArray<F32, 2> gGroupAreaLimits;  // (g, 2i-1 min | 2i max), -1 none
    MArray<F64, 1> gGroupAreaTally;   // (g)
    MArray<F32, 2> gAnnualMults;      // (y 0..1000, t)
    MArray<Str, 1> gYSGNames;         // (m)
    MArray<F32, 2> gYSGFractions;     // (m, year type 0..5)
    MArray<I16, 2> gYSGMembers;       // (m, j) member type indexes
    MArray<Var, 2> gLCFDefs;          // (v, 0..8)
    MArray<I16, 2> gLCFLinkTable;     // (v, j)
    MArray<I16, 1> gDisabledTransGroups;  // (slot 0..NumTTypes) 1 = skipped in runs
    MArray<I16, 1> gGraphTransGroups;     // fixed 0..3, -1 = empty
    I16 gGraphLastIndex = 0;              // highest chart index of a line graph
    MArray<F32, 1> gSimulationSeeds;      // (0..gNumberMC)
    std::unordered_map<I32, I32> gTSDGroupDict;  // type number -> TSD group code

    // ---- definition tables ----------------------------------------------
    MArray<Var, 2> gTransTypeCodes;   // (0 code | 1 internal number, i)
    MArray<Var, 2> gCoverTypeCodes;   // (0 code | 1 internal number, i)
    MArray<Var, 2> gStateClassCodes;  // (0 stage & cover code | 1 class number, c)
    MArray<I16, 2> gStateClassParts;  // (0 class number | 1 cover | 2 stage, c)
    MArray<I16, 1> gTypeCodeByIndex;  // (t) internal type number
    MArray<I16, 1> gTransTypeIndex;   // (type number 0..9999) type index, 0 none
    MArray<Str, 1> gTransTypeNames;          // (t)
    MArray<Str, 1> gTransTypeDescriptions;   // (t)
    MArray<I16, 2> gTransTypeGroups;         // (k 1..3, t) group code, 0 none
    MArray<Str, 1> gTransGroupNames;         // (g)
    MArray<Str, 1> gTransGroupDescriptions;  // (g)
    MArray<I16, 2> gTransGroupMembers;       // (g, j) type index of member j
    MArray<I16, 1> gCoverTypeIndex;   // (number 0..10000) position; (999) = count
    MArray<Str, 1> gCoverTypeDescs;   // (position 0..10000)
    MArray<Str, 1> gCoverTypeNames;   // (number 0..10000) long names
    MArray<Str, 1> gCoverTypeAbbrevs; // (number 0..10000) abbreviations
    MArray<Str, 1> gStageNames;       // (stage 0..99)
    MArray<Str, 1> gStageAbbrevs;     // (stage 0..99)
    MArray<Var, 1> gStageDescriptions;  // (stage 0..99)
    MArray<I16, 1> gIntervalStarts;   // (0..gNumIntervals)

    // Database keys of the open project's codes (BuildXxxDictionary).
    CodeIDDictionary gTransTypeIDDict;
    CodeIDDictionary gCoverTypeIDDict;
    CodeIDDictionary gStageIDDict;
    CodeIDDictionary gStateClassIDDict;  // keyed by StateClassKey(stage, cover)
    CodeIDDictionary gGroupIDDict;

    // ---- annual, landscape, feedback and trend multipliers --------------
    MArray<I16, 1> gTypeYSG;          // (t)
    MArray<F32, 2> gYearTypeMults;    // (year type 0..5, t)
    // (simulation, timestep, t). Without elements while every multiplier is 1
    // (no project's table takes memory until one is set); the bounds it then
    // takes are kept in gTemporalMultBounds.
    MArray<F64, 3> gTemporalMults;
    std::array<int, 3> gTemporalMultBounds{};
    MArray<Var, 2> gLandscapeMults;   // (t, 0..7)
    MArray<I16, 1> gLandscapeBreaks;  // (0..6)
    MArray<Var, 2> gLFMults;          // (t, 0..6)
    MArray<I16, 1> gTypeLCF;          // (t)
    MArray<I16, 2> gLCFLinks;         // (v, j)
    MArray<Var, 2> gTrendValues;      // (t, 0..100), empty = interpolate
    MArray<I16, 2> gTrendSteps;       // (t, 0..100)
    MArray<I16, 1> gMultOptions;      // (0..3) annual multiplier options

    // ---- pathway sets held ---------------------------------------------
    MArray<I16, 1> gPVTNumbers;       // (p)
    MArray<Str, 1> gPVTNames;         // (p)

    // ---- results of the last run ---------------------------------------
    MArray<F32, 3> gClassStats;       // (layer 0..5, y 0..gYears, class)
    MArray<F32, 3> gTransTypeStats;   // (layer, y, slot 0..NumTTypes)
    MArray<F32, 3> gCoverTypeStats;   // (layer, y, cover-type ordinal)
    MArray<F32, 3> gStageStats;       // (layer, y, stage 0..99)
    MArray<F32, 4> gAttrStats;        // (layer, y, attribute, value index)
    MArray<F32, 4> gCalcAttrStats;    // (layer, y, calculated attribute, value index)
    MArray<I16, 1> gFCCount;          // (c)
    MArray<I16, 3> gFCAges;           // (c, 0 min | 1 max, k)
    MArray<I16, 2> gFCTSD;            // (c, k)
    MArray<F32, 2> gFCProportion;     // (c, k)
    bool gResultsValid = false;
    // The shape of the run the results came from (core/StaleResults.h).
    std::shared_ptr<const ResultsShape> gResultsShape;

    // ---- graph settings --------------------------------------------------
    MArray<I16, 1> gBarGraphTimesteps;  // fixed 0..4 (0..3 used)
    I16 gBarGraphLastIndex = 3;         // highest used index of gBarGraphTimesteps
    MArray<I16, 1> gLineGraphRange;     // fixed 0..1: first, last timestep
    MArray<Flag, 1> gGraphOptions;      // fixed 0..8
    MArray<I16, 1> gGraphIntervalEnds;  // (0..gNumGraphIntervals)
    I16 gNumGraphIntervals = 0;
    I16 gGraphNumStd = 0;               // standard deviations of the graphs' band
    F32 gGraphPercCT = 0;               // central-tendency fraction of the graphs' band

    // ---- files kept with the project and its identity -------------------
    MArray<Str, 1> gProjectFiles;     // (0..10)
    MArray<Str, 1> gDefinitionFiles;  // fixed 0..5, slots 1..5 used
    MArray<Str, 1> gOutputFiles;      // (0..3)
    I32 gProjectID = 0;               // 0 while none is open or never saved
    Str gProjectName;
    Str gProjectDesc;
    I32 gPVTID = 0;
    bool gBulkLoad = false;           // a project is being loaded
    Str gMultFileName;                // transition multiplier file (.mlt) still to be read
    // The load could not read the project's .mlt: the project goes on naming
    // it until it is read or another is imported, and a save stores only the
    // multipliers and limits that stored rows gave or the user changed
    // (store/AreaLimitTables.h), so that the file gives the rest once back.
    bool gMultFileUnread = false;
    Str gAttFileName;                 // attribute file (.ATT)
    MArray<I32, 1> gRegionIDs;        // (r) Region keys written by the last save
    // Initial conditions are set up (the "Init. Conds." status panel is on):
    // the windows set it, the project save reads it.
    bool gICSetUp = false;
    ScenarioHeaderRecord ScenarioHeader;
};

Model& model();

// The temporal multiplier of (simulation s, timestep y, type index t): the
// table's entry (checked), or, while the table has no elements, what a
// table of ones holds there (1, and 0 at index 0).
F64 TemporalMultiplier(const Model& m, int s, int y, int t);
// A fresh model as at start-up, for tests and for a clean program state.
void ResetModel();
