/*
 * Runs the model for the current region. RunModel first checks that a region is chosen and that no
 * pathway or reached class would take cells off the landscape. It then copies the region's initial
 * conditions and the attribute tables, builds the run tables and statistics arrays, and hands them
 * to a Simulator with the caller's multiplier steps or the built-in ones. Any std::exception ends
 * in an error box and invalid results. On success the seeds, final conditions and statistics are
 * left in the Model, and the region goes back to the one chosen.
 */
#include "sim/run_model.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <utility>

#include "core/CSession.h"
#include "core/StaleResults.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "sim/init_model.h"
#include "sim/run_multipliers.h"
#include "sim/run_tables.h"
#include "sim/simulator.h"

namespace sim {

const char* const kTSDGroupsQuestion =
    "You are using disturbances that are defined based on time since another disturbance "
    "but you have not defined Associated Groups to use for the calculations. "
    "Do you wish to do so before doing the model run?";

namespace {

// Seconds since local midnight, milliseconds included, scaled so a whole day spans 1,000,000; e.g.
// 06:00:00.500 gives 21600.5 / 86400 × 1e6 ≈ 250005.8.
float TimeOfDaySeed() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const double frac =
        double(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000) / 1000.0;
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
    return float(seconds / 86400.0 * 1000000.0);
}

// A region counts only when its index lies within 1..gNumRegions and within the name array, and
// its name holds something besides spaces.
bool RegionSelected(const Model& m) {
    const int r = m.gCurRegion;
    if (r < 1 || r > m.gNumRegions || r > m.gRegionNames.UBound()) return false;
    const std::string& name = m.gRegionNames(r);
    return name.find_last_not_of(' ') != std::string::npos;
}

// A transition that needs a time since disturbance in the current region.
// Pathways of the current set whose destination (cover type and stage) is
// no class of the set: the cells they move would leave the landscape. The
// text names each missing class and the pathways that lead into it; empty
// when every destination is a class.
std::string MissingDestinations(const Model& m) {
    const int p = m.gCurPVT;
    const int N = std::min<int>(m.gNumClasses, m.gClassPathCount.UBound(2));
    std::map<std::pair<int16_t, int16_t>, std::string> into;   // (stage, cover) -> pathways
    for (int c = 1; c <= N; ++c) {
        // A cover of 0 or less marks a class outside the current set, whose pathways are not
        // checked.
        if (m.gClassCover(p, c) <= 0) continue;
        const int paths = std::min<int>(m.gClassPathCount(p, c), m.gPathType.UBound(3));
        for (int n = 1; n <= paths; ++n) {
            const int16_t type = m.gPathType(p, c, n);
            if (type <= 0) continue;
            const int to = m.gCurPathToClass.InRange(c, n) ? m.gCurPathToClass(c, n) : 0;
            // A destination in 1..MaxClassSlots is a class; 0, including a pair outside
            // gCurPathToClass, or anything above counts as missing.
            if (to >= 1 && to <= MaxClassSlots) continue;
            // Keyed by (stage, cover), so each missing class is named once, in key order, with
            // every pathway into it.
            std::string& list = into[{m.gPathToStage(p, c, n), m.gPathToCover(p, c, n)}];
            list += "\n     " + GetTransTypeCode(type) + " from class " + NumberToLetters(static_cast<int16_t>(c)) +
                    " (" + StateClassCode(m.gClassStage(p, c), GetCoverTypeCode(m.gClassCover(p, c))) + ")";
        }
    }
    std::string text;
    for (const auto& [to, list] : into)
        text += "\n\nThe state class " + StateClassCode(to.first, GetCoverTypeCode(to.second)) +
                " does not exist; these pathways lead into it:" + list;
    return text;
}

// Classes that have no successor (no deterministic pathway, so not even a
// place in the current set) but that cells reach, by succession, by a
// transition or from the initial conditions of the current region: the cells
// would leave the landscape.
std::string ClassesWithoutSuccessor(const Model& m) {
    const int p = m.gCurPVT, r = m.gCurRegion;
    const int N = std::min<int>(m.gNumClasses, std::min(m.gClassPathCount.UBound(2), MaxClassSlots));
    auto code = [&](int c) {
        int16_t cover = m.gClassCover(p, c), stage = m.gClassStage(p, c);
        // A class outside the set has no cover here, so its code falls back to gStateClassParts
        // when that array reaches it.
        if (cover <= 0 && m.gStateClassParts.InRange(2, c)) {
            cover = m.gStateClassParts(1, c);
            stage = m.gStateClassParts(2, c);
        }
        return NumberToLetters(static_cast<int16_t>(c)) + " (" + StateClassCode(stage, GetCoverTypeCode(cover)) + ")";
    };
    auto holdsCells = [&](int c) {
        for (int k = 1; m.gICCount.InRange(r, c) && k <= m.gICCount(r, c); ++k)
            if (m.gICProportion.InRange(r, c, k) && m.gICProportion(r, c, k) > 0) return true;
        return false;
    };
    // With no proportions at all the run spreads cells over every class.
    bool evenSpread = true;
    // Stops at the first class with a positive proportion; evenSpread stays true only when no
    // class has one.
    for (int c = 1; c <= N && evenSpread; ++c) evenSpread = !holdsCells(c);
    std::string text;
    for (int d = 1; d <= N; ++d) {
        const bool inSet = m.gClassCover(p, d) > 0;
        // A class of the set with a deterministic successor is fine; for any other class every way
        // cells arrive is gathered.
        if (inSet && m.gDetSuccessor(d) >= 1) continue;
        std::string from;
        for (int c = 1; c <= N; ++c) {
            if (c == d || m.gClassCover(p, c) <= 0) continue;
            if (m.gDetSuccessor(c) == d) from += "\n     succession from class " + code(c);
            const int paths = std::min<int>(m.gClassPathCount(p, c), m.gPathType.UBound(3));
            for (int n = 1; n <= paths; ++n)
                if (m.gCurPathToClass.InRange(c, n) && m.gCurPathToClass(c, n) == d && m.gPathType(p, c, n) > 0)
                    from += "\n     " + GetTransTypeCode(m.gPathType(p, c, n)) + " from class " + code(c);
        }
        if (holdsCells(d) || (evenSpread && inSet))
            from += "\n     the initial conditions of region '" + m.gRegionNames.at(r) + "'";
        if (!from.empty())
            text += "\n\nThe state class " + code(d) + " has no successor (no deterministic pathway); cells reach it by:" +
                    from;
    }
    return text;
}

// True when some pathway of the current set and region has a minimum TSD above 0 and a positive
// probability; only then is the TSD-group question asked.
bool UsesTSDWindows(const Model& m) {
    const int p = m.gCurPVT, r = m.gCurRegion;
    for (int c = 1; c <= m.gNumClasses && c <= MaxClassSlots; ++c)
        for (int n = 1; n <= m.gClassPathCount(p, c); ++n)
            if (m.gPathMinTSD.at(p, r, c, n) > 0 && m.gPathProb.at(p, r, c, n).toNumber() > 0.0)
                return true;
    return false;
}

void CopyAttributes(const RunAttributeArrays* in, SimState& st) {
    static const RunAttributeArrays none;
    // Without arrays an empty default is used, which turns both kinds of attribute off.
    const RunAttributeArrays& a = in ? *in : none;
    if (a.attCalcCount > 0) {
        // Holds the highest index, one below the count; e.g. 3 calculated attributes store 2.
        st.gAttCalcCount = int16_t(a.attCalcCount - 1);
        st.gAttCalcValues = a.values;
        st.gAttCalcTypes = a.valueTypes;
        st.gAttCalcAttrs = a.valueAttrs;
        st.gAttCalcLimits = a.limits;
        st.gAttCalcTimesteps = a.timesteps;
        st.gAttCalcTimestepCnt = a.timestepCnt;
        st.gUseAttCalcs = true;
        // The values need (MaxClassSlots+1) × (valueTypes+1) × (valueAttrs+1) entries, and the
        // highest calculated index must fit valueAttrs; a shortfall raises subscript out of range
        // before the run starts.
        const size_t need = (MaxClassSlots + 1) * (size_t(a.valueTypes) + 1) * (size_t(a.valueAttrs) + 1);
        if (st.gAttCalcValues.size() < need || a.valueAttrs < st.gAttCalcCount)
            throw KelvoError(kelvo_err::SubscriptOutOfRange, "RunModel", "Subscript out of range");
    } else {
        st.gAttCalcTimestepCnt = 0;
        st.gUseAttCalcs = false;
    }
    st.gAttrMaxIndex = a.attrMaxIndex;
    if (a.attrMaxIndex >= 0) {
        st.gAttrKinds = a.kinds;
        st.gAttrNames = a.names;
        st.gAttrUnits = a.units;
        st.gAttrClassValues = a.classValues;
        st.gAttrClassText = a.classText;
        st.gAttrClassTextRows = a.classTextRows;
        st.gAttrTransValues = a.transValues;
        // Each class carries attrMaxIndex+1 attributes, so class values need MaxClassSlots+1 times
        // that and the text table classTextRows times that.
        const size_t perClass = size_t(a.attrMaxIndex) + 1;
        if (st.gAttrKinds.size() < perClass || st.gAttrClassValues.size() < (MaxClassSlots + 1) * perClass ||
            st.gAttrClassText.size() < size_t(std::max(a.classTextRows, 0)) * perClass)
            throw KelvoError(kelvo_err::SubscriptOutOfRange, "RunModel", "Subscript out of range");
    }
    st.gUseAttributes = st.gAttrMaxIndex >= 0;
}

void BindStats(Model& m, const SimState& st, int years, int numCover, int numTTypes, RunStats& stats) {
    m.gTransTypeStats.Redim(5, years, numTTypes);
    m.gClassStats.Redim(5, years, MaxClassSlots);
    m.gCoverTypeStats.Redim(5, years, numCover);
    m.gStageStats.Redim(5, years, 99);
    // Each accumulator writes straight into the Model array just redimmed, and item counts are
    // bound+1 because the bounds are inclusive; e.g. stages 0..99 give 100.
    auto block = [years](float* data, size_t items) { return StatBlock{data, years, items}; };
    stats.transTypeStats.Attach(block(m.gTransTypeStats.data(), size_t(numTTypes) + 1));
    stats.classStats.Attach(block(m.gClassStats.data(), MaxClassSlots + 1));
    stats.coverTypeStats.Attach(block(m.gCoverTypeStats.data(), size_t(numCover) + 1));
    stats.stageStats.Attach(block(m.gStageStats.data(), 100));
    // Attribute value indices reach the larger of the class and cover-type counts, so both fit one
    // layout.
    const int V = std::max(MaxClassSlots, numCover);
    if (st.gUseAttributes) {
        m.gAttrStats.Redim(5, years, st.gAttrMaxIndex, V);
        stats.attrStats.Attach(block(m.gAttrStats.data(), (size_t(st.gAttrMaxIndex) + 1) * (size_t(V) + 1)));
    }
    if (st.gUseAttCalcs) {
        m.gCalcAttrStats.Redim(5, years, st.gAttCalcCount, V);
        stats.calcAttrStats.Attach(block(m.gCalcAttrStats.data(), (size_t(st.gAttCalcCount) + 1) * (size_t(V) + 1)));
    }
}

void StoreFinalConditions(Model& m, const SimState& st, const Simulator& sim) {
    const auto& fc = sim.finalConditions();
    // records starts at 1 so the per-record arrays keep at least one slot when no class holds
    // cells.
    int last = st.gLastClassUsed, records = 1;
    for (int c = 0; c <= MaxClassSlots; ++c)
        if (!fc[c].empty()) {
            last = std::max(last, c);
            records = std::max(records, int(fc[c].size()));
        }
    // Sized to every class that holds cells at the end, also one above the
    // highest class in use.
    m.gFCCount.Redim(last);
    m.gFCAges.Redim(last, 1, records);
    m.gFCTSD.Redim(last, records);
    m.gFCProportion.Redim(last, records);
    for (int c = 0; c <= last; ++c) {
        m.gFCCount(c) = int16_t(fc[c].size());
        for (size_t j = 0; j < fc[c].size(); ++j) {
            const int k = int(j) + 1;
            m.gFCAges(c, 0, k) = fc[c][j].age;
            m.gFCAges(c, 1, k) = fc[c][j].age;
            m.gFCTSD(c, k) = fc[c][j].tsd;
            m.gFCProportion(c, k) = fc[c][j].proportion;
        }
    }
}

void StoreSeeds(Model& m, const Simulator& sim) {
    // Redim takes the upper bound, so n seeds fill indices 0..n-1.
    m.gSimulationSeeds.Redim(int(sim.simulationSeeds.size()) - 1);
    for (size_t s = 0; s < sim.simulationSeeds.size(); ++s) m.gSimulationSeeds(int(s)) = sim.simulationSeeds[s];
}

}  // namespace

