/*
 * Runs parameterized SQL through the shared engine returned by gDB(). It reads the project's code
 * tables into dictionaries that map a code to its database ID, or a name to its code, and stores
 * them in model(). Duplicate codes arrive as error 457 from the dictionaries and are rethrown with
 * the same number and source, but with a message naming the code. The single-row lookups return
 * -1, or true from the bool forms, when no row matches. Each query call replaces the statement
 * held by the shared engine, so queries run one after another.
 */
#include "core/model/DbLookups.h"

#include "core/SharedRoutines.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"

namespace {

// Converted through int32_t so that the long error number is the negative 32-bit value, not a
// large positive one.
constexpr long kCommandTextNotSet = static_cast<int32_t>(0x80040E0Cu);

// Used as the switch default for an unknown Kind; because it never returns, the code after each
// switch runs only with sql set.
[[noreturn]] void NoCommandText(const char* where) {
    throw KelvoError(kCommandTextNotSet, where, "Command text was not set for the command object.");
}

// Each word ends in a blank so it can sit directly before "in your model."; an unknown kind gives
// "".
std::string KindWord(int16_t Kind) {
    switch (Kind) {
    case ckTransType: return "probabilistic transition type ";
    case ckCoverType: return "cover type ";
    case ckStage: return "structural stage ";
    case ckStateClass: return "state class ";
    default: return "";
    }
}

}  // namespace

// SQLString loads both the statement and its bound parameters into the shared engine, then
// RetreiveRecords runs it, so the two calls must stay in this order.
Recordset DbQuery(std::string sql, std::vector<DbValue> params) {
    clsDBEngine& db = gDB();
    db.SQLString(std::move(sql), std::move(params));
    return db.RetreiveRecords();
}

long DbExecute(std::string sql, std::vector<DbValue> params) {
    clsDBEngine& db = gDB();
    db.SQLString(std::move(sql), std::move(params));
    return db.Execute();
}

// ---- CodeNameDictionary ------------------------------------------------------

void CodeNameDictionary::Add(const std::string& name, const std::string& code) {
    // The duplicate is rejected before appending, so entries_ and the positions stored in index_
    // always stay in step.
    if (!index_.emplace(name, entries_.size()).second)
        throw KelvoError(kelvo_err::KeyAlreadyExists, "Scripting.Dictionary",
                         "This key is already associated with an element of this collection");
    entries_.emplace_back(name, code);
}

std::optional<std::string> CodeNameDictionary::Find(const std::string& name) const {
    auto it = index_.find(name);
    if (it == index_.end()) return std::nullopt;
    return entries_[it->second].second;
}

// ---- dictionaries ---------------------------------------------------------------

CodeIDDictionary BuildCodeIDDictionary(int16_t Kind, int32_t ProjectID) {
    const char* sql = nullptr;
    switch (Kind) {
    case ckTransType:
        sql = "SELECT ProbabilisticTransitionTypeID AS ID, ProbabilisticTransitionType AS Code"
              " FROM ProbabilisticTransitionType WHERE ProjectID = ?";
        break;
    case ckCoverType:
        sql = "SELECT CoverTypeID AS ID, CoverType AS Code FROM CoverType WHERE ProjectID = ?";
        break;
    case ckStage:
        sql = "SELECT StructuralStageID AS ID, StructuralStage AS Code FROM StructuralStage WHERE ProjectID = ?";
        break;
    case ckStateClass:
        sql = "SELECT StateClass.StateClassID AS ID, StructuralStage.StructuralStage AS Stage,"
              " CoverType.CoverType AS Cover"
              " FROM StateClass"
              " INNER JOIN CoverType ON CoverType.CoverTypeID = StateClass.CoverTypeID"
              " INNER JOIN StructuralStage ON StructuralStage.StructuralStageID = StateClass.StructuralStageID"
              " WHERE StateClass.ProjectID = ?";
        break;
    default: NoCommandText("BuildCodeIDDictionary");
    }
    // ProjectID is bound as a parameter, never pasted into the SQL text.
    Recordset rs = DbQuery(sql, {ProjectID});
    CodeIDDictionary dict;
    std::string shown;
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            const int32_t id = rs.Fields(0).AsLong();
            if (Kind == ckStateClass) {
                const std::string stage = rs.Fields(1).AsText();
                const std::string cover = rs.Fields(2).AsText();
                // shown is set before Add, so when Add throws it still names the row that caused
                // the duplicate.
                shown = stage + cover;
                // State classes are keyed by StateClassKey, not by the shown stage+cover text, so
                // two classes whose codes concatenate to the same text both get entries.
                dict.Add(StateClassKey(stage, cover), id);
            } else {
                shown = rs.Fields(1).AsText();
                dict.Add(shown, id);
            }
        }
    } catch (const KelvoError& e) {
        // The try wraps the whole loop, so the first duplicate ends the build and no dictionary is
        // returned; other errors pass through unchanged.
        if (e.number != kelvo_err::KeyAlreadyExists) throw;
        throw KelvoError(e.number, e.source,
                         "You have specified the same code '" + shown + "' for more than one " + KindWord(Kind) +
                             "in your model.");
    }
    return dict;
}

