// The Results window on the offscreen platform: line and bar graphs from a
// small statistics array, saved as pictures (test artefacts, looked at, not
// compared), the interval-means grid following the mouse, the unloading
// hooks, and the options window reached from the Run menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QValueAxis>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <cmath>
#include <memory>

#include "core/CSession.h"
#include "core/StaleResults.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RunSettings.h"
#include "core/ui/MainForm.h"
#include "graphs/GraphDrawing.h"
#include "graphs/GraphKinds.h"
#include "graphs/IntervalMeans.h"
#include "graphs/ui/GraphCommands.h"
#include "graphs/ui/GraphChart.h"
#include "graphs/ui/GraphFrm.h"
#include "graphs/ui/frmGraphOpt.h"
#include "graphs/ui/frmPickLists.h"
#include "platform/scripted_host.h"
#include "platform/ui/DefaultPrinter.h"
#include "platform/ui/modal_helper.h"
#include "store/CProject.h"
#include "support/test_support.h"

namespace {

std::string ArtefactPath(const char* name) {
    const QString dir = QStringLiteral(KELVO_BIN_DIR "/../test-artefacts");
    QDir().mkpath(dir);
    return (dir + "/" + name).toStdString();
}

class ResultsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSession();
        ResetRunSettings();
        ResetModel();
        ResetGraphState();
        ResetStatusStrip();
        gProject() = std::make_shared<CProject>();
        Model& m = model();
        m.gProjectName = "Ponderosa Pine Foothills";
        m.gDiagramLoaded = 1;   // the project is open
        statusStrip().SetREGLabel("Region: North");
        statusStrip().SetSCNLabel("SCN: Fire suppression");
        const int years = 50;
        runSettings().gYears = years;
        m.gLineGraphRange(0) = 0;
        m.gLineGraphRange(1) = years;
        m.gBarGraphTimesteps(3) = years;
        m.gCurRegion = 1;
        m.gRegionArea(1) = 1000;
        SetCoverTypeName(1001, "Grassland");
        SetCoverTypeName(1002, "Ponderosa pine");
        SetStageName(1, "Early seral");
        SetStageName(2, "Mid seral");
        SetStageName(3, "Late seral");
        m.gStageAbbrevs(1) = "ES";
        m.gStageAbbrevs(2) = "MS";
        m.gStageAbbrevs(3) = "LS";
        const int cover[6] = {1001, 1001, 1002, 1002, 1002, 1002};
        const int stage[6] = {1, 2, 1, 2, 3, 3};
        m.gNumClasses = 6;
        for (int c = 1; c <= 6; ++c) {
            m.gClassCover(1, c) = static_cast<I16>(cover[c - 1]);
            m.gClassStage(1, c) = static_cast<I16>(stage[c - 1]);
        }
        // Each class drifts towards its own level with a wobble; the spread
        // over the simulations widens with time.
        m.gClassStats.Redim(5, years, MaxClassSlots);
        for (int c = 1; c <= 6; ++c) {
            for (int t = 0; t <= years; ++t) {
                const double level = 5 + 4 * c + 10 * std::sin(t / 8.0 + c) * (1 - std::exp(-t / 15.0));
                const double spread = 0.5 + t * 0.08;
                m.gClassStats(1, t, c) = static_cast<float>(level + spread * 0.3);
                m.gClassStats(2, t, c) = static_cast<float>(level - spread);
                m.gClassStats(3, t, c) = static_cast<float>(level + spread);
                m.gClassStats(4, t, c) = static_cast<float>(level);
                m.gClassStats(5, t, c) = static_cast<float>(spread / 2);
            }
        }
        // Cover types and stages sum their classes.
        m.gCoverTypeIndex(1001) = 1;
        m.gCoverTypeIndex(1002) = 2;
        m.gCoverTypeStats.Redim(5, years, 2);
        m.gStageStats.Redim(5, years, 99);
        for (int c = 1; c <= 6; ++c)
            for (int L = 1; L <= 5; ++L)
                for (int t = 0; t <= years; ++t) {
                    m.gCoverTypeStats(L, t, m.gCoverTypeIndex(cover[c - 1])) += m.gClassStats(L, t, c);
                    m.gStageStats(L, t, stage[c - 1]) += m.gClassStats(L, t, c);
                }
        ResultsMade();
        form = std::make_unique<MainForm>(nullptr);
        ConnectGraphCommands(*form);
        form->resize(1280, 960);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        form.reset();
        gProject().reset();
        ResetModel();
    }
    GraphFrm* Results() { return ResultsWindowHost()->window(); }
    bool PrintEnabled() { return form->Menu(QStringLiteral("MenuPGraphs"))->isEnabled(); }
    void Maximise() {
        QMdiSubWindow* sub = ResultsWindowHost()->subWindow();
        sub->setGeometry(QRect(QPoint(0, 0), form->mdiArea()->viewport()->size()));
        QApplication::processEvents();
    }

    ScriptedHost host;
    std::unique_ptr<MainForm> form;
};

