/*
 * Builds the Graph Results dialog's widgets in code and moves their state to and from the controls
 * record of GraphOptionsLogic. ReadControls copies the widgets into that record before each call
 * into the logic, and WriteControls copies the record back afterwards. The filling_ flag marks
 * changes made by the code, so that only user edits set mOptionsChanged. Four rule handlers enable
 * or grey controls to match the current choices. The dialog also serves the logic as its
 * item-picker interface and runs the picker dialogs modally.
 */
#include "graphs/ui/frmGraphOpt.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "graphs/ui/frmPickLists.h"
#include "core/ui/frmTwoLists.h"
#include "platform/host.h"

// BuildControls must run before Form_Load, which fills and reads the widgets that BuildControls
// creates.
frmGraphOpt::frmGraphOpt(QWidget* parent) : QDialog(parent), logic_(*this) {
    setObjectName(QStringLiteral("frmGraphOpt"));
    setWindowTitle(QStringLiteral("Graph Results"));
    BuildControls();
    Form_Load();
}

void frmGraphOpt::BuildControls() {
    // Both patterns match the empty string, so a box may be left blank; the decimal pattern
    // accepts any mix of digits and dots.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto* decimal = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this);
    // Every box made here reports each text change to Changed, whether typed or set by
    // WriteControls; Changed ignores the change while filling_ is set.
    auto box = [&](const char* name, QValidator* v) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setValidator(v);
        e->setMaximumWidth(60);
        connect(e, &QLineEdit::textChanged, this, [this] { Changed(); });
        return e;
    };

    tabOptions = new QTabWidget(this);
    tabOptions->setObjectName(QStringLiteral("tabOptions"));

    // General
    auto* general = new QWidget;
    lstDisplayVar = new QListWidget(general);
    lstDisplayVar->setObjectName(QStringLiteral("lstDisplayVar"));
    fraGraphType = new QGroupBox(QStringLiteral("Graph Type"), general);
    optGTypeLine = new QRadioButton(QStringLiteral("Line"), fraGraphType);
    optGTypeBar = new QRadioButton(QStringLiteral("Bar"), fraGraphType);
    optGTypeLine->setObjectName(QStringLiteral("optGTypeLine"));
    optGTypeBar->setObjectName(QStringLiteral("optGTypeBar"));
    // The boxes are named txtBarTimestep0 to txtBarTimestep3; the temporary Latin-1 byte array
    // lives until the end of the full expression, which covers the call to box.
    for (int i = 0; i < 4; ++i)
        txtBarTimestep[i] = box(QStringLiteral("txtBarTimestep%1").arg(i).toLatin1().constData(), digits);
    for (int i = 0; i < 2; ++i)
        txtLineTimestep[i] = box(QStringLiteral("txtLineTimestep%1").arg(i).toLatin1().constData(), digits);
    cmdSelectGraphs = new QPushButton(QStringLiteral("Select Graphs..."), fraGraphType);
    cmdSelectGraphs->setObjectName(QStringLiteral("cmdSelectGraphs"));
    // Row 0 holds the Bar button and row 1 its four timestep boxes. Row 2 holds the Line button
    // and row 3 its start and end boxes, at columns 1 and 3 under two-column labels. The select
    // button spans row 4.
    auto* typeGrid = new QGridLayout(fraGraphType);
    typeGrid->addWidget(optGTypeBar, 0, 0);
    typeGrid->addWidget(new QLabel(QStringLiteral("Timesteps to display:")), 0, 1, 1, 4);
    for (int i = 0; i < 4; ++i) typeGrid->addWidget(txtBarTimestep[i], 1, 1 + i);
    typeGrid->addWidget(optGTypeLine, 2, 0);
    typeGrid->addWidget(new QLabel(QStringLiteral("Start Timestep:")), 2, 1, 1, 2);
    typeGrid->addWidget(new QLabel(QStringLiteral("End Timestep:")), 2, 3, 1, 2);
    typeGrid->addWidget(txtLineTimestep[0], 3, 1);
    typeGrid->addWidget(txtLineTimestep[1], 3, 3);
    typeGrid->addWidget(cmdSelectGraphs, 4, 0, 1, 5);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(new QLabel(QStringLiteral("Display Variable:")));
    generalLayout->addWidget(lstDisplayVar);
    generalLayout->addWidget(fraGraphType);
    tabOptions->addTab(general, QStringLiteral("General"));

    // Options
    auto* options = new QWidget;
    // Item order matters: Form_Load adds the series so that index 2 is standard deviation and
    // index 3 is central tendency, which cboDisplaySeries_Click relies on.
    cboDisplaySeries = new QComboBox(options);
    cboDisplaySeries->setObjectName(QStringLiteral("cboDisplaySeries"));
    auto* fraYAxis = new QGroupBox(QStringLiteral("Y-axis settings"), options);
    chkSameScale = new QCheckBox(QStringLiteral("Same scale for all graphs"), fraYAxis);
    chkDisplayArea = new QCheckBox(QStringLiteral("Display area values"), fraYAxis);
    auto* yLayout = new QVBoxLayout(fraYAxis);
    yLayout->addWidget(chkSameScale);
    yLayout->addWidget(chkDisplayArea);
    auto* fraLineGraph = new QGroupBox(QStringLiteral("Line graph settings"), options);
    chkDisplayAs = new QCheckBox(QStringLiteral("Display as 10-year moving average"), fraLineGraph);
    chkShowInterval = new QCheckBox(QStringLiteral("Show interval mean values"), fraLineGraph);
    chkIncludeMean = new QCheckBox(QStringLiteral("Include mean for all lines"), fraLineGraph);
    for (int i = 0; i < 4; ++i)
        txtTimesteps[i] = box(QStringLiteral("txtTimesteps%1").arg(i).toLatin1().constData(), digits);
    auto* lineLayout = new QGridLayout(fraLineGraph);
    lineLayout->addWidget(chkDisplayAs, 0, 0, 1, 4);
    lineLayout->addWidget(chkShowInterval, 1, 0, 1, 4);
    lineLayout->addWidget(chkIncludeMean, 2, 0, 1, 4);
    lineLayout->addWidget(new QLabel(QStringLiteral("Interval end timesteps:")), 3, 0, 1, 4);
    for (int i = 0; i < 4; ++i) lineLayout->addWidget(txtTimesteps[i], 4, i);
    // The doubled ampersand shows as one.
    auto* fraAttributeSettings = new QGroupBox(QStringLiteral("Attribute settings (calculated && numeric)"), options);
    optDispTtl = new QRadioButton(QStringLiteral("Display as totals"), fraAttributeSettings);
    optDispAvg = new QRadioButton(QStringLiteral("Display as averages"), fraAttributeSettings);
    optDispAvgAE = new QRadioButton(QStringLiteral("Display as averages over affected area"), fraAttributeSettings);
    auto* attrLayout = new QVBoxLayout(fraAttributeSettings);
    attrLayout->addWidget(optDispTtl);
    attrLayout->addWidget(optDispAvg);
    attrLayout->addWidget(optDispAvgAE);
    auto* fraYError = new QGroupBox(QStringLiteral("Y error bars"), options);
    txtNumStdDev = box("txtNumStdDev", digits);
    txtPercCentTend = box("txtPercCentTend", decimal);
    auto* errLayout = new QFormLayout(fraYError);
    errLayout->addRow(QStringLiteral("Number of standard deviations:"), txtNumStdDev);
    errLayout->addRow(QStringLiteral("Central tendency %:"), txtPercCentTend);
    auto* optionsLayout = new QGridLayout(options);
    auto* seriesRow = new QHBoxLayout;
    seriesRow->addWidget(new QLabel(QStringLiteral("Display series for:")));
    seriesRow->addWidget(cboDisplaySeries, 1);
    optionsLayout->addLayout(seriesRow, 0, 0, 1, 2);
    optionsLayout->addWidget(fraYAxis, 1, 0);
    optionsLayout->addWidget(fraYError, 1, 1);
    optionsLayout->addWidget(fraLineGraph, 2, 0);
    optionsLayout->addWidget(fraAttributeSettings, 2, 1);
    tabOptions->addTab(options, QStringLiteral("Options"));

    // With auto-default off, no button becomes the default that Enter would press while typing in
    // a box.
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setAutoDefault(false);
    cmdApply->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabOptions);
    top->addLayout(buttons);

    // Buttons that share a group box are mutually exclusive, so checking Bar unchecks Line; the
    // single toggled signal on Line therefore covers both choices.
    connect(lstDisplayVar, &QListWidget::currentRowChanged, this, [this] { lstDisplayVar_Click(); });
    connect(optGTypeLine, &QRadioButton::toggled, this, [this] { optGType_Click(); });
    // activated fires only on a user choice, not on setCurrentIndex in WriteControls, so Form_Load
    // calls the handler itself.
    connect(cboDisplaySeries, &QComboBox::activated, this, [this] { cboDisplaySeries_Click(); });
    // clicked fires only for the user, not for setChecked, so writing the record back does not
    // count as a change.
    connect(chkShowInterval, &QCheckBox::clicked, this, [this] { chkShowInterval_Click(); });
    for (QCheckBox* c : {chkSameScale, chkDisplayArea, chkDisplayAs, chkIncludeMean})
        connect(c, &QCheckBox::clicked, this, [this] { Changed(); });
    for (QRadioButton* r : {optDispTtl, optDispAvg, optDispAvgAE})
        connect(r, &QRadioButton::clicked, this, [this] { Changed(); });
    // When box i finishes editing (Enter or loss of focus), the widgets are read and
    // IntervalBoxWarning checks that box. A non-empty message is shown as an exclamation box. The
    // check is skipped while the dialog is not shown.
    for (int i = 0; i < 4; ++i) {
        connect(txtTimesteps[i], &QLineEdit::editingFinished, this, [this, i] {
            if (!isVisible()) return;
            ReadControls();
            const std::string warning = IntervalBoxWarning(i, logic_.controls);
            if (!warning.empty()) MsgBox(warning, mb::Exclamation);
        });
    }
    connect(cmdApply, &QPushButton::clicked, this, &frmGraphOpt::cmdApply_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmGraphOpt::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGraphOpt::cmdCancel_Click);
    connect(cmdSelectGraphs, &QPushButton::clicked, this, &frmGraphOpt::cmdSelectGraphs_Click);
}