CodeNameDictionary BuildCodeNameDictionary(int16_t Kind, int32_t ProjectID) {
    const char* sql = nullptr;
    switch (Kind) {
    case ckTransType:
        sql = "SELECT ProbabilisticTransitionType AS Code, Name FROM ProbabilisticTransitionType WHERE ProjectID = ?";
        break;
    case ckCoverType: sql = "SELECT CoverType AS Code, Abbreviation AS Name FROM CoverType WHERE ProjectID = ?"; break;
    case ckStage:
        sql = "SELECT StructuralStage AS Code, Abbreviation AS Name FROM StructuralStage WHERE ProjectID = ?";
        break;
    default: NoCommandText("BuildCodeNameDictionary");
    }
    Recordset rs = DbQuery(sql, {ProjectID});
    CodeNameDictionary dict;
    std::string name;
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            // The key is the second column (Name or Abbreviation) and the value is the code, so a
            // duplicated name is what raises 457, and the message reports that name.
            name = rs.Fields(1).AsText();
            dict.Add(name, rs.Fields(0).AsText());
        }
    } catch (const KelvoError& e) {
        if (e.number != kelvo_err::KeyAlreadyExists) throw;
        throw KelvoError(e.number, e.source, "Duplicated code '" + name + "' was found in database.");
    }
    return dict;
}

void BuildTransTypeDictionary() {
    Model& m = model();
    // The new dictionary is assigned only once the build succeeds, so a duplicate error leaves the
    // previous gTransTypeIDDict as it was; the three builders below work the same way.
    m.gTransTypeIDDict = BuildCodeIDDictionary(ckTransType, m.gProjectID);
}

void BuildCoverTypeDictionary() {
    Model& m = model();
    m.gCoverTypeIDDict = BuildCodeIDDictionary(ckCoverType, m.gProjectID);
}

void BuildStageDictionary() {
    Model& m = model();
    m.gStageIDDict = BuildCodeIDDictionary(ckStage, m.gProjectID);
}

void BuildStateClassDictionary() {
    Model& m = model();
    m.gStateClassIDDict = BuildCodeIDDictionary(ckStateClass, m.gProjectID);
}

void BuildGroupDictionary() {
    Model& m = model();
    // Unlike the builders above, this one clears the model's dictionary and adds to it directly,
    // so when a duplicate stops the loop the groups read so far stay in it.
    m.gGroupIDDict.Clear();
    Recordset rs = DbQuery("SELECT ProbabilisticTransitionGroupID AS ID, ProbabilisticTransitionGroup AS Code"
                           " FROM ProbabilisticTransitionGroup WHERE ProjectID = ?",
                           {m.gProjectID});
    std::string code;
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            code = rs.Fields(1).AsText();
            m.gGroupIDDict.Add(code, rs.Fields(0).AsLong());
        }
    } catch (const KelvoError& e) {
        if (e.number != kelvo_err::KeyAlreadyExists) throw;
        throw KelvoError(e.number, e.source,
                         "Duplicated Probabilistic Transition Group '" + code +
                             "' was found. Please fix your definition file and import the project again.");
    }
}

// ---- single lookups --------------------------------------------------------------

int32_t GetGroupIDByCode(int16_t GroupNumber) {
    Recordset rs = DbQuery("SELECT ProbabilisticTransitionGroupID AS ID FROM ProbabilisticTransitionGroup"
                           " WHERE ProbabilisticTransitionGroup = ? AND ProjectID = ?",
                           {GroupNumber, model().gProjectID});
    // Returns the first row's ID when several groups share the number, and -1 when none matches.
    return rs.Eof() ? -1 : rs.Fields(0).AsLong();
}

