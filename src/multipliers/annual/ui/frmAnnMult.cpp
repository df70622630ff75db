/*
 * Builds the View and Generate Multipliers window and the Multiplier Options dialog, placing the
 * window's widgets at fixed twip positions that are converted to pixels. The window owns an
 * annual::AnnualMultGenerator. Before a command acts on it, TellGenerator copies the chosen group,
 * the selected disturbance types and the turn-off flag into it; afterwards SyncButtons makes
 * Normalize and Redraw follow the generator's enabled flags. Choosing a group fills the type list
 * from that group's members. Redraw charts the multiplier or normalized sequence of each selected
 * type and, when year types exist, the actual against the target year-type proportions. The
 * options dialog loads a MultOptionsChoice, lets the user change it, stores it and hands back the
 * Generate caption.
 */
#include "multipliers/annual/ui/frmAnnMult.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/ui/ProjectWindowJoin.h"
#include "graphs/ui/GraphChart.h"
#include "multipliers/annual/AnnualMultFiles.h"
#include "platform/host.h"
#include "core/StatusPanels.h"

namespace {
// Twips to pixels at the window's resolution.
int Px(const QWidget* w, double twips) { return static_cast<int>(twips * w->logicalDpiX() / 1440.0); }
}  // namespace

// The order is fixed: menus and widgets are built first, then the generator is loaded and the
// controls are filled from it, and the signals are connected last.
frmAnnMult::frmAnnMult(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("View and Generate Multipliers"));
    // Edits the project in memory: the project is not closed or replaced under it.
    JoinProjectWindows(this, {});
    // Qt deletes the window once it is closed, and the generator goes with it, so Cancel and Exit
    // (both connected to close) end its state and no pointer to the window may be kept after that.
    setAttribute(Qt::WA_DeleteOnClose);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* load = file->addMenu(QStringLiteral("&Load"));
    MenuFileLoadYTS = load->addAction(QStringLiteral("&Year-type sequence"));
    MenuFileLoadMults = load->addAction(QStringLiteral("&Multiplier sequence"));
    MenuFileLoadNormal = load->addAction(QStringLiteral("&Normalized sequence"));
    QMenu* save = file->addMenu(QStringLiteral("&Save"));
    MenuFileSaveYTS = save->addAction(QStringLiteral("&Year-type sequence"));
    MenuFileSaveMults = save->addAction(QStringLiteral("&Multiplier sequence"));
    MenuFileSaveNormal = save->addAction(QStringLiteral("&Normalized sequence"));
    file->addSeparator();
    QAction* MenuFileExit = file->addAction(QStringLiteral("E&xit"));
    QMenu* mult = menuBar()->addMenu(QStringLiteral("&Multipliers"));
    MenuMultOptions = mult->addAction(QStringLiteral("&Options"));
    MenuMultGraphNorm = mult->addAction(QStringLiteral("Gra&ph normalized"));
    // Its checked state is read only by RedrawButton_Click, where it forces the normalized
    // sequences to be charted; triggering it also redraws.
    MenuMultGraphNorm->setCheckable(true);
    mult->addSeparator();
    QAction* MenuMultGenerate = mult->addAction(QStringLiteral("&Generate"));
    QAction* MenuMultNormal = mult->addAction(QStringLiteral("&Normalize"));
    MenuMultRemove = mult->addAction(QStringLiteral("&Remove"));
    mult->addSeparator();
    MenuMultMC = mult->addAction(QStringLiteral("&Make MC file (all YSGs)"));
    mult->addSeparator();
    // TellGenerator copies its checked state into gen_.turnOff, and toggling it also switches the
    // run status bar's annual multiplier panel.
    MenuMultOff = mult->addAction(QStringLiteral("&Turn off"));
    MenuMultOff->setCheckable(true);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Every position and size is given in twips and converted by Px. At 96 dpi, a left of 120
    // twips is 120 * 96 / 1440 = 8 pixels.
    auto place = [this, central](QWidget* w, int l, int t, int wd, int h) {
        w->setParent(central);
        w->setGeometry(Px(this, l), Px(this, t), Px(this, wd), Px(this, h));
    };
    auto* Label1 = new QLabel(QStringLiteral("&Year Sequence Group"));
    place(Label1, 120, 240, 1935, 195);
    dcYSG = new QComboBox;
    place(dcYSG, 120, 480, 1935, 315);
    auto* Label2 = new QLabel(QStringLiteral("&Disturbance Type"));
    place(Label2, 120, 1080, 1935, 195);
    listType = new QListWidget;
    // Several types can be selected at once, and each selected type becomes one series of the
    // multiplier chart.
    listType->setSelectionMode(QAbstractItemView::MultiSelection);
    place(listType, 120, 1340, 1935, 1620);
    RedrawButton = new QPushButton(QStringLiteral("&Redraw"));
    place(RedrawButton, 480, 3240, 1150, 375);
    GenButton = new QPushButton(QStringLiteral("&Generate"));
    place(GenButton, 480, 3720, 1150, 375);
    NormButton = new QPushButton(QStringLiteral("&Normalize"));
    place(NormButton, 480, 4200, 1150, 375);
    OKButton = new QPushButton(QStringLiteral("&OK"));
    place(OKButton, 120, 5520, 1150, 375);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"));
    place(CancelButton, 1440, 5520, 1150, 375);
    graphMult = new GraphChart;
    place(graphMult, 3120, 240, 4335, 2775);
    graphProp = new GraphChart;
    place(graphProp, 3120, 3240, 4335, 2655);
    Label1->setBuddy(dcYSG);
    Label2->setBuddy(listType);
    // Both charts start hidden, and only RedrawButton_Click shows them, once it has data to draw.
    graphMult->hide();
    graphProp->hide();
    // The central area is 6060 twips high, so the menu bar's height is added on top of it to fit
    // the whole window.
    resize(Px(this, 7620), Px(this, 6060) + menuBar()->sizeHint().height());

    // Form_Load
    gen_.Load();
    int y = 0;
    // Each item stores its 1-based position as the group number, so the first name gets 1.
    // TellGenerator sends that number as selectedGroup, which leaves 0 to mean that no group is
    // chosen.
    for (const auto& name : gen_.GroupNames()) dcYSG->addItem(QString::fromStdString(name), ++y);
    // No group is chosen at start, which keeps the type list empty until the user picks one.
    dcYSG->setCurrentIndex(-1);
    MenuMultOff->setChecked(gen_.turnOff);
    GenButton->setText(QString::fromStdString(annual::GenerateCaption(model().gMultOptions(annual::OptScope))));
    SyncButtons();

    // activated fires only when the user chooses an item, not after the setCurrentIndex(-1) above,
    // so the list is filled only by a real choice.
    connect(dcYSG, &QComboBox::activated, this, [this] { dcYSG_Click(); });
    connect(RedrawButton, &QPushButton::clicked, this, &frmAnnMult::RedrawButton_Click);
    connect(GenButton, &QPushButton::clicked, this, &frmAnnMult::GenButton_Click);
    connect(MenuMultGenerate, &QAction::triggered, this, &frmAnnMult::GenButton_Click);
    connect(NormButton, &QPushButton::clicked, this, &frmAnnMult::NormButton_Click);
    connect(MenuMultNormal, &QAction::triggered, this, &frmAnnMult::NormButton_Click);
    connect(MenuMultRemove, &QAction::triggered, this, [this] {
        TellGenerator();
        gen_.Remove();
    });
    // File commands: none redraws the charts; the buttons follow the state.
    auto fileCommand = [this](QAction* a, void (*command)(annual::AnnualMultGenerator&)) {
        connect(a, &QAction::triggered, this, [this, command] {
            command(gen_);
            SyncButtons();
        });
    };
    fileCommand(MenuFileLoadYTS, &annual::MenuFileLoadYTS_Click);
    fileCommand(MenuFileLoadMults, [](annual::AnnualMultGenerator& g) {
        annual::MenuFileLoadSequence_Click(g, annual::SequenceKind::Mults);
    });
    fileCommand(MenuFileLoadNormal, [](annual::AnnualMultGenerator& g) {
        annual::MenuFileLoadSequence_Click(g, annual::SequenceKind::Norms);
    });
    fileCommand(MenuFileSaveYTS, &annual::MenuFileSaveYTS_Click);
    fileCommand(MenuFileSaveMults, [](annual::AnnualMultGenerator& g) {
        annual::MenuFileSaveSequence_Click(g, annual::SequenceKind::Mults);
    });
    fileCommand(MenuFileSaveNormal, [](annual::AnnualMultGenerator& g) {
        annual::MenuFileSaveSequence_Click(g, annual::SequenceKind::Norms);
    });
    // Once the MC file is made, the Generate caption is reset to the caption GenerateCaption gives
    // for 0.
    connect(MenuMultMC, &QAction::triggered, this, [this] {
        TellGenerator();
        annual::MenuMultMC_Click(gen_);
        GenButton->setText(QString::fromStdString(annual::GenerateCaption(0)));
        SyncButtons();
    });
    connect(OKButton, &QPushButton::clicked, this, &frmAnnMult::OKButton_Click);
    // Cancel and Exit only close the window, so gen_.OK is never called on these paths.
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(MenuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(MenuMultGraphNorm, &QAction::triggered, this, &frmAnnMult::RedrawButton_Click);
    connect(MenuMultOff, &QAction::triggered, this, [this] {
        // The panel is enabled only while Turn off is unchecked.
        runStatusBar().SetPanelEnabled(RunStatusBar::AnnualMult, !MenuMultOff->isChecked());
    });
    connect(MenuMultOptions, &QAction::triggered, this, [this] {
        // The dialog's results are applied only when it is accepted. When disableNorm comes back
        // true, normEnabled is cleared so that Normalize greys out; otherwise that flag is left as
        // it was.
        frmMultOpt dlg(this);
        if (dlg.exec() != QDialog::Accepted) return;
        GenButton->setText(QString::fromStdString(dlg.caption));
        if (dlg.disableNorm) {
            gen_.normEnabled = false;
            SyncButtons();
        }
    });
}

