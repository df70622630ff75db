/*
 * Reads the GlobalSettings table into a row and copies it into the session. Before that, it clears
 * the table's HideVariationMenu flag when any project names a variation file. Both entry points
 * return true, and errors from the database engine are not caught here.
 */
#include "core/GlobalSettings.h"

#include <string>

#include "core/CSession.h"
#include "core/clsDBEngine.h"

std::optional<GlobalSettingsRow> ReadGlobalSettingsRow(clsDBEngine& db) {
    db.SQLString("select * from GlobalSettings");
    Recordset rs = db.RetreiveRecords();
    rs.ReadStrictly();
    rs.DescribeRows([](const Recordset&) { return std::string("The global settings"); });
    // An empty table yields nothing, and ApplyGlobalSettings then leaves the session's defaults or
    // earlier values in place.
    if (rs.RecordCount() == 0) return std::nullopt;
    // Only the first row is read; any further rows are ignored.
    rs.MoveFirst();
    GlobalSettingsRow row;
    row.HideVariationMenu = rs.Fields("HideVariationMenu").AsBool();
    row.MaxGrp = rs.Fields("MaxGrp").AsInt();
    return row;
}

void ApplyGlobalSettings(const std::optional<GlobalSettingsRow>& row) {
    if (!row) return;
    session().HideVariationMenu = row->HideVariationMenu;
    session().MaxDistGrps = row->MaxGrp;
}

bool ReadGlobalSettings(clsDBEngine& db) {
    ApplyGlobalSettings(ReadGlobalSettingsRow(db));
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
    // The update has no where clause, so it clears the flag in every row. Nothing here sets it
    // back, so once the Variation menu is shown it stays shown.
    if (rs.RecordCount() > 0 && rs.Fields(0).AsLong() > 0) {
        long count = -1;
        db.SQLString("update GlobalSettings set HideVariationMenu = ?", {false});
        db.Execute(count);
    }
    rs.Close();
    return true;
}