// filling_ stays set for the whole load, so neither the fills nor the rule handlers' Changed calls
// mark the options as changed. The order matters: the logic first supplies the variables and the
// record. Row 0 is selected so that DisplayCode reads a real item. WriteControls runs before the
// rule handlers, so that enabling follows the written values. optGType_Click runs after
// lstDisplayVar_Click, so it sees any forced switch to Line.
void frmGraphOpt::Form_Load() {
    filling_ = true;
    logic_.Form_Load();
    lstDisplayVar->clear();
    for (const DisplayVariableEntry& e : logic_.displayVariables) {
        auto* item = new QListWidgetItem(QString::fromStdString(e.text), lstDisplayVar);
        // The display code is kept in the item's UserRole, which DisplayCode reads back.
        item->setData(Qt::UserRole, e.code);
    }
    cboDisplaySeries->clear();
    cboDisplaySeries->addItems({QStringLiteral("Last Simulation"), QStringLiteral("Average, minimum, maximum"),
                                QStringLiteral("Average & standard deviation"),
                                QStringLiteral("Average & central tendency")});
    lstDisplayVar->setCurrentRow(0);
    WriteControls();
    lstDisplayVar_Click();
    optGType_Click();
    cboDisplaySeries_Click();
    chkShowInterval_Click();
    filling_ = false;
    logic_.mOptionsChanged = false;
}

