/*
 * Builds the temporal multiplier windows on top of their logic objects. frmTemporalMults lists
 * w_.types and shows only the selected type's rows through a table model. frmAnnMultSeq chooses
 * how multipliers are sequenced, with a file path. Each button hands off to its logic object, then
 * refreshes or closes the window by the result, showing any thrown error. The commands at the end
 * bind the import, export and sequencing menu entries and give the run settings window a way to
 * open the multiplier list.
 */
#include "multipliers/annual/ui/TemporalWindows.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ErrorReport.h"
#include "core/model/Model.h"
#include "core/ui/MainForm.h"
#include "multipliers/annual/TemporalTransfers.h"
#include "platform/textio.h"
#include "run/ui/frmRunSettings.h"
#include "store/ProjectCommands.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The rows of the selected type; the grid shows only those (a table can
// hold hundreds of thousands of rows, so the others are not made at all).
class TempMultGridModel : public QAbstractTableModel {
public:
    explicit TempMultGridModel(const CTemporalMults& w, QObject* parent) : QAbstractTableModel(parent), w_(w) {}
    // The row range is cached, so Reset must follow any change to w_.rows or w_.selected, or the
    // view reads stale indices.
    void Reset() {
        beginResetModel();
        range_ = w_.SelectedRows();
        endResetModel();
    }
    // The range is half-open: view row i is w_.rows[first + i], so first == second shows nothing.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(range_.second - range_.first);
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only display text is given; other roles fall to the view's defaults.
        if (role != Qt::DisplayRole) return {};
        const TempMultRow& r = w_.rows[range_.first + static_cast<size_t>(index.row())];
        switch (index.column()) {
            case 0: return r.type;
            case 1: return r.simulation;
            case 2: return r.timestep;
            default: return Q(textio::CStrDouble(r.multiplier));
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const char* const names[] = {"Transition Type", "Simulation", "Timestep", "Multiplier"};
        return QString::fromLatin1(names[section]);
    }

private:
    const CTemporalMults& w_;
    std::pair<size_t, size_t> range_{0, 0};
};