void frmAnnMult::SyncButtons() {
    NormButton->setEnabled(gen_.normEnabled);
    RedrawButton->setEnabled(gen_.redrawEnabled);
}

// Rebuilds the generator's inputs from the controls. For example, with types 3 and 7 listed and
// only 7 selected, listType becomes {{3,false},{7,true}}. selectedGroup is the chosen item's
// stored number, or 0 when nothing is chosen.
void frmAnnMult::TellGenerator() {
    gen_.selectedGroup = dcYSG->currentIndex() >= 0 ? dcYSG->currentData().toInt() : 0;
    gen_.listType.clear();
    for (int i = 0; i < listType->count(); ++i)
        gen_.listType.push_back({listType->item(i)->data(Qt::UserRole).toInt(), listType->item(i)->isSelected()});
    gen_.turnOff = MenuMultOff->isChecked();
}

void frmAnnMult::dcYSG_Click() {
    // The list is cleared before the guard, so a combo with no choice leaves the list empty. A
    // type number outside gTransTypeNames is shown with a blank name but keeps its type as item
    // data.
    listType->clear();
    if (dcYSG->currentIndex() < 0) return;
    const Model& m = model();
    for (int t : gen_.GroupMembers(dcYSG->currentData().toInt())) {
        auto* item = new QListWidgetItem(QString::fromStdString(m.gTransTypeNames.InRange(t) ? m.gTransTypeNames(t) : ""),
                                         listType);
        item->setData(Qt::UserRole, t);
    }
}

