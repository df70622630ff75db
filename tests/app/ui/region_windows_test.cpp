// The Regions window and the windows whose rows follow the regions, worked
// through the menus while the project changes under them: the Regions
// window goes with its project, a region change never leaves a Class
// Properties window with rows of other regions, and a region's rows are
// stored under its number whatever its name.
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "editors/regions/ui/Regions.h"
#include "editors/transitions/ProbGrid.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"

namespace {

double ProbOfA(int region) { return model().gPathProb(1, region, 1, 1).toNumber(); }

std::vector<std::string> RegionNames() {
    std::vector<std::string> names;
    for (int r = 1; r <= model().gNumRegions; ++r) names.push_back(model().gRegionNames(r));
    return names;
}

// Two regions, classes A and B, a fire pathway A -> B (0.1 in both regions).
class RegionWindows : public KelvoApp {
protected:
    RegionWindows() {
        NewProject({"Valley", "Hills"});
        NewClass("FOR", "Seed");
        NewClass("FOR", "Pole");
        TypeFirePathway();
        SaveAs("Savanna");
        host.messages.shown.clear();
    }

    Regions* OpenRegions() {
        Menu("MenuFilePropMngRegion");
        Regions* w = Showing<Regions>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    SourceFrm* OpenClassA() {
        host.messages.inputs = {std::string("A")};
        Menu("MenuChange");
        // Other class windows may be open too: pick class A's by its caption.
        SourceFrm* w = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* f = qobject_cast<SourceFrm*>(widget);
                f && f->isVisible() && f->windowTitle().contains(QStringLiteral("Class A:")))
                w = f;
        EXPECT_NE(w, nullptr) << Shown();
        return w;
    }
    // Windows closed by a command are gone once the user can click again.
    static void Settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // The data row of class A's window that stands for the region named.
    static int RowOfRegion(SourceFrm* w, const std::string& name) {
        const auto& rows = w->editor().prob.rows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].cells[pcRegion] == name) return static_cast<int>(i);
        ADD_FAILURE() << "no row of " << name;
        return 0;
    }
    bool ProjectOpen() const { return form->Menu(QStringLiteral("MenuFileCloseProject"))->isEnabled(); }
    static std::string ClassAFirst(const std::string& doing) {
        return "Please close the 'Class Properties for Class A: FOR Seed' window before " + doing + ".";
    }
};

