// Calculated attributes in the project database: CalculatedAttribute with
// its values and limits. Saving deletes the rows and writes them again, so
// every key is new; values refer to classes and transition types by the
// keys of the open project's rows, matched through their codes.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "attributes/CAttrs.h"
#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "platform/host.h"

namespace {

// Row ID of the last INSERT on this connection, narrowed to 32 bits; each Save calls it right
// after its own INSERT so that it names that row.
int32_t NewKey(SqliteDb& c) { return static_cast<int32_t>(c.LastInsertRowId()); }

// A text column that must hold a value (a project load names it).
std::string RequiredText(const Field& v) {
    // A null column throws InvalidUseOfNull instead of handing back the text read here.
    std::string text = v.AsText();
    if (v.IsNull()) throw KelvoError(db_err::InvalidUseOfNull, "CAttrs", "Invalid use of Null");
    return text;
}

Recordset Rows(clsDBEngine& db, std::string sql, std::vector<DbValue> params) {
    // Sets the statement and its parameters on the engine, then fetches the matching rows.
    db.SQLString(std::move(sql), std::move(params));
    return db.RetreiveRecords();
}

std::string AttributeNamed(const DbValue& name, const DbValue& key) {
    // With a null name the attribute is named by its key instead; key 12 gives "the calculated
    // attribute (key 12)".
    return name.IsNull() ? "the calculated attribute (key " + key.AsText() + ")"
                         : "the calculated attribute '" + name.AsText() + "'";
}

// Keys of the project's state classes and transition types by code. A
// class is named by its stage and cover-type codes together, so two
// classes whose joined code texts happen to match are never confused.
struct ProjectKeys {
    std::unordered_map<std::string, int32_t> classes;   // StateClassKey -> StateClassID
    std::unordered_map<std::string, int32_t> types;     // code -> lowest key

    // Rows come in ascending key order and emplace keeps the first entry, so when two rows share a
    // code the lowest key wins.
    ProjectKeys(SqliteDb& c, int32_t projectID) {
        c.ForEachRow(
            "SELECT sc.StateClassID, ss.StructuralStage, ct.CoverType "
            "FROM StateClass sc "
            "JOIN CoverType ct ON ct.CoverTypeID = sc.CoverTypeID "
            "JOIN StructuralStage ss ON ss.StructuralStageID = sc.StructuralStageID "
            "WHERE sc.ProjectID = ? ORDER BY sc.StateClassID",
            {projectID}, [&](SqliteStatement& s) {
                // Column 1 is the stage and column 2 the cover-type code, the same order ClassKey
                // passes from the model.
                classes.emplace(StateClassKey(s.Column(1).AsInt(), s.Column(2).AsText()),
                                s.Column(0).AsLong());
            });
        c.ForEachRow(
            "SELECT ProbabilisticTransitionTypeID, ProbabilisticTransitionType "
            "FROM ProbabilisticTransitionType WHERE ProjectID = ? "
            "ORDER BY ProbabilisticTransitionTypeID",
            {projectID}, [&](SqliteStatement& s) {
                types.emplace(s.Column(1).AsText(), s.Column(0).AsLong());
            });
    }

    // The key of the class at index c of the state-class table; -1 when
    // the project has no such class.
    int32_t ClassKey(int32_t c) const {
        const Model& m = model();
        // Index 0 and indexes past the table's second bound have no class; gStateClassParts(1, c)
        // holds the cover-type number and (2, c) the stage.
        if (c < 1 || c > m.gStateClassParts.UBound(2)) return -1;
        const std::string cover = GetCoverTypeCode(m.gStateClassParts(1, c));
        if (cover.empty()) return -1;
        auto it = classes.find(StateClassKey(m.gStateClassParts(2, c), cover));
        return it == classes.end() ? -1 : it->second;
    }