// Reading first gives the logic the user's current edits; writing afterwards shows whatever the
// logic updated.
void frmGraphOpt::Form_Activate() {
    ReadControls();
    logic_.Form_Activate();
    WriteControls();
}

// A disabled box takes the Button colour as its background so that it reads as greyed. Both
// colours come from a default-constructed palette rather than from the box's own palette.
void frmGraphOpt::EnableBox(QLineEdit* box, bool on) {
    box->setEnabled(on);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, on ? QPalette().color(QPalette::Base) : QPalette().color(QPalette::Button));
    box->setPalette(p);
}

void frmGraphOpt::Changed() {
    if (!filling_) logic_.mOptionsChanged = true;
}

// When no item is current, for example on an empty list, the code falls back to DisplayClasses.
int frmGraphOpt::DisplayCode() const {
    const QListWidgetItem* item = lstDisplayVar->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : DisplayClasses;
}

void frmGraphOpt::ReadControls() {
    GraphOptionControls& c = logic_.controls;
    for (int i = 0; i < 4; ++i) c.txtBarTimestep[i] = txtBarTimestep[i]->text().toStdString();
    for (int i = 0; i < 2; ++i) c.txtLineTimestep[i] = txtLineTimestep[i]->text().toStdString();
    for (int i = 0; i < 4; ++i) c.txtTimesteps[i] = txtTimesteps[i]->text().toStdString();
    // currentIndex is -1 when nothing is selected, and it is stored as 0 in that case.
    c.cboDisplaySeries = std::max(0, cboDisplaySeries->currentIndex());
    c.chkSameScale = chkSameScale->isChecked();
    c.chkDisplayArea = chkDisplayArea->isChecked();
    c.chkDisplayAs = chkDisplayAs->isChecked();
    c.chkShowInterval = chkShowInterval->isChecked();
    c.chkIncludeMean = chkIncludeMean->isChecked();
    c.txtNumStdDev = txtNumStdDev->text().toStdString();
    c.txtPercCentTend = txtPercCentTend->text().toStdString();
    c.optGTypeBar = optGTypeBar->isChecked();
    // attributeSetting becomes -1 when none of the three buttons is checked.
    c.attributeSetting = optDispTtl->isChecked()   ? DispTotals
                         : optDispAvg->isChecked() ? DispAverages
                         : optDispAvgAE->isChecked() ? DispAvgAffected
                                                     : -1;
}

