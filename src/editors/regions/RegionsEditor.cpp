/*
 * Carries out the Regions window's commands on the model and keeps what Cancel needs: the backup
 * taken at load, the current region, the status label, and copyRegionOf_. That map gives, for each
 * current region, the backed-up region it holds; creating and deleting keep it in step with the
 * renumbering so RestoreRegionData can carry over pathways added in the meantime. Dirty decides
 * whether OK marks the project modified and whether closing asks first.
 */
#include "editors/regions/RegionsEditor.h"

#include <algorithm>
#include <string>

#include "core/NameCharacters.h"
#include "core/ProjectWindowRegistry.h"
#include "core/TrimBlanks.h"
#include "core/StatusStrip.h"
#include "editors/EditorErrors.h"
#include "core/model/CodeLookups.h"
#include "platform/host.h"

namespace {

constexpr const char* kForm = "Regions";

std::string TrimLeadingBlanks(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a);
}

// The text up to the first space, or the whole text when it has none.
std::string FirstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

std::string RegionName(int r) {
    const auto& names = model().gRegionNames;
    return names.InRange(r) ? names(r) : std::string();
}

// Exact, with case counting; region self (1..) is not compared with itself.
bool NameTaken(const std::string& name, int self) {
    for (int r = 1; r <= model().gNumRegions; ++r)
        if (r != self && RegionName(r) == name) return true;
    return false;
}

// A name the scenario file would cut is refused, with the reason.
bool RefusedName(const std::string& name) {
    // An empty refusal means the name is accepted.
    const std::string refusal = RegionNameRefusal(name);
    if (refusal.empty()) return false;
    MsgBox(refusal, mb::Exclamation | mb::OKOnly);
    return true;
}

}  // namespace

void RegionsEditor::Form_Load() {
    HandleErrors(kForm, "Form_Load", [&] {
        backup_ = BackupRegionData();
        curRegion_ = model().gCurRegion;
        regionLabel_ = statusStrip().REGLabel();
        // Entry 0 is unused; at load each region holds itself, so 3 regions give {0, 1, 2, 3}.
        copyRegionOf_.assign(std::max<int>(backup_.NumRegions, 0) + 1, 0);
        for (std::size_t r = 1; r < copyRegionOf_.size(); ++r) copyRegionOf_[r] = static_cast<int>(r);
        Dirty = false;
    });
}

void RegionsEditor::cmdNew_Click() {
    HandleErrors(kForm, "cmdNew_Click", [&] {
        CreateRegion();
        // Dirty is set even when the dialogue added nothing, such as after a cancelled or refused
        // name.
        Dirty = true;
    });
}

void RegionsEditor::cmdDelete_Click(int Row) {
    HandleErrors(kForm, "cmdDelete_Click", [&] {
        DeleteSelectedRegion(Row);
        Dirty = true;
    });
}

void RegionsEditor::cmdRename_Click(int Row) {
    HandleErrors(kForm, "cmdRename_Click", [&] {
        RenameSelectedRegion(Row);
        Dirty = true;
    });
}

void RegionsEditor::vsFlex_DblClick(int Row) {
    HandleErrors(kForm, "vsFlex_DblClick", [&] { RenameSelectedRegion(Row); });
}

void RegionsEditor::KeepChanges() {
    if (Dirty) statusStrip().SetModified(true);
    Dirty = false;
}

void RegionsEditor::cmdOK_Click() {
    HandleErrors(kForm, "cmdOK_Click", [&] { KeepChanges(); });
}

void RegionsEditor::Restore() {
    RestoreRegionData(backup_, copyRegionOf_);
    // The saved current region is used only if the restored project still has it.
    if (curRegion_ >= 1 && curRegion_ <= model().gNumRegions) model().gCurRegion = curRegion_;
    statusStrip().SetREGLabel(regionLabel_);
    Dirty = false;
}

