#pragma once
// Shows an editor's working grid (attributes/editors/AttrEditGrid.h) in a
// QTableWidget and hands cell edits back. The logic grid stays the one
// source: every action refreshes the table from it.
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editors/attributes/AttrEditGrid.h"

class AttrGridView : public QTableWidget {
    Q_OBJECT
public:
    using ComboItems = std::vector<std::pair<std::string, std::string>>;   // shown text, cell text

    AttrGridView(atted::Grid& grid, QWidget* parent = nullptr);

    // Header texts: one row under the table's own header, or several rows
    // drawn as fixed cells at the top (equal neighbours merged).
    void SetHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    void SetHeaderRows(std::vector<std::vector<std::string>> rows) { headerRows_ = std::move(rows); }
    std::set<int> hiddenCols, editableCols, numberCols;
    // A key typed into a cell editor: the key to let through, 0 to drop it.
    std::function<int16_t(int col, int16_t key, const std::string& text)> keyFilter;
    // A drop-down list for a cell (row of the logic grid); nullopt: plain text.
    std::function<std::optional<ComboItems>(int row, int col)> comboItems;
    // The text a cell shows when it differs from the cell's text.
    std::function<std::string(int col, const std::string& cell)> displayText;
    // Called after a cell's text was changed by an edit.
    std::function<void(int row, int col, const std::string& oldText, const std::string& newText)> edited;
    // Called when the current row of the logic grid changed.
    std::function<void()> currentMoved;

    void Refresh();
    int HeaderRowCount() const { return static_cast<int>(headerRows_.size()); }
    atted::Grid& grid() { return grid_; }

private:
    void OnItemChanged(QTableWidgetItem* item);
    atted::Grid& grid_;
    std::vector<std::string> headers_;
    std::vector<std::vector<std::string>> headerRows_;
    bool filling_ = false;
};
