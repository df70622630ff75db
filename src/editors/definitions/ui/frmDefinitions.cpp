/*
 * A four-tab window over a DefinitionsEditor that owns every row. Each action goes to editor_, and
 * ShowRows then rebuilds the tab's grid from the editor's rows, grid row i showing editor row i +
 * 1. A per-tab delegate lets BeforeEdit refuse an edit before it opens and ValidateEdit refuse a
 * typed value before the grid takes it. Heading sorts are allowed per tab by sortOn_, off while
 * typing and never on the groups tab.
 */
#include "editors/definitions/ui/frmDefinitions.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/CSession.h"
#include "editors/definitions/ui/GroupEdit.h"

namespace {

// Cell editing through the editor's rules: an edit may be refused before it
// starts, and a typed value is checked before it reaches the row.
class DefCellDelegate : public QStyledItemDelegate {
public:
    DefCellDelegate(frmDefinitions* form, int index) : QStyledItemDelegate(form), form_(form), index_(index) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& mi) const override {
        const int r = mi.row() + 1;
        // Returning no editor keeps the cell read-only.
        if (!form_->editor().BeforeEdit(index_, r, mi.column())) return nullptr;
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        // textEdited fires only for the user's typing, so loading the cell's text neither marks
        // the tab changed nor stops sorting.
        connect(e, &QLineEdit::textEdited, form_, [f = form_, i = index_] { f->KeyTyped(i); });
        return e;
    }
    void setModelData(QWidget* w, QAbstractItemModel* model, const QModelIndex& mi) const override {
        auto* e = static_cast<QLineEdit*>(w);
        const QString text = e->text();
        // An unchanged value is not validated again; busy_ drops a commit that arrives while
        // ValidateEdit is still running.
        if (busy_ || text == mi.data().toString()) return;
        busy_ = true;
        const bool ok = form_->editor().ValidateEdit(index_, mi.row() + 1, mi.column(), text.toStdString());
        busy_ = false;
        // ValidateEdit stores an accepted value in the row itself; this only updates the grid
        // item, and a refused value leaves the old text showing.
        if (ok) model->setData(mi, text);
    }

private:
    frmDefinitions* form_;
    int index_;
    mutable bool busy_ = false;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmDefinitions::frmDefinitions(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Definitions"));
    DefTabs = new QTabWidget(this);
    for (int i = 0; i < DefTabCount; ++i) {
        auto* page = new QWidget;
        vsFlex[i] = new QTableWidget(page);
        auto* delegate = new DefCellDelegate(this, i);
        vsFlex[i]->setItemDelegate(delegate);
        connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this, i] { EditFinished(i); });
        vsFlex[i]->setSelectionMode(QAbstractItemView::SingleSelection);
        vsFlex[i]->verticalHeader()->hide();
        cmdNew[i] = new QPushButton(QStringLiteral("&New"), page);
        cmdDelete[i] = new QPushButton(QStringLiteral("&Delete"), page);
        txtDescr[i] = new QPlainTextEdit(page);
        txtDescr[i]->setMaximumHeight(70);
        txtDescr[i]->installEventFilter(this);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(cmdNew[i]);
        buttons->addWidget(cmdDelete[i]);
        if (i == TabTransGroups) {
            cmdTypes = new QPushButton(QStringLiteral("&Types..."), page);
            buttons->addWidget(cmdTypes);
            connect(cmdTypes, &QPushButton::clicked, this, &frmDefinitions::cmdTypes_Click);
        }
        buttons->addStretch();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(vsFlex[i]);
        layout->addLayout(buttons);
        layout->addWidget(new QLabel(QStringLiteral("Description"), page));
        layout->addWidget(txtDescr[i]);
        DefTabs->addTab(page, QString::fromLatin1(DefTabCaption(i)));