bool RegionsEditor::cmdCancel_Click() {
    bool restored = false;
    HandleErrors(kForm, "cmdCancel_Click", [&] {
        Restore();
        // This stays false when Restore throws, and the caller then keeps the window open.
        restored = true;
    });
    return restored;
}

bool RegionsEditor::Form_QueryUnload() {
    bool stay = false;
    HandleErrors(kForm, "Form_QueryUnload", [&] {
        if (!Dirty) return;
        switch (MsgBox("Do you want to save the changes you made to the Regions?",
                       mb::YesNoCancel | mb::Exclamation)) {
        case mb::Yes: KeepChanges(); break;
        case mb::No: Restore(); break;
        // Cancel, or any other answer, keeps the window open and the changes in place.
        default: stay = true; break;
        }
    });
    return stay;
}

void RegionsEditor::CreateRegion() {
    const auto answer = host().messages->InputBox(
        "Enter the name of the new management region, with no spaces.", "New Management Region",
        "NewRegion");
    if (!answer) return;
    // Blanks are trimmed and only the first word is kept, so "North East" becomes "North".
    const std::string name = FirstWord(TrimBlanks(*answer));
    if (name.empty()) return;
    if (RefusedName(name)) return;
    if (NameTaken(name, 0)) {
        MsgBox("That Region name already exists. Please enter another name for the new region.",
               mb::Exclamation | mb::OKOnly);
        return;
    }
    ::CreateRegion(name);
    // The new region holds no region of the copy.
    copyRegionOf_.push_back(0);
}

void RegionsEditor::RenameSelectedRegion(int Row) {
    Model& m = model();
    const int n = Row + 1;
    if (Row < 0 || n > m.gNumRegions) return;
    const auto answer = host().messages->InputBox(
        "Please enter a new name for region " + StrNum(n) + " (with no spaces).", "", RegionName(n));
    if (!answer) return;
    // Only leading blanks are trimmed here before the first word is taken.
    const std::string name = FirstWord(TrimLeadingBlanks(*answer));
    if (name.empty()) return;
    if (RefusedName(name)) return;
    // The stored tables find a region's rows by its name.
    if (NameTaken(name, n)) {
        MsgBox("That Region name already exists. Please enter another name for region " + std::to_string(n) + ".",
               mb::Exclamation | mb::OKOnly);
        return;
    }
    m.gRegionNames.at(n) = name;
    // The label is rebuilt in case the renamed region is the current one.
    statusStrip().SetREGLabel("Region: " + RegionName(m.gCurRegion));
}

void RegionsEditor::DeleteSelectedRegion(int Row) {
    const Model& m = model();
    if (Row < 0 || Row >= m.gNumRegions) return;
    if (m.gNumRegions < 2) {
        MsgBox("Cannot delete the Region. The project must have at least one Region.",
               mb::Exclamation | mb::OKOnly);
        return;
    }
    if (MsgBox("Are you sure you want to delete the region '" + RegionName(Row + 1) + "'?",
               mb::YesNo | mb::Exclamation) != mb::Yes)
        return;
    ::DeleteSelectedRegion(static_cast<int16_t>(Row + 1));
    // Erasing entry Row + 1 shifts later entries down to match the renumbering: {0, 1, 2, 3} with
    // row 1 deleted becomes {0, 1, 3}.
    if (Row + 1 < static_cast<int>(copyRegionOf_.size())) copyRegionOf_.erase(copyRegionOf_.begin() + Row + 1);
}

bool RegionsEditor::DeleteEnabled() { return model().gNumRegions >= 2; }

void ShowCurrentRegionLabel() {
    StatusStrip& s = statusStrip();
    std::string label = s.REGLabel();
    while (!label.empty() && label.back() == ' ') label.pop_back();
    // A bare "Region:", such as SaveRegionSequence sets when no valid region is named, is left
    // alone; any other label, "Region: Various" included, becomes the current region's name.
    if (label == "Region:") return;
    s.SetREGLabel("Region: " + RegionName(model().gCurRegion));
}
