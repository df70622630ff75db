/*
 * Writes and reads the simulation output kept per project in OutputEndingConditions,
 * OutputProbabilisticTransitionMean and OutputTime. Each writer deletes the project's rows and
 * inserts new ones. The rows come either from the current results in the model statistics or from
 * the copy held in DBOutputState, and keys are looked up in code dictionaries rebuilt first.
 * Results just written are read back into that copy, so a later save without results writes them
 * again. A load reads the time row first and reads the other two tables only when that row marks
 * output present.
 */
#include "store/StoredOutput.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/CSession.h"
#include "core/StaleResults.h"
#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"
#include "store/DbValues.h"
#include "store/StoreDetail.h"

namespace {

constexpr const char* kModule = "DBRelated";

DBOutputState& State() { return dbOutput(); }

template <class Fn>
auto Prefixed(const std::string& text, Fn&& fn) -> decltype(fn()) {
    return store_detail::WithPrefix(text, std::forward<Fn>(fn));
}

// Every key lookup below goes through these dictionaries, so they are rebuilt before any write or
// load.
void RebuildDictionaries() {
    BuildCoverTypeDictionary();
    BuildStageDictionary();
    BuildStateClassDictionary();
    BuildTransTypeDictionary();
    BuildGroupDictionary();
}

void Made(int steps) {
    // The count is clamped to the 16-bit range, so 40000 is reported as 32767.
    if (IProgress* p = host().progress) p->Made(static_cast<int16_t>(std::clamp(steps, -32768, 32767)));
}
void ProgressPrompt(const char* text) {
    if (IProgress* p = host().progress) p->Prompt(text);
}

// Ending-conditions rows for gProjectID; returns the loaded rows that found
// no class of the model (always 0 when writing results).
int WriteEndingConditions(bool fromResults) {
    const Model& m = model();
    const DBOutputState& s = State();
    DbExecute("DELETE FROM OutputEndingConditions WHERE ProjectID = ?", {m.gProjectID});
    const char* insert =
        "INSERT INTO OutputEndingConditions (ProjectID, StateClassID, ECPercent, ECmin, ECmax, ECSD)"
        " VALUES (?, ?, ?, ?, ?, ?)";
    if (fromResults) {
        // keys is indexed by class index; a 0 key means the class has no stored row.
        const std::vector<int32_t> keys = store_detail::StoredClassKeys();
        // Each row holds the statistics at the last timestep, gYears: slots 4, 2, 3 and 5 go to
        // percent, min, max and SD.
        const int16_t y = runSettings().gYears;
        const int last = std::min<int>(m.gNumClasses, MaxClassSlots);
        const auto& st = m.gClassStats;
        for (int c = 1; c <= last; ++c) {
            // A class with nothing in slot 1 of gClassCover, or without a stored key, gets no row.
            if (m.gClassCover.at(1, c) <= 0 || keys[c] == 0) continue;
            DbExecute(insert, {m.gProjectID, keys[c], SingleForDb(st.at(4, y, c)), SingleForDb(st.at(2, y, c)),
                               SingleForDb(st.at(3, y, c)), SingleForDb(st.at(5, y, c))});
        }
        return 0;
    }
    if (!s.gOutputInDB) return 0;
    const store_detail::ClassFinder finder(m.gNumClasses);
    int missing = 0;
    for (const StoredEndingCondition& ec : s.gDBOutputEC) {
        // A loaded row is matched by its stage number as text and its cover code. It counts as
        // missing when no class has them, when the class has nothing in slot 1 of gClassCover, or
        // when the class has no stored key.
        const int c = finder.Find(std::to_string(ec.stage), ec.cover);
        const int32_t key = c > 0 && m.gClassCover.at(1, c) > 0
                                ? store_detail::KeyOf(m.gStateClassIDDict, StateClassKey(ec.stage, ec.cover))
                                : 0;
        if (key == 0) {
            ++missing;
            continue;
        }
        DbExecute(insert, {m.gProjectID, key, ec.ECPercent, ec.ECmin, ec.ECmax, ec.ECSD});
    }
    return missing;
}

void WriteGroupMeans(bool fromResults) {
    const Model& m = model();
    const DBOutputState& s = State();
    ProgressPrompt("Saving Mean Output");
    DbExecute("DELETE FROM OutputProbabilisticTransitionMean WHERE ProjectID = ?", {m.gProjectID});
    const char* insert =
        "INSERT INTO OutputProbabilisticTransitionMean (ProjectID, ProbabilisticTransitionGroupID, IntervalStart,"
        " IntervalEnd, MeanPercent) VALUES (?, ?, ?, ?, ?)";
    // Groups are keyed by their number written as text.
    auto groupKey = [&](int g) { return store_detail::KeyOf(m.gGroupIDDict, std::to_string(g)); };
    if (fromResults) {
        const auto& st = m.gTransTypeStats;
        const int lastTimestep = st.UBound(2);
        // First and last timestep of each interval. A project without an
        // interval (its list erased) has the one over the whole run, which
        // is also what its next load gives it.
        std::vector<std::pair<int, int>> intervals;
        const int held = std::min<int>(m.gNumGraphIntervals, m.gGraphIntervalEnds.UBound(1));
        for (int k = 0; k < held; ++k)
            intervals.emplace_back(k == 0 ? 1 : m.gGraphIntervalEnds(k) + 1, m.gGraphIntervalEnds(k + 1));
        if (intervals.empty()) intervals.emplace_back(1, runSettings().gYears);
        // Every group slot the statistics keep, not only as many as there are types.
        const int lastGroup = std::min<int>(session().MaxDistGrps, st.UBound(3) - 2);
        for (int g = 1; g <= lastGroup; ++g) {
            const int32_t key = groupKey(g);
            if (key > 0) {
                for (const auto& [start, end] : intervals) {
                    // An interval outside the run's timesteps has no mean.
                    if (end < start || end > lastTimestep) continue;
                    double sum = 0;
                    // The mean is taken over statistic slot 4 of each timestep: a sum of 50 over
                    // 11..20 stores 5.
                    for (int t = start; t <= end; ++t) sum += st(4, t, TransGroupSlot(g));
                    DbExecute(insert, {m.gProjectID, key, start, end, sum / (end - start + 1)});
                }
            }
            // Progress moves once per group slot, also for groups without a key.
            Made(g);
        }
        return;
    }
    if (!s.gOutputInDB) return;
    int i = 0;
    for (const StoredGroupMean& row : s.gDBOutputPTMean) {
        ++i;
        const int32_t key = groupKey(row.group);
        if (key > 0) DbExecute(insert, {m.gProjectID, key, row.intervalStart, row.intervalEnd, row.meanPercent});
        // For loaded rows, progress counts rows rather than groups.
        Made(i);
    }
}

void WriteOutputTime(bool fromResults) {
    const Model& m = model();
    const DBOutputState& s = State();
    DbExecute("DELETE FROM OutputTime WHERE ProjectID = ?", {m.gProjectID});
    // One row is always written. Without results or loaded output, its time and count are null,
    // which LoadOutputTimeFromDB reads as no output.
    std::optional<std::time_t> when;
    DbValue number = DbValue::Null();
    if (fromResults) {
        when = MainFormOutputTime()[1];
        number = runSettings().gNumberMC;
    } else if (s.gOutputInDB) {
        when = s.gDBOutputTime;
        number = s.gDBOutputNumberMC;
    }
    const DbValue time = when ? DbValue(DbDateText(*when)) : DbValue::Null();
    DbExecute("INSERT INTO OutputTime (ProjectID, OutputTime, NumberMC) VALUES (?, ?, ?)", {m.gProjectID, time, number});
}

// These wrappers only add the module text before a failure's description; they return true or
// raise.
bool SaveEC(bool fromResults) {
    Prefixed(std::string(kModule) + ".SaveECToDB() - Error Saving Ending Conditions To DB.\r\n",
             [&] { WriteEndingConditions(fromResults); });
    return true;
}
bool SavePTMean(bool fromResults) {
    Prefixed(std::string(kModule) + ".SavePTMeanOutToDB() - Error Saving PTMeanOutput To DB.\r\n",
             [&] { WriteGroupMeans(fromResults); });
    return true;
}
bool SaveTime(bool fromResults) {
    Prefixed("Error Saving Output Time To DB. ", [&] { WriteOutputTime(fromResults); });
    return true;
}

// Declared ahead because the readers are defined after LoadOutputTimeFromDB, but HoldStoredResults
// needs them.
bool ReadEndingConditions();
void ReadGroupMeans();

// The results just stored become the project's stored output, as if loaded:
// a later save without valid results writes these, never older ones. The
// mark for deletion concerned the output stored before them.
void HoldStoredResults() {
    DBOutputState& s = State();
    // Reading back through the joins gives each row its stage and cover codes, the form that a
    // write from loaded output matches on.
    ReadEndingConditions();
    ReadGroupMeans();
    s.gDBOutputTime = MainFormOutputTime()[1];
    s.gDBOutputNumberMC = runSettings().gNumberMC;
    s.gOutputInDB = true;
    s.gDeleteDBOutput = false;
}

void SaveOutput(bool fromResults) {
    RebuildDictionaries();
    DBOutputState& s = State();
    if (fromResults) {
        SaveEC(true);
        SavePTMean(true);
        SaveTime(true);
        HoldStoredResults();
        return;
    }
    if (!s.gOutputInDB) return;  // neither results nor loaded output: nothing to store
    // Loaded output is written again under the new class keys first; it is
    // kept only when it still covers exactly the project's classes.
    const int missing = Prefixed(
        std::string(kModule) + ".SaveECToDB() - Error Saving Ending Conditions To DB.\r\n",
        [&] { return WriteEndingConditions(false); });
    // A loaded row that found no class, a class without a row, or a row without a class drops the
    // whole stored output.
    if (missing != 0 || CountOutputClassMismatch(model().gProjectID) != 0) {
        // gOutputInDB is cleared only when the delete reports 0, which it does for any positive
        // project key.
        if (DeleteDBOutput(model().gProjectID) == 0) s.gOutputInDB = false;
        return;
    }
    SavePTMean(false);
    SaveTime(false);
}

}  // namespace

