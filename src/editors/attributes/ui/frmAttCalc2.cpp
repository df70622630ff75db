/*
 * Builds the Qt window around CAttrEditor: Definitions and Values tabs for numeric attributes,
 * plus a description box and a Limits tab for calculated ones. Each tab shows one of the editor's
 * grids through an AttrGridView; every cell edit only marks the editor changed, and every button
 * calls the matching editor method and then refreshes the affected views from the grids.
 * AttrEditorDialogs supplies the modal dialogs the editor opens over this window. The set must be
 * handed over before Form_Load, and Form_Load before exec; OK closes only when the editor accepts,
 * while Cancel clears the changed flag.
 */
#include "editors/attributes/ui/frmAttCalc2.h"

#include <QComboBox>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/attributes/AttValueDialog.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttValue.h"
#include "editors/transitions/ui/frmDispOpt.h"
#include "platform/host.h"
#include "run/ui/frmTimeIntervals.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QPushButton* Button(QWidget* parent, const char* caption) { return new QPushButton(QString::fromUtf8(caption), parent); }

// The grid sits above a left-aligned button row; the description box is later inserted between
// them at layout index 1.
QWidget* Page(QWidget* grid, std::initializer_list<QWidget*> below) {
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(grid);
    auto* row = new QHBoxLayout;
    for (QWidget* w : below) row->addWidget(w);
    row->addStretch();
    lay->addLayout(row);
    return page;
}

}  // namespace

atted::EditorDialogs AttrEditorDialogs(QWidget* owner) {
    atted::EditorDialogs d;
    d.valueDialog = [owner](CAttValueDialog& logic) {
        frmAttValue dlg(logic, owner);
        dlg.exec();
    };
    d.sortOptions = [owner](const std::vector<std::string>& labels,
                            const std::string& section) -> std::optional<SortKeys> {
        return ShowSortOptions(owner, 3, labels, section);
    };
    d.timeIntervals = [owner](const std::vector<int16_t>& steps) -> std::optional<std::vector<int16_t>> {
        frmTimeInts dlg(owner);
        dlg.FormMode(kTimeIntsAtt);
        dlg.TimeSteps(steps);
        dlg.exec();
        // Closing the breakpoint dialog without changes returns nullopt, so the editor's
        // breakpoints stay as they were.
        if (!dlg.Modified()) return std::nullopt;
        return dlg.TimeSteps();
    };
    return d;
}

frmAttCalc2::frmAttCalc2(atted::EditorKind kind, QWidget* parent) : QDialog(parent), ed_(kind) {
    setWindowTitle(ed_.calculated() ? QStringLiteral("Calculated Attributes") : QStringLiteral("Numeric Attributes"));
    // The dialogs are created before Build and use this window as their owner.
    ed_.dialogs = AttrEditorDialogs(this);
    Build();
}

