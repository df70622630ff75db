/*
 * Builds one row per region and named transition type from gProbMult, sorts them by region name
 * then type name, and hides rows whose type is not in use or fails the group filter. Edits and
 * bulk changes only rewrite the rows' texts; SaveMultiplierGrid maps each visible row back to its
 * type index through gTypeCodeByIndex and writes gProbMult. UpdateProbabilities then multiplies
 * the current set's pathway probabilities by gProbMult.
 */
#include "multipliers/landscape/TransMult.h"

#include <algorithm>

#include "core/model/Model.h"
#include "multipliers/landscape/TypeRows.h"
#include "platform/host.h"
#include "platform/textio.h"
#include "store/ProjectCommands.h"

namespace landscape {

namespace {

std::string WithoutBlanks(const std::string& s) {
    std::string out;
    // Only spaces are removed; other white space stays.
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// The value a multiplier cell stands for.
float CellValue(const std::string& text) {
    const std::string t = WithoutBlanks(text);
    // A blank cell stands for 1 (no change) and a lone "." for 0; otherwise " 1 .5" becomes "1.5"
    // and then 1.5.
    if (t.empty()) return 1.0f;
    if (t == ".") return 0.0f;
    return static_cast<float>(textio::Val(t));
}

}  // namespace

void TransMultEditor::Form_Load() {
    BuildMultiplierGrid();
    ApplyGroupFilter();
    Changed = false;
}

void TransMultEditor::BuildMultiplierGrid() {
    const Model& m = model();
    Rows.clear();
    for (int r = 1; r <= m.gNumRegions; ++r) {
        for (int k = 1; k <= m.gNumTransTypes; ++k) {
            // Unnamed types get no rows in any region.
            if (m.gTransTypeNames.at(k).empty()) continue;
            TransMultRow row;
            row.RegionName = m.gRegionNames.at(r);
            row.Region = static_cast<int16_t>(r);
            row.Number = m.gTypeCodeByIndex.at(k);
            row.Code = m.gTransTypeCodes.at(0, k).toText();
            row.Name = m.gTransTypeNames(k);
            row.Mult = ShortSingleText(m.gProbMult.at(r, k));
            row.InUse = std::to_string(m.gTransTypeInUse.at(k));
            row.TG = TypeGroupCells(row.Code);
            row.Hidden = row.InUse != "1";
            Rows.push_back(std::move(row));
        }
    }
    // The sort is stable, so rows with equal region and type names keep their build order.
    std::stable_sort(Rows.begin(), Rows.end(), [](const TransMultRow& a, const TransMultRow& b) {
        if (a.RegionName != b.RegionName) return a.RegionName < b.RegionName;
        return a.Name < b.Name;
    });
}

void TransMultEditor::ApplyGroupFilter() {
    for (TransMultRow& r : Rows) r.Hidden = r.InUse != "1" || !MatchesGroupFilter(r.TG, Filter);
}

std::string TransMultEditor::CleanMultiplier(const std::string& typed) {
    return ShortSingleText(CellValue(typed));
}

void TransMultEditor::AfterEdit(std::size_t i, const std::string& typed) {
    Rows.at(i).Mult = CleanMultiplier(typed);
    Changed = true;
}

int TransMultEditor::BulkSet(const std::string& boxText) {
    // A box without any digit, such as "" or "abc", changes nothing and returns 0.
    if (boxText.find_first_of("0123456789") == std::string::npos) return 0;
    const float b = static_cast<float>(textio::Val(boxText));
    int changed = 0;
    for (TransMultRow& r : Rows) {
        // Rows are compared by value, so "1.0" counts as already equal to 1 and is left as typed.
        if (r.Hidden || static_cast<float>(textio::Val(r.Mult)) == b) continue;
        r.Mult = ShortSingleText(b);
        ++changed;
    }
    if (changed) Changed = true;
    return changed;
}

void TransMultEditor::SaveMultiplierGrid() const {
    Model& m = model();
    for (const TransMultRow& r : Rows) {
        // Rows hidden only by the group filter are not written either; their gProbMult keeps its
        // old value.
        if (r.Hidden) continue;
        for (int k = 1; k <= m.gNumTransTypes; ++k) {
            // The first type index whose code equals the row's Number receives the value.
            if (m.gTypeCodeByIndex.at(k) != r.Number) continue;
            m.gProbMult.at(r.Region, k) = CellValue(r.Mult);
            break;
        }
    }
}

void TransMultEditor::cmdOK_Click() {
    // Without a change nothing is written and the project is not marked modified.
    if (!Changed) return;
    SaveMultiplierGrid();
    SetProjectModified(true);
}

bool TransMultEditor::cmdUpdate_Click() {
    if (MsgBox("Do you want to permanently change transition probabilities for all pathways? ",
               mb::YesNo | mb::Exclamation, "Update Probabilities") != mb::Yes)
        return false;
    SaveMultiplierGrid();
    UpdateProbabilities();
    SetProjectModified(true);
    return true;
}

void UpdateProbabilities() {
    Model& m = model();
    const int p = m.gCurPVT;
    for (int c = 1; c <= m.gNumClasses; ++c) {
        for (int n = 1; n <= m.gClassPathCount.at(p, c); ++n) {
            const int number = m.gPathType.at(p, c, n);
            // Pathway type numbers not in gTransTypeIndex use column 0 of gProbMult.
            const int t = m.gTransTypeIndex.InRange(number) ? m.gTransTypeIndex(number) : 0;
            for (int r = 1; r <= m.gNumRegions; ++r) {
                Variant& prob = m.gPathProb.at(p, r, c, n);
                const double product = prob.toNumber() * m.gProbMult.at(r, t);
                // The product is capped at 1 only from above; e.g. 0.6 × 2 = 1.2 is stored as 1.
                // Each run multiplies the stored value again.
                prob = product > 1 ? 1.0 : product;
            }
        }
    }
}

}  // namespace landscape
