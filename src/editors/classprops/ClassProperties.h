#pragma once
// The Class Properties window (SourceFrm) without its window: one class's
// deterministic row and probabilistic rows, the FROM and TO views, the
// editing rules, the save into the model, the class's picture and text
// values and the display options kept per user. The window shows the rows
// and hands every command here.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editors/transitions/DetermGrid.h"
#include "editors/transitions/GridRows.h"
#include "editors/transitions/ProbGrid.h"

namespace classprops {

inline constexpr int kFromView = 1;
inline constexpr int kToView = 2;

// Column layouts of the two grids in each view: read-only kinds mark the
// cells the window shades and never edits.
std::array<GridColumn, DetermColumnCount> DetermColumns(int formMode);
std::array<GridColumn, ProbColumnCount> ProbColumns(int formMode);
// Whether a column is shown in a view.
bool DetermColumnShown(int col, int formMode);
bool ProbColumnVisible(int col, int formMode, bool showAges, bool showTSD);

const std::vector<std::string>& SortLabels();
// The file-dialog filter of the class picture.
const char* PictureFilter();

class ClassPropertiesEditor {
public:
    // classBox: the diagram slot of the class (gSelectedBox).
    explicit ClassPropertiesEditor(int16_t classBox);

    int16_t ClassBox = 0;
    int16_t ClassID = 0;
    bool Dirty = false;
    int32_t FormMode = kFromView;
    bool ShowAges = false;
    bool ShowTSD = false;
    SortKeys sortKeys;
    bool ColWidthsRestored = false;
    // Stored widths (twips) read, in column order, up to the first missing.
    std::vector<int> detWidths, probWidths;
    int16_t classPathCount = 0;

    int16_t pictureIndex = -1;
    std::string pictureFile;
    int16_t textIndex = -1;
    std::string classText;

    // The labels of the class details.
    std::string lblClassName, lblCoverType, lblStructStg;

    std::vector<GridRow> determRows;  // data rows of gridDeterm (grid rows 2..)
    ProbGrid prob;                    // data rows of gridProb and its row operations

    // Form_Initialize: options, labels, picture and text values, FROM fill.
    void Initialize();
    void ReadClassDisplayOptions();
    // Stores ShowAges, ShowTSD and the current widths (twips) of both grids.
    void SaveClassDisplayOptions(const std::vector<int>& detTwips, const std::vector<int>& probTwips);

    // Writing FormMode: 1 fills the FROM view, 2 the TO view.
    void SetFormMode(int32_t mode);
    void FillFromClassGrids();
    void FillToClassGrids();
    void SortProbGrid();
    std::string ProbShown(int col, const std::string& cell) const { return prob.Shown(col, cell); }

    // ---- editing (FROM view) ------------------------------------------------------
    bool DetermEditable(int col) const;
    bool ProbEditable(int col) const;
    bool ValidateDetermEdit(int col, const std::string& text) const;
    bool ValidateProbEdit(int col, const std::string& text) const;
    // An edited text into a cell after its check, then the cells it drives.
    // False when refused.
    bool CommitDetermEdit(int col, const std::string& text);
    bool CommitProbEdit(int row, int col, const std::string& text);
    // The user resized column col of one grid (widths of both grids in
    // twips): the column is kept at least 300 wide, every width is stored
    // and later fills keep them. Returns the column's width.
    int ColumnResized(bool determGrid, int col, std::vector<int> detTwips, std::vector<int> probTwips);

    // ---- buttons --------------------------------------------------------------------
    int NewDist();
    // Copy and Delete on a data row (-1 for none): false after the
    // "No current row" notice.
    bool CopyDist(int row);
    bool DeleteDist(int row);
    // SaveClassProperties: true when stored (Dirty false).
    bool SaveClassProperties();
    // OK: true when the window closes.
    bool OK();
    // Apply: true when stored and the FROM view filled again.
    bool Apply();
    void Cancel() { Dirty = false; }
    // The close box: true when the window may close.
    bool QueryUnload();
    // Sort...: showDialog shows the sort options and returns false when it
    // was cancelled. True when the grids were filled again.
    bool SortCommand(const std::function<bool()>& showDialog);
    // "To Class": true when the TO view is shown; false keeps the FROM view.
    bool SwitchToToView();
    void SwitchToFromView();

    // ---- picture and text -----------------------------------------------------------
    void LookupAttributes();
    // showViewer shows the picture file. False when nothing was shown.
    bool ShowClassPicture(const std::function<void(const std::string&)>& showViewer);
    // editText shows the editor with the text; std::nullopt when cancelled.
    void EditClassText(const std::function<std::optional<std::string>(const std::string&)>& editText);
    void WriteBackAttributes();

private:
    GridRow ProbRow(int x, int k, int r, bool fromView) const;
    bool SaveDetermRow();
    bool CheckProbRows();
    void StoreProbRows();
};

}  // namespace classprops