    // The key of the transition type at index t; -1 when there is none.
    int32_t TypeKey(int32_t t) const {
        const Model& m = model();
        // The index must lie within both the model's type count and the code table's bound.
        if (t < 1 || t > m.gNumTransTypes || t > m.gTypeCodeByIndex.UBound(1)) return -1;
        const std::string code = GetTransTypeCode(m.gTypeCodeByIndex(t));
        if (code.empty()) return -1;
        auto it = types.find(code);
        return it == types.end() ? -1 : it->second;
    }
};

// The project a calculated attribute belongs to.
int32_t ProjectOfAttribute(SqliteDb& c, int32_t attributeID) {
    // Stays 0 when no row has that ID; ProjectKeys built for project 0 would then be read with
    // that value.
    int32_t project = 0;
    c.ForEachRow("SELECT ProjectID FROM CalculatedAttribute WHERE CalculatedAttributeID = ?",
                 {attributeID},
                 [&](SqliteStatement& s) { project = s.Column(0).AsLong(); });
    return project;
}

void ReportLeftOut(const std::string& name, int32_t count, bool saving) {
    // Picks the singular forms for a count of 1: 1 gives "1 value ... refers ... was not saved.",
    // 3 gives "3 values ... refer ... were not saved."
    const bool one = count == 1;
    MsgBox(std::to_string(count) + (one ? " value" : " values") +
               " of the calculated attribute \"" + name + (one ? "\" refers" : "\" refer") +
               " to a state class or transition type that the project does not have and " +
               (one ? "was" : "were") + (saving ? " not saved." : " not loaded."),
           mb::Exclamation, "Warning");
}

}  // namespace

// Each attribute's row is inserted first and its new key taken as its ID before its values and
// limits are saved, since both write their rows under that ID.
int32_t CAttrs::Save(int32_t projectID, clsDBEngine* db) {
    if (!db) return -1;
    SqliteDb& c = db->Connection();
    // Removes every attribute row of the project before the set is written again, so attributes no
    // longer in the set do not remain.
    c.Exec("DELETE FROM CalculatedAttribute WHERE ProjectID = ?", {projectID});
    for (const Ptr& attr : items_) {
        c.Exec("INSERT INTO CalculatedAttribute (ProjectID, Name, Units, Description) "
               "VALUES (?, ?, ?, ?)",
               {projectID, attr->Name(), attr->Units(), attr->Description()});
        // The ID changes, but the collection keeps the key the attribute was inserted under, so
        // Item with IdKey of the new ID does not find it.
        attr->ID(NewKey(c));
        attr->Values().Save(attr->ID(), db);
        attr->Limits().Save(attr->ID(), db);
        if (attr->Values().LeftOut() > 0)
            ReportLeftOut(attr->Name(), attr->Values().LeftOut(), true);
        // Clears only the attribute's own flag; values and limits clear theirs row by row in their
        // own Save.
        attr->Modified(false);
    }
    return 0;
}

int32_t CAttValues::Save(int32_t attributeID, clsDBEngine* db) {
    if (!db) return -1;
    SqliteDb& c = db->Connection();
    // Counted afresh on each save; the set's Save reads it right after this call.
    leftOut_ = 0;
    c.Exec("DELETE FROM CalculatedAttributeValue WHERE CalculatedAttributeID = ?", {attributeID});
    // The DELETE above has already run, so an attribute with no values ends with no value rows.
    if (Count() == 0) return 0;
    // The keys are read once per attribute, from the project its row belongs to.
    const ProjectKeys keys(c, ProjectOfAttribute(c, attributeID));
    for (const Ptr& v : items_) {
        const int32_t classKey = keys.ClassKey(v->StateClassID());
        const int32_t typeKey = keys.TypeKey(v->TransitionTypeID());
        // A value whose class or type has no row in the project is skipped but kept in memory,
        // with its change flag still set.
        if (classKey < 0 || typeKey < 0) {
            ++leftOut_;   // never under another value's keys
            continue;
        }
        c.Exec("INSERT INTO CalculatedAttributeValue "
               "(CalculatedAttributeID, StateClassID, ProbabilisticTransitionTypeID, Quantity) "
               "VALUES (?, ?, ?, ?)",
               {attributeID, classKey, typeKey, v->value()});
        // The value takes the new row's key as its ID; its collection key is unchanged.
        v->ID(NewKey(c));
        v->Modified(false);
    }
    return 0;
}