bool GetStateClassIDs(const std::string& Code, int32_t& StateClassID, int32_t& StructuralStageID,
                      int32_t& CoverTypeID) {
    // Matches on the concatenated stage and cover text, the same ambiguous form as StateClassCode;
    // ORDER BY with LIMIT 1 makes the lowest StateClassID win when codes collide.
    Recordset rs = DbQuery(
        "SELECT StateClass.StateClassID, CoverType.CoverTypeID, StructuralStage.StructuralStageID"
        " FROM StateClass"
        " INNER JOIN CoverType ON CoverType.CoverTypeID = StateClass.CoverTypeID"
        " INNER JOIN StructuralStage ON StructuralStage.StructuralStageID = StateClass.StructuralStageID"
        " WHERE StateClass.ProjectID = ?"
        " AND (CAST(StructuralStage.StructuralStage AS TEXT) || CoverType.CoverType) = CAST(? AS TEXT)"
        " ORDER BY StateClass.StateClassID LIMIT 1",
        {model().gProjectID, Code});
    // true means no match, and the three output arguments are left untouched.
    if (rs.Eof()) return true;
    StateClassID = rs.Fields(0).AsLong();
    // Column 1 is CoverTypeID and column 2 is StructuralStageID, which is the reverse of the
    // parameter order.
    CoverTypeID = rs.Fields(1).AsLong();
    StructuralStageID = rs.Fields(2).AsLong();
    return false;
}

bool GetStateClassCodes(int32_t StateClassID, std::string& Code) {
    Recordset rs = DbQuery(
        "SELECT StructuralStage.StructuralStage, CoverType.CoverType"
        " FROM StateClass"
        " INNER JOIN CoverType ON CoverType.CoverTypeID = StateClass.CoverTypeID"
        " INNER JOIN StructuralStage ON StructuralStage.StructuralStageID = StateClass.StructuralStageID"
        " WHERE StateClass.ProjectID = ? AND StateClass.StateClassID = ?",
        {model().gProjectID, StateClassID});
    Code = rs.Eof() ? std::string() : rs.Fields(0).AsText() + rs.Fields(1).AsText();
    // Reports failure as true; a matching row whose stage and cover are both empty text is also
    // reported as not found.
    return Code.empty();
}

bool GetTransTypeByID(int32_t TypeID, std::string& Code) {
    Recordset rs = DbQuery("SELECT ProbabilisticTransitionType FROM ProbabilisticTransitionType"
                           " WHERE ProjectID = ? AND ProbabilisticTransitionTypeID = ?",
                           {model().gProjectID, TypeID});
    Code = rs.Eof() ? std::string() : rs.Fields(0).AsText();
    return Code.empty();
}

bool GetTransTypeByCode(const std::string& Code, int32_t& TypeID) {
    Recordset rs = DbQuery("SELECT ProbabilisticTransitionTypeID FROM ProbabilisticTransitionType"
                           " WHERE ProjectID = ? AND ProbabilisticTransitionType = CAST(? AS TEXT)"
                           " ORDER BY ProbabilisticTransitionTypeID LIMIT 1",
                           {model().gProjectID, Code});
    if (rs.Eof()) return true;
    TypeID = rs.Fields(0).AsLong();
    return false;
}

int32_t LookupID(const std::string& Table, const std::string& Field, const std::string& Value) {
    // Table and column names cannot be bound, so they go through QuoteIdent; only Value is a
    // parameter. The result is the first column of the first row, or -1 when there is none.
    Recordset rs = DbQuery("SELECT * FROM " + QuoteIdent(Table) + " WHERE " + QuoteIdent(Field) + " = ?", {Value});
    return rs.Eof() ? -1 : rs.Fields(0).AsLong();
}

void FillListFromRecordset(Recordset& Records, IListControl& List) {
    List.Clear();
    // Clearing the list and re-running the query means repeated calls neither duplicate items nor
    // start from a cursor left at the end.
    Records.Requery();
    // Each item shows the "Name" field and carries the first column's value as its data.
    for (; !Records.Eof(); Records.MoveNext())
        List.AddItem(Records.Fields("Name").AsText(), Records.Fields(0).AsLong());
}
