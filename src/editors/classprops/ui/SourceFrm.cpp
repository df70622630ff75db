/*
 * The Class Properties window's widgets and their wiring to one ClassPropertiesEditor, which holds
 * the rows, the view mode, the options and the widths while the two TransitionGridView grids only
 * show them. Each slot calls the editor first and then redraws the grids from the editor's rows,
 * either in full through ShowGrids or cell by cell through RefreshRows. Grid callbacks route cell
 * commits, edit flags and column resizes through the editor in the same way.
 * ConnectClassPropertiesCommands installs the window factory and, around Delete Class, compares
 * which classes exist before and after the command to close the windows of deleted classes and the
 * Results window. Every close passes through closeEvent, which asks the editor unless a close was
 * already decided.
 */
#include "editors/classprops/ui/SourceFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/ui/MDIChildren.h"
#include "core/ui/MainForm.h"
#include "diagram/ui/SPD.h"
#include "diagram/ui/frmPicture.h"
#include "diagram/ui/frmTextEdit.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/frmDispOpt.h"

using namespace classprops;

namespace {

// autoDefault is turned off, so a button that gets focus does not become the default button that
// Enter presses.
QPushButton* Button(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setAutoDefault(false);
    return b;
}

// Copies a fixed-size column layout into the vector that SetColumns takes.
template <std::size_t N>
std::vector<GridColumn> GridColumns(const std::array<GridColumn, N>& a) {
    return std::vector<GridColumn>(a.begin(), a.end());
}

// Flags indexed by class slot 1..MaxClassSlots; index 0 stays 0. A slot counts only when it is in
// range of gClassExists and its value there is non-zero.
std::vector<char> ExistingClasses() {
    const Model& m = model();
    std::vector<char> exists(MaxClassSlots + 1, 0);
    for (int c = 1; c <= MaxClassSlots; ++c) exists[c] = m.gClassExists.InRange(c) && m.gClassExists(c) != 0;
    return exists;
}

// A function-local static keeps the snapshot taken before each menu command; it stays empty until
// the first such command runs.
std::vector<char>& ClassesBefore() {
    static std::vector<char> classes;
    return classes;
}

}  // namespace