int32_t DeleteDBOutput(int32_t projectID) {
    // A non-positive key touches nothing and returns -1.
    if (projectID <= 0) return -1;
    clsDBEngine& db = gDB();
    db.StartTrans();
    try {
        DbExecute("DELETE FROM OutputEndingConditions WHERE ProjectID = ?", {projectID});
        DbExecute("DELETE FROM OutputProbabilisticTransitionMean WHERE ProjectID = ?", {projectID});
        DbExecute("DELETE FROM OutputTime WHERE ProjectID = ?", {projectID});
        db.CommtTrans();
    } catch (const KelvoError& e) {
        db.RollbckTrans();
        // The failure keeps its number and description; its source gains this function, as in
        // "X:DBRelated.DeleteDBOutput()".
        throw KelvoError(e.number, e.source + ":" + kModule + ".DeleteDBOutput()", e.description);
    }
    return 0;
}

int32_t CountOutputClassMismatch(int32_t projectID) {
    if (projectID <= 0) return -1;
    // Counts the symmetric difference between the project's classes and the classes holding ending
    // conditions: classes 1, 2, 3 against rows for 2, 3, 4 give 2. UNION drops duplicates, so 0
    // means the two sets match.
    Recordset rs = DbQuery(
        "SELECT StateClassID FROM StateClass WHERE ProjectID = ?1 AND StateClassID NOT IN"
        " (SELECT StateClassID FROM OutputEndingConditions WHERE ProjectID = ?1)"
        " UNION"
        " SELECT StateClassID FROM OutputEndingConditions WHERE ProjectID = ?1 AND StateClassID NOT IN"
        " (SELECT StateClassID FROM StateClass WHERE ProjectID = ?1)",
        {projectID});
    return static_cast<int32_t>(rs.RecordCount());
}

