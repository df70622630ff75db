/*
 * Moves cover types, structural stages and state classes between the model's tables and the
 * project's database rows. Each saver deletes the project's rows, inserts the present ones and
 * rebuilds the dictionary from codes to the new keys. The state-class saver looks up its keys in
 * the cover-type and stage dictionaries the other two savers rebuilt. The loaders reset the
 * model's tables, read rows in key order and rebuild the dictionaries. The cover-type and stage
 * loaders also redraw the diagram boxes when a diagram is loaded.
 */
#include "store/ClassTables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "store/DbValues.h"
#include "store/StoreDetail.h"
#include "core/StoreWindows.h"

using store_detail::KeyOf;

namespace {

std::string OrBlank(const std::string& s) { return s.empty() ? std::string(" ") : s; }

// Redraws only when gDiagramLoaded is exactly 1.
void RedrawBoxesIfShown() {
    if (model().gDiagramLoaded == 1) storeWindows().DrawBoxes();
}

}  // namespace

void SaveCoverTypesToDB() {
    Model& m = model();
    DbExecute("DELETE FROM CoverType WHERE ProjectID = ?", {m.gProjectID});
    // gCoverTypeIndex maps an internal number to its ordinal 1..count, and its CoverTypeCountSlot
    // entry holds the count set by the loader. A negative count is taken as 0.
    const int count = std::max<int>(m.gCoverTypeIndex(CoverTypeCountSlot), 0);
    // The smallest internal number of each ordinal.
    std::vector<int> number(count + 1, 0);
    // This inverts the map. If numbers 1000 and 1005 both map to ordinal 2, only 1000 is kept,
    // because the loop visits 1000 first.
    for (int j = 1; j <= MaxCoverTypeNumber; ++j) {
        const int i = m.gCoverTypeIndex(j);
        if (j != CoverTypeCountSlot && i >= 1 && i <= count && number[i] == 0) number[i] = j;
    }
    for (int i = 1; i <= count; ++i) {
        const int16_t j = static_cast<int16_t>(number[i]);
        // An ordinal that no number maps to writes no row.
        if (j == 0) continue;
        DbExecute("INSERT INTO CoverType (ProjectID, CoverType, Name, Abbreviation, Description) VALUES (?, ?, ?, ?, ?)",
                  {m.gProjectID, GetCoverTypeCode(j), GetCoverTypeName(j), GetCoverTypeAbbrev(j),
                   OrBlank(m.gCoverTypeDescs(i))});
    }
    BuildCoverTypeDictionary();
}

void SaveStagesToDB() {
    Model& m = model();
    DbExecute("DELETE FROM StructuralStage WHERE ProjectID = ?", {m.gProjectID});
    // Stops at whichever is smaller, the maximum or the abbreviation array's bound.
    const int last = std::min(MaxStructuralStages, m.gStageAbbrevs.UBound(1));
    for (int s = 1; s <= last; ++s) {
        // A stage with an empty abbreviation is treated as unused and not written.
        if (m.gStageAbbrevs(s).empty()) continue;
        // A description array shorter than the abbreviations yields "" here.
        const std::string desc = m.gStageDescriptions.InRange(s) ? m.gStageDescriptions(s).toText() : std::string();
        DbExecute("INSERT INTO StructuralStage (ProjectID, StructuralStage, Name, Abbreviation, Description)"
                  " VALUES (?, ?, ?, ?, ?)",
                  {m.gProjectID, s, GetStageName(static_cast<int16_t>(s)), m.gStageAbbrevs(s), OrBlank(desc)});
    }
    BuildStageDictionary();
}

void SaveStateClassesToDB() {
    Model& m = model();
    DbExecute("DELETE FROM StateClass WHERE ProjectID = ?", {m.gProjectID});
    const auto& parts = m.gStateClassParts;
    // Column i holds the cover number in row 1 and the stage number in row 2. The stage is looked
    // up by its decimal text.
    for (int i = 1; i <= parts.UBound(2); ++i) {
        const std::string cover = GetCoverTypeCode(parts(1, i));
        if (cover.empty()) continue;
        const int32_t coverID = KeyOf(m.gCoverTypeIDDict, cover);
        const int32_t stageID = KeyOf(m.gStageIDDict, std::to_string(parts(2, i)));
        // A key of 0 means the cover type or stage was not in its dictionary, so the class is
        // skipped.
        if (coverID == 0 || stageID == 0) continue;
        gDB().AddRecord("StateClass", {m.gProjectID, coverID, stageID}, true);
    }
    BuildStateClassDictionary();
}