TEST_F(ResultsWindowTest, LineGraphWithBandsAndIntervalMeans) {
    Model& m = model();
    m.gGraphOptions(4) = true;  // average, minimum, maximum
    m.gGraphOptions(7) = true;
    m.gGraphIntervalEnds.Redim(3);
    m.gGraphIntervalEnds(0) = 0;
    m.gGraphIntervalEnds(1) = 10;
    m.gGraphIntervalEnds(2) = 30;
    m.gGraphIntervalEnds(3) = 50;
    m.gNumGraphIntervals = 3;

    DoGraphTimeClass({1, 3, 5});
    GraphFrm* w = Results();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->FormLoaded());
    EXPECT_TRUE(PrintEnabled());
    EXPECT_EQ(ResultsWindowHost()->subWindow()->windowTitle(), "Results: Time - Class (Avg, Min, Max)");
    EXPECT_EQ(w->Ident[0]->text(), "Project: Ponderosa Pine F");
    EXPECT_EQ(w->Ident[2]->text(), " Region: North");
    EXPECT_TRUE(w->Graph[2]->isVisible());
    EXPECT_FALSE(w->Graph[3]->isVisible());
    // Lower left corner of the main window's area, half its height, 0.6 of its width.
    const QSize inner = form->mdiArea()->viewport()->size();
    const QRect g = ResultsWindowHost()->subWindow()->geometry();
    EXPECT_EQ(g.left(), 0);
    EXPECT_EQ(g.height(), inner.height() / 2);
    EXPECT_EQ(g.bottom() + 1, inner.height());

    // The grid shows chart 0's means, then follows the mouse to chart 2.
    ASSERT_TRUE(w->vsFlex->isVisible());
    EXPECT_EQ(w->vsFlex->rowCount(), 2);
    EXPECT_EQ(w->vsFlex->columnCount(), 4);
    EXPECT_EQ(w->vsFlex->item(0, 2)->text(), "[11, 30]");
    EXPECT_EQ(w->vsFlex->item(1, 0)->text(), "Mean of avg");
    const QString chart0Mean = w->vsFlex->item(1, 1)->text();
    Maximise();
    w->ArrangeGraphs();
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), QPointF(40, 30), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w->Graph[2]->viewport(), &move);
    EXPECT_NE(w->vsFlex->item(1, 1)->text(), chart0Mean);
    EXPECT_GT(w->vsFlex->x(), w->Graph[2]->x() + 40);
    EXPECT_GT(w->vsFlex->y(), w->Graph[2]->y() + 30);
    // A click stops the following.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 30), QPointF(40, 30), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->Graph[0]->viewport(), &press);
    const QPoint kept = w->vsFlex->pos();
    QApplication::sendEvent(w->Graph[0]->viewport(), &move);
    EXPECT_EQ(w->vsFlex->pos(), kept);
    w->vsFlex->move(w->width() - w->vsFlex->width() - 4, w->height() - w->vsFlex->height() - 4);
    QApplication::processEvents();
    ASSERT_TRUE(ResultsWindowHost()->subWindow()->grab().toImage().save(
        QString::fromStdString(ArtefactPath("graphs_line_avg_min_max.png"))));

    // A run or a reset of the model unloads it.
    modelWindows().UnloadGraphWindow();
    EXPECT_EQ(Results(), nullptr);
    EXPECT_FALSE(ResultsWindowHost()->FormLoaded());
    EXPECT_FALSE(PrintEnabled());
}