// Takes the selected types in list order, builds one series of N values per type for years 1..N,
// and then draws the proportions chart for the chosen group.
void frmAnnMult::RedrawButton_Click() {
    TellGenerator();
    std::vector<int> types;
    for (const auto& e : gen_.listType)
        if (e.selected) types.push_back(e.type);
    // With no type selected, both charts are hidden without any message.
    if (types.empty()) {
        graphMult->hide();
        graphProp->hide();
        return;
    }
    const int N = gen_.Years();
    // A line needs two points, so when Years() is 0 or 1 an error is shown and both charts are
    // hidden.
    if (N <= 1) {
        MsgBox("Too few points were selected (you must have at least 2). The graph will not be drawn.",
               mb::Exclamation, "ERROR");
        graphMult->hide();
        graphProp->hide();
        return;
    }
    // The normalized sequences are charted when NormsRead(0) is true or Graph normalized is
    // checked; otherwise the multiplier sequences are charted.
    const bool norm = gen_.NormsRead(0) || MenuMultGraphNorm->isChecked();
    std::vector<std::vector<double>> values;
    for (int t : types) {
        std::vector<double> s;
        for (int p = 1; p <= N; ++p) s.push_back((norm ? gen_.NormSequence(p, t) : gen_.MultSequence(p, t)).number());
        values.push_back(std::move(s));
    }
    graphMult->ClearData();
    graphMult->SetType(ChartType::Line);
    graphMult->SetValues(std::move(values));
    // Labels every tenth of the years, and never more sparsely than every year. For example, N =
    // 35 labels every 3rd year, and N = 5 labels every year.
    graphMult->SetLabelInterval(std::max(1, N / 10));
    QStringList years;
    for (int p = 1; p <= N; ++p) years << QString::number(p);
    graphMult->SetPointLabels(years);
    graphMult->Redraw();
    graphMult->show();
    const int y = gen_.selectedGroup;
    // The proportions chart needs year types and a chosen group (y >= 1); otherwise it is hidden.
    if (gen_.HasYearTypes && y >= 1) {
        std::vector<std::vector<double>> props(2);
        // k runs over the five year types that the labels VL..S name. Series 0 is the actual
        // share: 7 years of type k in N = 20 gives 0.35. Series 1 is the target share from
        // gYSGFractions, or 0 when (y, k) is out of range.
        for (int k = 1; k <= 5; ++k) {
            props[0].push_back(static_cast<double>(gen_.YearTypeCounts(y, k)) / N);
            props[1].push_back(model().gYSGFractions.InRange(y, k) ? model().gYSGFractions(y, k) : 0.0);
        }
        graphProp->ClearData();
        graphProp->SetType(ChartType::Line);  // both series, each in its own colour
        graphProp->SetValues(std::move(props));
        graphProp->SetPointLabels({"VL", "L", "N", "H", "S"});
        graphProp->SetSeriesColour(1, ChartPaletteColour(1));
        graphProp->SetSeriesColour(2, ChartPaletteColour(2));
        graphProp->Redraw();
        graphProp->show();
    } else {
        graphProp->hide();
    }
}