// Saving and restoring filling_ lets this nest inside Form_Load without ending its filling early.
void frmGraphOpt::WriteControls() {
    const bool was = filling_;
    filling_ = true;
    const GraphOptionControls& c = logic_.controls;
    auto set = [](QLineEdit* e, const std::string& s) {
        // A box is set only when its text differs, so unchanged boxes keep their cursor and undo
        // history, which setText would clear.
        if (e->text().toStdString() != s) e->setText(QString::fromStdString(s));
    };
    for (int i = 0; i < 4; ++i) set(txtBarTimestep[i], c.txtBarTimestep[i]);
    for (int i = 0; i < 2; ++i) set(txtLineTimestep[i], c.txtLineTimestep[i]);
    for (int i = 0; i < 4; ++i) set(txtTimesteps[i], c.txtTimesteps[i]);
    cboDisplaySeries->setCurrentIndex(c.cboDisplaySeries);
    chkSameScale->setChecked(c.chkSameScale);
    chkDisplayArea->setChecked(c.chkDisplayArea);
    chkDisplayAs->setChecked(c.chkDisplayAs);
    chkShowInterval->setChecked(c.chkShowInterval);
    chkIncludeMean->setChecked(c.chkIncludeMean);
    set(txtNumStdDev, c.txtNumStdDev);
    set(txtPercCentTend, c.txtPercCentTend);
    (c.optGTypeBar ? optGTypeBar : optGTypeLine)->setChecked(true);
    // For -1 or any other value, all three buttons are left as they were.
    if (c.attributeSetting == DispTotals) optDispTtl->setChecked(true);
    else if (c.attributeSetting == DispAverages) optDispAvg->setChecked(true);
    else if (c.attributeSetting == DispAvgAffected) optDispAvgAE->setChecked(true);
    filling_ = was;
}

// ---- control rules -------------------------------------------------------------

