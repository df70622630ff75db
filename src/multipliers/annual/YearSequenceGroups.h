#pragma once
// Year sequence groups: the editor's working state (grid cells as text and
// the working member lists) with every rule of the editor, and the group
// file (.YSG) that the editor, the Variation menu and Seqforge read.
#include <array>
#include <string>
#include <vector>

#include "core/model/Model.h"
#include "platform/textio.h"

namespace annual {

inline constexpr int kNumYearTypes = 5;
extern const char* const kYearTypeNames[kNumYearTypes + 1];  // 1..5

// The leading numeric value of a cell ("1.2.3" counts 1.2, "" and "x" 0).
double LeadingValue(const std::string& text);
// A number as the grid shows it: general form with a 0 before the point.
std::string GeneralText(double v);
std::string GeneralText(float v);

// The group file layout, from already converted values.
struct YsgFileGroup {
    std::string name;
    std::array<double, kNumYearTypes + 1> percents{};  // 1..5
    std::vector<std::string> codes;
};
void WriteYsgFile(textio::TextWriter& out, const std::vector<YsgFileGroup>& groups);

// The group editor (frmDefYSG) without its window.
class YsgEditor {
public:
    static constexpr int kColName = 0, kColTotal = 6, kColDists = 7, kCols = 8;
    using Row = std::array<std::string, kCols>;

    // Opening: copies the program-wide groups into the working state.
    void Open();

    int Rows() const { return static_cast<int>(grid.size()) - 1; }
    // Row 0 is the heading row.
    std::vector<Row> grid;
    int row = 0, col = 0;  // the current cell
    MArray<I16, 2> gYSGMembersEdit;
    MArray<I16, 1> gTypeYSGEdit;
    I16 gCurrentYSG = 0;
    bool defineMults = false;  // File > Define multipliers asked for the multiplier editor
    bool deleteEnabled = false;  // Grid > Delete current row
    // The file the grid was last loaded from: it becomes the project's
    // group file only when OK stores what was loaded.
    std::string loadedPath;

    // A click on a cell (also run for every row at opening and loading).
    void CellClick(int r, int c);
    void TypeChar(char ch);
    void KeyDelete();
    void KeyBack();
    void KeyEnter();
    void AddRow();
    // Asks before deleting; false when nothing was deleted.
    bool DeleteCurrentRow();
    void Recalc();
    // Refuses an empty name (message shown); true once the groups are stored.
    bool OK();
    // Rewrites the "#Dists" column from the working counts.
    void RefreshCounts();
    // The member names of a row, for the summary list.
    std::vector<std::string> MemberNames(int r) const;

    // File commands with their dialogs and messages.
    void MenuFileSave_Click();
    void MenuFileLoad_Click();
    // Without dialogs: throw KelvoError on failure.
    void SaveTo(const std::string& path) const;
    void LoadFrom(const std::string& path);

    // Keep gTypeYSGEdit equal to the working lists.
    void RebuildTypeGroups();
    // Removes type t from working group z's list.
    void RemoveMember(int z, int t);

private:
    void UpdateTotal(int r);
    void EnsureMemberWidth(int width);
    void EnsureMemberRows(int rows);
};

// Thrown by ReadYsgFile for a code the project does not define.
struct UnknownYsgCode {
    std::string code;
};

// What the group file's reader hands on, item by item as it reads them, so
// that a failure leaves what was read before it.
class YsgFileSink {
public:
    virtual ~YsgFileSink() = default;
    // The group count, before any group.
    virtual void Groups(int n) = 0;
    // Group i's name, then each of its five percentages (k = 1..5), then its
    // member count.
    virtual void Name(int i, const std::string& name) = 0;
    virtual void Percent(int i, int k, double percent) = 0;
    virtual void Members(int i, int count) = 0;
    // Member j of group i: a transition-type index.
    virtual void Member(int i, int j, I16 typeIndex) = 0;
};

// The one reader of the group file: the group editor's Load, the Variation
// menu's "Open variation files", the project load and a batch. A count or a
// percentage that is not a number raises KelvoError 13, a code the project
// lacks UnknownYsgCode, a file that ends early error 62. `record` counts
// the items read: 1 the group count, one more per group and per member.
void ReadYsgFile(textio::TextReader& in, YsgFileSink& sink, int& record);
// The message of a loader that met such a code in the file at `path`.
std::string UnknownDistCodeMessage(const std::string& path, const std::string& code);

}  // namespace annual
