/*
 * Implements the transition grid as three parts that work together: a header that draws two text
 * rows, a delegate that builds the cell editors, and the table that holds the cells. The window
 * fills the table through ShowRows and RefreshRows. Each cell keeps the logic's raw value under
 * kValueRole and displays whatever shownText maps that value to. An edited text travels from the
 * delegate's editor to the grid's commit callback. A refused text is parked in pendingText and
 * hasPending, then reopened in its cell on the next event-loop turn. Widths are kept in twips in
 * widths_, and sizing_ marks the grid's own resizes so that only the user's drags reach
 * userResized.
 */
#include "editors/transitions/ui/TransitionGridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <algorithm>

#include "platform/ui/Twips.h"

namespace {
// The raw value sits beside the display text, so CellValue and setModelData compare the logic's
// own text rather than the mapped display text.
constexpr int kValueRole = Qt::UserRole;

// Read-only cells are shaded with the palette's button colour.
QColor FixedCellColour(const QWidget* w) { return w->palette().color(QPalette::Button); }

// The edit masks as validators: letters, up to four digits, a sign or
// digit and four digits, a digit with a point and decimals.
QRegularExpression MaskPattern(const GridColumn& s) {
    // Kinds without a case here, such as List and ReadOnly, fall to an any-text pattern. The
    // validator matches the whole text: with maxDecimals 2 the Fraction pattern is
    // "\d?(\.\d{0,2})?", which accepts "0.25" and rejects "1.234".
    switch (s.kind) {
    case CellKind::Letters: return QRegularExpression(QStringLiteral("[A-Za-z_]{0,2}"));
    case CellKind::Digits: return QRegularExpression(QStringLiteral("\\d{0,4}"));
    case CellKind::SignedDigits: return QRegularExpression(QStringLiteral("[-+0-9]?\\d{0,4}"));
    case CellKind::Fraction:
        return QRegularExpression(QStringLiteral("\\d?(\\.\\d{0,%1})?").arg(s.maxDecimals));
    default: return QRegularExpression(QStringLiteral(".*"));
    }
}
}  // namespace

// ---- header ------------------------------------------------------------------------

TwoRowHeader::TwoRowHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // Clicks on the header do nothing and no section is highlighted, so every section draws
    // unpressed.
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// updateGeometry makes the view read sizeHint again, which picks up the two-row height.
void TwoRowHeader::SetTexts(std::vector<QString> row0, std::vector<QString> row1) {
    row0_ = std::move(row0);
    row1_ = std::move(row1);
    updateGeometry();
    viewport()->update();
}

QSize TwoRowHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    // The height fits two lines of text, with 8 pixels of padding for each line.
    s.setHeight(2 * (fontMetrics().height() + 8));
    return s;
}

// Draws one piece of a section at any rect with the style's header look. Setting position Middle
// and clearing the pressed and hover states makes merged and single pieces look alike.
void TwoRowHeader::DrawCell(QPainter* painter, const QRect& r, const QString& text, Qt::Alignment align) const {
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = r;
    opt.text = text;
    opt.textAlignment = align;
    opt.position = QStyleOptionHeader::Middle;
    opt.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
}

void TwoRowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const auto col = static_cast<std::size_t>(logicalIndex);
    // A column without texts for both rows draws as a plain section.
    if (col >= row0_.size() || col >= row1_.size()) return QHeaderView::paintSection(painter, rect, logicalIndex);
    const QString& top = row0_[col];
    // Equal texts give a single piece that covers both rows.
    if (top == row1_[col]) return DrawCell(painter, rect, top, Qt::AlignLeft | Qt::AlignVCenter);
    // The shared top text spans every shown neighbour that has it.
    int first = logicalIndex, last = logicalIndex;
    // A neighbour joins the run only while it exists, has the same top text, and has two differing
    // texts. A column that spans both rows therefore ends the run.
    auto sharesTop = [&](int c) {
        return c >= 0 && c < count() && static_cast<std::size_t>(c) < row0_.size() && row0_[c] == top &&
               row0_[c] != row1_[c];
    };
    while (sharesTop(first - 1)) --first;
    while (sharesTop(last + 1)) ++last;
    // The top piece widens to the union of the shown sections in the run. For example, sections at
    // x 100 width 50 and x 150 width 60 give left 100 and right 209. Every section of the run
    // computes this same span.
    int left = rect.left(), right = rect.right();
    for (int c = first; c <= last; ++c) {
        if (isSectionHidden(c)) continue;
        const int x = sectionViewportPosition(c);
        left = std::min(left, x);
        right = std::max(right, x + sectionSize(c) - 1);
    }
    // Only the top half is merged; the bottom half keeps this section's own rect and second-row
    // text.
    const int half = rect.height() / 2;
    DrawCell(painter, QRect(QPoint(left, rect.top()), QPoint(right, rect.top() + half - 1)), top, Qt::AlignCenter);
    DrawCell(painter, QRect(QPoint(rect.left(), rect.top() + half), rect.bottomRight()), row1_[col],
             Qt::AlignLeft | Qt::AlignVCenter);
}