// Pages of a PDF file: its page objects, not the page tree.
int PdfPages(const std::string& bytes) {
    int n = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        n += bytes.compare(at, 12, "/Type /Pages") != 0;
    return n;
}

TEST_F(ResultsWindowTest, GraphsPrintToTheDefaultPrinter) {
    model().gGraphOptions(4) = true;
    DoGraphTimeClass({1, 3, 5});
    ASSERT_TRUE(PrintEnabled());
    TempDir dir;
    const std::string pdf = (dir / "graphs.pdf").string();
    SetDefaultPrinterSetup([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
    });
    form->Menu(QStringLiteral("MenuPGraphs"))->trigger();
    const std::string bytes = ReadFileBytes(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfPages(bytes), 1);
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos);  // drawn, not grabbed
    EXPECT_TRUE(host.messages.shown.empty());

    // A printer that cannot be opened is reported.
    SetDefaultPrinterSetup([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString((dir / "missing" / "graphs.pdf").string()));
    });
    form->Menu(QStringLiteral("MenuPGraphs"))->trigger();
    SetDefaultPrinterSetup(nullptr);
    EXPECT_EQ(host.messages.lastPrompt(), "The graphs could not be printed.");
}

TEST_F(ResultsWindowTest, SingleLineAndBarGraphs) {
    DoGraphTimeClass({4});
    Maximise();
    ASSERT_TRUE(ResultsWindowHost()->subWindow()->grab().toImage().save(
        QString::fromStdString(ArtefactPath("graphs_line_last_simulation.png"))));
    EXPECT_EQ(Results()->Graph[0]->width(), Results()->width());

    modelWindows().UnloadGraphWindow();
    model().gBarGraphTimesteps(0) = 0;
    model().gBarGraphTimesteps(1) = 10;
    model().gBarGraphTimesteps(2) = 25;
    DoGraphBarClass();
    ASSERT_NE(Results(), nullptr);
    for (int b = 0; b < 4; ++b) EXPECT_TRUE(Results()->Graph[b]->isVisible());
    EXPECT_FALSE(Results()->vsFlex->isVisible());
    Maximise();
    ASSERT_TRUE(ResultsWindowHost()->subWindow()->grab().toImage().save(
        QString::fromStdString(ArtefactPath("graphs_bar_classes.png"))));

    model().gGraphOptions(4) = true;
    model().gGraphOptions(0) = true;
    modelWindows().UnloadGraphWindow();
    DoGraphBarStructuralStage();
    Maximise();
    ASSERT_TRUE(ResultsWindowHost()->subWindow()->grab().toImage().save(
        QString::fromStdString(ArtefactPath("graphs_high_low_stages.png"))));
}

// At the window's first size the time axis reads round timesteps, each
// label whole and clear of its neighbours.
TEST_F(ResultsWindowTest, TimeAxisLabelsAreRoundAndReadableAtTheFirstSize) {
    DoGraphTimeClass({1, 3, 5});
    GraphChart* chart = Results()->Graph[0];
    QApplication::processEvents();
    ASSERT_TRUE(ResultsWindowHost()->subWindow()->grab().toImage().save(
        QString::fromStdString(ArtefactPath("graphs_line_first_size.png"))));
    const QList<QAbstractAxis*> axes = chart->chart()->axes(Qt::Horizontal);
    ASSERT_EQ(axes.size(), 1);
    auto* x = qobject_cast<QCategoryAxis*>(axes[0]);
    ASSERT_NE(x, nullptr);
    const QStringList labels = x->categoriesLabels();
    ASSERT_GE(labels.size(), 3);
    const QFontMetrics fm(x->labelsFont());
    const double perTimestep = chart->chart()->plotArea().width() / 50.0;
    int previous = -1;
    for (const QString& label : labels) {
        bool number = false;
        const int t = label.toInt(&number);
        ASSERT_TRUE(number) << label.toStdString();
        EXPECT_EQ(t % 5, 0) << t;
        if (previous >= 0) {
            EXPECT_GT((t - previous) * perTimestep, fm.horizontalAdvance(label)) << t;
        }
        previous = t;
    }
}