// editor_ is built from gSelectedBox before the body runs, so the window opens whichever box is
// selected when it is constructed.
SourceFrm::SourceFrm(MainForm* mainForm, QWidget* parent)
    : QWidget(parent), main_(mainForm), editor_(model().gSelectedBox) {
    fraClassDetails = new QGroupBox(this);
    lblClassName = new QLabel(QStringLiteral("Class Name"), fraClassDetails);
    lblCoverType = new QLabel(QStringLiteral("Cover Type"), fraClassDetails);
    lblStructStg = new QLabel(QStringLiteral("Struct Stage"), fraClassDetails);
    QFont big = lblClassName->font();
    big.setBold(true);
    lblClassName->setFont(big);
    auto* details = new QHBoxLayout(fraClassDetails);
    details->addWidget(lblClassName);
    details->addSpacing(16);
    details->addWidget(lblCoverType);
    details->addSpacing(16);
    details->addWidget(lblStructStg);
    details->addStretch();

    cmdPicture = Button("&Picture", this);
    cmdText = Button("&Text", this);
    fraPathways = new QGroupBox(QStringLiteral("Display Pathways"), this);
    optFromClass = new QRadioButton(QStringLiteral("From Class"), fraPathways);
    optToClass = new QRadioButton(QStringLiteral("To Class"), fraPathways);
    optFromClass->setChecked(true);
    auto* views = new QHBoxLayout(fraPathways);
    views->addWidget(optFromClass);
    views->addWidget(optToClass);

    auto* top = new QHBoxLayout;
    top->addWidget(fraClassDetails, 1);
    top->addWidget(cmdPicture);
    top->addWidget(cmdText);
    top->addWidget(fraPathways);

    fraDeterministic = new QGroupBox(QStringLiteral("Deterministic transitions"), this);
    gridDeterm = new TransitionGridView(fraDeterministic);
    auto* detLayout = new QVBoxLayout(fraDeterministic);
    detLayout->addWidget(gridDeterm);

    fraProbabilistic = new QGroupBox(QStringLiteral("Probabilistic transitions"), this);
    gridProb = new TransitionGridView(fraProbabilistic);
    chkDisplayAges = new QCheckBox(QStringLiteral("Ages"), fraProbabilistic);
    chkDisplayTSD = new QCheckBox(QStringLiteral("TSD"), fraProbabilistic);
    cmdNewDist = Button("&New", fraProbabilistic);
    cmdCopyDist = Button("&Copy", fraProbabilistic);
    cmdDeleteDist = Button("&Delete", fraProbabilistic);
    cmdDisplay = Button("&Sort...", fraProbabilistic);
    auto* probButtons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdNewDist, cmdCopyDist, cmdDeleteDist, chkDisplayAges,
                                                      chkDisplayTSD})
        probButtons->addWidget(w);
    probButtons->addStretch();
    probButtons->addWidget(cmdDisplay);
    auto* probLayout = new QVBoxLayout(fraProbabilistic);
    probLayout->addWidget(gridProb, 1);
    probLayout->addLayout(probButtons);

    cmdOK = Button("OK", this);
    cmdApply = Button("&Apply", this);
    cmdCancel = Button("Cancel", this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdApply);
    bottom->addWidget(cmdCancel);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(fraDeterministic);
    main->addWidget(fraProbabilistic, 1);
    main->addLayout(bottom);
    // The deterministic grid is held between four and six rows high (plus 8 pixels); the
    // probabilistic grid takes the stretch instead.
    const int rowHeight = gridDeterm->verticalHeader()->defaultSectionSize();
    gridDeterm->setMinimumHeight(rowHeight * 4 + 8);
    gridDeterm->setMaximumHeight(rowHeight * 6 + 8);
    resize(860, 460);

    connect(cmdPicture, &QPushButton::clicked, this, &SourceFrm::cmdPicture_Click);
    connect(cmdText, &QPushButton::clicked, this, &SourceFrm::cmdText_Click);
    connect(optFromClass, &QRadioButton::clicked, this, &SourceFrm::optFromClass_Click);
    connect(optToClass, &QRadioButton::clicked, this, &SourceFrm::optToClass_Click);
    connect(chkDisplayAges, &QCheckBox::clicked, this, &SourceFrm::chkDisplayAges_Click);
    connect(chkDisplayTSD, &QCheckBox::clicked, this, &SourceFrm::chkDisplayTSD_Click);
    connect(cmdNewDist, &QPushButton::clicked, this, &SourceFrm::cmdNewDist_Click);
    connect(cmdCopyDist, &QPushButton::clicked, this, &SourceFrm::cmdCopyDist_Click);
    connect(cmdDeleteDist, &QPushButton::clicked, this, &SourceFrm::cmdDeleteDist_Click);
    connect(cmdDisplay, &QPushButton::clicked, this, &SourceFrm::cmdDisplay_Click);
    connect(cmdOK, &QPushButton::clicked, this, &SourceFrm::cmdOK_Click);
    connect(cmdApply, &QPushButton::clicked, this, &SourceFrm::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &SourceFrm::cmdCancel_Click);

    // Probabilistic cells are drawn through the editor's ProbShown, so the text shown can differ
    // from the text stored in the row.
    gridProb->shownText = [this](int col, const std::string& cell) { return editor_.ProbShown(col, cell); };
    // A refused edit returns false to the grid and leaves the rows untouched; an accepted one
    // redraws every row, because a commit can also change the cells it drives.
    gridDeterm->commit = [this](int, int col, const std::string& text) {
        if (!editor_.CommitDetermEdit(col, text)) return false;
        gridDeterm->RefreshRows(editor_.determRows);
        return true;
    };
    gridProb->commit = [this](int row, int col, const std::string& text) {
        if (!editor_.CommitProbEdit(row, col, text)) return false;
        gridProb->RefreshRows(editor_.prob.rows);
        return true;
    };
    // Any change in a cell editor marks the class dirty, even before that edit is committed.
    gridDeterm->editChanged = [this] { editor_.Dirty = true; };
    gridProb->editChanged = [this] { editor_.Dirty = true; };
    // The editor keeps the column at least 300 twips wide and stores both grids' widths; the grid
    // then takes the returned width, so a column dragged down to 120 twips is set back to 300.
    gridDeterm->userResized = [this](int col) {
        gridDeterm->SetWidthTwips(col, editor_.ColumnResized(true, col, gridDeterm->WidthsTwips(), gridProb->WidthsTwips()));
    };
    gridProb->userResized = [this](int col) {
        gridProb->SetWidthTwips(col, editor_.ColumnResized(false, col, gridDeterm->WidthsTwips(), gridProb->WidthsTwips()));
    };

    // Form_Initialize
    editor_.Initialize();
    lblClassName->setText(QString::fromStdString(editor_.lblClassName));
    lblCoverType->setText(QString::fromStdString(editor_.lblCoverType));
    lblStructStg->setText(QString::fromStdString(editor_.lblStructStg));
    // Picture and Text are enabled only when Initialize found an index (0 or more).
    cmdPicture->setEnabled(editor_.pictureIndex >= 0);
    cmdText->setEnabled(editor_.textIndex >= 0);
    ShowGrids();
    // setChecked does not emit clicked, so the slot is called by hand; that stores the option and
    // redoes the column visibility of the probabilistic grid.
    if (chkDisplayAges->isChecked() != editor_.ShowAges) {
        chkDisplayAges->setChecked(editor_.ShowAges);
        chkDisplayAges_Click();
    }
    if (chkDisplayTSD->isChecked() != editor_.ShowTSD) {
        chkDisplayTSD->setChecked(editor_.ShowTSD);
        chkDisplayTSD_Click();
    }
    gridProb->MakeCurrent(-1, 0);
    // Dirty is cleared last, so nothing done while opening counts as an unsaved edit.
    editor_.Dirty = false;
}

