/*
 * Runs the Run Settings dialog, which builds four tabs of widgets over rs_. Values go into the
 * widgets through Form_Load and the Show* methods. They come back through Collect before OK, Run,
 * saving the options or closing. The Initial Conditions grid is the exception: it edits rs_.ic
 * directly through ICGridModel, which shows two fixed header rows and then only the rows rs_.ic
 * does not hide. Windows of other parts are reached through std::function hooks in
 * runSettingsWindows(), which ConnectRunSettingsCommands fills; a button whose hook is empty stays
 * disabled with a tip. loading_ keeps handlers from marking rs_ dirty while values are being
 * shown.
 */
#include "run/ui/frmRunSettings.h"
#include "run/ui/frmTimeIntervals.h"
#include "sim/ui/frmAreaLimit.h"
#include "platform/ui/GridFit.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/CommandGate.h"
#include "core/CSession.h"
#include "core/ErrorReport.h"
#include "core/SharedRoutines.h"
#include "core/TwoLists.h"
#include "core/model/Model.h"
#include "core/ui/MainForm.h"
#include "core/ui/frmTwoLists.h"
#include "run/RunCommands.h"
#include "core/StatusPanels.h"
#include "run/ui/RunWindow.h"
#include "sim/CDetailedOutput.h"
#include "store/CProject.h"

namespace {

// The form name that ShowError receives together with each handler's name.
const char* const kForm = "frmRunSettings";

// Opens a window of another part of the program when it is installed.
void Open(const std::function<void(QWidget*)>& window, QWidget* owner) {
    // An empty function means the other part is not installed, and nothing opens.
    if (window) window(owner);
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Passes the typed characters of a text box through NumericKeyFilter.
class NumericKeys : public QObject {
public:
    // Parented to the edit it filters, so it is deleted with that edit.
    NumericKeys(QObject* parent, bool allowNegative, bool allowDecimal)
        : QObject(parent), negative_(allowNegative), decimal_(allowDecimal) {}

    // True when the key event carries a character the filter drops.
    static bool Drops(const QKeyEvent* e, const std::string& text, bool negative, bool decimal) {
        const QString t = e->text();
        // Only single printable characters are judged; arrows, Backspace and other control keys
        // pass. Any character above 127 is dropped, and NumericKeyFilter returning 0 also drops
        // the key.
        if (t.size() != 1 || !t[0].isPrint()) return false;
        const char16_t ch = t[0].unicode();
        if (ch > 127) return true;
        return NumericKeyFilter(static_cast<int16_t>(ch), negative, decimal, text) == 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // In an edit flagged deleteEmpties, Delete empties the whole edit and is consumed instead
        // of removing one character.
        if (edit && key->key() == Qt::Key_Delete && edit->property("deleteEmpties").toBool()) {
            edit->clear();
            return true;
        }
        // A watched object that is not a line edit is judged with an empty current text.
        return Drops(key, edit ? S(edit->text()) : std::string(), negative_, decimal_);
    }

private:
    bool negative_, decimal_;
};

// Two header rows with icColumnCount entries each, the first two blank. ShowIC merges "Class"
// across Box to Stage in row 0, and spans Min Age to Propn over both rows, so their row 1 text is
// hidden under the span.
const char* const kHeader0[icColumnCount] = {"", "", "Class", "Class", "Class", "Min Age", "Max Age", "TSD", "Propn"};
const char* const kHeader1[icColumnCount] = {"", "", "Box", "Cover", "Stage", "Min Age", "Max Age", "TSD", "Propn"};

// Edits of the Min Age to Propn columns take digits and the point only.
class ICCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Lets the Delete branch of NumericKeys empty the cell's editor. Negatives are refused
            // and the decimal point is allowed.
            edit->setProperty("deleteEmpties", true);
            edit->installEventFilter(new NumericKeys(edit, false, true));
        }
        return w;
    }
};

// The grid's keys outside editing: Delete clears the current cell, typed
// characters pass the numeric filter before an edit starts.
class ICGridView : public QTableView {
public:
    using QTableView::QTableView;
    // Set by BuildICTab. Delete outside editing calls it, and does nothing while it is empty.
    std::function<void()> deleteCell;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // While editing, the editor's own NumericKeys judges the keys. Outside editing, a key the
        // filter drops never reaches QTableView, so it cannot start an edit through AnyKeyPressed.
        if (state() != QAbstractItemView::EditingState) {
            if (e->key() == Qt::Key_Delete) {
                if (deleteCell) deleteCell();
                return;
            }
            if (NumericKeys::Drops(e, "", false, true)) return;
        }
        QTableView::keyPressEvent(e);
    }
};

}  // namespace

// gridIC: two fixed header rows, then the shown region's rows of the
// logic's grid.
class ICGridModel : public QAbstractTableModel {
public:
    static constexpr int FixedRows = 2;

    // Keeps a reference to rs_.ic, which lives as long as the dialog that parents this model.
    ICGridModel(CICTab& ic, QObject* parent) : QAbstractTableModel(parent), ic_(ic) {}
    // Called after each user edit; the dialog uses it to refresh the total. headerColour paints
    // the header rows and the class columns.
    std::function<void()> edited;
    QColor headerColour;