void LoadCoverTypesFromDB() {
    Model& m = model();
    m.gCoverTypeCodes.Redim(1, 0);
    Recordset rs = DbQuery("SELECT CoverTypeID AS ID, CoverType, Name, Abbreviation, Description FROM CoverType"
                           " WHERE ProjectID = ? ORDER BY CoverTypeID",
                           {m.gProjectID});
    ClearCoverTypeNames();
    ClearCoverTypeAbbrevs();
    m.gCoverTypeDescs.Fill("");
    // Ordinals of the previous model must not survive into this one.
    m.gCoverTypeIndex.Fill(0);
    rs.DescribeRows([](const Recordset& r) { return "The cover type " + r.Raw(1).AsText(); });
    int i = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++i;
        // A number at or above MaxCoverTypeNumber would collide with the table's bound and is
        // refused.
        const int16_t number = AddCoverTypeCode(rs.Fields(1).AsText());
        if (number < 0 || number >= MaxCoverTypeNumber)
            store_detail::RefuseStored(rs.NameOf(1), "is one cover type more than the " +
                                                         std::to_string(MaxCoverTypeNumber - 1) + " a project can have.");
        SetCoverTypeName(number, rs.Fields(2).AsText());
        SetCoverTypeAbbrev(number, rs.Fields(3).AsText());
        // i counts rows in key order, so the first row read gets ordinal 1; descriptions are
        // stored by that ordinal.
        m.gCoverTypeIndex(number) = static_cast<I16>(i);
        m.gCoverTypeDescs.at(i) = TrimmedText(rs.Fields(4));
    }
    // The count goes in the reserved slot, which SaveCoverTypesToDB reads back.
    m.gCoverTypeIndex(CoverTypeCountSlot) = static_cast<I16>(i);
    BuildCoverTypeDictionary();
    RedrawBoxesIfShown();
}

void LoadStagesFromDB() {
    Model& m = model();
    Recordset rs = DbQuery("SELECT StructuralStageID AS ID, StructuralStage, Name, Abbreviation, Description"
                           " FROM StructuralStage WHERE ProjectID = ? ORDER BY StructuralStageID",
                           {m.gProjectID});
    ClearStageNames();
    // Redim resets the abbreviation and description of every stage number, so stages of the
    // previous project do not remain.
    m.gStageAbbrevs.Redim(MaxStructuralStages);
    m.gStageDescriptions.Redim(MaxStructuralStages);
    rs.DescribeRows([](const Recordset& r) { return "The structural stage " + r.Raw(1).AsText(); });
    for (; !rs.Eof(); rs.MoveNext()) {
        const int16_t s = rs.Fields(1).AsInt();
        // The upper bound is inclusive, so both 0 and MaxStructuralStages are accepted.
        if (s < 0 || s > MaxStructuralStages)
            store_detail::RefuseStored(rs.NameOf(1), "is not a stage number from 0 to " +
                                                         std::to_string(MaxStructuralStages) + ".");
        m.gStageAbbrevs(s) = rs.Fields(3).AsText();
        SetStageName(s, rs.Fields(2).AsText());
        m.gStageDescriptions(s) = Var(TrimmedText(rs.Fields(4)));
    }
    BuildStageDictionary();
    RedrawBoxesIfShown();
}

void LoadStateClassesFromDB() {
    Model& m = model();
    m.gStateClassCodes.Redim(1, 0);
    Recordset rs = DbQuery(
        "SELECT StateClass.StateClassID, CoverType.CoverType, StructuralStage.StructuralStage,"
        " StateClass.CoverTypeID, StateClass.StructuralStageID"
        " FROM StateClass"
        " INNER JOIN CoverType ON CoverType.CoverTypeID = StateClass.CoverTypeID"
        " INNER JOIN StructuralStage ON StructuralStage.StructuralStageID = StateClass.StructuralStageID"
        " WHERE StateClass.ProjectID = ? ORDER BY StateClass.StateClassID",
        {m.gProjectID});
    // The row count is checked before the class tables other than the code table are resized.
    const long n = rs.RecordCount();
    if (n > MaxClassSlots)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "LoadStateClassesFromDB",
                         "The project has " + std::to_string(n) + " state classes; at most " +
                             std::to_string(MaxClassSlots) + " can be loaded.");
    // The class count goes both into slot 1 of gPVTClassCount and into gNumClasses.
    m.gPVTClassCount(1) = static_cast<I16>(n);
    m.gNumClasses = static_cast<I16>(n);
    m.gStateClassParts.Redim(2, n);
    // The age tables are resized to their full maximum size, not to n.
    m.gClassEndAge.Redim(MaxPVTIndex, MaxClassSlots);
    m.gClassStartAge.Redim(MaxPVTIndex, MaxClassSlots);
    rs.DescribeRows([](const Recordset& r) { return "The state class " + r.Raw(2).AsText() + r.Raw(1).AsText(); });
    // i is the row's position in key order, starting at 1.
    for (int16_t i = 1; !rs.Eof(); rs.MoveNext(), ++i) {
        std::string cover = rs.Fields(1).AsText();
        const int16_t stage = rs.Fields(2).AsInt();
        // Stage 12 with cover code "AB" gives the code "12AB".
        const std::string code = StateClassCode(stage, cover);
        m.gClassStage(1, i) = stage;
        m.gClassCover(1, i) = GetCoverTypeNumber(cover);
        // The number returned for the code is the one SetClassParts records the parts under.
        const int16_t number = SetClassDictEntry(code, i);
        SetClassParts(number, m.gClassCover(1, i), stage, i);
    }
    BuildStateClassDictionary();
}