// Form_Unload: the class can be opened again.
SourceFrm::~SourceFrm() {
    // Without a main window there is no registry to leave. RemoveForm runs with FormKey set to
    // this window's title, and any exception is swallowed because a destructor must not throw.
    if (!main_) return;
    try {
        MDIChildren& children = main_->gMDIChildren();
        children.FormKey = windowTitle();
        children.RemoveForm();
    } catch (...) {
    }
}

// The Type and KeepAge lists are set first; each column's visibility then depends on the view,
// ShowAges and ShowTSD together.
void SourceFrm::MakeProbGrid() {
    gridProb->SetList(pcType, editor_.prob.typeList);
    gridProb->SetList(pcKeepAge, KeepAgeList());
    for (int c = 0; c < ProbColumnCount; ++c)
        gridProb->SetColumnShown(c, ProbColumnVisible(c, editor_.FormMode, editor_.ShowAges, editor_.ShowTSD));
}

void SourceFrm::MakeDetermGrid() {
    for (int c = 0; c < DetermColumnCount; ++c) gridDeterm->SetColumnShown(c, DetermColumnShown(c, editor_.FormMode));
}

// Order matters: columns are replaced, then hidden or shown, then filled. Stored widths are
// applied only for as many columns as were read. FitColumns runs only when no widths were
// restored, and WidenToText runs last either way.
void SourceFrm::ShowGrids() {
    const bool from = editor_.FormMode == kFromView;
    gridDeterm->SetColumns(GridColumns(DetermColumns(editor_.FormMode)));
    gridProb->SetColumns(GridColumns(ProbColumns(editor_.FormMode)));
    MakeDetermGrid();
    MakeProbGrid();
    gridDeterm->ShowRows(editor_.determRows);
    gridProb->ShowRows(editor_.prob.rows);
    for (std::size_t c = 0; c < editor_.detWidths.size(); ++c) gridDeterm->SetWidthTwips(static_cast<int>(c), editor_.detWidths[c]);
    for (std::size_t c = 0; c < editor_.probWidths.size(); ++c) gridProb->SetWidthTwips(static_cast<int>(c), editor_.probWidths[c]);
    if (!editor_.ColWidthsRestored) {
        gridDeterm->FitColumns();
        gridProb->FitColumns();
    }
    gridDeterm->WidenToText();
    gridProb->WidenToText();
    // OK, Apply, New, Copy and Delete work only in the FROM view. Cancel is re-enabled here but
    // never disabled.
    for (QPushButton* b : {cmdOK, cmdApply, cmdNewDist, cmdCopyDist, cmdDeleteDist}) b->setEnabled(from);
    if (from) cmdCancel->setEnabled(true);
    // The radio buttons follow the mode, so a refused TO switch or a direct SetFormMode shows the
    // right choice.
    optFromClass->setChecked(from);
    optToClass->setChecked(!from);
}