TEST_F(ResultsWindowTest, OptionsWindowFromTheRunMenu) {
    QAction* command = form->Menu(QStringLiteral("MenuRunGraphResults"));
    ASSERT_NE(command, nullptr);
    command->setEnabled(true);
    bool checked = false;
    WhenModal([&](QWidget* w) {
        auto* opt = qobject_cast<frmGraphOpt*>(w);
        ASSERT_NE(opt, nullptr);
        EXPECT_EQ(opt->windowTitle(), "Graph Results");
        EXPECT_TRUE(opt->optGTypeBar->isChecked());
        EXPECT_FALSE(opt->cmdSelectGraphs->isEnabled());
        EXPECT_EQ(opt->lstDisplayVar->count(), 4);
        EXPECT_EQ(opt->txtBarTimestep[3]->text(), "50");
        // Frame captions as drawn: "&&" shows one ampersand, a single "&"
        // underlines the next letter and is not shown.
        QStringList captions;
        for (QGroupBox* f : opt->findChildren<QGroupBox*>())
            captions << f->title().replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(
                QStringLiteral("\x01"), QStringLiteral("&"));
        EXPECT_TRUE(captions.contains(QStringLiteral("Attribute settings (calculated & numeric)"))) << captions.join('|').toStdString();
        opt->lstDisplayVar->setCurrentRow(1);  // cover types
        opt->cmdApply->click();
        checked = ResultsWindowHost()->FormLoaded();
        EXPECT_FALSE(opt->logic().mOptionsChanged);
        opt->txtBarTimestep[0]->setText("5");
        EXPECT_TRUE(opt->logic().mOptionsChanged);
        opt->cmdCancel->click();
    });
    command->trigger();
    EXPECT_TRUE(checked);
    ASSERT_NE(GraphOptionsWindow(), nullptr);
    EXPECT_FALSE(GraphOptionsWindow()->isVisible());
    EXPECT_EQ(Results()->Graph[0]->chart()->title(), "Timestep 0");

    // Shown again as it was left; a line graph asks for the classes once.
    bool picked = false;
    WhenModal([&](QWidget* w) {
        auto* opt = qobject_cast<frmGraphOpt*>(w);
        ASSERT_NE(opt, nullptr);
        EXPECT_EQ(opt->txtBarTimestep[0]->text(), "5");
        opt->lstDisplayVar->setCurrentRow(0);
        opt->optGTypeLine->setChecked(true);
        EXPECT_TRUE(opt->cmdSelectGraphs->isEnabled());
        WhenModal([&](QWidget* p) {
            auto* picker = qobject_cast<frmPickLists*>(p);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->windowTitle(), "Graphs for Classes");
            EXPECT_EQ(picker->lstAvailable->count(), 6);
            EXPECT_EQ(picker->lstAvailable->item(1)->text(), "_B: Grassland, Mid seral");
            picker->lstAvailable->item(1)->setSelected(true);
            picker->lstAvailable->item(4)->setSelected(true);
            picker->cmdRight[0]->click();
            picker->cmdOK->click();
            picked = true;
        });
        opt->cmdOK->click();
    });
    command->trigger();
    EXPECT_TRUE(picked);
    EXPECT_TRUE(statusStrip().Modified());
    ASSERT_NE(Results(), nullptr);
    EXPECT_EQ(Results()->Graph[1]->chart()->title(), "Class E: Ponderosa pine, Late seral");
    EXPECT_FALSE(Results()->Graph[2]->isVisible());

    // Closing the project unloads the options window and its choices.
    UnloadGraphOptions();
    EXPECT_EQ(GraphOptionsWindow(), nullptr);
}

