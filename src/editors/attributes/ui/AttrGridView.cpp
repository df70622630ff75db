/*
 * Mirrors an atted::Grid into a QTableWidget and writes cell edits back into it. Refresh rebuilds
 * every item from the grid, optionally drawing several header rows as fixed cells at the top, so a
 * table row is always the header row count plus the grid row. Editing goes through
 * AttrCellDelegate, which opens a drop-down where comboItems supplies entries and passes typed
 * keys through keyFilter. OnItemChanged stores the new text in the grid, redraws the shown text
 * and reports the change through edited. The filling_ flag keeps the view's own item and selection
 * updates from being taken as user actions.
 */
#include "editors/attributes/ui/AttrGridView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "platform/ui/GridFit.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The grid's raw text is kept apart from the shown text, so a cell can show a name while holding a
// number; lists match and write this role, not the text.
constexpr int kCellRole = Qt::UserRole + 1;   // the cell's own text

// Cell editors: a line edit whose keys pass the view's filter, or a list.
class AttrCellDelegate : public QStyledItemDelegate {
public:
    explicit AttrCellDelegate(AttrGridView* view) : QStyledItemDelegate(view), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Table rows are turned into grid rows by removing the header rows: with three header
        // rows, table row 3 is grid row 0.
        const int row = index.row() - view_->HeaderRowCount();
        if (view_->comboItems) {
            if (auto items = view_->comboItems(row, index.column())) {
                auto* box = new QComboBox(parent);
                for (const auto& [shown, cell] : *items) box->addItem(Q(shown), Q(cell));
                return box;
            }
        }
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        // The column is stored on the line edit because the event filter sees only the widget and
        // must pass the column to keyFilter.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setProperty("attrCol", index.column());
        return w;
    }

    // A list is at least as wide as its longest entry, whatever the column.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            QRect r = box->geometry();
            r.setWidth(std::max(r.width(), box->sizeHint().width()));
            box->setGeometry(r);
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // When no entry holds the cell's text, findData gives -1 and the list opens with
            // nothing selected.
            box->setCurrentIndex(box->findData(index.data(kCellRole)));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // With nothing selected the cell keeps its value instead of receiving an empty one.
            if (box->currentIndex() < 0) return;
            model->setData(index, box->currentData(), kCellRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    // The view installs the delegate on every editor it opens, list or text,
    // so grids without a key check pass here too.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && view_->keyFilter) {
            auto* edit = qobject_cast<QLineEdit*>(watched);
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // A key with Ctrl is a command (a paste), not a character typed.
            const bool command = key->modifiers().testFlag(Qt::ControlModifier);
            // Only single printable ASCII characters are checked; Backspace, arrows, Enter and
            // Ctrl combinations such as paste pass unfiltered.
            if (edit && !command && text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127) {
                const int16_t k = static_cast<int16_t>(text[0].unicode());
                // Returning true consumes the key, so a key the filter maps to 0 never reaches the
                // edit.
                if (view_->keyFilter(edit->property("attrCol").toInt(), k, edit->text().toStdString()) == 0)
                    return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    AttrGridView* view_;
};

}  // namespace

AttrGridView::AttrGridView(atted::Grid& grid, QWidget* parent) : QTableWidget(parent), grid_(grid) {
    setItemDelegate(new AttrCellDelegate(this));
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    connect(this, &QTableWidget::itemChanged, this, &AttrGridView::OnItemChanged);
    // grid_.current becomes -1 on a header row or when no cell is current; currentMoved fires only
    // when the row changes, not on a column move within it.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int oldRow, int) {
        if (filling_) return;
        const int r = row - HeaderRowCount();
        grid_.current = grid_.IsDataRow(r) ? r : -1;
        if (row != oldRow && currentMoved) currentMoved();
    });
}