frmTemporalMults::frmTemporalMults(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTemporalMults");
    setWindowTitle("Temporal Multipliers");
    setModal(true);
    lstTransTypes = new QListWidget(this);
    lstTransTypes->setObjectName("lstTransTypes");
    vsfTempMults = new QTableView(this);
    vsfTempMults->setObjectName("vsfTempMults");
    // The model keeps a reference to w_, which must live as long as the view does.
    grid_ = new TempMultGridModel(w_, this);
    vsfTempMults->setModel(grid_);
    // Every shown row has the selected type, so its type column is hidden.
    vsfTempMults->setColumnHidden(0, true);
    vsfTempMults->verticalHeader()->hide();
    vsfTempMults->verticalHeader()->setDefaultSectionSize(vsfTempMults->fontMetrics().height() + 6);
    vsfTempMults->horizontalHeader()->setStretchLastSection(true);
    lstTransTypes->setMaximumWidth(200);
    vsfTempMults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid is for viewing: its cells take the header's colour.
    QPalette pal = vsfTempMults->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    vsfTempMults->setPalette(pal);
    auto button = [this](QPushButton*& b, const char* text, const char* name) {
        b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(name);
        // With auto-default off, Enter does not press whichever button has focus.
        b->setAutoDefault(false);
    };
    button(cmdLoad, "&Load...", "cmdLoad");
    button(cmdSaveAs, "&Save As...", "cmdSaveAs");
    button(cmdClearAll, "&Clear All", "cmdClearAll");
    button(cmdOK, "OK", "cmdOK");
    button(cmdCancel, "Cancel", "cmdCancel");

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Probabilistic Transition Type", this), 0, 0);
    g->addWidget(lstTransTypes, 1, 0);
    g->addWidget(vsfTempMults, 1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(cmdLoad);
    side->addWidget(cmdSaveAs);
    side->addStretch();
    g->addLayout(side, 1, 2);
    g->addWidget(cmdClearAll, 2, 0, Qt::AlignLeft);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    g->addLayout(bottom, 3, 0, 1, 3);
    g->setColumnStretch(1, 1);
    resize(620, 420);

    // currentRowChanged also fires while the list is refilled; ShowRows blocks it for that.
    connect(lstTransTypes, &QListWidget::currentRowChanged, this, [this] { lstTransTypes_Click(); });
    // Clear All and Load redraw only when the logic reports that something changed.
    connect(cmdClearAll, &QPushButton::clicked, this, [this] {
        if (w_.cmdClearAll_Click()) ShowRows();
    });
    connect(cmdLoad, &QPushButton::clicked, this, [this] {
        if (w_.cmdLoad_Click()) ShowRows();
    });
    connect(cmdSaveAs, &QPushButton::clicked, this, [this] { w_.cmdSaveAs_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmTemporalMults::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTemporalMults::cmdCancel_Click);

    // Form_Load fills w_ before the first ShowRows draws it.
    w_.Form_Load();
    ShowRows();
}

// Signals are blocked while the list is rebuilt, because clearing it moves the current row to -1
// and the handler would copy that into w_.selected; for the same reason the grid is reset here
// directly.
void frmTemporalMults::ShowRows() {
    const QSignalBlocker block(lstTransTypes);
    lstTransTypes->clear();
    const auto& names = model().gTransTypeNames;
    for (int16_t t : w_.types) {
        // A type past the names table gets an empty entry; its index is kept in UserRole.
        auto* item = new QListWidgetItem(t <= names.UBound(1) ? Q(names(t)) : QString(), lstTransTypes);
        item->setData(Qt::UserRole, t);
    }
    lstTransTypes->setCurrentRow(w_.selected);
    grid_->Reset();
}

void frmTemporalMults::lstTransTypes_Click() {
    // The wait cursor covers the model reset, which asks w_ for the new type's rows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    w_.selected = lstTransTypes->currentRow();
    grid_->Reset();
    QApplication::restoreOverrideCursor();
}

void frmTemporalMults::cmdOK_Click() {
    try {
        w_.cmdOK_Click();
    } catch (const std::exception& e) {
        ShowError(e, "frmTemporalMults", "cmdOK_Click");
    }
    // An error from the logic is shown, and the window still closes as accepted.
    accept();
}

void frmTemporalMults::cmdCancel_Click() {
    w_.cmdCancel_Click();
    QDialog::reject();
}

// ---- frmAnnMultSeq -------------------------------------------------------------------------

frmAnnMultSeq::frmAnnMultSeq(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAnnMultSeq");
    setWindowTitle("Temporal Multiplier Sequencing");
    setModal(true);
    // Captions follow option numbers 0..3, and optVarN is number N.
    static const char* const captions[] = {"&Same sequence each iteration", "&Resort sequence each iteration",
                                           "Read &multipliers from file:", "Read multipliers from the &database"};
    auto* frame = new QGroupBox(this);
    auto* fl = new QGridLayout(frame);
    for (int i = 0; i < 4; ++i) {
        optVar[size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        optVar[size_t(i)]->setObjectName(QStringLiteral("optVar%1").arg(i));
    }
    int row = 0;
    // Option 3, the database, is laid out first; the numbering stays as it is.
    for (int i : {3, 0, 1, 2}) fl->addWidget(optVar[size_t(i)], row++, 0, 1, 2);
    txtVar = new QLineEdit(frame);
    txtVar->setObjectName("txtVar");
    cmdBrowse = new QPushButton("&Browse...", frame);
    cmdBrowse->setObjectName("cmdBrowse");
    fl->addWidget(txtVar, row, 0);
    fl->addWidget(cmdBrowse, row, 1);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    auto* v = new QVBoxLayout(this);
    v->addWidget(frame);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    v->addLayout(bottom);
    resize(440, 230);

    d_.Form_Load();
    // An option outside 0..3 leaves all four unchecked.
    if (d_.option >= 0 && d_.option <= 3) optVar[size_t(d_.option)]->setChecked(true);
    txtVar->setText(Q(d_.path));

    // clicked fires only on user clicks, and these are connected after loading, so checking the
    // stored option does not call optVar_Click.
    for (int i = 0; i < 4; ++i)
        connect(optVar[size_t(i)], &QRadioButton::clicked, this, [this, i] { d_.optVar_Click(int16_t(i)); });
    // textEdited ignores setText, so putting a browsed path in the box does not call
    // txtVar_Change.
    connect(txtVar, &QLineEdit::textEdited, this, [this](const QString& t) { d_.txtVar_Change(t.toStdString()); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        try {
            if (d_.cmdBrowse_Click()) txtVar->setText(Q(d_.path));
        } catch (const std::exception& e) {
            ShowError(e, "frmAnnMultSeq", "cmdBrowse_Click");
        }
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmAnnMultSeq::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAnnMultSeq::cmdCancel_Click);
}

void frmAnnMultSeq::cmdOK_Click() {
    try {
        // A false result or an error keeps the window open.
        if (!d_.cmdOK_Click()) return;
    } catch (const std::exception& e) {
        ShowError(e, "frmAnnMultSeq", "cmdOK_Click");
        return;
    }
    // Marked first, so AskClose skips the question for this close.
    closing_ = true;
    accept();
}

void frmAnnMultSeq::cmdCancel_Click() {
    d_.cmdCancel_Click();
    closing_ = true;
    // The base reject is called directly, bypassing the overridden reject and its question.
    QDialog::reject();
}

// Asks the logic only while no close is settled; after OK, Cancel or a yes, closing_ stays true
// and later calls return at once. An error leaves closing_ false and the window open.
bool frmAnnMultSeq::AskClose() {
    if (closing_) return true;
    try {
        closing_ = d_.Form_QueryUnload();
    } catch (const std::exception& ex) {
        ShowError(ex, "frmAnnMultSeq", "Form_QueryUnload");
    }
    return closing_;
}

void frmAnnMultSeq::closeEvent(QCloseEvent* e) {
    if (AskClose()) {
        e->accept();
        // An accepted close still goes through QDialog::reject, so exec returns Rejected.
        QDialog::reject();
    } else {
        e->ignore();
    }
}

// Escape asks as the close box does.
void frmAnnMultSeq::reject() {
    // Without a yes the window stays open.
    if (AskClose()) QDialog::reject();
}

// ---- commands ------------------------------------------------------------------------------

void ConnectTemporalMultiplierCommands(MainForm& form) {
    // Imports mark the project modified only when they report success.
    form.Connect(QStringLiteral("MenuFileImportMultsTempCSV"), [] {
        if (ImportTempMultsCSV()) SetProjectModified(true);
    });
    form.Connect(QStringLiteral("MenuFileImportMultsTempMCM"), [] {
        if (ImportTempMultsMCM()) SetProjectModified(true);
    });
    form.Connect(QStringLiteral("MenuFileExportMultsTemporal"), [] { ExportTempMultsCSV(); });
    // The sequencing dialog is modal and built afresh on each command.
    form.Connect(QStringLiteral("MenuVarTempSeq"), [&form] {
        frmAnnMultSeq d(&form);
        d.exec();
    });
    // The run settings window opens the temporal multiplier list through this callback, modally,
    // with itself as owner.
    runSettingsWindows().TemporalMults = [](QWidget* owner) {
        frmTemporalMults w(owner);
        w.exec();
    };
}
