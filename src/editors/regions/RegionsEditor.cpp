#include "editors/regions/RegionsEditor.h"

#include "core/ErrorReport.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "platform/host.h"

namespace {

constexpr const char* kForm = "Regions";

std::string TrimBlanks(const std::string& s, bool trailing) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    const auto b = trailing ? s.find_last_not_of(' ') : s.size() - 1;
    return s.substr(a, b - a + 1);
}

std::string FirstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

std::string RegionName(int r) {
    const auto& names = model().gRegionNames;
    return names.InRange(r) ? names(r) : std::string();
}

template <class F>
void Handle(const char* proc, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ShowError(e, kForm, proc);
    }
}

}  // namespace

void RegionsEditor::Form_Load() {
    Handle("Form_Load", [&] {
        backup_ = BackupRegionData();
        Dirty = false;
    });
}

void RegionsEditor::cmdNew_Click() {
    Handle("cmdNew_Click", [&] {
        CreateRegion();
        Dirty = true;
    });
}

void RegionsEditor::cmdDelete_Click(int Row) {
    Handle("cmdDelete_Click", [&] {
        DeleteSelectedRegion(Row);
        Dirty = true;
    });
}

void RegionsEditor::cmdRename_Click(int Row) {
    Handle("cmdRename_Click", [&] {
        RenameSelectedRegion(Row);
        Dirty = true;
    });
}

void RegionsEditor::vsFlex_DblClick(int Row) {
    Handle("vsFlex_DblClick", [&] { RenameSelectedRegion(Row); });
}

void RegionsEditor::KeepChanges() {
    if (Dirty) statusStrip().SetModified(true);
    Dirty = false;
}

void RegionsEditor::cmdOK_Click() {
    Handle("cmdOK_Click", [&] { KeepChanges(); });
}

void RegionsEditor::cmdCancel_Click() {
    Handle("cmdCancel_Click", [&] {
        RestoreRegionData(backup_);
        Dirty = false;
    });
}

bool RegionsEditor::Form_QueryUnload() {
    bool stay = false;
    Handle("Form_QueryUnload", [&] {
        if (!Dirty) return;
        switch (MsgBox("Do you want to save the changes you made to the Regions?",
                       mb::YesNoCancel | mb::Exclamation)) {
        case mb::Yes: KeepChanges(); break;
        case mb::No:
            RestoreRegionData(backup_);
            Dirty = false;
            break;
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
    const std::string name = FirstWord(TrimBlanks(*answer, true));
    if (name.empty()) return;
    const Model& m = model();
    for (int r = 1; r <= m.gNumRegions; ++r) {
        if (RegionName(r) == name) {
            MsgBox("That Region name already exists. Please enter another name for the new region.",
                   mb::Exclamation | mb::OKOnly);
            return;
        }
    }
    ::CreateRegion(name);
}

void RegionsEditor::RenameSelectedRegion(int Row) {
    Model& m = model();
    const int n = Row + 1;
    if (Row < 0 || n > m.gNumRegions) return;
    const auto answer = host().messages->InputBox(
        "Please enter a new name for region " + StrNum(n) + " (with no spaces).", "", RegionName(n));
    if (!answer) return;
    const std::string name = FirstWord(TrimBlanks(*answer, false));
    if (name.empty()) return;
    m.gRegionNames.at(n) = name;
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
}

bool RegionsEditor::DeleteEnabled() { return model().gNumRegions >= 2; }

void ShowCurrentRegionLabel() {
    StatusStrip& s = statusStrip();
    std::string label = s.REGLabel();
    while (!label.empty() && label.back() == ' ') label.pop_back();
    if (label == "Region:") return;
    s.SetREGLabel("Region: " + RegionName(model().gCurRegion));
}