    // Rebuilds visible_ inside a model reset so views drop old indexes. It must run after rows
    // change or are hidden, which ShowIC does.
    void Reload() {
        beginResetModel();
        visible_.clear();
        for (int i = 0; i < static_cast<int>(ic_.rows.size()); ++i)
            if (!ic_.IsHidden(i)) visible_.push_back(i);
        endResetModel();
    }
    // Maps a view row to an index into ic_.rows, giving -1 for header rows and past the end. For
    // example, with visible_ {0, 2, 5}, view row 3 gives k 1 and row 2.
    int DataRow(int viewRow) const {
        const int k = viewRow - FixedRows;
        return k >= 0 && k < static_cast<int>(visible_.size()) ? visible_[k] : -1;
    }
    // Linear search back from a data row to its view row; -1 when the row is hidden or negative.
    int ViewRow(int dataRow) const {
        for (std::size_t k = 0; k < visible_.size(); ++k)
            if (visible_[k] == dataRow) return static_cast<int>(k) + FixedRows;
        return -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // Flat table: no index has children.
        return parent.isValid() ? 0 : FixedRows + static_cast<int>(visible_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : icColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const int r = index.row(), c = index.column();
        const bool header = r < FixedRows;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (header) return QString::fromLatin1(r == 0 ? kHeader0[c] : kHeader1[c]);
            // DataRow is not -1 here, since rows past the end are never asked for and header rows
            // returned above.
            return Q(ic_.rows[DataRow(r)].cell[c]);
        case Qt::BackgroundRole:
            // Box to Stage share the header colour, so those uneditable class columns look like
            // headers.
            if (header || (c >= icBox && c <= icStage)) return headerColour;
            return {};
        case Qt::TextAlignmentRole:
            if (header) return int(Qt::AlignCenter);
            // Columns from icMinAge on hold numbers and are right-aligned; the class columns are
            // left-aligned.
            return int(Qt::AlignVCenter | (c >= icMinAge ? Qt::AlignRight : Qt::AlignLeft));
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        // Header rows can be selected but never edited.
        if (index.row() < FixedRows) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // CICTab::CanEdit alone decides which data columns take edits.
        if (CICTab::CanEdit(index.column())) f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || index.row() < FixedRows) return false;
        // CellEdited receives the typed text. The cell is then re-read from ic_, so it shows
        // whatever the logic kept.
        ic_.CellEdited(DataRow(index.row()), index.column(), S(value.toString()));
        emit dataChanged(index, index);
        if (edited) edited();
        return true;
    }

    // A cell changed by the logic.
    void CellChanged(int viewRow, int col) {
        // For cells changed outside setData, such as by Delete, so the view re-reads one cell.
        const QModelIndex i = index(viewRow, col);
        emit dataChanged(i, i);
    }

private:
    CICTab& ic_;
    std::vector<int> visible_;
};

RunSettingsWindows& runSettingsWindows() {
    // Created on first call and shared by every dialog, by ConnectRunSettingsCommands that fills
    // the hooks, and by the handlers that call them.
    static RunSettingsWindows w;
    return w;
}

// ---- construction ----------------------------------------------------------------------

frmRunSettings::frmRunSettings(QWidget* parent) : QDialog(parent) {
    setObjectName("frmRunSettings");
    setWindowTitle("Run Settings");
    setModal(true);

    tabOptions = new QTabWidget(this);
    tabOptions->setObjectName("tabOptions");
    // Tab indices 0 to 3 match rs_.TabEnabled(t) in Form_Load and the tab number passed to RSTab.
    const char* captions[] = {"General", "Initial Conditions", "Options", "Output"};
    QWidget* pages[4];
    for (int i = 0; i < 4; ++i) {
        // Created without parent; addTab reparents each page into tabOptions.
        pages[i] = new QWidget;
        tabOptions->addTab(pages[i], captions[i]);
    }
    BuildGeneralTab(pages[0]);
    BuildICTab(pages[1]);
    BuildOptionsTab(pages[2]);
    BuildOutputTab(pages[3]);

    cmdOK = new QPushButton("OK", this);
    cmdCancel = new QPushButton("Cancel", this);
    cmdRun = new QPushButton("R&un", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel->setObjectName("cmdCancel");
    cmdRun->setObjectName("cmdRun");
    // Enter in a field presses OK.
    cmdOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdRun);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabOptions);
    layout->addLayout(buttons);

    // Must come after every Build* call, since it connects to the widget pointers and to gridModel
    // that those calls create.
    ConnectHandlers();
}

frmRunSettings::~frmRunSettings() = default;

void frmRunSettings::BuildGeneralTab(QWidget* page) {
    auto* grid = new QGridLayout;
    const char* labels[] = {"Number of &timesteps:", "Number of &cells:", "Number of &simulations:"};
    for (int i = 0; i < 3; ++i) {
        lblGeneral[i] = new QLabel(labels[i]);
        txtGeneral[i] = new QLineEdit;
        txtGeneral[i]->setObjectName(QString("txtGeneral%1").arg(i));
        txtGeneral[i]->setMaximumWidth(120);
        // The buddy makes the label's access key move focus to its edit.
        lblGeneral[i]->setBuddy(txtGeneral[i]);
        grid->addWidget(lblGeneral[i], i, 0);
        grid->addWidget(txtGeneral[i], i, 1);
    }
    auto* frame = new QGroupBox("Regions");
    auto* fl = new QGridLayout(frame);
    // Both buttons end up children of the same frame, so Qt makes them exclusive.
    optReg[0] = new QRadioButton("Simulate a single region:");
    optReg[1] = new QRadioButton("Simulate a sequence of regions:");
    optReg[0]->setObjectName("optReg0");
    optReg[1]->setObjectName("optReg1");
    cboRegion = new QComboBox;
    cboRegion->setObjectName("cboRegion");
    cmdRegSequencing = new QPushButton("Se&quencing...");
    cmdRegSequencing->setObjectName("cmdRegSequencing");
    fl->addWidget(optReg[0], 0, 0);
    fl->addWidget(cboRegion, 0, 1);
    fl->addWidget(optReg[1], 1, 0);
    fl->addWidget(cmdRegSequencing, 1, 1);
    grid->addWidget(frame, 3, 0, 1, 3);
    // The stretch in column 2 and row 4 keeps the fields at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    page->setLayout(grid);
}