// ---- cell editors ------------------------------------------------------------------------

TransitionCellDelegate::TransitionCellDelegate(TransitionGridView* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* TransitionCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                              const QModelIndex& index) const {
    const GridColumn& column = grid_->ColumnAt(index.column());
    // Returning no editor keeps the view from entering edit mode on read-only cells.
    if (column.kind == CellKind::ReadOnly) return nullptr;
    // List is non-null only for List-kind columns. Each entry's value is stored as item data, so
    // setEditorData selects by value and setModelData reads currentData, while the combo displays
    // the shown text.
    if (const auto* list = grid_->List(index.column())) {
        auto* combo = new QComboBox(parent);
        for (const PickListEntry& e : *list)
            combo->addItem(QString::fromStdString(e.shown), QString::fromStdString(e.value));
        // A key typed on the cell both opens the list and chooses from it:
        // the choice is committed once the view has finished opening the
        // editor, or the view would stay in its editing state.
        const QPersistentModelIndex cell(index);
        // The persistent index follows the cell if rows move before the queued call runs.
        connect(combo, &QComboBox::activated, this, [this, combo, cell] {
            if (grid_->editChanged) grid_->editChanged();
            QMetaObject::invokeMethod(
                combo,
                [this, combo, cell] {
                    // Enter or Tab closed it first: the view has let go of
                    // it and runs this call while it takes it down.
                    if (grid_->indexWidget(cell) != combo) return;
                    // createEditor is const, so the captured this is const, and the signals need a
                    // non-const object.
                    emit const_cast<TransitionCellDelegate*>(this)->commitData(combo);
                    emit const_cast<TransitionCellDelegate*>(this)->closeEditor(combo);
                },
                Qt::QueuedConnection);
        });
        return combo;
    }
    // Every other editable kind gets a line edit limited by the kind's mask.
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new QRegularExpressionValidator(MaskPattern(column), edit));
    // Letters cells upper-case the text as it is typed and keep the cursor where it was. setText
    // does not emit textEdited, so the handler does not run again.
    const bool upper = column.kind == CellKind::Letters;
    connect(edit, &QLineEdit::textEdited, this, [this, edit, upper](const QString& text) {
        if (upper && text != text.toUpper()) {
            const int pos = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(pos);
        }
        // Each keystroke marks the window dirty before anything is committed.
        if (grid_->editChanged) grid_->editChanged();
    });
    return edit;
}

void TransitionCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The pending text is used only once and cleared here, so any later opening reads the cell's
    // stored value.
    const QString value = grid_->hasPending
                              ? grid_->pendingText
                              : QString::fromStdString(grid_->CellValue(index.row(), index.column()));
    grid_->hasPending = false;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A value missing from the list gives index -1, which leaves no entry chosen.
        combo->setCurrentIndex(combo->findData(value));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(value);
        // Selecting all the text lets the first key typed replace the old value.
        edit->selectAll();
    }
}

// The model argument is unused: the grid's commit callback decides, and the window refreshes the
// cells itself.
void TransitionCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    // A refusal's message takes the focus from the editor, which asks to
    // commit again; the first commit decides.
    if (committing_ || !grid_->commit) return;
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) text = combo->currentData().toString();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor)) text = edit->text();
    const int row = index.row(), col = index.column();
    // Leaving a cell without changing it calls no logic.
    if (text.toStdString() == grid_->CellValue(row, col)) return;
    // The flag stays set for the length of the commit, so a second commit request during the
    // refusal's message returns at once.
    committing_ = true;
    const bool accepted = grid_->commit(row, col, text.toStdString());
    committing_ = false;
    if (accepted) return;
    // Refused: the cell goes back into edit with the refused text.
    // The grid is the timer's context: no call once it is gone.
    TransitionGridView* grid = grid_;
    QTimer::singleShot(0, grid_, [grid, row, col, text] {
        // The refused row may be gone if the rows were refilled before the timer ran.
        if (row >= grid->rowCount()) return;
        grid->pendingText = text;
        grid->hasPending = true;
        grid->setCurrentCell(row, col);
        grid->edit(grid->model()->index(row, col));
        // If no editor opened, the pending text is dropped so it cannot appear in some other cell
        // later.
        if (!grid->indexWidget(grid->model()->index(row, col))) grid->hasPending = false;
    });
}