// Current results are written only while ResultsAreValid holds; otherwise the loaded copy, if any,
// is written.
void SaveOutputToDB() { SaveOutput(ResultsAreValid()); }
void KeepLoadedOutput() {
    if (State().gOutputInDB) SaveOutput(false);
}

bool SaveECToDB() { return SaveEC(ResultsAreValid()); }
bool SavePTMeanOutToDB() { return SavePTMean(ResultsAreValid()); }
bool SaveOutputTimeToDB() { return SaveTime(ResultsAreValid()); }

// The held copy is emptied and the deletion mark dropped before the time row decides whether the
// other tables are read.
void LoadDBOutput() {
    RebuildDictionaries();
    ResetDBOutputArrays();
    State().gDeleteDBOutput = false;
    LoadOutputTimeFromDB();
    if (State().gOutputInDB) {
        LoadECFromDB();
        LoadPTMeanOutFromDB();
    }
}

void LoadOutputTimeFromDB() {
    DBOutputState& s = State();
    // Index 0 is left empty, since the whole pair is replaced.
    std::array<std::optional<std::time_t>, 2> times{};
    Recordset rs = DbQuery("SELECT OutputTime, NumberMC FROM OutputTime WHERE ProjectID = ?", {model().gProjectID});
    rs.DescribeRows([](const Recordset&) { return std::string("The time of the stored results"); });
    // The row a save writes without results has no count; a time that was
    // not known is stored empty.
    if (!rs.Eof() && !rs.Fields(1).IsNull()) {
        // An unreadable time becomes empty, but the output still counts as present.
        times[1] = ParseDbDate(rs.Fields(0).TextOrEmpty());
        s.gDBOutputTime = times[1];
        s.gDBOutputNumberMC = rs.Fields(1).AsInt();
        s.gOutputInDB = true;
    }
    rs.Close();
    MainFormOutputTime() = times;
}