        connect(cmdNew[i], &QPushButton::clicked, this, [this, i] { cmdNew_Click(i); });
        connect(cmdDelete[i], &QPushButton::clicked, this, [this, i] { cmdDelete_Click(i); });
        connect(vsFlex[i], &QTableWidget::currentCellChanged, this, [this, i] {
            // ShowRows sets filling_ while it rebuilds, so the cell changes it causes do not each
            // reload the description.
            if (!filling_) ShowDescription(i);
        });
        connect(vsFlex[i]->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, i](int col) { HeadingClicked(i, col); });
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmDefinitions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDefinitions::cmdCancel_Click);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(DefTabs);
    top->addLayout(bottom);
    resize(760, 520);
    Form_Load();
}

void frmDefinitions::Form_Load() {
    editor_.Form_Load();
    for (int i = 0; i < DefTabCount; ++i) MakeDefGrid(i);
    for (int i = 0; i < DefTabCount; ++i) ShowRows(i);
    // The first cover type is selected, then the session's tab is shown, 0 when its number lies
    // outside 0..3.
    if (editor_.RowCount(TabCoverTypes) > 0) SelectRow(TabCoverTypes, 1);
    const int tab = session().DefinitionsFormTab;
    DefTabs->setCurrentIndex(tab >= 0 && tab < DefTabCount ? tab : 0);
}

void frmDefinitions::MakeDefGrid(int Index) {
    QTableWidget* g = vsFlex[Index];
    // The groups tab never sorts by heading.
    sortOn_[Index] = Index != TabTransGroups;
    g->setColumnCount(DefColCount);
    QStringList headings;
    for (int c = 0; c < DefColCount; ++c) headings << QString::fromLatin1(DefColHeading(c));
    g->setHorizontalHeaderLabels(headings);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    g->horizontalHeaderItem(ColGroups)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont f = g->horizontalHeader()->font();
    f.setBold(false);
    g->horizontalHeader()->setFont(f);
    // The description column is always hidden, its text shown in the box below; the abbreviation
    // shows only on cover types and stages, the groups list only on transition types.
    g->setColumnHidden(ColAbbrev, Index == TabTransTypes || Index == TabTransGroups);
    g->setColumnHidden(ColDescr, true);
    g->setColumnHidden(ColGroups, Index != TabTransTypes);
    // With W = 700: code 116, abbreviation 175, name 175 on transition types and 350 elsewhere,
    // groups 350.
    const int W = 700;
    g->setColumnWidth(ColCode, W / 6);
    g->setColumnWidth(ColAbbrev, W / 4);
    g->setColumnWidth(ColName, Index == TabTransTypes ? W / 4 : W / 2);
    g->setColumnWidth(ColGroups, W / 2);
    g->horizontalHeader()->setStretchLastSection(false);
    g->horizontalHeader()->setHighlightSections(false);
}

void frmDefinitions::ShowRows(int Index) {
    QTableWidget* g = vsFlex[Index];
    filling_ = true;
    const int rows = editor_.RowCount(Index);
    g->setRowCount(rows);
    const QBrush shade = g->palette().brush(QPalette::Button);
    for (int r = 1; r <= rows; ++r) {
        const DefRow& row = editor_.Row(Index, r);
        for (int c = 0; c < DefColCount; ++c) {
            auto* item = new QTableWidgetItem(Q(row.Cells[c]));
            // The group code is a fixed column: shown like a heading.
            if ((Index == TabTransGroups && c == ColCode) || (Index == TabTransTypes && c == ColGroups))
                item->setBackground(shade);
            g->setItem(r - 1, c, item);
        }
        // Deleted rows stay in the grid, hidden, so grid rows keep matching editor rows.
        g->setRowHidden(r - 1, row.Deleted());
    }
    filling_ = false;
    ShowDescription(Index);
}

void frmDefinitions::SelectRow(int Index, int r) {
    if (r < 1 || r > editor_.RowCount(Index)) return;
    vsFlex[Index]->setCurrentCell(r - 1, Index == TabTransGroups ? ColName : ColCode);
    ShowDescription(Index);
}