// A region added in the Regions window (no OK), then the project closed or
// replaced: the command is refused while the window is open, and its Cancel
// restores only the project it was opened on.
TEST_F(RegionWindows, RegionsWindowGoesWithItsProject) {
    // A second project to open, with regions of its own.
    CloseProject();
    NewProject({"Reg1", "Reg2", "Reg3"});
    NewClass("GRS", "Seed");
    SaveAs("Other");
    const QString savanna = QStringLiteral("Savanna");

    struct Row {
        const char* name;
        const char* menu;   // clicked while the window is open
        const char* refusal;
        std::function<void()> act;
        std::vector<std::string> regionsAfter;   // of the project then open
    } const rows[] = {
        {"Close", "MenuFileCloseProject", "Please close the 'Regions' window before closing this project.",
         [&] { CloseProject(); }, {}},
        {"New", "MenuFileNew", "Please close the 'Regions' window before creating the new project.",
         [&] { NewProject({"Reg1", "Reg2", "Reg3"}); }, {"Reg1", "Reg2", "Reg3"}},
        {"OpenAnother", "MenuFileOpenProject", "Please close the 'Regions' window before opening the new project.",
         [&] { OpenProject(QStringLiteral("Other")); }, {"Reg1", "Reg2", "Reg3"}},
        {"BatchRun", "MenuRunBatchRun", "Please close the 'Regions' window before running a batch.", [] {},
         {"Valley", "Hills"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (ProjectOpen()) CloseProject();
        OpenProject(savanna);
        ASSERT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"})) << Shown();
        host.messages.shown.clear();
        QPointer<Regions> w = OpenRegions();
        host.messages.inputs = {std::string("X")};
        Click(w->cmdNew);
        ASSERT_EQ(model().gNumRegions, 3);

        // Refused while the window holds this project's backup.
        host.messages.shown.clear();
        Menu(r.menu);
        Settle();
        ASSERT_FALSE(w.isNull());
        ASSERT_EQ(shown().size(), 1u) << Shown();
        EXPECT_EQ(host.messages.lastPrompt(), r.refusal);
        EXPECT_EQ(model().gNumRegions, 3);
        // Its Cancel puts back its own project's regions; then the command goes through.
        Click(w->cmdCancel);
        Settle();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"}));
        if (statusStrip().Modified()) host.messages.answers.push_back(mb::No);
        r.act();
        Settle();
        EXPECT_EQ(Showing<Regions>(), nullptr);
        if (!r.regionsAfter.empty()) {
            EXPECT_EQ(RegionNames(), r.regionsAfter);
        }
        EXPECT_EQ(Shown().find("drawing the boxes"), std::string::npos) << Shown();
    }
    // The project the window worked on kept its stored regions.
    if (ProjectOpen()) CloseProject();
    OpenProject(savanna);
    EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"}));
    EXPECT_DOUBLE_EQ(ProbOfA(1), 0.1);
}

// A Class Properties window shows one row per region of each pathway: while
// one is open a region cannot be added or deleted, nor an addition or a
// deletion undone, and the message names the window.
TEST_F(RegionWindows, RegionChangesWaitForTheClassWindow) {
    struct Row {
        const char* name;
        QPushButton* Regions::*button;
        const char* refusal;
    } const rows[] = {
        {"Add", &Regions::cmdNew, "adding a region"},
        {"Delete", &Regions::cmdDelete, "deleting a region"},
    };
    const int16_t fire = model().gPathType(1, 1, 1);
    SourceFrm* cls = OpenClassA();
    ASSERT_NE(cls, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        Regions* w = OpenRegions();
        ASSERT_NE(w, nullptr);
        host.messages.inputs = {std::string("X")};
        host.messages.answers = {mb::Yes};
        Click(w->*r.button);
        EXPECT_EQ(host.messages.lastPrompt(), ClassAFirst(r.refusal));
        EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"}));
        Click(w->cmdOK);
        Settle();
    }
    EXPECT_FALSE(statusStrip().Modified());

    // The class window's pathway is whole: its edit and Apply keep one
    // pathway with a row per region.
    TypeIntoCell(cls->gridProb, RowOfRegion(cls, "Valley"), pcProb, QStringLiteral("0.3"), Qt::Key_Tab);
    Click(cls->cmdApply);
    EXPECT_EQ(model().gClassPathCount(1, 1), 1);
    EXPECT_DOUBLE_EQ(ProbOfA(1), 0.3);
    EXPECT_DOUBLE_EQ(ProbOfA(2), 0.0);
    EXPECT_EQ(model().gPathType(1, 1, 1), fire) << Shown();

    // A region added before the class window opened is not taken back under it.
    Click(cls->cmdOK);
    Settle();
    Regions* w = OpenRegions();
    host.messages.inputs = {std::string("X")};
    Click(w->cmdNew);
    ASSERT_EQ(model().gNumRegions, 3);
    cls = OpenClassA();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->editor().prob.rows.size(), 3u);
    Click(w->cmdCancel);
    EXPECT_EQ(host.messages.lastPrompt(), ClassAFirst("putting the regions back as they were"));
    EXPECT_EQ(Showing<Regions>(), w);
    EXPECT_EQ(model().gNumRegions, 3);
    TypeIntoCell(cls->gridProb, RowOfRegion(cls, "X"), pcProb, QStringLiteral("0.2"), Qt::Key_Tab);
    Click(cls->cmdOK);
    Settle();
    EXPECT_EQ(model().gClassPathCount(1, 1), 1);
    EXPECT_DOUBLE_EQ(ProbOfA(3), 0.2);
    // With the class window closed the Cancel goes through.
    Click(w->cmdCancel);
    Settle();
    EXPECT_EQ(Showing<Regions>(), nullptr);
    EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"}));
    EXPECT_EQ(model().gClassPathCount(1, 1), 1);

    Save();
    Reopen();
    EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"}));
    ASSERT_EQ(model().gClassPathCount(1, 1), 1);
    EXPECT_DOUBLE_EQ(ProbOfA(1), 0.3);
    EXPECT_DOUBLE_EQ(ProbOfA(2), 0.0);
    EXPECT_EQ(model().gPathType(1, 1, 1), fire);
}

// Region names stay unique, and the rows of an open class window follow a
// renamed region by its number.
TEST_F(RegionWindows, RenamedRegions) {
    Regions* w = OpenRegions();
    ClickCell(w->vsFlex, 1, 1);
    host.messages.inputs = {std::string("Valley")};
    Click(w->cmdRename);
    EXPECT_EQ(host.messages.lastPrompt(), "That Region name already exists. Please enter another name for the region.");
    EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"}));
    Click(w->cmdOK);
    Settle();

    // Class A's window shows the old name on its rows; the typed value goes
    // to the region that row stands for.
    SourceFrm* cls = OpenClassA();
    ASSERT_NE(cls, nullptr);
    const int hillsRow = RowOfRegion(cls, "Hills");
    w = OpenRegions();
    ClickCell(w->vsFlex, 1, 1);
    host.messages.inputs = {std::string("Upland")};
    Click(w->cmdRename);
    Click(w->cmdOK);
    Settle();
    ASSERT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Upland"}));
    TypeIntoCell(cls->gridProb, hillsRow, pcProb, QStringLiteral("0.4"), Qt::Key_Tab);
    Click(cls->cmdOK);
    Settle();
    EXPECT_EQ(Showing<SourceFrm>(), nullptr) << Shown();
    EXPECT_DOUBLE_EQ(ProbOfA(1), 0.1);
    EXPECT_DOUBLE_EQ(ProbOfA(2), 0.4);

    Save();
    Reopen();
    EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Upland"}));
    EXPECT_DOUBLE_EQ(ProbOfA(1), 0.1);
    EXPECT_DOUBLE_EQ(ProbOfA(2), 0.4);
}

// Delete Class with class windows open: the deleted class's own window
// closes, and another class's TO view no longer lists its transitions.
TEST_F(RegionWindows, ClassDeletedUnderItsWindows) {
    NewClass("GRS", "Seed");   // C, which nothing leads to
    host.messages.inputs = {std::string("C")};
    Menu("MenuChange");
    SourceFrm* c = Showing<SourceFrm>();
    ASSERT_NE(c, nullptr) << Shown();
    Click(c->cmdNewDist);
    const int row = static_cast<int>(c->editor().prob.rows.size()) - model().gNumRegions;
    for (const auto& [col, text] : std::vector<std::pair<int, const char*>>{{pcType, "W"}, {pcProb, "0.2"}, {pcToBox, "A"}})
        TypeIntoCell(c->gridProb, row, col, QString::fromLatin1(text), Qt::Key_Tab);
    Click(c->cmdApply);
    ASSERT_EQ(model().gClassPathCount(1, 3), 1) << Shown();

    SourceFrm* a = OpenClassA();
    ASSERT_NE(a, nullptr);
    QTest::mouseClick(a->optToClass, Qt::LeftButton, {}, QPoint(6, a->optToClass->height() / 2));
    ASSERT_EQ(a->editor().FormMode, classprops::kToView);
    ASSERT_EQ(a->editor().prob.rows.size(), 2u);
    QPointer<SourceFrm> cWindow = c;

    host.messages.shown.clear();
    host.messages.inputs = {std::string("C")};
    Menu("MenuDelete");
    Settle();
    EXPECT_EQ(model().gClassExists(3), 0) << Shown();
    EXPECT_TRUE(cWindow.isNull());
    ASSERT_EQ(Showing<SourceFrm>(), a);
    EXPECT_EQ(a->editor().FormMode, classprops::kToView);
    EXPECT_TRUE(a->editor().prob.rows.empty());
    EXPECT_EQ(a->gridProb->rowCount(), 0);
    EXPECT_EQ(Complaints(), "");
}

}  // namespace