void frmAnnMult::GenButton_Click() {
    TellGenerator();
    gen_.Generate();
    SyncButtons();
}

void frmAnnMult::NormButton_Click() {
    TellGenerator();
    gen_.Normalize();
    SyncButtons();
}

void frmAnnMult::OKButton_Click() {
    TellGenerator();
    // The window closes only when gen_.OK() returns true; otherwise it stays open with its state
    // kept.
    if (gen_.OK()) close();
}

// Keeps OK and Cancel at the bottom when there is room for them. The two charts share the height
// below the first label and both stretch to 100 twips from the right edge.
void frmAnnMult::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    const QWidget* c = centralWidget();
    if (!c) return;
    const int SH = c->height(), SW = c->width();
    const int label1Top = Px(this, 240), label1H = Px(this, 195);
    // The buttons move only when more than 1.2 button heights are free below Normalize. At 96 dpi,
    // with Normalize at y 280 and 25 pixels high, SH must be over 335.
    if (NormButton->y() + 2.2 * NormButton->height() < SH) {
        OKButton->move(OKButton->x(), SH - OKButton->height() - Px(this, 100));
        CancelButton->move(CancelButton->x(), OKButton->y());
    }
    // H is half the span from below Label1 to the bottom of OK, or to 100 twips above the window
    // bottom when OK lies below the visible area. At 96 dpi, with the bottom of OK at 393: (393 -
    // 16 - 13) / 2 = 182.
    int H = OKButton->y() < SH ? (OKButton->y() + OKButton->height() - label1Top - label1H) / 2
                               : (SH - Px(this, 100) - label1Top - label1H) / 2;
    // On a very small window H could drop to zero or below, so it is clamped to 1 pixel.
    H = std::max(H, 1);
    int W = graphMult->width();
    if (graphMult->x() < SW) W = std::max(SW - graphMult->x() - Px(this, 100), 1);
    graphMult->setGeometry(graphMult->x(), graphMult->y(), W, H);
    // graphProp sits below graphMult with a gap of one label height, and it gets the same width
    // and height.
    graphProp->setGeometry(graphProp->x(), graphMult->y() + H + label1H, W, H);
}

