#include "core/GlobalSettings.h"

#include "core/CSession.h"
#include "core/clsDBEngine.h"
#include "platform/kelvo_error.h"

namespace {

// A setting's value; its failure names the table, the row and the field
// after its own text.
template <class Read>
auto Setting(Recordset& rs, const char* field, Read read) {
    try {
        return read(rs.Fields(field));
    } catch (const KelvoError& e) {
        const DbValue& v = rs.Fields(field);
        throw KelvoError(e.number, e.source,
                         e.description + ": table GlobalSettings, row 1, field " + field +
                             (v.IsNull() ? " (empty)" : " ('" + v.AsText() + "')"));
    }
}

}  // namespace

bool ReadGlobalSettings(clsDBEngine& db) {
    db.SQLString("select * from GlobalSettings");
    Recordset rs = db.RetreiveRecords();
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        const bool hide = Setting(rs, "HideVariationMenu", [](const DbValue& v) { return v.AsBool(); });
        const int16_t maxGrp = Setting(rs, "MaxGrp", [](const DbValue& v) { return v.AsInt(); });
        session().HideVariationMenu = hide;
        session().MaxDistGrps = maxGrp;
    }
    rs.Close();
    return true;
}

bool UpdateGlobalSettings(clsDBEngine& db) {
    // A project names a variation file when any of its eight file-name
    // columns holds more than blanks (a null counts as empty text).
    db.SQLString(
        "select count(*) from Project where length(trim("
        "coalesce(TrendRuleFileName, '') || coalesce(TemporalPatternFileName, '') || "
        "coalesce(NSEMultiplierFileName, '') || coalesce(MCMultiplierFileName, '') || "
        "coalesce(LandscapeDefinitionFileName, '') || coalesce(LandscapeMultiplierFileName, '') || "
        "coalesce(YearSequenceFileName, '') || coalesce(YearMultiplierFilename, ''))) > 0");
    Recordset rs = db.RetreiveRecords();
    if (rs.RecordCount() > 0 && rs.Fields(0).AsLong() > 0) {
        long count = -1;
        db.SQLString("update GlobalSettings set HideVariationMenu = ?", {false});
        db.Execute(count);
    }
    rs.Close();
    return true;
}
