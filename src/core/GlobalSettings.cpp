#include "core/GlobalSettings.h"

#include <string>

#include "core/CSession.h"
#include "core/clsDBEngine.h"

Recordset GlobalSettingsRows(clsDBEngine& db) {
    db.SQLString("select * from GlobalSettings");
    Recordset rs = db.RetreiveRecords();
    rs.ReadStrictly();
    rs.DescribeRows([](const Recordset&) { return std::string("The global settings"); });
    return rs;
}

bool ReadGlobalSettings(clsDBEngine& db) {
    Recordset rs = GlobalSettingsRows(db);
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        const bool hide = rs.Fields("HideVariationMenu").AsBool();
        const int16_t maxGrp = rs.Fields("MaxGrp").AsInt();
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