void frmRunSettings::BuildICTab(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* top = new QGridLayout;
    lblICRegion = new QLabel("Region:");
    cboICRegion = new QComboBox;
    cboICRegion->setObjectName("cboICRegion");
    auto* Label1 = new QLabel("&Total Area Represented:");
    txtArea = new QLineEdit;
    txtArea->setObjectName("txtArea");
    Label1->setBuddy(txtArea);
    chkRandTSD = new QCheckBox("Randomize initial TSD to a maximum of:");
    chkRandTSD->setObjectName("chkRandTSD");
    txtTSD = new QLineEdit;
    txtTSD->setObjectName("txtTSD");
    top->addWidget(lblICRegion, 0, 0);
    top->addWidget(cboICRegion, 0, 1);
    top->addWidget(Label1, 1, 0);
    top->addWidget(txtArea, 1, 1);
    top->addWidget(chkRandTSD, 2, 0);
    top->addWidget(txtTSD, 2, 1);
    top->setColumnStretch(2, 1);
    v->addLayout(top);

    auto* Frame1 = new QGroupBox("&Proportion of Cells:");
    auto* fl = new QHBoxLayout(Frame1);
    // Kept as ICGridView so deleteCell can be set; gridIC holds it as a table view.
    auto* view = new ICGridView;
    gridIC = view;
    gridIC->setObjectName("gridIC");
    gridModel = new ICGridModel(rs_.ic, this);
    gridModel->headerColour = palette().color(QPalette::Button);
    gridIC->setModel(gridModel);
    gridIC->setItemDelegate(new ICCellDelegate(gridIC));
    // The model supplies its own two header rows, so Qt's headers are hidden.
    gridIC->horizontalHeader()->hide();
    gridIC->verticalHeader()->hide();
    gridIC->setSelectionMode(QAbstractItemView::SingleSelection);
    // With AnyKeyPressed, typing starts an edit; ICGridView's key filter decides first.
    gridIC->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    view->deleteCell = [this] {
        // DeleteCurrentCell acts on rs_.ic.Row and Col, which the currentChanged handler keeps.
        // The cell is repainted only if its row is shown, and the total is refreshed.
        rs_.ic.DeleteCurrentCell();
        const int vr = gridModel->ViewRow(rs_.ic.Row);
        if (vr >= 0) gridModel->CellChanged(vr, rs_.ic.Col);
        txtTotal->setText(Q(rs_.ic.txtTotal));
    };
    fl->addWidget(gridIC, 1);
    auto* buttons = new QVBoxLayout;
    // Captures buttons by reference; each button is created, named and stacked in call order.
    auto make = [&](QPushButton*& b, const char* caption, const char* name) {
        b = new QPushButton(caption);
        b->setObjectName(name);
        buttons->addWidget(b);
    };
    make(cmdSortIC, "Sort...", "cmdSortIC");
    make(cmdNewAge, "&New Age", "cmdNewAge");
    make(cmdDeleteAge, "&Delete Age", "cmdDeleteAge");
    make(cmdLoad, "&Load...", "cmdLoad");
    make(cmdSaveAs, "&Save As...", "cmdSaveAs");
    make(cmdEndValues, "&End Values", "cmdEndValues");
    make(cmdNormalize, "N&ormalize", "cmdNormalize");
    make(cmdReset, "&Reset", "cmdReset");
    cmdNormalize->setToolTip("Note that the model will normalise values regardless.");
    buttons->addStretch();
    fl->addLayout(buttons);
    v->addWidget(Frame1, 1);

    auto* bottom = new QHBoxLayout;
    chkAges = new QCheckBox("Ages");
    chkTSD = new QCheckBox("TSD");
    chkAges->setObjectName("chkAges");
    chkTSD->setObjectName("chkTSD");
    auto* Label3 = new QLabel("Total:");
    txtTotal = new QLineEdit;
    txtTotal->setObjectName("txtTotal");
    // Read-only because its text always comes from rs_.ic.txtTotal.
    txtTotal->setReadOnly(true);
    txtTotal->setMaximumWidth(100);
    bottom->addWidget(chkAges);
    bottom->addWidget(chkTSD);
    bottom->addStretch();
    bottom->addWidget(Label3);
    bottom->addWidget(txtTotal);
    v->addLayout(bottom);
}

void frmRunSettings::BuildOptionsTab(QWidget* page) {
    auto* grid = new QGridLayout(page);
    // These helpers only create and name widgets; placing them is done separately.
    auto check = [](QCheckBox*& c, const char* caption, const char* name) {
        c = new QCheckBox(caption);
        c->setObjectName(name);
    };
    auto button = [](QPushButton*& b, const char* caption, const char* name) {
        b = new QPushButton(caption);
        b->setObjectName(name);
    };
    check(chkUseTSD, "Us&e Time Since Disturbance (TSD)", "chkUseTSD");
    button(cmdSelectTSD, "&Select...", "cmdSelectTSD");
    check(chkOptions0, "&Disable some transitions", "chkOptions0");
    button(cmdSelect0, "&Select...", "cmdSelect0");
    grid->addWidget(chkUseTSD, 0, 0);
    grid->addWidget(cmdSelectTSD, 0, 1);
    grid->addWidget(chkOptions0, 1, 0);
    grid->addWidget(cmdSelect0, 1, 1);

    auto* fraMultipliers = new QGroupBox("Multipliers");
    auto* ml = new QGridLayout(fraMultipliers);
    const char* mult[] = {"&Transition", "T&emporal", "T&rend", "&Landscape", "&Feedback"};
    // All five multiplier boxes are created, but only Transition (0) and Temporal (1) have a
    // button that follows them.
    for (int i = 0; i < 5; ++i) {
        chkMult[i] = new QCheckBox(mult[i]);
        chkMult[i]->setObjectName(QString("chkMult%1").arg(i));
        ml->addWidget(chkMult[i], i, 0);
    }
    button(cmdTransMult, "&Multipliers...", "cmdTransMult");
    button(cmdTempMultipliers, "M&ultipliers...", "cmdTempMultipliers");
    ml->addWidget(cmdTransMult, 0, 1);
    ml->addWidget(cmdTempMultipliers, 1, 1);
    grid->addWidget(fraMultipliers, 2, 0);

    auto* fraAttributes = new QGroupBox("Attributes");
    auto* al = new QVBoxLayout(fraAttributes);
    button(cmdNumericalAttr, "&Numeric...", "cmdNumericalAttr");
    button(cmdCategoricalAttr, "Cate&gorical...", "cmdCategoricalAttr");
    button(cmdCalculated, "&Calculated...", "cmdCalculated");
    al->addWidget(cmdNumericalAttr);
    al->addWidget(cmdCategoricalAttr);
    al->addWidget(cmdCalculated);
    al->addStretch();
    grid->addWidget(fraAttributes, 2, 1);

    button(cmdAreaLim, "Area L&imits...", "cmdAreaLim");
    grid->addWidget(cmdAreaLim, 3, 1);
    auto* seed = new QHBoxLayout;
    check(chkRandom, "Set random seed as:", "chkRandom");
    txtRanSeed = new QLineEdit;
    txtRanSeed->setObjectName("txtRanSeed");
    txtRanSeed->setMaximumWidth(100);
    button(cmdResample, "Res&ample", "cmdResample");
    seed->addWidget(chkRandom);
    seed->addWidget(txtRanSeed);
    seed->addWidget(cmdResample);
    seed->addStretch();
    grid->addLayout(seed, 3, 0);
    check(chkShowIDs, "Show &IDs and codes", "chkShowIDs");
    chkShowIDs->setToolTip("Show the ID and code values in controls, to aid in troubleshooting.");
    grid->addWidget(chkShowIDs, 4, 0);
    grid->setRowStretch(5, 1);
}