void RunModel(const RunContext& ctx) {
    Model& m = model();
    RunSettings& rs = runSettings();
    SimState& st = simState();
    IRunObserver noWindows;
    IRunObserver& obs = ctx.observer ? *ctx.observer : noWindows;
    // A negative seed before the run means a clock seed was asked for; the failure handler uses
    // this to restore it.
    const float seedBefore = rs.gRandomSeed;
    // Cleared on entry, so every early return and every failure leaves no valid results.
    m.gResultsValid = false;
    // A region sequence moves the current region while it runs; the region
    // the user chose stays the project's, so that the next run, and the
    // project saved after this one, start where this run started.
    struct KeepRegion {
        int16_t& region;
        // Taken at construction, before the run moves the region; the destructor puts it back on
        // every exit, thrown or not.
        const int16_t chosen = region;
        ~KeepRegion() { region = chosen; }
    } keepRegion{m.gCurRegion};

    try {
        if (!RegionSelected(m)) {
            MsgBox("A management region must be selected before running the model.", mb::OKOnly, "WARNING");
            return;
        }
        // Both checks run before anything is changed, and their texts are joined into one message.
        if (const std::string missing = MissingDestinations(m) + ClassesWithoutSuccessor(m); !missing.empty()) {
            MsgBox("The run cannot start: cells would leave the landscape." + missing + "\n\nThe run will not be done!",
                   mb::Exclamation, "ERROR");
            return;
        }
        // The run works on its own copy of the region's initial conditions:
        // an even spread given for the run never reaches the model.
        RunInitialConditions ic = CopyInitialConditions(m, m.gCurRegion);
        ApplyEvenSpread(m, ic);

        if (rs.gDoVariations && rs.gMCSequence == 2 &&
            (m.gProjectFiles.UBound() < 7 || m.gProjectFiles(7).empty())) {
            MsgBox("You must ensure that you have created a file containing the annual multipliers "
                   "and put that filename in the Run Screen.",
                   mb::OKOnly, "Warning");
            return;
        }
        if (!rs.gBatchRunning && rs.gUseTSD && m.gTSDGroupDict.empty() && UsesTSDWindows(m)) {
            const int answer = MsgBox(kTSDGroupsQuestion, mb::YesNoCancel, "Warning");
            if (answer == mb::Cancel) return;
            if (answer == mb::Yes) {
                obs.ShowTSDGroups();
                obs.SetTSDRun();
            }
        }
        obs.UnloadGraphWindow();
        // With no timestep count set, the run is lengthened to the largest of the four bar-graph
        // timesteps.
        if (rs.gYears < 1)
            for (int i = 0; i <= 3; ++i)
                if (m.gBarGraphTimesteps(i) > rs.gYears) rs.gYears = m.gBarGraphTimesteps(i);
        obs.RestoreDiagramWindow();
        obs.ShowRunStatus(0, "");

        CopyAttributes(ctx.attributes, st);

        // A false from InitModel ends the run with only the progress bar hidden.
        if (!InitModel(m, rs, st, ic)) {
            obs.SetProgressBarVisibility(false);
            return;
        }

        RunTables rt = BuildRunTables(m, rs, session(), ic.region, ic);
        // The run tables take the last class in use and the area-limit switch from the state
        // InitModel filled.
        rt.lastClassUsed = st.gLastClassUsed;
        rt.useAreaLimits = st.gUseAreaLimits;
        st.ReportTSDGroup = FirstTSDGroupUsed(m);

        RunStats stats;
        BindStats(m, st, rs.gYears, rt.numCoverTypes, rt.numTTypes, stats);
        Simulator sim(rt, st, stats);
        // Lives until RunModel returns, so it can stand in whenever the caller brings no
        // multipliers.
        RunMultipliers builtin(m, rs);
        IRunMultipliers* const multipliers = ctx.multipliers ? ctx.multipliers : &builtin;
        sim.detailedOutput = ctx.detailedOutput;
        sim.observer = &obs;
        sim.multipliers = multipliers;
        // Passed by address, so a region sequence moves the Model's own gCurRegion, which
        // keepRegion later restores.
        sim.curRegion = &m.gCurRegion;
        sim.randomSeed = rs.gRandomSeed;
        sim.threads = ctx.threads;
        sim.clockSeed = ctx.clockSeed ? ctx.clockSeed : TimeOfDaySeed;

        // The multipliers' run-start modes belong to the landscape set-up.
        try {
            // A failure here gets its own message and returns, skipping the general error box
            // below.
            multipliers->RunStart(sim);
        } catch (const std::exception&) {
            MsgBox("Error occurred while initializing the model.", mb::OKOnly, "ERROR");
            obs.SetProgressBarVisibility(false);
            return;
        }
        try {
            sim.Simulate();
        } catch (...) {
            obs.CloseProgressWindow();
            StoreSeeds(m, sim);
            throw;
        }
        StoreSeeds(m, sim);
        StoreFinalConditions(m, st, sim);
        rs.gRandomSeed = sim.randomSeed;
        // The results belong to the region the run was started in.
        m.gCurRegion = keepRegion.chosen;
        ResultsMade();
    } catch (const std::exception& e) {
        // A KelvoError shows its description, any other exception its what() text.
        const KelvoError* ke = dynamic_cast<const KelvoError*>(&e);
        const std::string desc = ke ? ke->description : std::string(e.what());
        MsgBox("The following error occurred:\n\n" + desc + "\n\nThe run will not be done!", mb::Exclamation,
               "ERROR");
        obs.SetProgressBarVisibility(false);
        // A clock seed taken for the failed run must not stay behind as a
        // fixed seed.
        if (seedBefore < 0) rs.gRandomSeed = -1.0f;
        m.gResultsValid = false;
    }
}

}  // namespace sim