void AttrGridView::Refresh() {
    // While this is set, setItem and setCurrentCell calls below trigger neither OnItemChanged nor
    // the current-row handler.
    filling_ = true;
    setUpdatesEnabled(false);
    // Spans from the previous header layout are removed before rows are rebuilt, or they would
    // cover data rows.
    clearSpans();
    const int hr = HeaderRowCount();
    setColumnCount(grid_.cols);
    setRowCount(hr + static_cast<int>(grid_.rows.size()));
    if (headerRows_.empty()) {
        QStringList labels;
        for (const std::string& h : headers_) labels << Q(h);
        setHorizontalHeaderLabels(labels);
        horizontalHeader()->setVisible(!headers_.empty());
    } else {
        horizontalHeader()->hide();
        for (int r = 0; r < hr; ++r) {
            const auto& texts = headerRows_[static_cast<std::size_t>(r)];
            for (int c = 0; c < grid_.cols; ++c) {
                auto* item = new QTableWidgetItem(c < static_cast<int>(texts.size()) ? Q(texts[static_cast<std::size_t>(c)]) : QString());
                item->setFlags(Qt::ItemIsEnabled);
                item->setTextAlignment(Qt::AlignCenter);
                item->setBackground(palette().button());
                setItem(r, c, item);
            }
            // Merge equal neighbours of the row.
            for (int c = 0; c < grid_.cols;) {
                int e = c + 1;
                while (e < grid_.cols && item(r, e)->text() == item(r, c)->text()) ++e;
                if (e - c > 1) setSpan(r, c, 1, e - c);
                c = e;
            }
        }
        // Column 0 spans all header rows, so its label appears once down the whole header block.
        if (hr > 1) setSpan(0, 0, hr, 1);
    }
    for (int r = 0; r < static_cast<int>(grid_.rows.size()); ++r) {
        const atted::Row& row = grid_.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < grid_.cols; ++c) {
            // Each row must hold at least grid_.cols cells.
            const std::string& cell = row.cells[static_cast<std::size_t>(c)];
            auto* item = new QTableWidgetItem(Q(displayText ? displayText(c, cell) : cell));
            item->setData(kCellRole, Q(cell));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Cells outside editableCols can be selected but never open an editor.
            if (editableCols.count(c)) flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            item->setTextAlignment(Qt::AlignVCenter | (numberCols.count(c) ? Qt::AlignRight : Qt::AlignLeft));
            setItem(hr + r, c, item);
        }
        // Hidden grid rows stay in the table, so table row numbers keep matching header rows plus
        // grid index.
        setRowHidden(hr + r, row.hidden);
    }
    for (int c = 0; c < grid_.cols; ++c) setColumnHidden(c, hiddenCols.count(c) > 0);
    resizeColumnsToContents();
    // The grid's current row is reselected, keeping the current column or falling back to 0; as
    // filling_ is still set, this does not write back to grid_.current or call currentMoved.
    if (grid_.IsDataRow(grid_.current)) setCurrentCell(hr + grid_.current, std::max(0, currentColumn()));
    else setCurrentCell(-1, -1);
    setUpdatesEnabled(true);
    filling_ = false;
}

void AttrGridView::OnItemChanged(QTableWidgetItem* item) {
    if (filling_) return;
    const int r = item->row() - HeaderRowCount();
    const int c = item->column();
    if (!grid_.IsDataRow(r) || c >= grid_.cols) return;
    // A list writes the cell's text under kCellRole; a text edit the shown text.
    const bool listCell = comboItems && comboItems(r, c).has_value();
    const std::string newText =
        (listCell ? item->data(kCellRole).toString() : item->text()).toStdString();
    std::string& cell = grid_.Cell(r, c);
    // The previous text is copied before the overwrite so edited receives both values.
    const std::string old = cell;
    cell = newText;
    // setData and setText emit itemChanged again; filling_ makes that nested call return at once.
    filling_ = true;
    item->setData(kCellRole, Q(newText));
    item->setText(Q(displayText ? displayText(c, newText) : newText));
    WidenColumnsToText(this);
    filling_ = false;
    // Committing an editor without a real change does not call edited.
    if (newText != old && edited) edited(r, c, old, newText);
}