int32_t CAttCalcLimits::Save(int32_t attributeID, clsDBEngine* db) {
    if (!db) return -1;
    SqliteDb& c = db->Connection();
    // Every limit row of the attribute is replaced by the limits in collection order.
    c.Exec("DELETE FROM CalculatedAttributeLimit WHERE CalculatedAttributeID = ?", {attributeID});
    for (const Ptr& lim : items_) {
        c.Exec("INSERT INTO CalculatedAttributeLimit "
               "(CalculatedAttributeID, StepStart, StepEnd, LimitMin, LimitMax) "
               "VALUES (?, ?, ?, ?, ?)",
               {attributeID, lim->StepStart(), lim->StepEnd(), lim->Minimum(), lim->Maximum()});
        lim->ID(NewKey(c));
        lim->Modified(false);
    }
    return 0;
}

int32_t CAttrs::Load(int32_t projectID, clsDBEngine* db) {
    // A null database gives -1; otherwise the result is the count of attributes held afterwards.
    if (!db) return -1;
    // Jet compares names without regard to case; keep that order.
    Recordset rs = Rows(*db,
                        "SELECT CalculatedAttributeID, Name, Units, Description FROM CalculatedAttribute "
                        "WHERE ProjectID = ? ORDER BY Name COLLATE NOCASE, CalculatedAttributeID",
                        {projectID});
    // The description starts from AttributeNamed, whose lowercase first letter is raised so the
    // text can begin a sentence: "the calculated attribute 'X'" becomes "The calculated attribute
    // 'X'".
    rs.DescribeRows([](const Recordset& r) {
        std::string named = AttributeNamed(r.Raw(1), r.Raw(0));
        named[0] = 'T';
        return named;
    });
    // The set is replaced only once every attribute has been read whole.
    std::vector<std::shared_ptr<CAttr>> read;
    for (; !rs.Eof(); rs.MoveNext()) {
        auto attr = std::make_shared<CAttr>();
        // The database key becomes the ID, so the Values and Limits loads below get a key of 1 or
        // more and pass their check.
        attr->ID(rs.Fields(0).AsLong());
        attr->Name(RequiredText(rs.Fields(1)));
        attr->Units(RequiredText(rs.Fields(2)));
        attr->Description(RequiredText(rs.Fields(3)));
        attr->Values().Load(attr->ID(), db);
        attr->Limits().Load(attr->ID(), db);
        if (attr->Values().LeftOut() > 0)
            ReportLeftOut(attr->Name(), attr->Values().LeftOut(), false);
        // Cleared after loading, because the setters above raised the flag while filling the
        // fields.
        attr->Modified(false);
        read.push_back(std::move(attr));
    }
    // With no rows read, Clear is skipped and the attributes already held stay.
    if (!read.empty()) Clear();
    for (auto& attr : read) items_.Add(attr, IdKey(attr->ID()));
    return Count();
}

