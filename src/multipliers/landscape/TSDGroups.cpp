/*
 * Fills the TSD groups editor from the model: a type list and a group list for the grid's
 * drop-downs, and one row per transition type index with its group taken from gTSDGroupDict.
 * Filters, bulk changes and grid clicks only change the rows and `Changed`; gTSDGroupDict is
 * rewritten from the rows only by OK or by Yes at the close question.
 */
#include "multipliers/landscape/TSDGroups.h"

#include <algorithm>
#include <cmath>

#include "core/CSession.h"
#include "core/ErrorReport.h"
#include "core/model/Model.h"
#include "formats/ProjectFile.h"
#include "multipliers/landscape/TypeRows.h"
#include "platform/host.h"
#include "store/ProjectCommands.h"

namespace landscape {

namespace {
constexpr const char* kForm = "frmTSDGroups";
}

void TSDGroupsEditor::Form_Load() {
    const Model& m = model();
    try {
        TypeList.clear();
        for (int k = 1; k <= m.gNumTransTypes; ++k) {
            // The type list stops at the first unnamed index, so types after a gap are not listed.
            if (m.gTransTypeNames.at(k).empty()) break;
            TypeList.emplace_back(m.gTypeCodeByIndex.at(k), m.gTransTypeNames(k));
        }
        GroupList.assign(1, {0, "(none)"});
        // The group list is capped by MaxDistGrps and the names array and stops at the first empty
        // name.
        for (int g = 1; g <= session().MaxDistGrps && g <= m.gTransGroupNames.UBound(); ++g) {
            if (m.gTransGroupNames(g).empty()) break;
            GroupList.emplace_back(g, m.gTransGroupNames(g));
        }
        // One default row per index; indices with code 0 are skipped, so their rows stay empty
        // (InUse "") at the end.
        Rows.assign(static_cast<std::size_t>(std::max<int>(0, m.gNumTransTypes)), TSDRow{});
        std::size_t row = 0;
        for (int k = 1; k <= m.gNumTransTypes; ++k) {
            const int16_t number = m.gTypeCodeByIndex.at(k);
            if (number == 0) continue;
            TSDRow& r = Rows[row++];
            r.Number = number;
            r.Code = m.gTransTypeCodes.at(0, k).toText();
            r.Name = m.gTransTypeNames.at(k);
            auto it = m.gTSDGroupDict.find(number);
            // Types without an entry in the dictionary show group 0, "(none)".
            r.Group = it == m.gTSDGroupDict.end() ? int16_t{0} : static_cast<int16_t>(it->second);
            r.Placeholder = m.gNumRegions >= 1 ? "1" : "0";
            r.InUse = std::to_string(m.gTransTypeInUse.at(k));
            r.TG = TypeGroupCells(r.Code);
        }
        ApplyTSDFilter();
    } catch (const std::exception& e) {
        ShowError(e, kForm, "Form_Load");
    }
}

void TSDGroupsEditor::ApplyTSDFilter() {
    // Empty rows have InUse "" and so are hidden whenever ShowInUseOnly is set.
    for (TSDRow& r : Rows)
        r.Hidden = (ShowInUseOnly && r.InUse != "1") || !MatchesGroupFilter(r.TG, Filter);
}

std::string TSDGroupsEditor::GroupText(int group) const {
    for (const auto& [number, text] : GroupList)
        if (number == group) return text;
    // A number missing from the list is shown as its digits.
    return std::to_string(group);
}

int TSDGroupsEditor::BulkSet(int16_t g) {
    int changed = 0;
    for (TSDRow& r : Rows) {
        // Hidden rows and rows already in g are not counted, so a return of 0 leaves `Changed` as
        // it was.
        if (r.Hidden || r.Group == g) continue;
        r.Group = g;
        ++changed;
    }
    if (changed) Changed = true;
    return changed;
}

void TSDGroupsEditor::SaveTSDGroups() const {
    auto& dict = model().gTSDGroupDict;
    // The dictionary is cleared first, so rows set back to 0 drop out; empty rows add nothing, and
    // on a repeated Number the first row wins.
    dict.clear();
    for (const TSDRow& r : Rows)
        if (r.Group > 0) dict.emplace(r.Number, r.Group);
}

bool TSDGroupsEditor::cmdOK_Click() {
    try {
        SaveTSDGroups();
        if (Changed) SetProjectModified(true);
        Changed = false;
        return true;
    } catch (const std::exception& e) {
        ShowError(e, kForm, "cmdOK_Click");
        return false;
    }
}

bool TSDGroupsEditor::Form_QueryUnload() {
    if (!Changed) return true;
    try {
        // Cancel keeps the window open, No closes without storing, Yes stores; unlike OK this does
        // not mark the project modified.
        const int answer = MsgBox("Do you want to save the changes?", mb::YesNoCancel | mb::Exclamation);
        if (answer == mb::Cancel) return false;
        if (answer == mb::Yes) SaveTSDGroups();
        Changed = false;
        return true;
    } catch (const std::exception& e) {
        ShowError(e, kForm, "Form_QueryUnload");
        // After a reported error the window may still close.
        return true;
    }
}

std::vector<int16_t> GetTSDGroupsUsed() { return ::GetTSDGroupsUsed(); }

}  // namespace landscape
