// Calculated attributes in the project database: CalculatedAttribute with
// its values and limits. Saving deletes the rows and writes them again, so
// every key is new; values refer to classes and transition types by the
// keys of the open project's rows, matched through their codes.
#include <unordered_map>

#include "attributes/CAttrs.h"
#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "platform/host.h"

namespace {

int32_t NewKey(SqliteDb& c) { return static_cast<int32_t>(c.LastInsertRowId()); }

// A text column that must hold a value.
std::string RequiredText(const DbValue& v) {
    if (v.IsNull())
        throw KelvoError(db_err::InvalidUseOfNull, "CAttrs", "Invalid use of Null");
    return v.AsText();
}

// Keys of the project's state classes and transition types by code. A
// class is named by its stage and cover-type codes together, so two
// classes whose joined code texts happen to match are never confused.
struct ProjectKeys {
    std::unordered_map<std::string, int32_t> classes;   // StateClassKey -> StateClassID
    std::unordered_map<std::string, int32_t> types;     // code -> lowest key

    ProjectKeys(SqliteDb& c, int32_t projectID) {
        c.ForEachRow(
            "SELECT sc.StateClassID, ss.StructuralStage, ct.CoverType "
            "FROM StateClass sc "
            "JOIN CoverType ct ON ct.CoverTypeID = sc.CoverTypeID "
            "JOIN StructuralStage ss ON ss.StructuralStageID = sc.StructuralStageID "
            "WHERE sc.ProjectID = ? ORDER BY sc.StateClassID",
            {projectID}, [&](SqliteStatement& s) {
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
        if (c < 1 || c > m.gStateClassParts.UBound(2)) return -1;
        const std::string cover = GetCoverTypeCode(m.gStateClassParts(1, c));
        if (cover.empty()) return -1;
        auto it = classes.find(StateClassKey(m.gStateClassParts(2, c), cover));
        return it == classes.end() ? -1 : it->second;
    }

    // The key of the transition type at index t; -1 when there is none.
    int32_t TypeKey(int32_t t) const {
        const Model& m = model();
        if (t < 1 || t > m.gNumTransTypes || t > m.gTypeCodeByIndex.UBound(1)) return -1;
        const std::string code = GetTransTypeCode(m.gTypeCodeByIndex(t));
        if (code.empty()) return -1;
        auto it = types.find(code);
        return it == types.end() ? -1 : it->second;
    }
};

// The project a calculated attribute belongs to.
int32_t ProjectOfAttribute(SqliteDb& c, int32_t attributeID) {
    int32_t project = 0;
    c.ForEachRow("SELECT ProjectID FROM CalculatedAttribute WHERE CalculatedAttributeID = ?",
                 {attributeID},
                 [&](SqliteStatement& s) { project = s.Column(0).AsLong(); });
    return project;
}

void ReportLeftOut(const std::string& name, int32_t count, bool saving) {
    const bool one = count == 1;
    MsgBox(std::to_string(count) + (one ? " value" : " values") +
               " of the calculated attribute \"" + name + (one ? "\" refers" : "\" refer") +
               " to a state class or transition type that the project does not have and " +
               (one ? "was" : "were") + (saving ? " not saved." : " not loaded."),
           mb::Exclamation, "Warning");
}

}  // namespace

int32_t CAttrs::Save(int32_t projectID, clsDBEngine* db) {
    if (!db) return -1;
    SqliteDb& c = db->Connection();
    c.Exec("DELETE FROM CalculatedAttribute WHERE ProjectID = ?", {projectID});
    for (const Ptr& attr : items_) {
        c.Exec("INSERT INTO CalculatedAttribute (ProjectID, Name, Units, Description) "
               "VALUES (?, ?, ?, ?)",
               {projectID, attr->Name(), attr->Units(), attr->Description()});
        attr->ID(NewKey(c));
        attr->Values().Save(attr->ID(), db);
        attr->Limits().Save(attr->ID(), db);
        if (attr->Values().LeftOut() > 0)
            ReportLeftOut(attr->Name(), attr->Values().LeftOut(), true);
        attr->Modified(false);
    }
    return 0;
}

int32_t CAttValues::Save(int32_t attributeID, clsDBEngine* db) {
    if (!db) return -1;
    SqliteDb& c = db->Connection();
    leftOut_ = 0;
    c.Exec("DELETE FROM CalculatedAttributeValue WHERE CalculatedAttributeID = ?", {attributeID});
    if (Count() == 0) return 0;
    const ProjectKeys keys(c, ProjectOfAttribute(c, attributeID));
    for (const Ptr& v : items_) {
        const int32_t classKey = keys.ClassKey(v->StateClassID());
        const int32_t typeKey = keys.TypeKey(v->TransitionTypeID());
        if (classKey < 0 || typeKey < 0) {
            ++leftOut_;   // never under another value's keys
            continue;
        }
        c.Exec("INSERT INTO CalculatedAttributeValue "
               "(CalculatedAttributeID, StateClassID, ProbabilisticTransitionTypeID, Quantity) "
               "VALUES (?, ?, ?, ?)",
               {attributeID, classKey, typeKey, v->value()});
        v->ID(NewKey(c));
        v->Modified(false);
    }
    return 0;
}

int32_t CAttCalcLimits::Save(int32_t attributeID, clsDBEngine* db) {
    if (!db) return -1;
    SqliteDb& c = db->Connection();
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
    if (!db) return -1;
    SqliteDb& c = db->Connection();
    // Jet compares names without regard to case; keep that order.
    const SqliteRows rows = c.Query(
        "SELECT CalculatedAttributeID, Name, Units, Description FROM CalculatedAttribute "
        "WHERE ProjectID = ? ORDER BY Name COLLATE NOCASE, CalculatedAttributeID",
        {projectID});
    if (rows.rows > 0) Clear();
    for (size_t r = 0; r < rows.rows; ++r) {
        const DbValue* row = &rows.cells[r * 4];
        auto attr = std::make_shared<CAttr>();
        attr->ID(row[0].AsLong());
        attr->Name(RequiredText(row[1]));
        attr->Units(RequiredText(row[2]));
        attr->Description(RequiredText(row[3]));
        attr->Values().Load(attr->ID(), db);
        attr->Limits().Load(attr->ID(), db);
        if (attr->Values().LeftOut() > 0)
            ReportLeftOut(attr->Name(), attr->Values().LeftOut(), false);
        attr->Modified(false);
        items_.Add(attr, IdKey(attr->ID()));
    }
    return Count();
}

int32_t CAttValues::Load(int32_t attributeID, clsDBEngine* db) {
    if (!db || attributeID < 1) return -1;
    SqliteDb& c = db->Connection();
    Clear();
    leftOut_ = 0;
    const Model& m = model();
    c.ForEachRow(
        "SELECT v.CalculatedAttributeValueID, v.Quantity, ss.StructuralStage, ct.CoverType, "
        "pt.ProbabilisticTransitionType "
        "FROM CalculatedAttributeValue v "
        "LEFT JOIN StateClass sc ON sc.StateClassID = v.StateClassID "
        "LEFT JOIN CoverType ct ON ct.CoverTypeID = sc.CoverTypeID "
        "LEFT JOIN StructuralStage ss ON ss.StructuralStageID = sc.StructuralStageID "
        "LEFT JOIN ProbabilisticTransitionType pt "
        "ON pt.ProbabilisticTransitionTypeID = v.ProbabilisticTransitionTypeID "
        "WHERE v.CalculatedAttributeID = ? ORDER BY v.StateClassID, v.CalculatedAttributeValueID",
        {attributeID}, [&](SqliteStatement& s) {
            int32_t cls = -1, type = 0;
            const DbValue stage = s.Column(2);
            std::string cover = s.Column(3).AsText();
            if (!stage.IsNull() && !cover.empty())
                cls = FindStateClassByParts(GetCoverTypeNumber(cover), stage.AsInt());
            const int16_t number = GetTransTypeNumber(s.Column(4).AsText());
            if (number >= 0 && number <= m.gTransTypeIndex.UBound(1)) type = m.gTransTypeIndex(number);
            if (cls < 1 || type < 1) {
                ++leftOut_;
                return;
            }
            auto v = std::make_shared<CAttValue>();
            v->ID(s.Column(0).AsLong());
            v->StateClassID(cls);
            v->TransitionTypeID(type);
            v->value(s.Column(1).AsDouble());
            v->Modified(false);
            items_.Add(v, IdKey(v->ID()));
        });
    return Count();
}

int32_t CAttCalcLimits::Load(int32_t attributeID, clsDBEngine* db) {
    if (!db || attributeID < 1) return -1;
    SqliteDb& c = db->Connection();
    Clear();
    c.ForEachRow(
        "SELECT CalculatedAttributeLimitID, StepStart, StepEnd, LimitMin, LimitMax "
        "FROM CalculatedAttributeLimit WHERE CalculatedAttributeID = ? "
        "ORDER BY StepStart, CalculatedAttributeLimitID",
        {attributeID}, [&](SqliteStatement& s) {
            auto lim = std::make_shared<CAttCalcLimit>();
            lim->ID(s.Column(0).AsLong());
            lim->StepStart(s.Column(1).AsInt());
            lim->StepEnd(s.Column(2).AsInt());
            lim->Minimum(s.Column(3).AsDouble());
            lim->Maximum(s.Column(4).AsDouble());
            lim->Modified(false);
            items_.Add(lim, IdKey(lim->ID()));
        });
    return Count();
}