void frmAttCalc2::Build() {
    const bool calc = ed_.calculated();
    tabAttCalc = new QTabWidget(this);

    vsfDefinitions = new AttrGridView(ed_.defs, this);
    vsfDefinitions->SetHeaders({"Name", "Units", "Description"});
    // The description column is never shown in the grid; the calculated window edits it through
    // txtDefinitions, and only name and units are editable cells.
    vsfDefinitions->hiddenCols = {2};
    vsfDefinitions->editableCols = {0, 1};
    // Edits only set the changed flag; names and values are checked when OK is pressed.
    vsfDefinitions->edited = [this](int, int, const std::string&, const std::string&) { ed_.SetChanged(); };
    cmdDefinitionsNew = Button(this, "&New");
    cmdDefinitionsDelete = Button(this, "&Delete");
    auto* defsPage = Page(vsfDefinitions, {cmdDefinitionsNew, cmdDefinitionsDelete});
    if (calc) {
        auto* lblDescription = new QLabel(QStringLiteral("Descrip&tion:"), defsPage);
        txtDefinitions = new QLineEdit(defsPage);
        lblDescription->setBuddy(txtDefinitions);
        auto* row = new QHBoxLayout;
        row->addWidget(lblDescription);
        row->addWidget(txtDefinitions);
        static_cast<QVBoxLayout*>(defsPage->layout())->insertLayout(1, row);
        // textEdited, unlike textChanged, is not emitted by setText, so filling the box from the
        // current row never writes back into it.
        connect(txtDefinitions, &QLineEdit::textEdited, this, [this](const QString& text) {
            ed_.txtDefinitions_Change(text.toStdString());
        });
        // The box follows the current row but keeps its old text when no data row is current;
        // ShowDescription handles the clearing case.
        vsfDefinitions->currentMoved = [this] {
            if (ed_.defs.IsDataRow(ed_.defs.current)) txtDefinitions->setText(Q(ed_.defs.Cell(ed_.defs.current, 2)));
        };
    }
    tabAttCalc->addTab(defsPage, QStringLiteral("D&efinitions"));

    vsfValues = new AttrGridView(ed_.values, this);
    vsfValues->SetHeaders(ed_.ValuesHeaders());
    // ID columns are hidden; in the calculated window column 8 is the type ID and hidden too,
    // while in the numeric window column 8 is the value column and stays visible.
    vsfValues->hiddenCols = calc ? std::set<int>{0, 2, 4, 6, 8} : std::set<int>{0, 2, 4, 6};
    vsfValues->editableCols = {ed_.ValueCol()};
    vsfValues->numberCols = {0, 2, 4, 6, ed_.ValueCol()};
    if (calc) vsfValues->numberCols.insert(8);
    vsfValues->keyFilter = [this](int col, int16_t key, const std::string& text) {
        return ed_.ValueKeyPress(col, key, text);
    };
    vsfValues->edited = [this](int, int, const std::string&, const std::string&) { ed_.SetChanged(); };
    cmdValuesAddDel[0] = Button(this, "&New...");
    cmdValuesAddDel[1] = Button(this, "&Delete...");
    cmdValuesSort = Button(this, "S&ort...");
    tabAttCalc->addTab(Page(vsfValues, {cmdValuesAddDel[0], cmdValuesAddDel[1], cmdValuesSort}), QStringLiteral("&Values"));

    if (calc) {
        vsfLimits = new AttrGridView(ed_.limits, this);
        vsfLimits->keyFilter = [this](int col, int16_t key, const std::string& text) {
            return ed_.LimitKeyPress(col, key, text);
        };
        // Column 0 offers the visible definitions, showing the name and storing the number; the
        // list is read again each time an editor opens, so new definitions appear.
        vsfLimits->comboItems = [this](int, int col) -> std::optional<AttrGridView::ComboItems> {
            if (col != 0) return std::nullopt;
            AttrGridView::ComboItems items;
            for (const auto& [number, name] : ed_.LimitsAttributeList()) items.emplace_back(name, std::to_string(number));
            return items;
        };
        // A stored number that matches no listed definition is shown as its raw text.
        vsfLimits->displayText = [this](int col, const std::string& cell) {
            if (col != 0) return cell;
            for (const auto& [number, name] : ed_.LimitsAttributeList())
                if (std::to_string(number) == cell) return name;
            return cell;
        };
        vsfLimits->edited = [this](int, int, const std::string&, const std::string&) { ed_.SetChanged(); };
        cmdLimitsNew = Button(this, "&New");
        cmdLimitsDelete = Button(this, "&Delete");
        cmdEditIntervals = Button(this, "&Breakpoints...");
        tabAttCalc->addTab(Page(vsfLimits, {cmdLimitsNew, cmdLimitsDelete, cmdEditIntervals}), QStringLiteral("&Limits"));
    }

    cmdOK = Button(this, "OK");
    cmdCancel = Button(this, "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabAttCalc);
    main->addLayout(buttons);
    resize(720, 480);

    connect(tabAttCalc, &QTabWidget::currentChanged, this, &frmAttCalc2::TabChanged);
    connect(cmdDefinitionsNew, &QPushButton::clicked, this, [this] {
        ed_.cmdDefinitionsNew_Click();
        vsfDefinitions->Refresh();
        // Refresh keeps currentMoved from firing, so the box is emptied here by hand.
        if (txtDefinitions) txtDefinitions->clear();
    });
    connect(cmdDefinitionsDelete, &QPushButton::clicked, this, [this] {
        ed_.cmdDefinitionsDelete_Click();
        RefreshAll();
        // Called explicitly because the refreshes above suppress currentMoved, which would
        // otherwise update the box.
        ShowDescription();
    });
    for (int i = 0; i < 2; ++i)
        connect(cmdValuesAddDel[i], &QPushButton::clicked, this, [this, i] {
            ed_.cmdValuesAddDel_Click(i);
            vsfValues->Refresh();
        });
    connect(cmdValuesSort, &QPushButton::clicked, this, [this] {
        ed_.cmdValuesSort_Click();
        vsfValues->Refresh();
    });
    if (calc) {
        connect(cmdLimitsNew, &QPushButton::clicked, this, [this] {
            ed_.cmdLimitsNew_Click();
            vsfLimits->Refresh();
        });
        connect(cmdLimitsDelete, &QPushButton::clicked, this, [this] {
            ed_.cmdLimitsDelete_Click();
            vsfLimits->Refresh();
        });
        connect(cmdEditIntervals, &QPushButton::clicked, this, [this] {
            ed_.cmdEditIntervals_Click();
            // New breakpoints change the number of limits columns, so header rows and the editable
            // and number column sets are rebuilt before the grid is redrawn.
            RefreshLimitsHeaders();
            vsfLimits->Refresh();
        });
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // When cmdOK_Click returns false the window stays open for corrections.
        if (ed_.cmdOK_Click()) accept();
    });
    // Cancel goes through the overridden reject, which Escape and the close button also use, so
    // every way out without OK clears the changed flag.
    connect(cmdCancel, &QPushButton::clicked, this, &frmAttCalc2::reject);
}

