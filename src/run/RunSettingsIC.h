#pragma once
// The Initial Conditions tab of the run-settings dialog: working copies of
// every region's area, random-TSD switch and maximum TSD, and the grid of
// initial-condition records (gridIC) of all regions, of which only the
// shown region's rows are visible. Nothing reaches the model until
// SaveICTab. The window draws `rows` and hands edits and commands here.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Columns of gridIC.
enum ICGridColumn : int {
    icRegion = 0, icClass, icBox, icCover, icStage, icMinAge, icMaxAge, icTSD, icPropn,
    icColumnCount
};

struct ICGridRow {
    std::array<std::string, icColumnCount> cell;
};

// Settings section of the tab's display options and sort keys.
inline constexpr const char* kICDisplaySection = "Run Settings IC Display Options";
// The keys the tab's Sort offers, "(none)" first.
inline const std::vector<std::string>& ICSortLabels() {
    static const std::vector<std::string> labels = {"(none)", "Box", "Cover Type", "Structural Stage", "Min Age"};
    return labels;
}

// "0.####": at most `places` decimals, no trailing zeros, the point kept
// when no decimals remain ("1.").
std::string FormatDecimals(double value, int places);

// A class whose box is shown on the pathway diagram, with its box's labels.
struct ICShownClass {
    int16_t cls = 0;
    std::string box, cover, stage;
};
// The shown classes in diagram-slot order.
std::vector<ICShownClass> ICShownClassesBySlot();

// The choice of the sort-options dialog: four key labels and directions.
struct ICSortChoice {
    std::array<std::string, 4> keys;
    std::array<bool, 4> ascending{};
};

class CICTab {
public:
    explicit CICTab(bool& dirty) : mDirty(dirty) {}

    // ---- the grid ----------------------------------------------------------
    std::vector<ICGridRow> rows;   // data rows in grid order
    int Row = -1;                  // current data row; -1: a header row
    int Col = icPropn;             // current column
    bool IsHidden(int row) const;
    int VisibleCount() const;

    // ---- the controls of the tab --------------------------------------------
    int16_t shownRegion = 0;       // region of cboICRegion
    std::vector<std::pair<std::string, int16_t>> cboICRegion;   // name, region
    bool regionListVisible = false;
    std::string txtArea, txtTSD, txtTotal;
    bool chkRandTSD = false;
    bool cmdEndValuesEnabled = false;

    // Working values by region number.
    std::vector<float> mICArea;
    std::vector<int16_t> mICMaxTSD;
    std::vector<bool> mICRandomTSD;

    bool ShowAges() const { return mShowAges; }
    bool ShowTSD() const { return mShowTSD; }
    // Stores the choice in the per-user settings at once.
    void ShowAges(bool v);
    void ShowTSD(bool v);
    std::vector<std::string> mICSortKeys;
    std::vector<bool> mICSortAscending;

    // ---- loading (in the dialog's load order) -------------------------------------
    void LoadICDisplayOptions();
    void SaveICDisplayOptions();
    void LayoutICGrid();
    void FillICGrid(bool finalConditionsEnabled);
    void ShowICRegion(int16_t Region);
    void UpdateICTotal();
    void SortICGrid();

    // ---- saving -----------------------------------------------------------------
    // ValidateIC, StoreICGrid, then status panel 2 on. Their own errors are
    // reported here and the dialog's save goes on.
    void SaveICTab();
    void ValidateIC();
    // Every row becomes a record of its region and class; the model is
    // written only when every row converts.
    void StoreICGrid();

    // ---- events of the tab -----------------------------------------------------------
    void cboICRegion_Click(int16_t region) { ShowICRegion(region); }
    void chkRandTSD_Click(bool ticked);
    void txtArea_LostFocus(const std::string& text);
    void txtTSD_LostFocus(const std::string& text);
    // Columns 0 to 4 cannot be edited.
    static bool CanEdit(int col) { return col >= icMinAge; }
    void CellEdited(int row, int col, const std::string& text);
    // Delete outside editing: clears the current cell.
    void DeleteCurrentCell();

    // ---- commands -----------------------------------------------------------------------
    void cmdNewAge_Click();
    void cmdDeleteAge_Click();
    // The file is taken through the host's open dialog.
    void cmdLoad_Click();
    void cmdSaveAs_Click();
    void cmdEndValues_Click();
    void cmdNormalize_Click();
    void cmdReset_Click();
    // sortOptions shows the sort-options dialog; nullopt when cancelled.
    void cmdSortIC_Click(const std::function<std::optional<ICSortChoice>()>& sortOptions);

    // Runs a command, reporting its error under the dialog and handler name.
    static void Guard(const char* handler, const std::function<void()>& command);

private:
    void Normalize();
    void AppendDefaultRow(int16_t region, const ICShownClass& sc);
    void RemoveVisibleRows();
    void EnsureRegion(int region);
    bool& mDirty;
    bool mShowAges = false, mShowTSD = false;
};