// ---- the grid ------------------------------------------------------------------------------

TransitionGridView::TransitionGridView(QWidget* parent) : QTableWidget(parent), header_(new TwoRowHeader(this)) {
    setHorizontalHeader(header_);
    verticalHeader()->hide();
    // Each row is one text line high plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing on a cell start the edit with that key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new TransitionCellDelegate(this));
    // Header resizes reach ColumnResized, which keeps widths_ in step with the user's drags.
    connect(header_, &QHeaderView::sectionResized, this, &TransitionGridView::ColumnResized);
}

bool TransitionGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A click on the current cell opens its editor at once. The view would
    // wait for a double click first and, while it waits, drop the keys
    // typed into the cell: New leaves its first cell current, and a quick
    // click and type there lost the typed text.
    if (trigger == SelectedClicked) trigger = EditKeyPressed;
    return QTableWidget::edit(index, trigger, event);
}

// This resets one empty list and one zero width per column. It must run before SetList,
// SetWidthTwips and the rows, because all of them index by column.
void TransitionGridView::SetColumns(std::vector<GridColumn> columnList) {
    columns_ = std::move(columnList);
    lists_.assign(columns_.size(), {});
    widths_.assign(columns_.size(), 0);
    setColumnCount(static_cast<int>(columns_.size()));
    std::vector<QString> r0, r1;
    for (const GridColumn& s : columns_) {
        r0.push_back(QString::fromLatin1(s.row0));
        r1.push_back(QString::fromLatin1(s.row1));
    }
    header_->SetTexts(r0, r1);
}

// at throws std::out_of_range for a column that SetColumns did not create.
void TransitionGridView::SetList(int col, std::vector<PickListEntry> entries) { lists_.at(col) = std::move(entries); }

const std::vector<PickListEntry>* TransitionGridView::List(int col) const {
    // A list set on a column that is not of List kind is never offered.
    if (col < 0 || col >= static_cast<int>(columns_.size()) || columns_[col].kind != CellKind::List) return nullptr;
    return &lists_[col];
}

std::string TransitionGridView::CellValue(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    // A cell that has no item yet reads as an empty string.
    return it ? it->data(kValueRole).toString().toStdString() : std::string();
}

// Creates the item on first use and sets its editability and shade from the column kind. An
// unchanged value returns early and leaves the display text as it is.
void TransitionGridView::SetCellText(int row, int col, const std::string& value) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        if (columns_[col].kind == CellKind::ReadOnly) {
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            it->setBackground(FixedCellColour(this));
        }
        setItem(row, col, it);
    } else if (it->data(kValueRole).toString().toStdString() == value) {
        return;
    }
    it->setData(kValueRole, QString::fromStdString(value));
    it->setText(QString::fromStdString(shownText ? shownText(col, value) : value));
}

void TransitionGridView::ShowRows(const std::vector<GridRow>& rows) {
    // Updates stay off while every cell is rebuilt, so the grid repaints once instead of once per
    // cell.
    setUpdatesEnabled(false);
    clearContents();
    setRowCount(static_cast<int>(rows.size()));
    RefreshRows(rows);
    setUpdatesEnabled(true);
}

void TransitionGridView::RefreshRows(const std::vector<GridRow>& rows) {
    // A changed row count falls back to a full ShowRows. Otherwise the items are updated in place,
    // which keeps the current cell. Cells beyond the column count are ignored, and missing cells
    // keep their old text.
    if (rowCount() != static_cast<int>(rows.size())) return ShowRows(rows);
    for (int r = 0; r < rowCount(); ++r) {
        const GridRow& row = rows[r];
        for (int c = 0; c < columnCount() && c < static_cast<int>(row.cells.size()); ++c) SetCellText(r, c, row.cells[c]);
        // A highlight of -1 means that no cell in the row is marked.
        if (row.highlight >= 0 && row.highlight < columnCount())
            item(r, row.highlight)->setBackground(QColor(255, 255, 0));
        setRowHidden(r, row.hidden);
    }
}

