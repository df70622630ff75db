// The diagram window on the offscreen platform: a loaded model's diagram
// saved as a picture (a test artefact, looked at, not compared), clicks on
// the boxes, closing, scrolling a large diagram and the main window's hooks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>

#include "core/CSession.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "core/ui/MainForm.h"
#include "diagram/Diagram.h"
#include "diagram/DiagramHooks.h"
#include "diagram/ui/DiagramInstall.h"
#include "diagram/ui/SPD.h"
#include "platform/scripted_host.h"

namespace {

// Transition type numbers are 999 + t, mapped to index t, so type 1 is number 1000. The group
// table gets 3 group slots for each type.
void FreshModel(int types) {
    ResetSession();
    ResetRunSettings();
    ResetModel();
    ResetDiagram();
    SetModelWindows(nullptr);
    Model& m = model();
    m.gNumTransTypes = static_cast<int16_t>(types);
    RedimModelArrays(Variant(1.0));
    m.gTransTypeGroups.Redim(3, types);
    for (int t = 1; t <= types; ++t) m.gTransTypeIndex(999 + t) = static_cast<int16_t>(t);
    m.gCurPVT = 1;
    m.gCurRegion = 1;
    m.gPVTName = "Set 1";
}

// The cover number is 999 + cover, so cover 1 is 1000. Abbreviations are written on every call,
// with later calls overwriting the same entry. A predecessor is recorded only for a real successor
// other than the class itself, and gNumClasses rises to the highest class added.
void AddClass(int c, int cover, const char* coverAbbrev, int stage, const char* stageAbbrev, int start,
              int end, int successor) {
    Model& m = model();
    const int number = 999 + cover;
    m.gClassCover(1, c) = static_cast<int16_t>(number);
    m.gClassStage(1, c) = static_cast<int16_t>(stage);
    m.gClassStartAge(1, c) = static_cast<int16_t>(start);
    m.gClassEndAge(1, c) = static_cast<int16_t>(end);
    m.gCoverTypeAbbrevs(number) = coverAbbrev;
    m.gStageAbbrevs(stage) = stageAbbrev;
    m.gDetSuccessor(c) = static_cast<int16_t>(successor);
    if (successor > 0 && successor != c) m.gDetPredecessor(successor) = static_cast<int16_t>(c);
    if (c > m.gNumClasses) m.gNumClasses = static_cast<int16_t>(c);
}

// Appends a path in the next slot: the count is incremented first, so the first path uses slot 1.
// The path gets type number 999 + t, the destination class and a probability of 0.05.
void AddPath(int c, int t, int to) {
    Model& m = model();
    const int n = ++m.gClassPathCount(1, c);
    m.gPathType(1, c, n) = static_cast<int16_t>(999 + t);
    m.gCurPathToClass(c, n) = static_cast<int16_t>(to);
    m.gPathProb(1, 1, c, n) = Variant(0.05);
}

// Three cover types with succession chains, fire (group 1), insects
// (group 9), wind (groups 4 and 9), harvest (group 10) and grazing back to
// the same class.
void BuildForestModel() {
    FreshModel(5);
    // Row t lists up to three groups for type t, with 0 for none; row 0 is unused so that rows
    // line up with type indexes 1..5.
    const int G[6][3] = {{0, 0, 0}, {1, 0, 0}, {9, 0, 0}, {4, 9, 0}, {10, 0, 0}, {7, 0, 0}};
    for (int t = 1; t <= 5; ++t)
        for (int k = 0; k < 3; ++k) model().gTransTypeGroups(k + 1, t) = static_cast<int16_t>(G[t][k]);
    const char* stages[] = {"", "GF", "SP", "PL", "MS", "LS", "OG"};
    // Pine: A..F, fir: G..L, aspen: M..P
    for (int s = 1; s <= 6; ++s) AddClass(s, 1, "PIPO", s, stages[s], (s - 1) * 20, s < 6 ? s * 20 - 1 : 1000, s < 6 ? s + 1 : 6);
    for (int s = 1; s <= 6; ++s) AddClass(6 + s, 2, "ABGR", s, stages[s], (s - 1) * 30, s < 6 ? s * 30 - 1 : 1000, s < 6 ? 7 + s : 12);
    for (int s = 1; s <= 4; ++s) AddClass(12 + s, 3, "POTR", s, stages[s], (s - 1) * 15, s < 4 ? s * 15 - 1 : 1000, s < 4 ? 13 + s : 16);
    model().gDetPredecessor(6) = 5;
    model().gDetPredecessor(12) = 11;
    model().gDetPredecessor(16) = 15;
    for (int c = 3; c <= 6; ++c) AddPath(c, 1, 1);      // stand-replacing fire back to pine grass
    for (int c = 9; c <= 12; ++c) AddPath(c, 1, 13);    // fir burns into aspen
    AddPath(10, 2, 8);                                  // insects thin fir
    AddPath(11, 3, 9);                                  // wind
    AddPath(11, 2, 9);                                  // and insects: the same line
    AddPath(5, 4, 3);                                   // harvest
    AddPath(4, 5, 4);                                   // grazing stays
    AddPath(15, 1, 13);
    model().gClassSlot(0) = -1;
}

std::string ArtefactPath(const char* name) {
    const QString dir = QStringLiteral(KELVO_BIN_DIR "/../test-artefacts");
    QDir().mkpath(dir);
    return (dir + "/" + name).toStdString();
}

// Collects the region of every paint event its target receives. Returning false lets each paint go
// through unchanged.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// Stands in for the main window. ClassPropertiesCount reports whatever the test sets, and popup
// starts at -2 so a call with -1 (outside every box) can be told from no call at all.
class RecordingHost : public IDiagramHost {
public:
    int properties = 0, classProperties = 0;
    int16_t popup = -2;
    int ClassPropertiesCount() override { return classProperties; }
    void ShowClassProperties() override { ++properties; }
    void ShowClassPopup(int16_t index) override { popup = index; }
};

// A main window stand-in with an MDI area; the diagram window is made in it.
class SPDTest : public ::testing::Test {
protected:
    SPDTest() {
        frame.resize(1280, 860);
        frame.setCentralWidget(area);
        frame.show();
        QApplication::processEvents();
        // The factory builds the SPD inside the MDI area and keeps a pointer to it, so tests can
        // reach the window the diagram code creates.
        SetDiagramWindowFactory([this]() -> IDiagramWindow* { return spd = SPD::Create(area); });
        SetDiagramHost(&host_);
    }
    ~SPDTest() override {
        SetDiagramHost(nullptr);
        SetDiagramWindowFactory(nullptr);
        // The diagram's host and factory are cleared first. Deleting the sub-window is meant to
        // take the SPD with it, which is why the close test clears spd.
        if (spd) delete spd->subWindow();
        ResetDiagram();
        SetModelWindows(nullptr);
        QApplication::processEvents();
    }
    void LoadAndShow() {
        LoadDiagram();
        QApplication::processEvents();
    }
    // Despite the name, returns a point at 90% of the box's width and 30% of its height. The point
    // is converted from twips to pixels and shifted by the picture's current top.
    QPoint CentreOfBox(int slot) {
        const ClassBoxControl& b = Box(slot);
        const double s = spd->PixelsPerTwip();
        return QPoint(static_cast<int>((b.Left + b.Width * 0.9) * s),
                      static_cast<int>((b.Top + b.Height * 0.3 + diagram().pictTop) * s));
    }
    // The button is passed both as the button that changed and as the buttons held, with its
    // global position mapped from the widget.
    void Click(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    ScriptedHost scripted_;
    RecordingHost host_;
    QMainWindow frame;
    QMdiArea* area = new QMdiArea;
    SPD* spd = nullptr;
};

}  // namespace

TEST_F(SPDTest, LoadedModelDiagramIsSavedAsAPicture) {
    BuildForestModel();
    // Setting the caption is expected to open the window through the factory, since spd is checked
    // right after. The 16 classes lay out in 3 rows.
    SetDiagramCaption("Transition Pathway Diagram - Forest");
    QApplication::processEvents();
    ASSERT_NE(spd, nullptr);
    EXPECT_EQ(spd->subWindow()->windowTitle(), QStringLiteral("Transition Pathway Diagram - Forest"));
    EXPECT_EQ(model().gDiagramRows, 3);
    EXPECT_FALSE(diagram().Lines.empty());

    const QImage shot = spd->subWindow()->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(ArtefactPath("spd_forest.png"))));
    // The boxes' green and the dark green of the succession lines are there.
    int boxPixels = 0, greenLine = 0;
    // Counts pixels of the box colour (128, 255, 128) and pixels that are strongly green with
    // little red and blue, the colour of the succession lines.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            if (c == qRgb(128, 255, 128)) ++boxPixels;
            if (qGreen(c) > 90 && qRed(c) < 60 && qBlue(c) < 60) ++greenLine;
        }
    EXPECT_GT(boxPixels, 16 * 1000);
    EXPECT_GT(greenLine, 50);

    // One class singled out.
    DrawPathways(11);
    QApplication::processEvents();
    spd->subWindow()->grab().toImage().save(QString::fromStdString(ArtefactPath("spd_forest_class_K.png")));
    EXPECT_EQ(Box(model().gClassSlot(11)).BackColor, kYellow);
}

