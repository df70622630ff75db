/*
 * Runs the Region Sequencing dialog: a two-column table of timesteps and regions, with New and
 * Delete buttons that rebuild or trim the rows, and OK and Cancel buttons. The constructor builds
 * the widgets, shapes the grid and then shows the rows from FillRegionSeqGrid. Edits go through
 * SeqDelegate, which gives the Region column a combo box whose entries carry region numbers in
 * Qt::UserRole, and passes Timestep keys through TimestepKey. GridRows reads the table back into
 * RegionSeqRow values for SortRegionSeqGrid and SaveRegionSequence. OK, Cancel and reject all end
 * in close(), so closeEvent asks about saving while changed_ is set and sets the dialog's result
 * from saved_.
 */
#include "editors/regions/ui/frmRegionSeq.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ErrorReport.h"
#include "core/model/Model.h"
#include "platform/host.h"

namespace {

// Column indices shared by the delegate, the click handler and the row readers.
constexpr int ColTimestep = 0;
constexpr int ColRegion = 1;
// Form name passed to ShowError with the name of the failing procedure.
constexpr const char* kForm = "frmRegionSeq";

// Timestep: digits and backspace only. Region: the list of regions, the
// cell keeping the region number.
class SeqDelegate : public QStyledItemDelegate {
public:
    // The form is the QObject parent, so the delegate is deleted with the dialog; form_ is kept
    // for the TimestepKey calls.
    explicit SeqDelegate(frmRegionSeq* form) : QStyledItemDelegate(form), form_(form) {}

    // The Region column gets a combo box with one entry per region 1..gNumRegions, each carrying
    // its number as item data; with no regions the box is empty. Other columns get the default
    // editor, a line edit for the Timestep text.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& mi) const override {
        if (mi.column() == ColRegion) {
            auto* box = new QComboBox(parent);
            const Model& m = model();
            for (int r = 1; r <= m.gNumRegions; ++r)
                box->addItem(QString::fromStdString(RegionCellText(static_cast<int16_t>(r))), r);
            return box;
        }
        return QStyledItemDelegate::createEditor(parent, o, mi);
    }
    // Selects the entry whose data equals the cell's UserRole region number; when no entry
    // matches, findData gives -1 and the box shows no selection.
    void setEditorData(QWidget* w, const QModelIndex& mi) const override {
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            box->setCurrentIndex(box->findData(mi.data(Qt::UserRole).toInt()));
            return;
        }
        QStyledItemDelegate::setEditorData(w, mi);
    }
    // With nothing selected the cell is left untouched. Otherwise the number goes to UserRole for
    // GridRows and the entry's text to DisplayRole for the table.
    void setModelData(QWidget* w, QAbstractItemModel* model, const QModelIndex& mi) const override {
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            if (box->currentIndex() < 0) return;
            model->setData(mi, box->currentData(), Qt::UserRole);
            model->setData(mi, box->currentText(), Qt::DisplayRole);
            return;
        }
        QStyledItemDelegate::setModelData(w, model, mi);
    }

protected:
    // The base delegate installs this filter on every editor it creates. Keys without text other
    // than Backspace (arrows, Home) pass untouched; Backspace becomes 8 and any other key its
    // first character's code. A key TimestepKey refuses is swallowed by returning true, so typing
    // 'a' (97) never reaches the line edit.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
            auto* k = static_cast<QKeyEvent*>(event);
            const QString text = k->text();
            const bool navigation = text.isEmpty() && k->key() != Qt::Key_Backspace;
            if (!navigation) {
                const int key = k->key() == Qt::Key_Backspace ? 8 : text.at(0).unicode();
                if (!form_->TimestepKey(key)) return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    frmRegionSeq* form_;
};

}  // namespace

frmRegionSeq::frmRegionSeq(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Region Sequencing"));
    // The group box holds the grid with New and Delete under it; OK and Cancel sit below the
    // group, right-aligned by the stretch.
    auto* Frame1 = new QGroupBox(this);
    vsFlex = new QTableWidget(Frame1);
    cmdNew = new QPushButton(QStringLiteral("&New"), Frame1);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), Frame1);
    auto* frameButtons = new QHBoxLayout;
    frameButtons->addWidget(cmdNew);
    frameButtons->addWidget(cmdDelete);
    frameButtons->addStretch();
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(vsFlex);
    frameLayout->addLayout(frameButtons);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // As the default button, OK is pressed by Enter when the focus is not in an editor.
    cmdOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Frame1);
    top->addLayout(buttons);

    connect(cmdNew, &QPushButton::clicked, this, &frmRegionSeq::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmRegionSeq::cmdDelete_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmRegionSeq::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRegionSeq::cmdCancel_Click);
    // A click in the Timestep column starts editing at once.
    connect(vsFlex, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == ColTimestep) vsFlex->editItem(vsFlex->item(row, col));
    });
    resize(420, 320);

    // Form_Load
    try {
        // The grid must have its columns and delegate before ShowRows fills it. A failure is
        // reported and the dialog still opens with whatever was built.
        MakeRegionSeqGrid();
        ShowRows(FillRegionSeqGrid());
    } catch (const std::exception& e) {
        ShowError(e, kForm, "Form_Load");
    }
}