int TransitionGridView::CurrentDataRow() const {
    const QModelIndex i = currentIndex();
    // This is the model row, so hidden rows still count toward the number.
    return i.isValid() ? i.row() : -1;
}

void TransitionGridView::MakeCurrent(int row, int col) {
    // An out-of-range row, such as the -1 that Form_Load passes, leaves no current cell and no
    // selection.
    if (row < 0 || row >= rowCount()) {
        setCurrentIndex(QModelIndex());
        clearSelection();
        return;
    }
    setCurrentCell(row, col);
    setFocus();
}

int TransitionGridView::ToPixels(int twips) const { return TwipsToPixels(twips, logicalDpiX()); }
// Both conversions use the horizontal logical DPI. ToTwips rounds to the nearest twip by adding
// 0.5 before truncating.
int TransitionGridView::ToTwips(int pixels) const { return static_cast<int>(PixelsToTwips(pixels, logicalDpiX()) + 0.5); }

void TransitionGridView::SetWidthTwips(int col, int twips) {
    // The twips are stored even for a hidden column, so showing it later can restore the width.
    // sizing_ keeps this resize out of userResized.
    if (col < 0 || col >= static_cast<int>(widths_.size())) return;
    widths_[col] = twips;
    sizing_ = true;
    setColumnWidth(col, ToPixels(twips));
    sizing_ = false;
}

void TransitionGridView::SetColumnShown(int col, bool shown) {
    sizing_ = true;
    setColumnHidden(col, !shown);
    // A section that comes back at width 0 takes its stored twips instead.
    if (shown && columnWidth(col) == 0 && col < static_cast<int>(widths_.size()) && widths_[col] > 0)
        setColumnWidth(col, ToPixels(widths_[col]));
    sizing_ = false;
}

void TransitionGridView::FitColumns() {
    sizing_ = true;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c)) {
            // Measure hidden columns too, so showing them later looks right.
            setColumnHidden(c, false);
            resizeColumnToContents(c);
            setColumnHidden(c, true);
        } else {
            resizeColumnToContents(c);
        }
        // The width is the largest of the content width, the second-row header text plus 12
        // pixels, and minWidth. For example, 40 pixels of content, 55 of header text and a
        // 60-pixel minimum give 67.
        int w = std::max(columnWidth(c), horizontalHeader()->fontMetrics().horizontalAdvance(
                                             QString::fromLatin1(columns_[c].row1)) + 12);
        w = std::max(w, ToPixels(columns_[c].minWidth));
        setColumnWidth(c, w);
        widths_[c] = ToTwips(w);
    }
    sizing_ = false;
}

void TransitionGridView::WidenToText() {
    sizing_ = true;
    for (int c = 0; c < columnCount(); ++c) {
        // Hidden columns keep their widths; a width is only ever raised here.
        if (isColumnHidden(c)) continue;
        const int need = std::max(sizeHintForColumn(c), horizontalHeader()->fontMetrics().horizontalAdvance(
                                                            QString::fromLatin1(columns_[c].row1)) + 12);
        if (columnWidth(c) >= need) continue;
        setColumnWidth(c, need);
        widths_[c] = ToTwips(need);
    }
    // A top text shared by neighbours ("To Class") spans their shown widths:
    // the last shown one takes what the span lacks.
    const QFontMetrics fm = horizontalHeader()->fontMetrics();
    // Each pass takes one run of neighbours with the same top text. For example, shown widths 50
    // and 40 under a top text that needs 110 widen the last column to 60. Runs of a single column
    // are left alone.
    for (int first = 0; first < columnCount();) {
        const QString top = QString::fromLatin1(columns_[first].row0);
        int end = first + 1;
        while (end < columnCount() && QString::fromLatin1(columns_[end].row0) == top) ++end;
        int span = 0, last = -1;
        for (int c = first; c < end; ++c)
            if (!isColumnHidden(c)) span += columnWidth(c), last = c;
        const int need = fm.horizontalAdvance(top) + 12;
        if (last >= 0 && end - first > 1 && span < need) {
            setColumnWidth(last, columnWidth(last) + need - span);
            widths_[last] = ToTwips(columnWidth(last));
        }
        first = end;
    }
    sizing_ = false;
}

void TransitionGridView::ColumnResized(int col, int, int newSize) {
    // The grid's own resizes and the size 0 that hiding gives are ignored, so widths_ keeps the
    // last real width.
    if (sizing_ || newSize == 0 || col < 0 || col >= static_cast<int>(widths_.size())) return;
    widths_[col] = ToTwips(newSize);
    if (userResized) userResized(col);
}