// The widths are read from the grids at the moment of saving, in twips.
void SourceFrm::SaveDisplayOptions() { editor_.SaveClassDisplayOptions(gridDeterm->WidthsTwips(), gridProb->WidthsTwips()); }

// The flag is stored first, because SaveClassDisplayOptions writes it along with the current
// widths; the layout is redone afterwards.
void SourceFrm::SetShowAges(bool on) {
    editor_.ShowAges = on;
    SaveDisplayOptions();
    MakeProbGrid();
}

void SourceFrm::SetShowTSD(bool on) {
    editor_.ShowTSD = on;
    SaveDisplayOptions();
    MakeProbGrid();
}

void SourceFrm::SetFormMode(int32_t mode) {
    editor_.SetFormMode(mode);
    ShowGrids();
}

void SourceFrm::chkDisplayAges_Click() { SetShowAges(chkDisplayAges->isChecked()); }
void SourceFrm::chkDisplayTSD_Click() { SetShowTSD(chkDisplayTSD->isChecked()); }

void SourceFrm::optFromClass_Click() {
    // Clicking the view already shown does nothing.
    if (editor_.FormMode != kFromView) SetFormMode(kFromView);
}

// The click has already checked "To Class". When the editor refuses the switch, the FROM radio is
// checked again. On success ShowGrids is enough, since the editor has already changed the mode.
void SourceFrm::optToClass_Click() {
    if (editor_.FormMode == kToView) return;
    if (!editor_.SwitchToToView()) {
        optFromClass->setChecked(true);
        return;
    }
    ShowGrids();
}

// The viewer is modal and runs only when the editor has a picture file to show.
void SourceFrm::cmdPicture_Click() {
    editor_.ShowClassPicture([this](const std::string& file) {
        frmPicture viewer(this);
        viewer.PicFilename = QString::fromStdString(file);
        viewer.exec();
    });
}