// Every text a chart draws (titles, axis titles and labels); those that
// run past the chart's edges are added to outside.
QStringList DrawnTexts(GraphChart* chart, QStringList& outside) {
    QStringList texts;
    const QRectF bounds = chart->chart()->geometry().adjusted(-1, -1, 1, 1);
    for (QGraphicsItem* item : chart->scene()->items()) {
        if (!item->isVisible()) continue;
        QString text;
        if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item)) text = rich->toPlainText();
        else if (auto* plain = dynamic_cast<QGraphicsSimpleTextItem*>(item)) text = plain->text();
        if (text.isEmpty()) continue;
        texts << text;
        if (!bounds.contains(item->sceneBoundingRect())) outside << text;
    }
    return texts;
}

// The heading labels above the charts: side by side without overlapping,
// inside the window, each text drawn whole within its label or shortened
// with the whole text as its tooltip.
void ExpectHeadingsReadable(GraphFrm* results) {
    for (int i = 0; i < 3; ++i) {
        const QLabel* l = results->Ident[i];
        SCOPED_TRACE(l->objectName().toStdString() + ": " + l->text().toStdString());
        EXPECT_TRUE(results->rect().contains(l->geometry())) << l->x() << "+" << l->width() << " in " << results->width();
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width());
        if (l->text().contains(QChar(0x2026))) {
            EXPECT_FALSE(l->toolTip().isEmpty());
            EXPECT_TRUE(l->toolTip().startsWith(l->text().chopped(1)));
        }
        if (i < 2) {
            EXPECT_LE(l->geometry().right(), results->Ident[i + 1]->x()) << results->Ident[i + 1]->text().toStdString();
        }
    }
}