TEST_F(SPDTest, ClicksOnBoxesReachTheDiagram) {
    BuildForestModel();
    LoadAndShow();
    QWidget* vp = spd->viewport();
    const int slot = model().gClassSlot(9);
    const QPoint at = CentreOfBox(slot);
    Click(vp, QEvent::MouseButtonPress, at, Qt::RightButton);
    Click(vp, QEvent::MouseButtonRelease, at, Qt::RightButton);
    EXPECT_EQ(host_.popup, slot);
    EXPECT_EQ(model().gSelectedBox, slot);
    EXPECT_EQ(ClassLetter(), "I");
    Click(vp, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    EXPECT_EQ(host_.properties, 1);
    // Outside every box.
    Click(vp, QEvent::MouseButtonRelease, QPoint(2, vp->height() - 3), Qt::RightButton);
    EXPECT_EQ(host_.popup, -1);
}

TEST_F(SPDTest, CloseIsRefusedWhileClassPropertiesAreOpen) {
    BuildForestModel();
    LoadAndShow();
    // While the host reports an open Class Properties window, closing is refused with a message
    // and the window stays.
    host_.classProperties = 1;
    QMdiSubWindow* sub = spd->subWindow();
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(scripted_.messages.lastPrompt(), "Please close all Class Properties forms before closing this project.");
    host_.classProperties = 0;
    // A project id is set so the test can see a successful close reset it to 0 and mark the
    // diagram unloaded.
    model().gProjectID = 4;
    EXPECT_TRUE(sub->close());
    QApplication::processEvents();
    EXPECT_FALSE(diagram().FormLoaded);
    EXPECT_EQ(model().gProjectID, 0);
    spd = nullptr;  // gone with its window
}

TEST_F(SPDTest, LargeDiagramScrollsByRepaintingOnlyTheUncoveredStrip) {
    FreshModel(10);
    // Type t is put in group t.
    for (int t = 1; t <= 10; ++t) model().gTransTypeGroups(1, t) = static_cast<int16_t>(t);
    // 480 classes in 80 covers of 6 stages. Each class succeeds to the next, except every sixth,
    // which succeeds to itself. Each class gets ten paths to 1 + (7c + 13n) mod 480; for c = 1 and
    // n = 1 that is 1 + 20 = 21.
    for (int c = 1; c <= 480; ++c) {
        AddClass(c, 1 + (c - 1) / 6, "CT", 1 + (c - 1) % 6, "SS", 0, 99, c % 6 ? c + 1 : c);
        for (int n = 1; n <= 10; ++n) AddPath(c, n, 1 + (c * 7 + n * 13) % 480);
    }
    model().gClassSlot(0) = -1;
    LoadAndShow();
    ASSERT_EQ(model().gDiagramRows, 60);
    ASSERT_TRUE(diagram().vscrollVisible);
    EXPECT_GT(diagram().Lines.size(), 4000u);

    // The recorder is installed and a full repaint is done first, and painted is cleared just
    // before the scroll, so only the scroll's paints are counted.
    PaintRecorder rec;
    spd->viewport()->installEventFilter(&rec);
    spd->viewport()->repaint();
    QScrollBar* sb = spd->verticalScrollBar();
    const float topBefore = diagram().pictTop;
    rec.painted = QRegion();
    // One scroll-bar step moves the picture up. Less than half the viewport's height may then be
    // repainted, showing the old pixels were moved rather than redrawn.
    sb->setValue(sb->value() + sb->singleStep());
    QApplication::processEvents();
    EXPECT_LT(diagram().pictTop, topBefore);
    const int h = spd->viewport()->height();
    ASSERT_FALSE(rec.painted.isEmpty());
    EXPECT_LT(rec.painted.boundingRect().height(), h / 2) << "the whole viewport was painted again";
    spd->subWindow()->grab().toImage().save(QString::fromStdString(ArtefactPath("spd_large_scrolled.png")));
}

TEST(SPDMainForm, MainWindowAnswersTheDiagram) {
    ScriptedHost scripted;
    BuildForestModel();
    {
        MainForm form(nullptr);
        form.resize(1100, 760);
        form.show();
        // InstallDiagram returns the form's diagram host, whose save prompt is replaced by a
        // counter that answers true.
        MainFormDiagramHost& host = InstallDiagram(form);
        int prompts = 0;
        host.promptSaveChanges = [&] {
            ++prompts;
            return true;
        };
        modelWindows().LoadDiagram();  // as the class check does
        QApplication::processEvents();
        ASSERT_TRUE(diagram().FormLoaded);
        ASSERT_EQ(form.mdiArea()->subWindowList().size() >= 1, true);

        // For a box the pop-up enables the Show Class entry and offers Redisp(1); for -1 (no box)
        // it disables Show Class and offers Redisp(0). The submenu is hidden after each call.
        ShowClassPopup(3);
        EXPECT_TRUE(form.Menu("mnuPopupShowClass")->isEnabled());
        EXPECT_TRUE(form.Menu("mnuPopupRedisp(1)")->isVisible());
        EXPECT_FALSE(form.Menu("mnuPopupRedisp(0)")->isVisible());
        form.SubMenu("mnuPopupClass")->hide();
        ShowClassPopup(-1);
        EXPECT_FALSE(form.Menu("mnuPopupShowClass")->isEnabled());
        EXPECT_TRUE(form.Menu("mnuPopupRedisp(0)")->isVisible());
        form.SubMenu("mnuPopupClass")->hide();

        // Set-location mode refuses the close without a word.
        form.Menu("MenuDSetLoc")->setChecked(true);
        EXPECT_FALSE(UnloadDiagram(false));
        EXPECT_EQ(prompts, 0);
        form.Menu("MenuDSetLoc")->setChecked(false);
        EXPECT_TRUE(UnloadDiagram(false));
        EXPECT_EQ(prompts, 1);
        EXPECT_FALSE(form.Menu("MenuFileCloseProject")->isEnabled());
        QApplication::processEvents();
    }
    // Destroying the form must also clear the diagram's host pointer.
    EXPECT_EQ(diagram().host, nullptr);
    ResetDiagram();
}
