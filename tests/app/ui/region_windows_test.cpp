// The Regions window and the windows whose rows follow the regions, worked
// through the menus while the project changes under them: the Regions
// window goes with its project, a region change never leaves a Class
// Properties window with rows of other regions, and a region's rows are
// stored under its number whatever its name.
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

#include "app_fixture.h"
#include "support/mouse_input.h"
#include "core/MainMenu.h"
#include "core/StatusPanels.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/ui/RunStatusBar.h"
#include "diagram/DiagramState.h"
#include "diagram/ui/SPD.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "editors/regions/ui/Regions.h"
#include "editors/transitions/ProbGrid.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "run/ui/frmRunSettings.h"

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
    // A double click on class A's box in the diagram.
    void DoubleClickClassA() {
        auto* spd = dynamic_cast<SPD*>(diagram().window);
        ASSERT_NE(spd, nullptr);
        const ClassBoxControl& box = diagram().Boxes.at(static_cast<std::size_t>(model().gClassSlot(1)));
        const double s = spd->PixelsPerTwip();
        MouseClick(spd->viewport(), QPoint(static_cast<int>((box.Left + 40) * s), static_cast<int>((box.Top + 40) * s)),
                   Qt::NoModifier, true);
    }
    // A key pressed with the main window in front, as a shortcut of its menus.
    void PressInMainWindow(Qt::Key key, Qt::KeyboardModifiers mods) {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), key, mods);
    }
    // Run Settings: the single region simulated, chosen in its list.
    void ChooseCurrentRegion(int region) {
        if (model().gCurRegion == region) return;
        OnModal<frmRunSettings>([](frmRunSettings& d) {
            ClickTab(d.tabOptions, 0);
            Click(d.optReg[0]);
            Activate(d.cboRegion);
            d.cboRegion->setFocus();
            QTest::keyClick(d.cboRegion, model().gCurRegion == 1 ? Qt::Key_Down : Qt::Key_Up);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        ASSERT_EQ(model().gCurRegion, region) << Shown();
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

template <class T, int Rank>
bool SameArray(const MArray<T, Rank>& a, const MArray<T, Rank>& b) {
    for (int k = 1; k <= Rank; ++k)
        if (a.UBound(k) != b.UBound(k)) return false;
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// What the commands write and what the Regions window's Cancel lays back.
void ExpectSameProject(const Model& was) {
    const Model& m = model();
    EXPECT_EQ(m.gNumRegions, was.gNumRegions);
    EXPECT_TRUE(m.gPathProb == was.gPathProb);
    EXPECT_TRUE(m.gPathPropn == was.gPathPropn);
    EXPECT_TRUE(m.gPathAgeRange == was.gPathAgeRange);
    EXPECT_TRUE(m.gPathMinTSD == was.gPathMinTSD && m.gPathMaxTSD == was.gPathMaxTSD &&
                m.gPathRelTSD == was.gPathRelTSD);
    EXPECT_TRUE(SameArray(m.gProbMult, was.gProbMult));
    EXPECT_TRUE(SameArray(m.gRegionNames, was.gRegionNames));
    EXPECT_TRUE(SameArray(m.gClassExists, was.gClassExists));
    EXPECT_TRUE(SameArray(m.gClassPathCount, was.gClassPathCount));
    EXPECT_TRUE(SameArray(m.gICCount, was.gICCount));
    EXPECT_TRUE(SameArray(m.gRegionArea, was.gRegionArea));
}

// With a region added in the open Regions window (no OK), every road of the
// menus, the diagram and the close boxes that writes the model or the
// database is held back with the one text, and opens nothing. Cancel then
// leaves the project exactly as it was, in memory and in the database.
TEST_F(RegionWindows, WhileTheRegionsWindowHoldsItsCopyNothingWritesTheProject) {
    const Model atOpen = model();
    const std::string storedBytes = ReadFileBytes(dbPath);
    QPointer<Regions> w = OpenRegions();
    ASSERT_FALSE(w.isNull());
    host.messages.inputs = {std::string("East")};
    Click(w->cmdNew);
    ASSERT_EQ(model().gNumRegions, 3);
    auto* spd = dynamic_cast<SPD*>(diagram().window);
    ASSERT_NE(spd, nullptr);
    const std::string before = "Please close the 'Regions' window before ";

    struct Road {
        const char* name;
        std::function<void()> act;
        const char* doing;
    } const roads[] = {
        {"Save", [&] { Menu("MenuSave"); }, "saving the project"},
        {"SaveAs", [&] { Menu("MenuSaveAs"); }, "saving the project"},
        {"Close", [&] { Menu("MenuFileCloseProject"); }, "closing this project"},
        {"Exit", [&] { Menu("MenuFileExit"); }, "closing this project"},
        {"DiagramCloseBox", [&] { spd->subWindow()->close(); }, "closing this project"},
        {"MainWindowCloseBox", [&] { form->close(); }, "closing this project"},
        {"CopyClass", [&] { Menu("MenuDCopy"); }, "copying a class"},
        {"NewClass", [&] { Menu("MenuDAdd"); }, "adding a class"},
        {"DeleteClass", [&] { Menu("MenuDelete"); }, "deleting a class"},
        {"EditClass", [&] { Menu("MenuEdit"); }, "editing a class's cover and stage"},
        {"ClassProperties", [&] { Menu("MenuChange"); }, "editing the class properties"},
        {"ClassPropertiesFromPopup", [&] { Menu("mnuPopupClassProperties"); }, "editing the class properties"},
        {"ClassPropertiesByDoubleClick", [&] { DoubleClickClassA(); }, "editing the class properties"},
        {"ProbabilisticTransitions", [&] { Menu("MenuDiagramEditPathwaysProb"); }, "editing the probabilistic transitions"},
        {"DeterministicTransitions", [&] { Menu("MenuDiagramEditPathwaysDeterm"); }, "editing the deterministic transitions"},
        {"RunSettings", [&] { Menu("MenuRunSettings"); }, "changing the run settings"},
        {"ImportInitialConditions", [&] { Menu("MenuFileImportIC"); }, "importing the initial conditions"},
        {"ImportPVT", [&] { Menu("MenuFileImportPVT"); }, "importing the PVT"},
        {"ImportScenario", [&] { Menu("MenuFileImportScen"); }, "importing the scenario"},
        {"Definitions", [&] { Menu("MenuFilePropDefinitions"); }, "changing the definitions"},
        {"TypeMultipliers", [&] { Menu("MenuVarTypeMult"); }, "defining the type multipliers"},
        {"SetLocations", [&] { Menu("MenuDSetLoc"); }, "setting the class locations"},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        host.messages.inputs = {std::string("A"), std::string("A")};
        {
            ModalsSeen windows;
            r.act();
            Settle();
            EXPECT_EQ(windows.Seen(), "");
        }
        EXPECT_EQ(Shown(), "[" + before + r.doing + ".] ");
        ASSERT_FALSE(w.isNull());
        ASSERT_TRUE(form->isVisible());
        ASSERT_TRUE(ProjectOpen());
        EXPECT_EQ(model().gNumRegions, 3);
        EXPECT_FALSE(form->Menu(QStringLiteral("MenuDSetLoc"))->isChecked());
    }

    // Every other entry of the menus a user can reach: held back too, but
    // for those that only show, export or run the model.
    std::vector<QString> path;   // the menus above the entry
    const std::vector<MenuEntry>& entries = MainMenuEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        const QString key = e.index >= 0 ? QStringLiteral("%1(%2)").arg(QLatin1String(e.name)).arg(e.index)
                                         : QString::fromLatin1(e.name);
        path.resize(static_cast<std::size_t>(e.level));
        path.push_back(key);
        QAction* a = form->Menu(key);
        const bool opensMenu = i + 1 < entries.size() && entries[i + 1].level > e.level;
        if (!a || opensMenu || QString::fromLatin1(e.caption) == QLatin1String("-") || !MenuCommandWrites(e.name))
            continue;
        bool reachable = a->isEnabled() && a->isVisible();
        for (std::size_t k = 0; k + 1 < path.size() && reachable; ++k) {
            const QMenu* menu = form->SubMenu(path[k]);
            reachable = menu && menu->menuAction()->isEnabled() && menu->menuAction()->isVisible();
        }
        if (!reachable) continue;
        SCOPED_TRACE(key.toStdString());
        host.messages.shown.clear();
        {
            ModalsSeen windows;
            a->trigger();
            Settle();
            EXPECT_EQ(windows.Seen(), "");
        }
        ASSERT_EQ(shown().size(), 1u) << Shown();
        EXPECT_EQ(host.messages.lastPrompt().rfind(before, 0), 0u) << Shown();
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(model().gNumRegions, 3);
    }

    host.messages.shown.clear();
    Click(w->cmdCancel);
    Settle();
    EXPECT_TRUE(w.isNull());
    ExpectSameProject(atOpen);
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_EQ(ReadFileBytes(dbPath), storedBytes) << "nothing was stored";
    // Nothing to ask on the way out: nothing is pending.
    CloseProject();
    EXPECT_EQ(Shown(), "");
    OpenProject(projectName);
    ExpectSameProject(atOpen);
    EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"}));
}

// A Class Properties window writes the class's rows of every region with
// its OK: it and the Regions window, whose Cancel would lay the copy back
// over those rows, are never open together, whichever opens first.
TEST_F(RegionWindows, ClassWindowAndRegionsWindowAreNeverOpenTogether) {
    SourceFrm* cls = OpenClassA();
    ASSERT_NE(cls, nullptr);
    host.messages.shown.clear();
    Menu("MenuFilePropMngRegion");
    EXPECT_EQ(Shown(), "[" + ClassAFirst("changing the regions") + "] ");
    EXPECT_EQ(Showing<Regions>(), nullptr);
    Click(cls->cmdOK);
    Settle();

    Regions* w = OpenRegions();
    ASSERT_NE(w, nullptr);
    host.messages.shown.clear();
    host.messages.inputs = {std::string("A")};
    Menu("MenuChange");
    Settle();
    EXPECT_EQ(Shown(), "[Please close the 'Regions' window before editing the class properties.] ");
    EXPECT_EQ(Showing<SourceFrm>(), nullptr);
    Click(w->cmdCancel);
    Settle();
    EXPECT_EQ(Showing<Regions>(), nullptr);
    EXPECT_NE(OpenClassA(), nullptr);
}

// Region names stay unique, and a renamed region keeps its rows: a class
// window opened after the rename shows them under the new name.
TEST_F(RegionWindows, RenamedRegions) {
    Regions* w = OpenRegions();
    ClickCell(w->vsFlex, 1, 1);
    host.messages.inputs = {std::string("Valley")};
    Click(w->cmdRename);
    EXPECT_EQ(host.messages.lastPrompt(), "That Region name already exists. Please enter another name for region 2.");
    EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"}));
    ClickCell(w->vsFlex, 1, 1);
    host.messages.inputs = {std::string("Upland")};
    Click(w->cmdRename);
    Click(w->cmdOK);
    Settle();
    ASSERT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Upland"}));

    SourceFrm* cls = OpenClassA();
    ASSERT_NE(cls, nullptr);
    TypeIntoCell(cls->gridProb, RowOfRegion(cls, "Upland"), pcProb, QStringLiteral("0.4"), Qt::Key_Tab);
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

// Names are told apart as the stored pathways find their region, exactly:
// New and Rename refuse a name another region has, and take one that
// differs only in letter case; Rename's refusal names the region renamed.
// The regions renamed apart again keep their pathways after a save and a
// reopen.
TEST_F(RegionWindows, NamesAlikeBeforeLetterCaseAreRefused) {
    const char* const newTaken = "That Region name already exists. Please enter another name for the new region.";
    const char* const renameTaken = "That Region name already exists. Please enter another name for region ";
    struct Step {
        const char* name;
        int row;  // the row renamed; -1: New
        const char* typed;
        std::string refusal;  // empty: taken
        std::vector<std::string> regions;
    } const steps[] = {
        {"NewTaken", -1, "Valley", newTaken, {"Valley", "Hills"}},
        {"NewOtherCase", -1, "valley", "", {"Valley", "Hills", "valley"}},
        {"RenameTaken", 1, "Valley", renameTaken + std::string("2."), {"Valley", "Hills", "valley"}},
        {"RenameToAnotherTaken", 1, "valley", renameTaken + std::string("2."), {"Valley", "Hills", "valley"}},
        {"RenameFirstTaken", 0, "Hills", renameTaken + std::string("1."), {"Valley", "Hills", "valley"}},
        {"RenameThirdTaken", 2, "Valley", renameTaken + std::string("3."), {"Valley", "Hills", "valley"}},
        {"RenameOtherCase", 1, "VALLEY", "", {"Valley", "VALLEY", "valley"}},
        {"RenameToItsOwnName", 1, "VALLEY", "", {"Valley", "VALLEY", "valley"}},
        {"RenameApart", 1, "Hills", "", {"Valley", "Hills", "valley"}},
        {"RenameThirdApart", 2, "Plains", "", {"Valley", "Hills", "Plains"}},
    };
    model().gPathProb(1, 2, 1, 1) = Variant(0.3);  // Hills' fire: its own value
    const double valley = ProbOfA(1), hills = ProbOfA(2);
    Regions* w = OpenRegions();
    ASSERT_NE(w, nullptr);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        host.messages.shown.clear();
        host.messages.inputs = {std::string(s.typed)};
        if (s.row < 0) {
            Click(w->cmdNew);
        } else {
            ClickCell(w->vsFlex, s.row, 1);
            Click(w->cmdRename);
        }
        std::string refusal;
        for (const ShownMessage& m : shown()) {
            if (m.prompt.rfind("That Region name already exists.", 0) != 0) continue;
            refusal = m.prompt;
            EXPECT_EQ(m.style, mb::Exclamation | mb::OKOnly);
        }
        EXPECT_EQ(refusal, s.refusal) << Shown();
        EXPECT_EQ(RegionNames(), s.regions);
    }
    Click(w->cmdOK);
    Settle();
    Save();
    Reopen();
    EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills", "Plains"}));
    EXPECT_DOUBLE_EQ(ProbOfA(1), valley);
    EXPECT_DOUBLE_EQ(ProbOfA(2), hills);
}

// Renames, deletions and additions in the Regions window, given up by its
// Cancel or by its close box answered No: the model, the current region and
// the status strip are as the window found them (the strip's region label
// is what a graph drawn afterwards shows), the project stays unmodified,
// and the next Open finds the stored regions.
TEST_F(RegionWindows, GivingUpTheRegionsWindowLeavesTheStripAsItFoundIt) {
    struct Row {
        const char* name;
        int current;   // the region simulated when the window opens
        bool addFirst;   // New before the row's button
        int row;         // the row clicked
        QPushButton* Regions::*button;
    } const rows[] = {
        {"RenameTheCurrentRegion", 1, false, 0, &Regions::cmdRename},
        {"DeleteTheCurrentRegion", 2, false, 1, &Regions::cmdDelete},
        {"DeleteTheRegionBeforeIt", 2, false, 0, &Regions::cmdDelete},
        {"AddOneAndRenameTheCurrent", 1, true, 0, &Regions::cmdRename},
    };
    for (const Row& r : rows) {
        for (const bool closeBox : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (closeBox ? " close box, No" : " Cancel"));
            ChooseCurrentRegion(r.current);
            if (HasFatalFailure()) return;
            if (statusStrip().Modified()) Save();
            const std::string label = statusStrip().REGLabel();
            ASSERT_NE(label.find(r.current == 1 ? "Valley" : "Hills"), std::string::npos) << label;
            host.messages.shown.clear();
            QPointer<Regions> w = OpenRegions();
            ASSERT_FALSE(w.isNull());
            // New's name, Rename's name, Yes to the deletion.
            host.messages.inputs = {std::string("East"), std::string("Hill2")};
            host.messages.answers = {mb::Yes};
            if (r.addFirst) Click(w->cmdNew);
            ClickCell(w->vsFlex, r.row, 1);
            Click(w->*r.button);
            ASSERT_NE(RegionNames(), (std::vector<std::string>{"Valley", "Hills"})) << Shown();
            if (closeBox) {
                host.messages.answers = {mb::No};
                w->close();
            } else {
                Click(w->cmdCancel);
            }
            Settle();
            EXPECT_TRUE(w.isNull());
            EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"}));
            EXPECT_EQ(model().gCurRegion, r.current);
            EXPECT_EQ(statusStrip().REGLabel(), label);
            EXPECT_FALSE(statusStrip().Modified());
        }
    }
    Reopen();
    EXPECT_EQ(RegionNames(), (std::vector<std::string>{"Valley", "Hills"}));
    EXPECT_EQ(statusStrip().REGLabel().find("Hill2"), std::string::npos);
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

// Every road to a command passes the menus' gate: the status panels (also
// switching a multiplier off), a double click on the diagram, a shortcut
// and the Run menu's own handler, worked with no project open, with one
// open, with the Regions window holding a new region, and right after a
// batch from the menu (which closes the project). A road the menus would
// not offer does nothing; one the Regions window holds back says which
// command waits; and the project's menus follow whether a project is open.
TEST_F(RegionWindows, EveryRoadPassesTheMenusGate) {
    enum State { NoProject, Open, RegionPending, AfterBatch };
    const char* const stateNames[] = {"NoProject", "Open", "RegionPending", "AfterBatch"};
    auto panel = [this](int i) { return [this, i] { MouseClick(form->sbStatus()->panel(i)); }; };
    auto openRunMenu = [this] {
        QMenuBar* bar = form->menuBar();
        QMenu* run = form->SubMenu(QStringLiteral("MenuRun"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(run->menuAction()).center());
        QApplication::processEvents();
        run->hide();
    };
    struct Road {
        const char* name;
        std::function<void()> act;
        const char* opens;   // the window it opens with a project open
        const char* doing;   // its words while the Regions window holds its copy
    } const roads[] = {
        {"PanelYears", panel(RunStatusBar::Years), "frmRunSettings ", "changing the run settings"},
        {"PanelInitConds", panel(RunStatusBar::InitConds), "frmRunSettings ", "changing the run settings"},
        {"PanelTSD", panel(RunStatusBar::TSD), "frmTSDGroups ", "editing the TSD groups"},
        {"PanelTransDisabled", panel(RunStatusBar::TransDisabled), "frmTwoLists ",
         "choosing the transitions to disable"},
        {"PanelAnnualMultOff", panel(RunStatusBar::AnnualMult), "", "switching off the annual multipliers"},
        {"DoubleClickOnAClass", [this] { DoubleClickClassA(); }, "", "editing the class properties"},
        {"ShortcutSaveAs", [this] { PressInMainWindow(Qt::Key_A, Qt::ControlModifier); }, "frmSaveAs ",
         "saving the project"},
        {"RunMenuOpened", openRunMenu, "", nullptr},
    };
    QPointer<Regions> regions;
    for (State state : {NoProject, Open, RegionPending, AfterBatch}) {
        SCOPED_TRACE(stateNames[state]);
        if (!ProjectOpen()) OpenProject(projectName);
        if (state == NoProject) CloseProject();
        if (state == AfterBatch) {
            // The batch closed the project; its results went with it.
            ChooseInBatch("Savanna");
            ASSERT_FALSE(ProjectOpen());
            ASSERT_FALSE(model().gResultsValid) << Shown();
        }
        if (state == RegionPending) {
            regions = OpenRegions();
            host.messages.inputs = {std::string("East")};
            Click(regions->cmdNew);
            ASSERT_EQ(model().gNumRegions, 3);
        }
        const bool open = state == Open || state == RegionPending;
        for (const Road& r : roads) {
            SCOPED_TRACE(r.name);
            const bool onDiagram = std::string(r.name) == "DoubleClickOnAClass";
            if (onDiagram && !open) continue;   // no diagram to click
            const bool switchOff = std::string(r.name) == "PanelAnnualMultOff";
            if (switchOff && open) {
                // As the annual multiplier window leaves them.
                runSettings().gDoVariations = true;
                runStatusBar().SetPanelEnabled(RunStatusBar::AnnualMult, true);
            }
            const std::string stored = ReadFileBytes(dbPath);
            host.messages.shown.clear();
            std::string seen;
            {
                ModalsSeen windows;
                r.act();
                Settle();
                seen = windows.Seen();
            }
            const bool refused = state == RegionPending && r.doing;
            const std::string refusal =
                refused ? "[Please close the 'Regions' window before " + std::string(r.doing) + ".] " : "";
            EXPECT_EQ(Shown(), refusal);
            EXPECT_EQ(seen, state == Open ? r.opens : "");
            if (onDiagram) {
                EXPECT_EQ(Showing<SourceFrm>() != nullptr, state == Open);
                if (SourceFrm* w = Showing<SourceFrm>()) Click(w->cmdCancel);
                Settle();
            }
            if (switchOff && open) {
                EXPECT_EQ(runSettings().gDoVariations, refused);
                EXPECT_EQ(form->sbStatus()->panel(RunStatusBar::AnnualMult)->isEnabled(), refused);
                runSettings().gDoVariations = false;
            }
            // The project's menus follow whether a project is open.
            for (const char* e : {"MenuSave", "MenuSaveAs", "MenuFileCloseProject", "MenuDiagram", "mnuWindow",
                                  "MenuRunSettings", "MenuRunStartModel"})
                EXPECT_EQ(form->Menu(QString::fromLatin1(e))->isEnabled(), open) << e;
            EXPECT_FALSE(statusStrip().Modified());
            if (state != Open) {
                EXPECT_EQ(ReadFileBytes(dbPath), stored) << "nothing was stored";
            }
        }
        if (regions) {
            Click(regions->cmdCancel);
            Settle();
        }
    }
}

// While the boxes are being placed the menus that mode greys stay out of
// reach on every road: their panels and shortcuts do nothing, and a later
// menu update does not light them again. Leaving the mode gives them back.
TEST_F(RegionWindows, SetLocationsModeHoldsItsMenusOnEveryRoad) {
    QAction* setLoc = form->Menu(QStringLiteral("MenuDSetLoc"));
    host.messages.inputs = {std::to_string(model().gDiagramRows)};
    Menu("MenuDSetLoc");
    ASSERT_EQ(model().gSetLocMode, -1) << Shown();
    const std::string stored = ReadFileBytes(dbPath);
    host.messages.shown.clear();
    {
        ModalsSeen windows;
        for (int i : {RunStatusBar::Years, RunStatusBar::InitConds, RunStatusBar::TSD})
            MouseClick(form->sbStatus()->panel(i));
        PressInMainWindow(Qt::Key_A, Qt::ControlModifier);
        PressInMainWindow(Qt::Key_N, Qt::ControlModifier);
        form->SetMenuEnabled(true, false, false);
        Settle();
        EXPECT_EQ(windows.Seen(), "");
    }
    EXPECT_EQ(Shown(), "");
    for (const char* e : {"MenuFile", "MenuRun", "MenuDAdd", "MenuChange"})
        EXPECT_FALSE(form->Menu(QString::fromLatin1(e))->isEnabled()) << e;
    EXPECT_EQ(Showing<Regions>(), nullptr);
    EXPECT_EQ(ReadFileBytes(dbPath), stored);

    Menu("MenuDSetLoc");
    ASSERT_FALSE(setLoc->isChecked());
    ModalsSeen windows;
    MouseClick(form->sbStatus()->panel(RunStatusBar::Years));
    Settle();
    EXPECT_EQ(windows.Seen(), "frmRunSettings ");
}

// The regression: Run > Batch Run closes the project, and opening the Run
// menu then finds its results stale. The menus stay those of no project:
// no diagram command, no Save, and the shortcuts offer no name for a
// project that is closed.
TEST_F(RegionWindows, AfterABatchTheRunMenuLeavesTheProjectMenusOff) {
    ChooseInBatch("Savanna");
    EXPECT_EQ(host.messages.lastPrompt(), "Batch Run complete.");
    ASSERT_FALSE(ProjectOpen());
    QMenu* run = form->SubMenu(QStringLiteral("MenuRun"));
    run->popup(form->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    run->hide();
    EXPECT_FALSE(model().gResultsValid) << "the stale results were dropped";
    for (const char* e : {"MenuDiagram", "MenuVar", "mnuWindow", "MenuSave", "MenuSaveAs", "MenuRunSettings",
                          "MenuRunGraphResults"})
        EXPECT_FALSE(form->Menu(QString::fromLatin1(e))->isEnabled()) << e;
    const std::string stored = ReadFileBytes(dbPath);
    host.messages.shown.clear();
    ModalsSeen windows;
    PressInMainWindow(Qt::Key_S, Qt::ControlModifier);
    PressInMainWindow(Qt::Key_A, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(windows.Seen(), "");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(ReadFileBytes(dbPath), stored);
}

// After File > Close the closed project's run settings cannot be opened
// from the panels, so nothing marks it modified, and File > New asks
// nothing about it: nothing of it is stored again.
TEST_F(RegionWindows, AClosedProjectIsNeitherEditedNorStored) {
    CloseProject();
    const std::string stored = ReadFileBytes(dbPath);
    host.messages.shown.clear();
    {
        ModalsSeen windows;
        for (int i : {RunStatusBar::Years, RunStatusBar::MC, RunStatusBar::InitConds, RunStatusBar::TSD,
                      RunStatusBar::TransDisabled})
            MouseClick(form->sbStatus()->panel(i));
        Settle();
        EXPECT_EQ(windows.Seen(), "");
    }
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(statusStrip().Modified());
    // A mark left by any other road: the save question still asks nothing.
    statusStrip().SetModified(true);
    Menu("MenuFileNew");   // given up at the definition files
    Settle();
    EXPECT_EQ(Shown().rfind("[To start a new project you must first select your definition files.] ", 0), 0u)
        << Shown();
    EXPECT_EQ(Shown().find("Do you want to save"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(dbPath), stored);
}

}  // namespace