void frmDefinitions::ShowDescription(int Index) {
    // currentRow is -1 with no current cell, which gives r = 0 and an empty box.
    const int r = vsFlex[Index]->currentRow() + 1;
    const bool live = r >= 1 && r <= editor_.RowCount(Index);
    txtDescr[Index]->setPlainText(live ? Q(editor_.Row(Index, r).Cells[ColDescr]) : QString());
}

void frmDefinitions::KeyTyped(int Index) {
    // No sort while a cell is typed in, so rows are not reordered under the open editor.
    sortOn_[Index] = false;
    editor_.TabDirty[Index] = true;
}

void frmDefinitions::EditFinished(int Index) {
    if (Index != TabTransGroups) sortOn_[Index] = true;
}

void frmDefinitions::HeadingClicked(int Index, int Col) {
    if (!sortOn_[Index]) return;
    // A click on the sorted column reverses it, any other column starts ascending; as sortCol_
    // starts at 0 and sortAscending_ false, the first click on any column sorts ascending.
    sortAscending_[Index] = sortCol_[Index] == Col ? !sortAscending_[Index] : true;
    sortCol_[Index] = Col;
    editor_.SortByColumn(Index, Col, sortAscending_[Index]);
    ShowRows(Index);
}

void frmDefinitions::cmdNew_Click(int Index) {
    const int r = editor_.cmdNew_Click(Index);
    // 0 means the editor refused a new row.
    if (r == 0) return;
    ShowRows(Index);
    vsFlex[Index]->setCurrentCell(r - 1, ColCode);
    // The new row takes the typing: keys go to the grid, not to the button
    // or the tabs.
    vsFlex[Index]->setFocus(Qt::OtherFocusReason);
    ShowDescription(Index);
}

void frmDefinitions::cmdDelete_Click(int Index) {
    // With no current row r is 0; the editor decides whether the row is marked deleted.
    const int r = vsFlex[Index]->currentRow() + 1;
    if (editor_.cmdDelete_Click(Index, r)) ShowRows(Index);
}

void frmDefinitions::cmdTypes_Click() {
    int r = vsFlex[TabTransGroups]->currentRow() + 1;
    // The groups grid is redrawn before the dialog opens, since the editor stores the groups
    // first; afterwards r, moved by the editor to the same group's row, is selected again.
    editor_.cmdTypes_Click(r, [this](int16_t group) {
        ShowRows(TabTransGroups);
        GroupEdit dlg(group, true, this);
        dlg.exec();
    });
    ShowRows(TabTransTypes);
    ShowRows(TabTransGroups);
    SelectRow(TabTransGroups, r);
}

void frmDefinitions::cmdOK_Click() {
    // When some tab stays changed the window stays open and every grid is redrawn from the
    // editor's rows.
    if (editor_.cmdOK_Click()) close();
    else
        for (int i = 0; i < DefTabCount; ++i) ShowRows(i);
}

void frmDefinitions::cmdCancel_Click() {
    // The changed flags are cleared before close() makes the closing request.
    editor_.cmdCancel_Click();
    close();
}

void frmDefinitions::reject() { close(); }

void frmDefinitions::closeEvent(QCloseEvent* e) {
    // True keeps the window open, with the transition types grid redrawn first.
    if (editor_.Form_QueryUnload(DefTabs->currentIndex())) {
        ShowRows(TabTransTypes);
        e->ignore();
        return;
    }
    e->accept();
    done(QDialog::Accepted);
}

bool frmDefinitions::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < DefTabCount; ++i) {
        if (watched != txtDescr[i]) continue;
        switch (event->type()) {
        // OK stops being the default button while the box has focus and becomes it again when the
        // box loses focus.
        case QEvent::FocusIn: cmdOK->setDefault(false); break;
        case QEvent::FocusOut: cmdOK->setDefault(true); break;
        case QEvent::KeyRelease:
            // Each released key copies the box's whole text to the current row; the event still
            // reaches the box.
            editor_.DescriptionChanged(i, vsFlex[i]->currentRow() + 1, txtDescr[i]->toPlainText().toStdString());
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