void SourceFrm::cmdText_Click() {
    editor_.EditClassText([this](const std::string& text) -> std::optional<std::string> {
        // The program's texts break lines with CR LF, as the descriptor
        // files read them; the text box breaks them with LF.
        frmTextEdit dlg(this);
        dlg.txtEditText->setPlainText(QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        dlg.exec();
        // A cancelled edit hands std::nullopt back, and the editor keeps the old text.
        if (dlg.Cancelled) return std::nullopt;
        return dlg.txtEditText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
    });
}

void SourceFrm::cmdNewDist_Click() {
    editor_.NewDist();
    gridProb->ShowRows(editor_.prob.rows);
    // The current cell goes to the Type column of row rowCount - gNumRegions. For example, with 12
    // grid rows and 3 regions it lands on row 9, the first of the last gNumRegions rows.
    gridProb->MakeCurrent(gridProb->rowCount() - model().gNumRegions, pcType);
}

void SourceFrm::cmdCopyDist_Click() {
    // With no current row, CopyDist shows its notice and returns false, and nothing is redrawn.
    if (!editor_.CopyDist(gridProb->CurrentDataRow())) return;
    gridProb->ShowRows(editor_.prob.rows);
    gridProb->MakeCurrent(gridProb->rowCount() - model().gNumRegions, pcType);
}

void SourceFrm::cmdDeleteDist_Click() {
    // After Delete the rows are redrawn, but no current cell is chosen.
    if (editor_.DeleteDist(gridProb->CurrentDataRow())) gridProb->ShowRows(editor_.prob.rows);
}

void SourceFrm::cmdDisplay_Click() {
    // Only whether the sort dialog was confirmed matters here; its chosen value is ignored. A
    // refill redraws both grids from scratch.
    const bool refilled = editor_.SortCommand([this] {
        return ShowSortOptions(this, 1, SortLabels()).has_value();
    });
    if (refilled) ShowGrids();
}

void SourceFrm::cmdOK_Click() {
    if (editor_.OK()) {
        // CloseWindow sets closing_, so closeEvent accepts without asking QueryUnload a second
        // time.
        CloseWindow();
        return;
    }
    // The save's defaults and restored ages show in the cells.
    gridDeterm->RefreshRows(editor_.determRows);
    gridProb->RefreshRows(editor_.prob.rows);
}

void SourceFrm::cmdApply_Click() {
    if (editor_.Apply()) {
        // On success the editor has already refilled the FROM view and ShowGrids redraws it. On
        // failure only the cells are redrawn, so the save's defaults become visible.
        ShowGrids();
    } else {
        gridDeterm->RefreshRows(editor_.determRows);
        gridProb->RefreshRows(editor_.prob.rows);
    }
}

void SourceFrm::cmdCancel_Click() {
    // Dirty is cleared before closing, so edits are dropped without being stored.
    editor_.Cancel();
    CloseWindow();
}

void SourceFrm::ClassDeleted() {
    const Model& m = model();
    const int c = editor_.ClassID;
    if (!m.gClassExists.InRange(c) || m.gClassExists(c) == 0) {
        CloseWindow();
        return;
    }
    // Setting the TO view again is what refills it. A FROM view of a class that still exists is
    // left as it is.
    if (editor_.FormMode == kToView) SetFormMode(kToView);
}

void SourceFrm::CloseWindow() {
    // closing_ is set before the close, so closeEvent accepts at once. Inside an MDI area the
    // subwindow itself is closed; otherwise this widget is.
    closing_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

void SourceFrm::closeEvent(QCloseEvent* e) {
    // Once QueryUnload agrees, closing_ stays set, so a later close event on this window does not
    // ask again.
    if (closing_ || editor_.QueryUnload()) {
        closing_ = true;
        e->accept();
    } else {
        e->ignore();
    }
}

void ConnectClassPropertiesCommands(MainForm& form) {
    MainForm* f = &form;
    // The factory captures the main window pointer and passes it to each new class window.
    MDIChildren::SetClassPropertiesFactory([f]() -> QWidget* { return new SourceFrm(f); });
    // Each menu command runs first (its entry was connected when the menus
    // were built); the classes it leaves are what Delete Class compares with.
    QAction* del = form.Menu(QStringLiteral("MenuDelete"));
    for (QAction* a : form.findChildren<QAction*>())
        if (a != del) QObject::connect(a, &QAction::triggered, &form, [] { ClassesBefore() = ExistingClasses(); });
    // After Delete Class the class windows and the Results window follow.
    if (del)
        QObject::connect(del, &QAction::triggered, &form, [f] {
            // Each open class window checks first whether its own class survived.
            for (QMdiSubWindow* sub : f->mdiArea()->subWindowList())
                if (auto* w = qobject_cast<SourceFrm*>(sub->widget())) w->ClassDeleted();
            const std::vector<char> now = ExistingClasses();
            std::vector<char>& before = ClassesBefore();
            // The snapshot is padded with zeros, so with no earlier snapshot nothing counts as
            // deleted. For example, before[5] = 1 and now[5] = 0 marks a deletion and unloads the
            // graph window.
            before.resize(now.size(), 0);
            bool deleted = false;
            for (std::size_t c = 0; c < now.size(); ++c) deleted = deleted || (before[c] && !now[c]);
            // The snapshot is moved on, so the next Delete compares against this state.
            before = now;
            if (deleted) modelWindows().UnloadGraphWindow();
        });
    // Form_Activate: the diagram goes behind the class windows.
    QObject::connect(form.mdiArea(), &QMdiArea::subWindowActivated, &form, [f](QMdiSubWindow* active) {
        // This runs only when a class window becomes active. Every diagram (SPD) subwindow is then
        // lowered behind it.
        if (!active || !qobject_cast<SourceFrm*>(active->widget())) return;
        for (QMdiSubWindow* sub : f->mdiArea()->subWindowList())
            if (qobject_cast<SPD*>(sub->widget())) sub->lower();
    });
}