void frmRunSettings::BuildOutputTab(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* dir = new QHBoxLayout;
    auto* lblOutputFolder = new QLabel("Output folder:");
    txtOPDir = new QLineEdit;
    txtOPDir->setObjectName("txtOPDir");
    cmdOPBrowse = new QPushButton("&Browse...");
    cmdOPBrowse->setObjectName("cmdOPBrowse");
    dir->addWidget(lblOutputFolder);
    dir->addWidget(txtOPDir, 1);
    dir->addWidget(cmdOPBrowse);
    v->addLayout(dir);
    chkOPGenDbInd = new QCheckBox("Generate database indicators");
    chkOPGenDbInd->setObjectName("chkOPGenDbInd");
    v->addWidget(chkOPGenDbInd);

    auto row = [&](QGridLayout* g, int r, int t) {
        // t 0 and 1 are the summary rows, t 2 and 3 the detailed rows; even t is State Classes,
        // odd t is Transitions. Columns 1 and 2 stay free for Minimize size and Deterministic in
        // the detailed frame.
        chkOPReportType[t] = new QCheckBox(t == 0 || t == 2 ? "State Classes" : "Transitions");
        chkOPReportType[t]->setObjectName(QString("chkOPReportType%1").arg(t));
        txtOPTimesteps[t] = new QLineEdit;
        txtOPTimesteps[t]->setObjectName(QString("txtOPTimesteps%1").arg(t));
        txtOPTimesteps[t]->setMaximumWidth(60);
        // Timestep edits take digits only: no sign and no point.
        txtOPTimesteps[t]->installEventFilter(new NumericKeys(txtOPTimesteps[t], false, false));
        g->addWidget(chkOPReportType[t], r, 0);
        g->addWidget(new QLabel("every"), r, 3);
        g->addWidget(txtOPTimesteps[t], r, 4);
        g->addWidget(new QLabel("timesteps"), r, 5);
    };
    auto* fraSummaryReports = new QGroupBox("Summary reports");
    auto* sg = new QGridLayout(fraSummaryReports);
    row(sg, 0, 0);
    row(sg, 1, 1);
    sg->setColumnStretch(6, 1);
    v->addWidget(fraSummaryReports);
    auto* fraDetailedReports = new QGroupBox("Detailed reports");
    auto* dg = new QGridLayout(fraDetailedReports);
    row(dg, 0, 2);
    row(dg, 1, 3);
    // Only entries 2 and 3 of chkOPMinimizeSize are created, one per detailed row.
    for (int t = 2; t <= 3; ++t) {
        chkOPMinimizeSize[t] = new QCheckBox("Minimize size");
        chkOPMinimizeSize[t]->setObjectName(QString("chkOPMinimizeSize%1").arg(t));
        dg->addWidget(chkOPMinimizeSize[t], t - 2, 1);
    }
    chkOPDeterministic = new QCheckBox("Deterministic");
    chkOPDeterministic->setObjectName("chkOPDeterministic");
    // Row 1 of the detailed frame is t 3, the Transitions row; UpdateOutputControls enables this
    // box with that row.
    dg->addWidget(chkOPDeterministic, 1, 2);
    dg->setColumnStretch(6, 1);
    v->addWidget(fraDetailedReports);
    v->addStretch();
}

// ---- handlers ---------------------------------------------------------------------------