// Every graph kind, opened through Run > Graph Results at the Results
// window's first size in main windows down to 640 x 480, draws its axis
// labels and axis titles whole and inside the chart, its chart titles whole
// or shortened with the whole title as the tooltip, under headings that do
// not overlap.
TEST_F(ResultsWindowTest, EveryGraphKindIsReadableAtTheFirstSize) {
    Model& m = model();
    const int years = runSettings().gYears;
    const I16 bars[4] = {0, 10, 25, 50};
    for (int b = 0; b < 4; ++b) m.gBarGraphTimesteps(b) = bars[b];
    m.gBarGraphLastIndex = 3;
    m.ScenarioHeader.FileNames[2] = "/data/Fire suppression";
    // Two transition groups, both chosen for the line graphs.
    m.gTransGroupNames(1) = "Wildfire";
    m.gTransGroupNames(2) = "Insects";
    m.gTransTypeStats.Redim(5, years, session().NumTTypes());
    for (int slot = 0; slot <= 4; ++slot)
        for (int L = 1; L <= 5; ++L)
            for (int t = 0; t <= years; ++t) m.gTransTypeStats(L, t, slot) = static_cast<float>(3 + slot + t % 7);
    m.gGraphTransGroups(0) = SlotAllTransitions;
    m.gGraphTransGroups(1) = 3;
    graphState().mTransGroupLastIndex = 1;
    // A calculated and a numeric attribute the run knew.
    gProject()->AttCalcs()->MakeNew("Carbon", "t", "");
    gProject()->AttrNumerics()->MakeNew("Volume", "m3", "");
    gProject()->AttrNumerics()->Item(1)->ID(1);
    m.gCalcAttrStats.Redim(5, years, 0, 2);
    m.gAttrStats.Redim(5, years, 1, 0);
    for (int L = 1; L <= 5; ++L)
        for (int t = 0; t <= years; ++t) {
            m.gCalcAttrStats(L, t, 0, 0) = static_cast<float>(1200 + 40 * t);
            m.gAttrStats(L, t, 1, 0) = static_cast<float>(0.5 + t / 20.0);
        }

    struct Kind {
        const char* name;
        int displayVariable;   // row of the list
        bool bar;
        QStringList drawn;     // texts each chart shows, besides its numbers
    } const kinds[] = {
        {"bar_classes", 0, true, {"A", "B", "C", "D", "E", "F", "Class", "% Cells"}},
        {"bar_cover_types", 1, true, {"Cover type", "% Cells"}},
        {"bar_stages", 2, true, {"ES", "MS", "LS", "Structural stage", "% Cells"}},
        {"bar_transition_groups", 3, true, {"Succ", "Wild", "Inse", "Transitions Group"}},
        {"line_classes", 0, false, {"Time", "% Cells", "Class A: Grassland, Early seral"}},
        {"line_cover_types", 1, false, {"Time", "% Cells", "Grassland"}},
        {"line_stages", 2, false, {"Time", "% Cells", "Early seral"}},
        {"line_transition_groups", 3, false, {"Time", "% Cells", "All Transitions"}},
        {"line_calculated", 4, false, {"Time", "Carbon (t)"}},
        {"line_numeric", 5, false, {"Time", "Volume (m3)"}},
    };
    QAction* command = form->Menu(QStringLiteral("MenuRunGraphResults"));
    command->setEnabled(true);
    const QString shots = QStringLiteral("/tmp/kelvo_charts");
    QDir().mkpath(shots);
    for (const QSize mainSize : {QSize(1280, 960), QSize(1024, 768), QSize(800, 600), QSize(640, 480)}) {
        const bool firstSize = mainSize.width() == 1280;
        form->resize(mainSize);
        QApplication::processEvents();
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + " in a main window of " + std::to_string(mainSize.width()));
            modelWindows().UnloadGraphWindow();
            WhenModal([&](QWidget* w) {
                auto* opt = qobject_cast<frmGraphOpt*>(w);
                ASSERT_NE(opt, nullptr);
                opt->lstDisplayVar->setCurrentRow(k.displayVariable);
                (k.bar ? opt->optGTypeBar : opt->optGTypeLine)->click();
                // A line graph asks once for its items: all of them.
                if (!k.bar && k.displayVariable != 3 && firstSize)
                    WhenModal([](QWidget* p) {
                        auto* picker = qobject_cast<frmPickLists*>(p);
                        ASSERT_NE(picker, nullptr);
                        picker->cmdRight[1]->click();
                        picker->cmdOK->click();
                    });
                opt->cmdOK->click();
            });
            command->trigger();
            QApplication::processEvents();
            GraphFrm* results = Results();
            ASSERT_NE(results, nullptr) << host.messages.lastPrompt();
            const QString shot = shots + "/" + k.name + "_" + QString::number(mainSize.width()) + ".png";
            ASSERT_TRUE(ResultsWindowHost()->subWindow()->grab().save(shot));
            int charts = 0;
            QStringList drawn;
            for (GraphChart* chart : results->Graph) {
                if (!chart->isVisible()) continue;
                ++charts;
                const QStringList cut = chart->CutTexts();
                EXPECT_TRUE(cut.isEmpty()) << chart->objectName().toStdString() << ": "
                                           << cut.join(QStringLiteral(" | ")).toStdString();
                QStringList outside;
                drawn << DrawnTexts(chart, outside);
                // A title too long for its chart is there whole as its tooltip.
                if (!chart->toolTip().isEmpty()) drawn << chart->toolTip();
                EXPECT_TRUE(outside.isEmpty()) << chart->objectName().toStdString() << ": "
                                               << outside.join(QStringLiteral(" | ")).toStdString();
            }
            EXPECT_GE(charts, k.bar ? 4 : 1);
            ExpectHeadingsReadable(results);
            for (const QString& text : k.drawn)
                EXPECT_TRUE(drawn.contains(text) || drawn.contains(text + " "))
                    << text.toStdString() << " in " << drawn.join(QStringLiteral(" | ")).toStdString();
        }
    }
    UnloadGraphOptions();
}

