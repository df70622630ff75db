#pragma once
// The Regions window's rules: adding, renaming and deleting regions with
// their questions, and leaving with or without keeping the changes. The
// window's list row k stands for region k + 1. Every handler reports its
// own failures through the shared error report.
#include <cstdint>
#include <string>
#include <vector>

#include "editors/regions/RegionArrays.h"

class RegionsEditor {
public:
    // Takes the copy that Cancel puts back.
    void Form_Load();

    void cmdNew_Click();
    void cmdDelete_Click(int Row);
    void cmdRename_Click(int Row);
    // A rename by double-click does not count as a change.
    void vsFlex_DblClick(int Row);
    void cmdOK_Click();
    // False when putting the regions back failed: the window stays.
    bool cmdCancel_Click();
    // True when the window must stay open.
    bool Form_QueryUnload();

    // The dialogue parts; failures pass to the caller.
    void CreateRegion();
    void RenameSelectedRegion(int Row);
    void DeleteSelectedRegion(int Row);

    // Delete is offered only while two or more regions exist.
    static bool DeleteEnabled();

    bool Dirty = false;

private:
    void KeepChanges();
    // Puts the copy back.
    void Restore();
    RegionBackup backup_;
    // The current region and the strip's region label as the window found
    // them: a rename or deletion changes both, and Cancel gives them back.
    int16_t curRegion_ = 0;
    std::string regionLabel_;
    // Entry r: the region of the copy that region r holds now (0: added).
    std::vector<int> copyRegionOf_;
};

// After the main window's command showed the Regions window: the region
// label names the current region unless it names none.
void ShowCurrentRegionLabel();