// ---------------------------------------------------------------------------

frmMultOpt::frmMultOpt(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Multiplier Options"));
    // Each frame holds three exclusive radio buttons with ids 0..2, and their pointers are written
    // into out. The index in out is the value that MultOptionsChoice stores for that choice.
    auto frame = [this](const char* title, const char* const labels[3], QRadioButton* out[3]) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* lay = new QVBoxLayout(box);
        auto* group = new QButtonGroup(box);
        for (int i = 0; i < 3; ++i) {
            out[i] = new QRadioButton(QString::fromUtf8(labels[i]), box);
            group->addButton(out[i], i);
            lay->addWidget(out[i]);
        }
        return box;
    };
    const char* cover[3] = {"All", "Selected YSG only", "Selected disturbances only"};
    const char* crit[3] = {"Keep YSG proportion", "Target YSG proportion",
                           "Random multipliers (ignore YSG and\ndefined classes)"};
    const char* norm[3] = {"Over simulated period", "Over generated period", "None"};
    QGroupBox* framWhat = frame("Generate what?", cover, optMultCover);
    QGroupBox* framGen = frame("Generation criteria:", crit, optMultCrit);
    QGroupBox* framNorm = frame("Normalization criteria:", norm, optNorm);
    chkNorm = new QCheckBox(QStringLiteral("Base on target not actual proportions"), framNorm);
    framNorm->layout()->addWidget(chkNorm);
    txtGenYears = new QLineEdit(this);
    auto* OKButton = new QPushButton(QStringLiteral("&OK"), this);
    auto* CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(framWhat, 0, 0);
    grid->addWidget(framGen, 0, 1);
    grid->addWidget(framNorm, 1, 0);
    auto* right = new QVBoxLayout;
    auto* Label1 = new QLabel(QStringLiteral("How many years do you want to generate?"), this);
    Label1->setWordWrap(true);
    right->addWidget(Label1);
    right->addWidget(txtGenYears);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    right->addLayout(buttons);
    grid->addLayout(right, 1, 1);

    const auto c = annual::MultOptionsChoice::Load();
    // Only values 0..2 check a button. Any other stored value leaves that group with no button
    // checked.
    if (c.scope >= 0 && c.scope <= 2) optMultCover[c.scope]->setChecked(true);
    if (c.criterion >= 0 && c.criterion <= 2) optMultCrit[c.criterion]->setChecked(true);
    if (c.norm >= 0 && c.norm <= 2) optNorm[c.norm]->setChecked(true);
    chkNorm->setChecked(c.baseOnTarget);
    txtGenYears->setText(QString::fromStdString(c.years));

    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // c is captured by value, so a group that still has no checked button keeps its loaded value
    // in out.
    connect(OKButton, &QPushButton::clicked, this, [this, c] {
        annual::MultOptionsChoice out = c;
        for (int i = 0; i < 3; ++i) {
            if (optMultCover[i]->isChecked()) out.scope = i;
            if (optMultCrit[i]->isChecked()) out.criterion = i;
            if (optNorm[i]->isChecked()) out.norm = i;
        }
        out.baseOnTarget = chkNorm->isChecked();
        out.years = txtGenYears->text().toStdString();
        // caption and disableNorm are what frmAnnMult reads after exec returns Accepted.
        caption = out.Store(disableNorm);
        accept();
    });
}