void frmRunSettings::ConnectHandlers() {
    connect(cmdOK, &QPushButton::clicked, this, &frmRunSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRunSettings::cmdCancel_Click);
    connect(cmdRun, &QPushButton::clicked, this, &frmRunSettings::cmdRun_Click);
    auto dirty = [this] {
        // Showing values while loading_ is set never marks rs_ changed.
        if (!loading_) rs_.mDirty = true;
    };

    // General
    for (QLineEdit* t : txtGeneral) connect(t, &QLineEdit::editingFinished, this, dirty);
    connect(cboRegion, &QComboBox::activated, this, [this](int index) {
        // Picking a region selects the single-region option. QComboBox emits activated only on a
        // user choice, and the dirty mark is set only when the region differs from the model's
        // current one.
        if (!optReg[0]->isChecked()) optReg[0]->setChecked(true);
        if (cboRegion->itemData(index).toInt() != model().gCurRegion) rs_.mDirty = true;
    });
    for (int i = 0; i < 2; ++i)
        connect(optReg[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the button turning off as well, so only the one turning on is
            // handled, and not while ShowGeneral sets the checks.
            if (on && !loading_) optReg_Click(i);
        });
    connect(cmdRegSequencing, &QPushButton::clicked, this, &frmRunSettings::cmdRegSequencing_Click);

    // Initial Conditions
    gridModel->edited = [this] { txtTotal->setText(Q(rs_.ic.txtTotal)); };
    connect(gridIC->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) {
                // Maps the view row to a data row, giving -1 on a header row or no cell. Col keeps
                // its last value when there is no current cell. Row and Col are the cell that
                // Delete and the IC commands act on.
                rs_.ic.Row = cur.isValid() ? gridModel->DataRow(cur.row()) : -1;
                if (cur.isValid()) rs_.ic.Col = cur.column();
            });
    connect(cboICRegion, &QComboBox::activated, this, [this](int index) {
        // The logic switches the region shown, and ShowIC reloads the whole tab from it.
        rs_.ic.cboICRegion_Click(static_cast<int16_t>(cboICRegion->itemData(index).toInt()));
        ShowIC();
    });
    // toggled also fires when Form_Load sets these boxes, which writes the same value back and
    // reapplies the columns.
    connect(chkAges, &QCheckBox::toggled, this, [this](bool on) { ShowAges(on); });
    connect(chkTSD, &QCheckBox::toggled, this, [this](bool on) { ShowTSD(on); });
    connect(chkRandTSD, &QCheckBox::clicked, this, [this](bool on) {
        rs_.ic.chkRandTSD_Click(on);
        // clicked fires only on a user click, so ShowIC setting the box does not reach the logic.
        txtTSD->setEnabled(on);
    });
    connect(txtArea, &QLineEdit::editingFinished, this, [this] {
        if (!loading_) rs_.ic.txtArea_LostFocus(S(txtArea->text()));
    });
    connect(txtTSD, &QLineEdit::editingFinished, this, [this] {
        if (!loading_) rs_.ic.txtTSD_LostFocus(S(txtTSD->text()));
    });
    connect(cmdNewAge, &QPushButton::clicked, this,
            [this] { RunICCommand("cmdNewAge_Click", [this] { rs_.ic.cmdNewAge_Click(); }); });
    connect(cmdDeleteAge, &QPushButton::clicked, this,
            [this] { RunICCommand("cmdDeleteAge_Click", [this] { rs_.ic.cmdDeleteAge_Click(); }); });
    connect(cmdLoad, &QPushButton::clicked, this, [this] {
        // Override cursors stack: the outer set and restore pair up, and inside the command the
        // cursor is lifted for the file dialog and set again after it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RunICCommand("cmdLoad_Click", [this] {
            // The busy pointer goes while the file dialog is up.
            QApplication::restoreOverrideCursor();
            rs_.ic.cmdLoad_Click();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        });
        QApplication::restoreOverrideCursor();
    });
    connect(cmdSaveAs, &QPushButton::clicked, this,
            [this] { RunICCommand("cmdSaveAs_Click", [this] { rs_.ic.cmdSaveAs_Click(); }); });
    connect(cmdEndValues, &QPushButton::clicked, this,
            [this] { RunICCommand("cmdEndValues_Click", [this] { rs_.ic.cmdEndValues_Click(); }); });
    connect(cmdNormalize, &QPushButton::clicked, this,
            [this] { RunICCommand("cmdNormalize_Click", [this] { rs_.ic.cmdNormalize_Click(); }); });
    connect(cmdReset, &QPushButton::clicked, this,
            [this] { RunICCommand("cmdReset_Click", [this] { rs_.ic.cmdReset_Click(); }); });
    connect(cmdSortIC, &QPushButton::clicked, this, [this] {
        RunICCommand("cmdSortIC_Click", [this] {
            const auto& sort = runSettingsWindows().SortOptions;
            // Runs only with the SortOptions hook installed. The logic gets a callback that opens
            // the sort window owned by this dialog.
            if (sort) rs_.ic.cmdSortIC_Click([this, &sort] { return sort(this); });
        });
    });

    // Options
    connect(chkUseTSD, &QCheckBox::clicked, this, [this, dirty] {
        UpdateOptionButtons();
        dirty();
    });
    // The TSD groups and temporal multiplier windows get no owner; the other windows are owned by
    // this dialog.
    connect(cmdSelectTSD, &QPushButton::clicked, this, [] { Open(runSettingsWindows().TSDGroups, nullptr); });
    connect(chkOptions0, &QCheckBox::clicked, this, &frmRunSettings::chkOptions0_Click);
    connect(cmdSelect0, &QPushButton::clicked, this, &frmRunSettings::cmdSelect0_Click);
    for (QCheckBox* c : chkMult)
        connect(c, &QCheckBox::clicked, this, [this, dirty] {
            UpdateOptionButtons();
            dirty();
        });
    connect(cmdTransMult, &QPushButton::clicked, this, [this] { Open(runSettingsWindows().TransMult, this); });
    connect(cmdTempMultipliers, &QPushButton::clicked, this, [] { Open(runSettingsWindows().TemporalMults, nullptr); });
    connect(cmdAreaLim, &QPushButton::clicked, this, [this] { Open(runSettingsWindows().AreaLimits, this); });
    connect(cmdNumericalAttr, &QPushButton::clicked, this,
            [this] { EditAttributes(AttrKind::Numeric, runSettingsWindows().NumericAttrs); });
    connect(cmdCategoricalAttr, &QPushButton::clicked, this,
            [this] { EditAttributes(AttrKind::Categorical, runSettingsWindows().CategoricalAttrs); });
    connect(cmdCalculated, &QPushButton::clicked, this,
            [this] { EditAttributes(AttrKind::Calculated, runSettingsWindows().CalculatedAttrs); });
    connect(chkRandom, &QCheckBox::clicked, this, [this, dirty](bool on) {
        // Unchecking empties the seed; checking with an empty seed puts "1" in it.
        if (!on) txtRanSeed->clear();
        else if (txtRanSeed->text().isEmpty()) txtRanSeed->setText("1");
        UpdateOptionButtons();
        dirty();
    });
    connect(cmdResample, &QPushButton::clicked, this, [this, dirty] {
        // The new seed comes from ResampleSeed applied to TimeOfDaySeed.
        txtRanSeed->setText(Q(ResampleSeed(TimeOfDaySeed())));
        dirty();
    });
    connect(txtRanSeed, &QLineEdit::editingFinished, this, dirty);
    // Sets session().ShowIDs at once and does not mark the settings changed.
    connect(chkShowIDs, &QCheckBox::clicked, this, [](bool on) { session().ShowIDs = on; });

    // Output
    for (int t = 0; t < 4; ++t) {
        connect(chkOPReportType[t], &QCheckBox::clicked, this, [this, dirty] {
            UpdateOutputControls();
            dirty();
        });
        // textChanged also fires on setText, so ShowOutput triggers it; dirty ignores it while
        // loading_ is set.
        connect(txtOPTimesteps[t], &QLineEdit::textChanged, this, dirty);
    }
    connect(txtOPDir, &QLineEdit::textChanged, this, dirty);
    for (int t = 2; t <= 3; ++t) connect(chkOPMinimizeSize[t], &QCheckBox::clicked, this, dirty);
    connect(chkOPDeterministic, &QCheckBox::clicked, this, dirty);
    connect(chkOPGenDbInd, &QCheckBox::clicked, this, dirty);
    connect(cmdOPBrowse, &QPushButton::clicked, this, &frmRunSettings::cmdOPBrowse_Click);
}

