#pragma once
// The grid of the transition windows: a table with two header rows whose
// equal texts merge, cells edited through masks and pick lists, read-only
// cells shaded, and widths in twips. It shows the rows the logic holds and
// hands every edited text back to it; it decides nothing itself.
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "editors/transitions/GridRows.h"
#include "editors/transitions/ProbGrid.h"

// Two header rows: a text shared by neighbouring columns spans them, and a
// column whose two texts are equal spans both rows.
class TwoRowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TwoRowHeader(QWidget* parent = nullptr);
    void SetTexts(std::vector<QString> row0, std::vector<QString> row1);

protected:
    QSize sizeHint() const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void DrawCell(QPainter* painter, const QRect& r, const QString& text, Qt::Alignment align) const;
    std::vector<QString> row0_, row1_;
};

class TransitionGridView;

class TransitionCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TransitionCellDelegate(TransitionGridView* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TransitionGridView* grid_;
    mutable bool committing_ = false;
};

class TransitionGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit TransitionGridView(QWidget* parent = nullptr);

    // The columns and their kinds; lists of the List columns by column.
    void SetColumns(std::vector<GridColumn> columnList);
    void SetList(int col, std::vector<PickListEntry> entries);
    const GridColumn& ColumnAt(int col) const { return columns_.at(col); }
    const std::vector<PickListEntry>* List(int col) const;

    // Shows the rows afresh / brings the texts of the same rows up to date.
    void ShowRows(const std::vector<GridRow>& rows);
    void RefreshRows(const std::vector<GridRow>& rows);
    // The data row holding the current cell; -1 when none.
    int CurrentDataRow() const;
    void MakeCurrent(int row, int col);
    using QTableWidget::edit;

    // Widths in twips of every column (hidden ones as last set).
    std::vector<int> WidthsTwips() const { return widths_; }
    void SetWidthTwips(int col, int twips);
    void SetColumnShown(int col, bool shown);
    // Sizes the columns to their contents, then to their minimum widths.
    void FitColumns();
    // Widens the shown columns narrower than their text (widths kept from an
    // earlier session with other contents), never narrows one.
    void WidenToText();

    // The raw cell text as the logic holds it (a list cell's value).
    std::string CellValue(int row, int col) const;

    // What the grid asks of its window.
    std::function<std::string(int col, const std::string& cell)> shownText;
    std::function<bool(int row, int col, const std::string& text)> commit;
    std::function<void()> editChanged;
    std::function<void(int col)> userResized;

    // A refused text to put back into the editor when it opens again.
    QString pendingText;
    bool hasPending = false;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void ColumnResized(int col, int oldSize, int newSize);
    void SetCellText(int row, int col, const std::string& value);
    int ToPixels(int twips) const;
    int ToTwips(int pixels) const;

    std::vector<GridColumn> columns_;
    std::vector<std::vector<PickListEntry>> lists_;
    std::vector<int> widths_;
    TwoRowHeader* header_;
    bool sizing_ = false;
};