namespace {

// The project's ending-conditions rows into the loaded copy; false when it has none.
bool ReadEndingConditions() {
    const Model& m = model();
    DBOutputState& s = State();
    Recordset rs = DbQuery(
        "SELECT ss.StructuralStage, ct.CoverType, oc.ECPercent, oc.ECmin, oc.ECmax, oc.ECSD"
        " FROM OutputEndingConditions oc"
        " INNER JOIN StateClass sc ON sc.StateClassID = oc.StateClassID"
        " INNER JOIN CoverType ct ON ct.CoverTypeID = sc.CoverTypeID"
        " INNER JOIN StructuralStage ss ON ss.StructuralStageID = sc.StructuralStageID"
        " WHERE oc.ProjectID = ? ORDER BY oc.rowid",
        {m.gProjectID});
    rs.DescribeRows([](const Recordset& r) {
        return "The stored ending conditions of class " + r.Raw(0).AsText() + r.Raw(1).AsText();
    });
    // The copy is emptied before the Eof test, so a project without rows keeps no earlier copy.
    s.gDBOutputEC.clear();
    if (rs.Eof()) return false;
    s.gDBOutputEC.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        StoredEndingCondition ec;
        ec.stage = rs.Fields(0).AsInt();
        ec.cover = rs.Fields(1).AsText();
        ec.ECPercent = rs.Fields(2).AsDouble();
        ec.ECmin = rs.Fields(3).AsDouble();
        ec.ECmax = rs.Fields(4).AsDouble();
        ec.ECSD = rs.Fields(5).AsDouble();
        s.gDBOutputEC.push_back(std::move(ec));
    }
    return true;
}

void ReadGroupMeans() {
    DBOutputState& s = State();
    // Rows come in rowid order, as the ending conditions do.
    Recordset rs = DbQuery(
        "SELECT g.ProbabilisticTransitionGroup, om.IntervalStart, om.IntervalEnd, om.MeanPercent"
        " FROM ProbabilisticTransitionGroup g INNER JOIN OutputProbabilisticTransitionMean om"
        "   ON g.ProbabilisticTransitionGroupID = om.ProbabilisticTransitionGroupID"
        " WHERE om.ProjectID = ? ORDER BY om.rowid",
        {model().gProjectID});
    rs.DescribeRows([](const Recordset& r) {
        return "The stored mean of transition group " + r.Raw(0).AsText() + " for timesteps " + r.Raw(1).AsText() +
               " to " + r.Raw(2).AsText();
    });
    s.gDBOutputPTMean.clear();
    s.gDBOutputPTMean.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext())
        s.gDBOutputPTMean.push_back({rs.Fields(0).AsInt(), rs.Fields(1).AsInt(), rs.Fields(2).AsInt(),
                                     rs.Fields(3).AsDouble()});
}

}  // namespace

void LoadECFromDB() {
    Model& m = model();
    // A negative gYears is dimensioned as 0. A project with no ending-conditions rows has its
    // results marked invalid.
    m.gClassStats.Redim(5, std::max<int>(runSettings().gYears, 0), MaxClassSlots);
    if (!ReadEndingConditions()) m.gResultsValid = false;
}

void LoadPTMeanOutFromDB() {
    ProgressPrompt("Reading Mean Output");
    ReadGroupMeans();
}

std::string DbDateText(std::time_t t) {
    std::tm local{};
    // localtime_r converts to local time; the text has the form YYYY-MM-DD HH:MM:SS.
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

std::optional<std::time_t> ParseDbDate(const std::string& text) {
    std::tm tm{};
    int consumed = 0;
    // %n records how many characters were read and is not counted among the six fields. Trailing
    // text or fewer than six fields therefore gives nullopt.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &consumed) != 6 ||
        static_cast<size_t>(consumed) != text.size())
        return std::nullopt;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // tm_isdst -1 lets mktime decide daylight saving. A time that mktime cannot represent returns
    // -1, and so nullopt.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return t;
}