void frmRunSettings::EnableFor(QAbstractButton* button, bool wanted, bool available) {
    // Enabled only when wanted and the hook exists. A missing hook also sets kNotAvailableTip as
    // the tooltip.
    button->setEnabled(wanted && available);
    if (!available) button->setToolTip(kNotAvailableTip);
}

// ---- loading ---------------------------------------------------------------------------------

void frmRunSettings::Form_Load(bool finalConditionsEnabled) {
    // Set for the whole load so no handler marks rs_ dirty. mDirty is still cleared at the end.
    loading_ = true;
    rs_.Load(finalConditionsEnabled);
    ShowGeneral();
    cboICRegion->clear();
    // Region ids ride as item data, so ShowIC and the activated handler work with ids rather than
    // positions.
    for (const auto& [name, region] : rs_.ic.cboICRegion) cboICRegion->addItem(Q(name), int(region));
    lblICRegion->setVisible(rs_.ic.regionListVisible);
    cboICRegion->setVisible(rs_.ic.regionListVisible);
    ShowIC();
    ShowOptions();
    ShowOutput();
    // rs_.TabEnabled decides, tab by tab, which tabs can be used.
    for (int t = 0; t < 4; ++t) tabOptions->setTabEnabled(t, rs_.TabEnabled(t));
    chkAges->setChecked(rs_.ic.ShowAges());
    chkTSD->setChecked(rs_.ic.ShowTSD());
    ApplyICColumns();
    rs_.mDirty = false;
    loading_ = false;
}

void frmRunSettings::ShowGeneral() {
    // Showing the values runs no handler.
    const bool wasLoading = loading_;
    loading_ = true;
    for (int i = 0; i < 3; ++i) txtGeneral[i]->setText(Q(rs_.general.txtGeneral[i]));
    cboRegion->clear();
    for (const RegionItem& r : rs_.general.cboRegion) cboRegion->addItem(Q(r.name), int(r.region));
    cboRegion->setCurrentIndex(rs_.general.cboRegionIndex);
    optReg[1]->setEnabled(rs_.general.optRegSequenceEnabled);
    optReg[rs_.general.optRegSequence ? 1 : 0]->setChecked(true);
    const bool sequence = rs_.general.optRegSequence;
    // The Sequencing button follows the sequence option and the RegionSequence hook, and the
    // single-region list follows the opposite.
    EnableFor(cmdRegSequencing, sequence, bool(runSettingsWindows().RegionSequence));
    cboRegion->setEnabled(!sequence);
    loading_ = wasLoading;
}

void frmRunSettings::ShowIC() {
    const CICTab& ic = rs_.ic;
    // findData gives -1 when shownRegion is not in the list, which leaves the combo with no
    // current item.
    const int idx = cboICRegion->findData(int(ic.shownRegion));
    cboICRegion->setCurrentIndex(idx);
    txtArea->setText(Q(ic.txtArea));
    chkRandTSD->setChecked(ic.chkRandTSD);
    txtTSD->setText(Q(ic.txtTSD));
    txtTSD->setEnabled(ic.chkRandTSD);
    txtTotal->setText(Q(ic.txtTotal));
    cmdEndValues->setEnabled(ic.cmdEndValuesEnabled);
    EnableFor(cmdSortIC, true, bool(runSettingsWindows().SortOptions));
    gridModel->Reload();
    // Spans build up across calls, so the old ones are cleared before the header spans are set
    // again.
    gridIC->clearSpans();
    gridIC->setSpan(0, icBox, 1, 3);
    for (int c = icMinAge; c <= icPropn; ++c) gridIC->setSpan(0, c, 2, 1);
    for (int c = icBox; c <= icStage; ++c) gridIC->resizeColumnToContents(c);
    WidenColumnsToText(gridIC);
    // Called last because Reload reset the view's current cell.
    SyncCurrentCell();
}

void frmRunSettings::SyncCurrentCell() {
    const int vr = gridModel->ViewRow(rs_.ic.Row);
    // A hidden or absent current row leaves the grid without a current cell.
    if (vr < 0) return;
    const int row = rs_.ic.Row, col = rs_.ic.Col;
    // setCurrentIndex runs the currentChanged handler, which rewrites rs_.ic.Row and Col. The
    // saved values are written back so the logic's own values stand.
    gridIC->setCurrentIndex(gridModel->index(vr, col));
    rs_.ic.Row = row;
    rs_.ic.Col = col;
}

void frmRunSettings::ApplyICColumns() {
    // icRegion and icClass are never shown. The TSD and age columns follow the logic's flags, and
    // New Age and Delete Age can be used only while ages are shown.
    gridIC->setColumnHidden(icRegion, true);
    gridIC->setColumnHidden(icClass, true);
    for (int c = icBox; c <= icPropn; ++c) gridIC->setColumnHidden(c, false);
    gridIC->setColumnHidden(icTSD, !rs_.ic.ShowTSD());
    gridIC->setColumnHidden(icMinAge, !rs_.ic.ShowAges());
    gridIC->setColumnHidden(icMaxAge, !rs_.ic.ShowAges());
    cmdNewAge->setEnabled(rs_.ic.ShowAges());
    cmdDeleteAge->setEnabled(rs_.ic.ShowAges());
    WidenColumnsToText(gridIC);
}

void frmRunSettings::ShowAges(bool v) {
    rs_.ic.ShowAges(v);
    ApplyICColumns();
}

void frmRunSettings::ShowTSD(bool v) {
    rs_.ic.ShowTSD(v);
    ApplyICColumns();
}

void frmRunSettings::RunICCommand(const char* handler, const std::function<void()>& command) {
    // CICTab::Guard runs the command under the given handler name. ShowIC then redraws the whole
    // tab, and the grid takes focus when there is a current row.
    CICTab::Guard(handler, command);
    ShowIC();
    if (rs_.ic.Row >= 0) gridIC->setFocus();
}