// Shapes the empty grid: two centred, non-bold headers without row numbers, the key-filtering
// delegate and the edit triggers.
void frmRegionSeq::MakeRegionSeqGrid() {
    vsFlex->setColumnCount(2);
    vsFlex->setHorizontalHeaderLabels({QStringLiteral("Timestep"), QStringLiteral("Region")});
    vsFlex->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    vsFlex->horizontalHeader()->setHighlightSections(false);
    QFont f = vsFlex->horizontalHeader()->font();
    f.setBold(false);
    vsFlex->horizontalHeader()->setFont(f);
    vsFlex->verticalHeader()->hide();
    vsFlex->setItemDelegate(new SeqDelegate(this));
    // No delayed edit on a click into a selected cell: while one is pending
    // the view refuses to open an editor, so keys typed at once were lost.
    vsFlex->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Timestep column 380 / 3 = 126 pixels wide; Region stretches over the rest.
    vsFlex->setColumnWidth(ColTimestep, 380 / 3);
    vsFlex->horizontalHeader()->setStretchLastSection(true);
}

// Replaces every row. The table owns the new items and deletes those they replace. The Region item
// shows RegionCellText and keeps the number in UserRole, which is what GridRows and the combo box
// read.
void frmRegionSeq::ShowRows(const std::vector<RegionSeqRow>& rows) {
    vsFlex->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const RegionSeqRow& r = rows[static_cast<std::size_t>(i)];
        vsFlex->setItem(i, ColTimestep, new QTableWidgetItem(QString::fromStdString(r.Timestep)));
        auto* region = new QTableWidgetItem(QString::fromStdString(RegionCellText(r.Region)));
        region->setData(Qt::UserRole, static_cast<int>(r.Region));
        vsFlex->setItem(i, ColRegion, region);
    }
}

// Builds one RegionSeqRow per table row; a missing item leaves that field at its RegionSeqRow
// default, and a Region item without a number in UserRole reads 0.
std::vector<RegionSeqRow> frmRegionSeq::GridRows() const {
    std::vector<RegionSeqRow> rows;
    for (int i = 0; i < vsFlex->rowCount(); ++i) {
        RegionSeqRow r;
        if (const QTableWidgetItem* t = vsFlex->item(i, ColTimestep)) r.Timestep = t->text().toStdString();
        if (const QTableWidgetItem* g = vsFlex->item(i, ColRegion))
            r.Region = static_cast<int16_t>(g->data(Qt::UserRole).toInt());
        rows.push_back(r);
    }
    return rows;
}

// Any key other than Backspace marks the form changed, even one that is then refused. Only
// Backspace (8) and '0'..'9' are accepted, so '5' (53) is typed and '-' is dropped.
bool frmRegionSeq::TimestepKey(int key) {
    if (key != 8) changed_ = true;
    return key == 8 || (key >= '0' && key <= '9');
}

// Sorts the current rows before appending the blank one, so the new row always ends up last, where
// the cursor is put.
void frmRegionSeq::cmdNew_Click() {
    try {
        auto rows = GridRows();
        SortRegionSeqGrid(rows);
        rows.push_back({});
        ShowRows(rows);
        vsFlex->setCurrentCell(static_cast<int>(rows.size()) - 1, ColTimestep);
        // The user types the new row's timestep next, not another New.
        vsFlex->setFocus();
        changed_ = true;
    } catch (const std::exception& e) {
        ShowError(e, kForm, "cmdNew_Click");
    }
}

void frmRegionSeq::cmdDelete_Click() {
    // currentRow is -1 when no cell is current; then nothing is removed and the form stays
    // unchanged.
    const int row = vsFlex->currentRow();
    if (row < 0 || row >= vsFlex->rowCount()) return;
    vsFlex->removeRow(row);
    changed_ = true;
}

// proc names the caller in the error report. On failure changed_ and saved_ are left as they were,
// so closeEvent can keep the dialog open.
bool frmRegionSeq::Save(const char* proc) {
    try {
        auto rows = GridRows();
        SaveRegionSequence(rows);
        saved_ = true;
        changed_ = false;
        return true;
    } catch (const std::exception& e) {
        ShowError(e, kForm, proc);
        return false;
    }
}

void frmRegionSeq::cmdOK_Click() {
    // Closes only after a successful save; Save has cleared changed_, so closeEvent asks nothing.
    if (Save("cmdOK_Click")) close();
}

void frmRegionSeq::cmdCancel_Click() {
    // Clearing changed_ skips the save question; saved_ keeps the result of any earlier save.
    changed_ = false;
    close();
}

// Escape calls reject; routing it through close() makes it ask the same save question as the other
// ways out.
void frmRegionSeq::reject() { close(); }

// Yes saves and stays open when the save fails; No discards; Cancel or any other answer keeps the
// dialog open. Only an accepted close ends exec(), Accepted after any successful save, Rejected
// otherwise.
void frmRegionSeq::closeEvent(QCloseEvent* e) {
    if (changed_) {
        switch (MsgBox("Do you want to save the changes?", mb::YesNoCancel | mb::Exclamation)) {
        case mb::Yes:
            if (!Save("Form_QueryUnload")) {
                e->ignore();
                return;
            }
            break;
        case mb::No: changed_ = false; break;
        default: e->ignore(); return;
        }
    }
    e->accept();
    done(saved_ ? QDialog::Accepted : QDialog::Rejected);
}

// The dialog lives on the stack for the modal run; the result comes from Saved(), not from
// exec()'s return value.
bool ShowRegionSequencing(QWidget* owner) {
    frmRegionSeq dlg(owner);
    dlg.exec();
    return dlg.Saved();
}
