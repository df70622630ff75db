#pragma once
// Year-type multipliers: the editor's working state (frmYTMult without its
// window) and the year-type multiplier file (.YTM).
#include <array>
#include <string>
#include <vector>

#include "core/model/Model.h"
#include "platform/textio.h"

namespace annual {

// One record of the file: the type's code then its five multipliers.
void WriteYtmRecord(textio::TextWriter& out, const std::string& code,
                    const std::array<double, 6>& mults);

class YtmEditor {
public:
    static constexpr int kColToggle = 0, kColGroup = 1, kColType = 2, kColYsg = 3, kFirstMult = 4,
                         kCols = 9;
    using Row = std::array<std::string, kCols>;

    void Open();
    int Rows() const { return static_cast<int>(grid.size()) - 1; }

    std::vector<Row> grid;   // row 0 the headings
    int row = 0, col = 0;
    MArray<Var, 2> TypeMults;     // (k 0..5, t)
    MArray<I16, 2> GroupTypes;    // (g, 0 count | 1..c type)
    MArray<I16, 1> GroupRow;      // (g 0..MaxDistGrps + 1)
    MArray<I16, 1> GroupOrder;    // (0 count, 1..m codes, m + 1 end marker)
    MArray<Flag, 1> GroupExpanded;

    // The listed group whose rows hold grid row r; 0 when none.
    int GroupAt(int r) const;
    // A click on a cell: column 0 toggles its group.
    void CellClick(int r, int c);
    void TypeChar(char ch);
    void KeyDelete();
    void KeyBack();
    void KeyEnter();
    void ApplyMult(const Var& value);
    void SaveMults(int g);
    // Stores gYearTypeMults; shows the retry question on failure. True when
    // the window closes.
    bool OK();

    void MenuFileSave_Click();
    void MenuFileLoad_Click();
    void SaveTo(const std::string& path);
    // Throws on failure; records read before it stay.
    void LoadFrom(const std::string& path);

private:
    int MaxGroups() const;
    int ListedCount() const { return GroupOrder.UBound(1) >= 0 ? GroupOrder(0) : 0; }
    void Expand(int g);
    void Collapse(int g);
    void SetLastRow();
};

}  // namespace annual