// The y axis of a chart as drawn: its top, its step and the largest value
// of its lines.
struct DrawnYAxis {
    double top = 0, step = 0, largest = 0;
};
DrawnYAxis YAxisOf(GraphChart* chart) {
    DrawnYAxis d;
    const QList<QAbstractAxis*> axes = chart->chart()->axes(Qt::Vertical);
    if (axes.isEmpty()) return d;
    auto* y = qobject_cast<QValueAxis*>(axes[0]);
    if (!y) return d;
    d.top = y->max();
    d.step = y->tickType() == QValueAxis::TicksDynamic ? y->tickInterval() : (y->max() - y->min()) / (y->tickCount() - 1);
    for (QAbstractSeries* s : chart->chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(s))
            for (const QPointF& p : line->points()) d.largest = std::max(d.largest, p.y());
    return d;
}

// Maximised Results windows of line graphs whose titles differ in length,
// in main windows from 1600 x 1000 down to 800 x 600, with and without the
// same scale: every chart of a window draws its labels and axis titles in
// one size (here the largest), a title too long for its
// chart is shortened with the whole title as the chart's tooltip, and the
// y axis keeps a round tick between 0 and its top, above a constant line.
TEST_F(ResultsWindowTest, ChartsOfOneWindowShareOneTextSize) {
    Model& m = model();
    const std::string longCover = "Ponderosa pine and Douglas-fir with western larch, grand fir and lodgepole pine";
    SetCoverTypeName(1002, longCover);
    // Class B holds one value throughout.
    for (int L = 1; L <= 5; ++L)
        for (int t = 0; t <= runSettings().gYears; ++t) m.gClassStats(L, t, 2) = 20;
    const QString whole[4] = {QStringLiteral("Class A: Grassland, Early seral"),
                              QStringLiteral("Class B: Grassland, Mid seral"),
                              QString::fromStdString("Class C: " + longCover + ", Early seral"),
                              QString::fromStdString("Class D: " + longCover + ", Mid seral")};
    QAction* command = form->Menu(QStringLiteral("MenuRunGraphResults"));
    command->setEnabled(true);
    bool picked = false;
    struct Case {
        QSize main;
        bool sameScale;
    } const cases[] = {{{1600, 1000}, false}, {{1600, 1000}, true}, {{1024, 768}, false},
                       {{1024, 768}, true},   {{800, 600}, false},  {{800, 600}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.main.width()) + (c.sameScale ? " same scale" : " own scales"));
        form->resize(c.main);
        QApplication::processEvents();
        modelWindows().UnloadGraphWindow();
        WhenModal([&](QWidget* w) {
            auto* opt = qobject_cast<frmGraphOpt*>(w);
            ASSERT_NE(opt, nullptr);
            opt->lstDisplayVar->setCurrentRow(0);
            opt->optGTypeLine->click();
            if (opt->chkSameScale->isChecked() != c.sameScale) opt->chkSameScale->click();
            if (!picked)
                WhenModal([](QWidget* p) {
                    auto* picker = qobject_cast<frmPickLists*>(p);
                    ASSERT_NE(picker, nullptr);
                    picker->cmdRight[1]->click();
                    picker->cmdOK->click();
                });
            picked = true;
            opt->cmdOK->click();
        });
        command->trigger();
        QApplication::processEvents();
        GraphFrm* results = Results();
        ASSERT_NE(results, nullptr) << host.messages.lastPrompt();
        ResultsWindowHost()->subWindow()->showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(ResultsWindowHost()->subWindow()->grab().save(
            QStringLiteral("/tmp/kelvo_charts/one_size_%1%2.png").arg(c.main.width()).arg(c.sameScale ? "_same" : "")));

        // The main window keeps the size of the screen, the charts within it.
        EXPECT_EQ(form->width(), c.main.width());
        EXPECT_LE(ResultsWindowHost()->subWindow()->geometry().right(), form->mdiArea()->viewport()->width());
        double points = -1;
        for (int g = 0; g < 4; ++g) {
            GraphChart* chart = results->Graph[g];
            SCOPED_TRACE(chart->objectName().toStdString());
            ASSERT_TRUE(chart->isVisible());
            EXPECT_LT(chart->geometry().right(), results->width());
            for (QAbstractAxis* a : chart->chart()->axes()) {
                if (points < 0) points = a->labelsFont().pointSizeF();
                EXPECT_EQ(a->labelsFont().pointSizeF(), points);
                EXPECT_EQ(a->titleFont().pointSizeF(), points);
            }
            EXPECT_TRUE(chart->CutTexts().isEmpty()) << chart->CutTexts().join(QStringLiteral(" | ")).toStdString();
            // Whole, or shortened with the whole title as the tooltip.
            const QString title = chart->chart()->title();
            if (title == whole[g]) {
                EXPECT_TRUE(chart->toolTip().isEmpty());
            } else {
                EXPECT_TRUE(title.endsWith(QChar(0x2026))) << title.toStdString();
                EXPECT_TRUE(whole[g].startsWith(title.chopped(1))) << title.toStdString();
                EXPECT_EQ(chart->toolTip(), whole[g]);
            }
            if (g < 2) {
                EXPECT_EQ(title, whole[g]);
            } else if (c.main.width() == 800) {
                EXPECT_NE(title, whole[g]);
            }

            const DrawnYAxis y = YAxisOf(chart);
            EXPECT_GT(y.step, 0);
            EXPECT_LT(y.step, y.top * (1 - 1e-9)) << "no tick between 0 and " << y.top;
            EXPECT_DOUBLE_EQ(RoundStep(y.step), y.step);
            if (c.sameScale) {
                EXPECT_GE(y.top, y.largest);
            } else {
                EXPECT_GT(y.top, y.largest) << "drawn on the border";
            }
        }
        // Maximised, even on 800 x 600, the charts have room for the largest
        // size, chosen again once maximising shows them at their new size;
        // long titles do not shrink it.
        EXPECT_EQ(points, 9);
    }
    UnloadGraphOptions();
}