void frmRunSettings::ShowOptions() {
    const OptionsTab& o = rs_.options;
    chkShowIDs->setChecked(o.chkShowIDs);
    chkOptions0->setChecked(o.chkOptions0);
    chkUseTSD->setChecked(o.chkUseTSD);
    for (int i = 0; i < 5; ++i) {
        chkMult[i]->setChecked(o.chkMult[i]);
        // The logic decides which multipliers can be changed at all.
        chkMult[i]->setEnabled(o.chkMultEnabled[i]);
    }
    chkRandom->setChecked(o.chkRandom);
    txtRanSeed->setText(Q(o.txtRanSeed));
    const RunSettingsWindows& w = runSettingsWindows();
    // Attribute and area-limit buttons are always wanted, so only a missing hook disables them.
    EnableFor(cmdNumericalAttr, true, bool(w.NumericAttrs));
    EnableFor(cmdCategoricalAttr, true, bool(w.CategoricalAttrs));
    EnableFor(cmdCalculated, true, bool(w.CalculatedAttrs));
    EnableFor(cmdAreaLim, true, bool(w.AreaLimits));
    UpdateOptionButtons();
}

void frmRunSettings::UpdateOptionButtons() {
    const RunSettingsWindows& w = runSettingsWindows();
    // Each Select and Multipliers button follows its check box and its hook. The seed edit and
    // Resample follow chkRandom.
    EnableFor(cmdSelectTSD, chkUseTSD->isChecked(), bool(w.TSDGroups));
    EnableFor(cmdSelect0, chkOptions0->isChecked(), bool(w.DisableTransitions));
    EnableFor(cmdTransMult, chkMult[0]->isChecked(), bool(w.TransMult));
    EnableFor(cmdTempMultipliers, chkMult[1]->isChecked(), bool(w.TemporalMults));
    txtRanSeed->setEnabled(chkRandom->isChecked());
    cmdResample->setEnabled(chkRandom->isChecked());
}

void frmRunSettings::ShowOutput() {
    const OutputTab& o = rs_.output;
    txtOPDir->setText(Q(o.txtOPDir));
    for (int t = 0; t < 4; ++t) {
        chkOPReportType[t]->setChecked(o.chkOPReportType[t]);
        txtOPTimesteps[t]->setText(Q(o.txtOPTimesteps[t]));
    }
    chkOPMinimizeSize[2]->setChecked(o.chkOPMinimizeSize[2]);
    chkOPMinimizeSize[3]->setChecked(o.chkOPMinimizeSize[3]);
    chkOPDeterministic->setChecked(o.chkOPDeterministic);
    chkOPGenDbInd->setChecked(o.chkOPGenDbInd);
    UpdateOutputControls();
}

void frmRunSettings::UpdateOutputControls() {
    for (int t = 0; t < 4; ++t) {
        // A report's timestep edit, and for detailed reports Minimize size and Deterministic, can
        // be used only while that report is checked.
        const bool on = chkOPReportType[t]->isChecked();
        txtOPTimesteps[t]->setEnabled(on);
        if (t >= 2) chkOPMinimizeSize[t]->setEnabled(on);
        if (t == 3) chkOPDeterministic->setEnabled(on);
    }
}

void frmRunSettings::Collect() {
    GeneralTab& g = rs_.general;
    // The IC tab is not collected here: its edits reach rs_.ic as they happen. This must run
    // before rs_.cmdOK_Click, SaveBeforeRun, QueryUnload and saving the options.
    for (int i = 0; i < 3; ++i) g.txtGeneral[i] = S(txtGeneral[i]->text());
    g.cboRegionIndex = cboRegion->currentIndex();
    g.optRegSequence = optReg[1]->isChecked();

    OptionsTab& o = rs_.options;
    o.chkUseTSD = chkUseTSD->isChecked();
    o.chkOptions0 = chkOptions0->isChecked();
    for (int i = 0; i < 5; ++i) o.chkMult[i] = chkMult[i]->isChecked();
    o.chkRandom = chkRandom->isChecked();
    o.txtRanSeed = S(txtRanSeed->text());
    o.chkShowIDs = chkShowIDs->isChecked();

    OutputTab& out = rs_.output;
    out.txtOPDir = S(txtOPDir->text());
    for (int t = 0; t < 4; ++t) {
        out.chkOPReportType[t] = chkOPReportType[t]->isChecked();
        out.txtOPTimesteps[t] = S(txtOPTimesteps[t]->text());
    }
    out.chkOPMinimizeSize[2] = chkOPMinimizeSize[2]->isChecked();
    out.chkOPMinimizeSize[3] = chkOPMinimizeSize[3]->isChecked();
    out.chkOPDeterministic = chkOPDeterministic->isChecked();
    out.chkOPGenDbInd = chkOPGenDbInd->isChecked();
}

// ---- General tab -------------------------------------------------------------------------------

void frmRunSettings::optReg_Click(int index) {
    const bool sequence = index == 1;
    EnableFor(cmdRegSequencing, sequence, bool(runSettingsWindows().RegionSequence));
    cboRegion->setEnabled(!sequence);
    // Choosing the single-region option lets SelectSingleRegion act on the list.
    if (!sequence) SelectSingleRegion();
}

void frmRunSettings::cmdRegSequencing_Click() {
    try {
        // Checking the sequence option first runs optReg_Click(1) through toggled.
        optReg[1]->setChecked(true);
        Open(runSettingsWindows().RegionSequence, this);
        cboRegion->setCurrentIndex(cboRegion->findData(int(model().gCurRegion)));
        // After the window closes, the form follows the model: the list goes to gCurRegion, and
        // the sequence option stays only when gRegionSequence.UBound(2) is above 1. For example, 1
        // selects the single-region option, which runs optReg_Click(0).
        optReg[model().gRegionSequence.UBound(2) > 1 ? 1 : 0]->setChecked(true);
    } catch (const std::exception& e) {
        ShowError(e, kForm, "cmdRegSequencing_Click");
    }
}

// ---- Options tab -------------------------------------------------------------------------------

void frmRunSettings::chkOptions0_Click() {
    try {
        // Also called directly from cmdSelect0_Click, since setChecked emits no clicked.
        DisableSomeTransitionsClicked(chkOptions0->isChecked(), rs_.DistSimString);
        UpdateOptionButtons();
        if (!loading_) rs_.mDirty = true;
    } catch (const std::exception& e) {
        ShowError(e, kForm, "chkOptions_Click");
    }
}