int32_t CAttValues::Load(int32_t attributeID, clsDBEngine* db) {
    // IDs below 1, such as the negative ones MakeNew and Copy give, return -1 without reading.
    if (!db || attributeID < 1) return -1;
    const Model& m = model();
    Recordset rs = Rows(*db,
                        "SELECT v.CalculatedAttributeValueID, v.Quantity, ss.StructuralStage, ct.CoverType, "
                        "pt.ProbabilisticTransitionType, v.StateClassID, v.ProbabilisticTransitionTypeID, a.Name "
                        "FROM CalculatedAttributeValue v "
                        "INNER JOIN CalculatedAttribute a ON a.CalculatedAttributeID = v.CalculatedAttributeID "
                        "LEFT JOIN StateClass sc ON sc.StateClassID = v.StateClassID "
                        "LEFT JOIN CoverType ct ON ct.CoverTypeID = sc.CoverTypeID "
                        "LEFT JOIN StructuralStage ss ON ss.StructuralStageID = sc.StructuralStageID "
                        "LEFT JOIN ProbabilisticTransitionType pt "
                        "ON pt.ProbabilisticTransitionTypeID = v.ProbabilisticTransitionTypeID "
                        "WHERE v.CalculatedAttributeID = ? ORDER BY v.StateClassID, v.CalculatedAttributeValueID",
                        {attributeID});
    rs.DescribeRows([](const Recordset& r) {
        // The key is passed as 0 because the row carries the name; the class text joins stage and
        // cover-type code with no separator.
        std::string row = "The value of " + AttributeNamed(r.Raw(7), DbValue(0));
        if (!r.Raw(2).IsNull() && !r.Raw(3).IsNull()) row += " for class " + r.Raw(2).AsText() + r.Raw(3).AsText();
        if (!r.Raw(4).IsNull()) row += " and transition type " + r.Raw(4).AsText();
        return row;
    });
    std::vector<std::shared_ptr<CAttValue>> read;
    int32_t leftOut = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        // cls -1 and type 0 mean not found; both must reach 1 or more for the row to be kept.
        int32_t cls = -1, type = 0;
        const Field stage = rs.Fields(2);
        std::string cover = rs.Raw(3).AsText();
        // The class is looked up only when both stage and cover-type code are present, by the
        // cover-type number and the stage.
        if (!stage.IsNull() && !cover.empty()) cls = FindStateClassByParts(GetCoverTypeNumber(cover), stage.AsInt());
        const int16_t number = GetTransTypeNumber(rs.Raw(4).AsText());
        // A type number outside the index table leaves type at 0.
        if (number >= 0 && number <= m.gTransTypeIndex.UBound(1)) type = m.gTransTypeIndex(number);
        // Column 5 is the stored state-class key and column 6 the transition-type key; the error
        // names whichever failed, checking the class first.
        if (cls < 1 || type < 1) {
            // A project load takes every row or none.
            if (rs.Strict())
                throw KelvoError(db_err::InvalidArgument, "LoadProjectFromDB",
                                 rs.NameOf(cls < 1 ? 5 : 6) +
                                     (cls < 1 ? " names a state class (key " : " names a transition type (key ") +
                                     (rs.Raw(cls < 1 ? 5 : 6).IsNull() ? std::string("empty")
                                                                        : rs.Raw(cls < 1 ? 5 : 6).AsText()) +
                                     ") that is not one of the project's.");
            // Outside a strict load the row is only counted; the attribute's load then reports the
            // count through ReportLeftOut.
            ++leftOut;
            continue;
        }
        auto v = std::make_shared<CAttValue>();
        v->ID(rs.Fields(0).AsLong());
        v->StateClassID(cls);
        v->TransitionTypeID(type);
        v->value(rs.Fields(1).AsDouble());
        v->Modified(false);
        read.push_back(std::move(v));
    }
    // The old values go only after every row has been read, so a strict throw above leaves them in
    // place.
    Clear();
    leftOut_ = leftOut;
    for (auto& v : read) items_.Add(v, IdKey(v->ID()));
    return Count();
}

int32_t CAttCalcLimits::Load(int32_t attributeID, clsDBEngine* db) {
    if (!db || attributeID < 1) return -1;
    // Rows come by StepStart, so the collection holds limits in step order, the order
    // TimestepsArray reads the first and last boundaries from.
    Recordset rs = Rows(*db,
                        "SELECT l.CalculatedAttributeLimitID, l.StepStart, l.StepEnd, l.LimitMin, l.LimitMax, a.Name "
                        "FROM CalculatedAttributeLimit l "
                        "INNER JOIN CalculatedAttribute a ON a.CalculatedAttributeID = l.CalculatedAttributeID "
                        "WHERE l.CalculatedAttributeID = ? ORDER BY l.StepStart, l.CalculatedAttributeLimitID",
                        {attributeID});
    rs.DescribeRows([](const Recordset& r) {
        std::string row = "The limit of " + AttributeNamed(r.Raw(5), DbValue(0));
        if (!r.Raw(1).IsNull() && !r.Raw(2).IsNull())
            row += " for timesteps " + r.Raw(1).AsText() + " to " + r.Raw(2).AsText();
        return row;
    });
    std::vector<std::shared_ptr<CAttCalcLimit>> read;
    for (; !rs.Eof(); rs.MoveNext()) {
        auto lim = std::make_shared<CAttCalcLimit>();
        lim->ID(rs.Fields(0).AsLong());
        lim->StepStart(rs.Fields(1).AsInt());
        lim->StepEnd(rs.Fields(2).AsInt());
        lim->Minimum(rs.Fields(3).AsDouble());
        lim->Maximum(rs.Fields(4).AsDouble());
        lim->Modified(false);
        read.push_back(std::move(lim));
    }
    // As with values, the old limits are cleared only after every row has been read.
    Clear();
    for (auto& lim : read) items_.Add(lim, IdKey(lim->ID()));
    return Count();
}