// Made smaller by the user than its first size, down to charts of about
// 190 x 90, the bar graph of the classes still draws every text whole and
// its headings share the narrow width.
TEST_F(ResultsWindowTest, SmallResultsWindowStaysReadable) {
    model().ScenarioHeader.FileNames[2] = "/data/Fire suppression";
    const I16 bars[4] = {0, 10, 25, 50};
    for (int b = 0; b < 4; ++b) model().gBarGraphTimesteps(b) = bars[b];
    model().gBarGraphLastIndex = 3;
    form->resize(640, 480);
    QApplication::processEvents();
    QAction* command = form->Menu(QStringLiteral("MenuRunGraphResults"));
    command->setEnabled(true);
    WhenModal([](QWidget* w) {
        auto* opt = qobject_cast<frmGraphOpt*>(w);
        ASSERT_NE(opt, nullptr);
        opt->lstDisplayVar->setCurrentRow(0);
        opt->optGTypeBar->click();
        opt->cmdOK->click();
    });
    command->trigger();
    GraphFrm* results = Results();
    ASSERT_NE(results, nullptr);
    QMdiSubWindow* sub = ResultsWindowHost()->subWindow();
    const QString shots = QStringLiteral("/tmp/kelvo_charts");
    QDir().mkpath(shots);
    for (const QSize size : {QSize(384, 218), QSize(320, 218)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        sub->resize(size);
        QApplication::processEvents();
        ASSERT_TRUE(sub->grab().save(shots + QStringLiteral("/bar_classes_resized_%1.png").arg(size.width())));
        ExpectHeadingsReadable(results);
        for (GraphChart* chart : results->Graph) {
            ASSERT_TRUE(chart->isVisible());
            EXPECT_TRUE(chart->CutTexts().isEmpty()) << chart->CutTexts().join(QStringLiteral(" | ")).toStdString();
            QStringList outside;
            const QStringList drawn = DrawnTexts(chart, outside);
            EXPECT_TRUE(outside.isEmpty()) << outside.join(QStringLiteral(" | ")).toStdString();
            for (const char* text : {"A", "D", "Class", "% Cells"})
                EXPECT_TRUE(drawn.contains(text) || drawn.contains(QString(text) + " ")) << text;
        }
    }
    // Narrower still, the headings are shortened, the whole texts kept as tooltips.
    EXPECT_FALSE(results->Ident[1]->toolTip().isEmpty());
}

}  // namespace