void frmAttCalc2::Form_Load() {
    ed_.Form_Load();
    RefreshAll();
    tabAttCalc->setCurrentIndex(0);
}

void frmAttCalc2::RefreshLimitsHeaders() {
    if (!vsfLimits) return;
    // Each interval label adds two columns; labels A and B give Attribute, Time Step x4 on top,
    // Attribute, A, A, B, B in the middle and Attribute, Min, Max, Min, Max below, and the view
    // merges equal neighbours.
    std::vector<std::string> top{"Attribute"}, mid{"Attribute"}, low{"Attribute"};
    for (const std::string& label : ed_.IntervalLabels()) {
        top.insert(top.end(), {"Time Step", "Time Step"});
        mid.insert(mid.end(), {label, label});
        low.insert(low.end(), {" Min ", " Max "});
    }
    vsfLimits->SetHeaderRows({top, mid, low});
    std::set<int> editable;
    // Every limits column is editable, column 0 through its list; all but column 0 are
    // right-aligned as numbers.
    for (int c = 0; c < ed_.limits.cols; ++c) editable.insert(c);
    vsfLimits->editableCols = editable;
    vsfLimits->numberCols = editable;
    vsfLimits->numberCols.erase(0);
}

void frmAttCalc2::RefreshAll() {
    vsfDefinitions->Refresh();
    vsfValues->Refresh();
    RefreshLimitsHeaders();
    // The numeric window has no limits grid.
    if (vsfLimits) vsfLimits->Refresh();
}

// The box shows the current definition's description, and nothing once
// no definition is left to be current.
void frmAttCalc2::ShowDescription() {
    if (!txtDefinitions) return;
    const auto& defs = ed_.defs;
    // A current row that is hidden counts as no definition, so the box is emptied.
    const bool shown = defs.IsDataRow(defs.current) && !defs.rows[static_cast<std::size_t>(defs.current)].hidden;
    txtDefinitions->setText(shown ? Q(defs.Cell(defs.current, 2)) : QString());
}

void frmAttCalc2::TabChanged(int tab) {
    if (tab == 1) {
        // The value names are refilled so that names edited on the Definitions tab show in the
        // Values grid.
        ed_.FillValueNames();
        vsfValues->Refresh();
    } else if (tab == 2 && vsfLimits) {
        vsfLimits->Refresh();   // names of the attribute list as they are now
    }
}

void frmAttCalc2::reject() {
    // The changed flag is cleared so the caller reads Modified as false after a cancel.
    ed_.cmdCancel_Click();
    QDialog::reject();
}