void frmRunSettings::cmdSelect0_Click() {
    try {
        Open(runSettingsWindows().DisableTransitions, this);
        const bool some = SomeTransitionsDisabled();
        // The check box follows whether any transitions are disabled after the window. A change
        // runs the click logic by hand.
        if (some != chkOptions0->isChecked()) {
            chkOptions0->setChecked(some);
            chkOptions0_Click();
        }
        // DistSimString is rebuilt from the flags however the window ended.
        rs_.DistSimString = DisabledFlagsText();
    } catch (const std::exception& e) {
        ShowError(e, kForm, "cmdSelect_Click");
    }
}

void frmRunSettings::EditAttributes(AttrKind kind, const std::function<bool(QWidget*, CAttrs&)>& editor) {
    if (!editor) return;
    try {
        // The project's attributes go to the hook through a callback that passes this dialog as
        // owner. The error is reported under the button's handler name.
        EditProjectAttributes(kind, [this, &editor](CAttrs& attrs) { return editor(this, attrs); });
    } catch (const std::exception& e) {
        ShowError(e, kForm, kind == AttrKind::Numeric       ? "cmdNumericalAttr_Click"
                            : kind == AttrKind::Categorical ? "cmdCategoricalAttr_Click"
                                                            : "cmdCalculated_Click");
    }
}

void frmRunSettings::SaveOptionsTab() {
    // Collect first so rs_.options holds the widgets' state. The :: call reaches the free function
    // of that name, not this member.
    Collect();
    ::SaveOptionsTab(rs_.options);
}

// ---- Output tab --------------------------------------------------------------------------------

void frmRunSettings::cmdOPBrowse_Click() {
    try {
        const std::shared_ptr<CProject>& project = gProject();
        CDetailedOutput fallback;
        // A default CDetailedOutput stands in when there is no project or it has no detailed
        // output.
        const CDetailedOutput& out = project && project->detailedOutput() ? *project->detailedOutput() : fallback;
        const std::string folder = BrowseOutputFolder(out);
        // An empty folder leaves the typed folder as it was.
        if (!folder.empty()) txtOPDir->setText(Q(folder));
    } catch (const std::exception& e) {
        ShowError(e, kForm, "cmdOPBrowse_Click");
    }
}

// ---- buttons and closing -----------------------------------------------------------------------

void frmRunSettings::CloseFromCode(int result) {
    // closeEvent skips its unload query while this flag is set.
    closingFromCode_ = true;
    done(result);
}

void frmRunSettings::cmdOK_Click() {
    Collect();
    const bool closes = rs_.cmdOK_Click();
    // The General tab is shown from rs_ again whether or not OK closes, so a refused OK leaves the
    // tab matching the logic.
    ShowGeneral();
    if (closes) CloseFromCode(QDialog::Accepted);
}

void frmRunSettings::cmdCancel_Click() {
    rs_.cmdCancel_Click();
    CloseFromCode(QDialog::Rejected);
}

void frmRunSettings::cmdRun_Click() {
    Collect();
    // A refused save keeps the dialog open with the General tab shown again.
    if (!rs_.SaveBeforeRun()) {
        ShowGeneral();
        return;
    }
    // Hidden before the run and closed as Accepted after it, even when the run failed or the hook
    // is missing.
    hide();
    try {
        const auto& run = runSettingsWindows().RunStartModel;
        if (run) run();
    } catch (const std::exception& e) {
        ShowError(e, kForm, "cmdRun_Click");
    }
    CloseFromCode(QDialog::Accepted);
}

// Escape ends up here, so it cancels through rs_ as the Cancel button does.
void frmRunSettings::reject() { cmdCancel_Click(); }

void frmRunSettings::closeEvent(QCloseEvent* e) {
    // Only the user's close box asks QueryUnload, which can keep the dialog open; closes from code
    // skip it.
    if (!closingFromCode_) {
        Collect();
        if (!rs_.QueryUnload()) {
            e->ignore();
            return;
        }
    }
    e->accept();
    // Set before done so that this close is not queried a second time.
    closingFromCode_ = true;
    done(QDialog::Rejected);
}

// ---- opening ------------------------------------------------------------------------------------

void ShowRunSettings(QWidget* owner, int32_t rsTab, bool finalConditionsEnabled) {
    frmRunSettings dlg(owner);
    // RSTab picks the tab before Form_Load fills the dialog. exec then runs it modally, and it is
    // destroyed on return.
    dlg.RSTab(rsTab);
    dlg.Form_Load(finalConditionsEnabled);
    dlg.exec();
}

void ConnectRunSettingsCommands(MainForm& form) {
    auto finalEnabled = [&form] {
        // Read each time the dialog opens; a missing action counts as disabled.
        QAction* a = form.Menu(QStringLiteral("MenuRunViewFinal"));
        return a && a->isEnabled();
    };
    form.Connect(QStringLiteral("MenuRunSettings"),
                 [&form, finalEnabled] { ShowRunSettings(&form, rstAll, finalEnabled()); });
    // The status bar opens the dialog on the tab it passes.
    runStatusBar().dialogs.OpenRunSettings = [&form, finalEnabled](int tab) {
        ShowRunSettings(&form, tab, finalEnabled());
    };
    // The dialog's Run is the main window's single run; its failure reaches
    // cmdRun_Click, which reports it.
    auto window = std::make_shared<MainRunWindow>(form);
    RunSettingsWindows& w = runSettingsWindows();
    w.RunStartModel = [window] {
        // The same gate as Run > Start Model.
        if (CommandAllowed("MenuRunStartModel")) RunStartModelClick(*window, projectAccess());
    };
    w.AreaLimits = [](QWidget* owner) { ShowAreaLimitEditor(owner); };
    w.DisableTransitions = [](QWidget* owner) { ShowTwoLists(owner, TwoListsDisable); };
    runStatusBar().dialogs.OpenTwoLists = [&form](int mode) { ShowTwoLists(&form, mode); };
    // The area-limit editor's breakpoints are the group time intervals.
    areaLimitWindows().TimeIntervalsDist = [](QWidget* owner) {
        // Opens the interval editor in Dist mode and reports whether its boxes were edited.
        frmTimeInts f(owner);
        f.FormMode("Dist");
        f.exec();
        return f.Modified();
    };
}