void frmGraphOpt::lstDisplayVar_Click() {
    // Totals and averages apply only to the Calculated and Numeric codes, and the affected-area
    // average only to Calculated. Bar graphs are allowed only below DisplayCalculated; at or above
    // it, Line is forced on, which triggers optGType_Click through its toggled signal.
    const int code = DisplayCode();
    const bool attr = code == DisplayCalculated || code == DisplayNumeric;
    optDispTtl->setEnabled(attr);
    optDispAvg->setEnabled(attr);
    optDispAvgAE->setEnabled(code == DisplayCalculated);
    optGTypeBar->setEnabled(code < DisplayCalculated);
    if (code >= DisplayCalculated) optGTypeLine->setChecked(true);
}

// Line enables the graph selection and the start and end boxes; Bar enables only the four timestep
// boxes.
void frmGraphOpt::optGType_Click() {
    const bool line = optGTypeLine->isChecked();
    cmdSelectGraphs->setEnabled(line);
    for (QLineEdit* b : txtBarTimestep) EnableBox(b, !line);
    for (QLineEdit* b : txtLineTimestep) EnableBox(b, line);
}

void frmGraphOpt::cboDisplaySeries_Click() {
    const int s = cboDisplaySeries->currentIndex();
    // Index 2 needs the number of standard deviations and index 3 the central tendency percentage;
    // every other series greys both boxes.
    EnableBox(txtNumStdDev, s == 2);
    EnableBox(txtPercCentTend, s == 3);
    Changed();
}

void frmGraphOpt::chkShowInterval_Click() {
    const bool on = chkShowInterval->isChecked();
    // The interval end boxes and the include-mean option only matter when interval means are
    // shown.
    for (QLineEdit* b : txtTimesteps) EnableBox(b, on);
    chkIncludeMean->setEnabled(on);
    Changed();
}

// ---- buttons -------------------------------------------------------------------

void frmGraphOpt::cmdApply_Click() {
    ReadControls();
    const QListWidgetItem* item = lstDisplayVar->currentItem();
    // The logic receives the display code and the variable's list text, which is empty when no
    // item is current; WriteControls then shows any values the logic changed.
    logic_.cmdApply_Click(DisplayCode(), item ? item->text().toStdString() : std::string());
    WriteControls();
}

void frmGraphOpt::cmdOK_Click() {
    // OK applies first and then hides, so the dialog keeps its state for the next time it is
    // shown.
    cmdApply_Click();
    hide();
}

// Cancel hides without reading or applying the controls.
void frmGraphOpt::cmdCancel_Click() { hide(); }

void frmGraphOpt::cmdSelectGraphs_Click() {
    // The widgets are read first so that the graph selection works from the current choices.
    ReadControls();
    logic_.cmdSelectGraphs_Click(DisplayCode());
}

void frmGraphOpt::closeEvent(QCloseEvent* e) {
    // Only closing reaches this event, not hide(), so only the close box or close() marks the
    // window for unloading.
    unloadRequested_ = true;
    QDialog::closeEvent(e);
}

// ---- the item pickers ------------------------------------------------------------

std::optional<std::vector<int>> frmGraphOpt::ShowPickLists(const PickListRequest& r) {
    // The picker is modal and lives on the stack: it is filled with all labels and values, starts
    // from the current selection, and is destroyed on return. A cancel yields nullopt, and
    // otherwise the chosen values are returned.
    frmPickLists picker(this);
    picker.SetAllLabelValues(r.labels, r.values);
    picker.SetSelectedValues(r.current);
    picker.setWindowTitle(QString::fromStdString(r.caption));
    picker.lblAvailableList->setText(QString::fromStdString(r.availableCaption));
    picker.lblSelectedList->setText(QString::fromStdString(r.selectedCaption));
    picker.exec();
    if (picker.UserCanceled()) return std::nullopt;
    return picker.GetSelectedValues();
}

bool frmGraphOpt::ChooseTransGroups() {
    frmTwoLists lists(this);
    // The two-list dialog runs modally in mode 2, and the result is true unless the user
    // cancelled.
    lists.FormMode(2);
    lists.exec();
    return !lists.UserCanceled();
}
