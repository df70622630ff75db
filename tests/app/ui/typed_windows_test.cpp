// Each editing window opened through its menu or button, worked with
// clicks and typed keys, closed with OK; the model then holds what was
// typed, and after a save and a reopen so does the database.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/attributes/ui/frmAttrCategorical.h"
#include "core/StaleResults.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "editors/definitions/Definitions.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "editors/definitions/ui/frmDefinitions.h"
#include "editors/transitions/DetermGrid.h"
#include "editors/transitions/ProbGrid.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "editors/regions/ui/Regions.h"
#include "run/RunSettingsIC.h"
#include "run/ui/frmRunSettings.h"
#include "store/CProject.h"

namespace {

// A check on the model, run after OK and again after the reopen.
using Check = std::function<void()>;

// Fixture shared by every test here: it builds a two-region project with two stages and saves it
// as "Typed", so each test starts from a saved file it can later reopen.
class TypedWindows : public KelvoApp {
protected:
    TypedWindows() {
        // The regions North and South are regions 1 and 2; the Regions test expects a third one to
        // take number 3.
        NewProject({"North", "South"});
        NewClass("FOR", "Seed");
        NewClass("FOR", "Pole");
        // A saved file is needed before any test runs, because CheckAfterReopen only saves and
        // reopens and never asks for a name.
        SaveAs("Typed");
        // Messages raised while building the project are dropped, so a test's checks on shown
        // messages see only what its own windows raised.
        host.messages.shown.clear();
    }
    // After the rows: save, reopen, and every check again.
    void CheckAfterReopen(const std::vector<Check>& checks) {
        // Saving first is what lets the checks prove the database holds the typed values and not
        // just the model in memory.
        Save();
        Reopen();
        // Matching the project name shows the reopen loaded this project; if it did not, the
        // checks below would run against the wrong model.
        ASSERT_EQ(model().gProjectName, projectName.toStdString()) << Shown();
        for (const Check& c : checks) c();
    }
};

// --- Definitions ---------------------------------------------------------------------------

struct DefinitionEdit {
    const char* name;
    int tab;
    bool newRow;
    // Each pair gives a grid column and the text typed into it, in order, with Tab after each to
    // commit the cell.
    std::vector<std::pair<int, const char*>> cells;   // column, typed text
    // An empty string means OK must succeed with no message; otherwise it is the exact prompt
    // expected.
    const char* refusal;
    Check check;
};

TEST_F(TypedWindows, Definitions) {
    const DefinitionEdit rows[] = {
        {"NewCoverType", TabCoverTypes, true, {{ColCode, "430"}, {ColAbbrev, "SHR"}, {ColName, "Shrubland"}}, "",
         [] {
             // GetCoverTypeNumber takes a non-const std::string, so the code is put into a named
             // string rather than passed as a literal.
             std::string code = "430";
             const int16_t n = GetCoverTypeNumber(code);
             // A positive number means the code typed in the new row was stored as a cover type.
             ASSERT_GT(n, 0);
             EXPECT_EQ(GetCoverTypeName(n), "Shrubland");
         }},
        {"RenamedStage", TabStages, false, {{ColName, "Pole-timber"}}, "",
         [] { EXPECT_EQ(GetStageName(2), "Pole-timber"); }},
        {"TakenStageName", TabStages, false, {{ColName, "Seedling"}},
         "This Name value is already in use. Name values must be unique.",
         [] { EXPECT_EQ(GetStageName(2), "Pole-timber"); }},
    };
    // Every row's check is kept, refused ones included, because a refused row checks that the
    // earlier value survived and that must still hold after the reopen.
    std::vector<Check> checks;
    for (const DefinitionEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        // The handler is registered before the menu call that opens the window, since the modal
        // window holds that call until it closes.
        OnModal<frmDefinitions>([&](frmDefinitions& d) {
            ClickTab(d.DefTabs, r.tab);
            QTableWidget* grid = d.vsFlex[static_cast<std::size_t>(r.tab)];
            if (r.newRow) Click(d.cmdNew[static_cast<std::size_t>(r.tab)]);
            // A new row is the grid's last row; an edit goes into row 1, which the checks read
            // back as stage number 2.
            const int row = r.newRow ? grid->rowCount() - 1 : 1;
            for (const auto& [col, text] : r.cells) TypeIntoCell(grid, row, col, QString::fromLatin1(text), Qt::Key_Tab);
            Click(d.cmdOK);
        });
        Menu("MenuFilePropDefinitions");
        // The refusal is a C string, so its first character tells an empty one apart from a real
        // message.
        if (*r.refusal) {
            EXPECT_EQ(host.messages.lastPrompt(), r.refusal);
        } else {
            EXPECT_TRUE(shown().empty()) << Shown();
        }
        r.check();
        checks.push_back(r.check);
    }
    CheckAfterReopen(checks);
}

// The example's transition codes are text (FIRE, WIND): a description
// typed for Fire is stored, not refused as a duplicate code. A refused OK
// stores no tab, so Cancel after it leaves the model as it was.
TEST_F(TypedWindows, DefinitionsWithTextCodesSaveAllTabsOrNone) {
    // The example's forest cover type has code 410 and sits in the first row of the Cover Types
    // grid.
    std::string forest = "410";
    const int16_t forestNumber = GetCoverTypeNumber(forest);
    OnModal<frmDefinitions>([&](frmDefinitions& d) {
        ClickTab(d.DefTabs, TabCoverTypes);
        TypeIntoCell(d.vsFlex[TabCoverTypes], 0, ColName, "Woodland", Qt::Key_Tab);
        ClickTab(d.DefTabs, TabTransTypes);
        // Row 0 of Transition Types must hold FIRE, or the description typed next would belong to
        // another type.
        ASSERT_EQ(d.vsFlex[TabTransTypes]->item(0, ColCode)->text(), "FIRE");
        ClickCell(d.vsFlex[TabTransTypes], 0, ColName);
        QPlainTextEdit* box = d.txtDescr[TabTransTypes];
        // The description box is clicked and fully selected so the typed text replaces whatever
        // description was there before.
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        box->selectAll();
        TypeKeys(box, "Crown fire");
        Click(d.cmdOK);
    });
    Menu("MenuFilePropDefinitions");
    EXPECT_TRUE(shown().empty()) << Shown();
    const Check stored = [forestNumber] {
        EXPECT_EQ(GetCoverTypeName(forestNumber), "Woodland");
        EXPECT_EQ(model().gTransTypeDescriptions(model().gTransTypeIndex(GetTransTypeNumber("FIRE"))),
                  "Crown fire");
        // Two transition types confirm that OK added no type while storing the description.
        EXPECT_EQ(model().gNumTransTypes, 2);
    };
    stored();

    OnModal<frmDefinitions>([&](frmDefinitions& d) {
        ClickTab(d.DefTabs, TabCoverTypes);
        TypeIntoCell(d.vsFlex[TabCoverTypes], 0, ColName, "Heath", Qt::Key_Tab);
        ClickTab(d.DefTabs, TabTransTypes);
        QTableWidget* types = d.vsFlex[TabTransTypes];
        // "5" and "5.0" differ as text but are expected to clash as duplicate codes, which is what
        // makes OK refuse.
        for (const char* code : {"5", "5.0"}) {
            Click(d.cmdNew[TabTransTypes]);
            const int row = types->rowCount() - 1;
            TypeIntoCell(types, row, ColCode, QString::fromLatin1(code), Qt::Key_Tab);
            TypeIntoCell(types, row, ColName, QStringLiteral("Type ") + QString::fromLatin1(code), Qt::Key_Tab);
        }
        Click(d.cmdOK);
        EXPECT_EQ(host.messages.lastPrompt(),
                  "Duplicate Code values found in Transition Types. Please correct before saving.");
        // After the refusal the window stays open, so Cancel is the only way out; the cover type
        // renamed to Heath must then not reach the model.
        EXPECT_TRUE(d.isVisible());
        Click(d.cmdCancel);
    });
    Menu("MenuFilePropDefinitions");
    // The first OK's values, Woodland and Crown fire, must still be there after the refused OK and
    // its Cancel.
    stored();
    CheckAfterReopen({stored});
}

// OK refused because a transition type would have no group stores nothing:
// the project is not marked, its results and menus stay, and the rows typed
// stay in the window for the user to mend or give up.
TEST_F(TypedWindows, DefinitionsOKRefusedForATypeWithoutAGroupChangesNothing) {
    // The expected message is compared byte for byte, so the escaped bytes in it must stay exactly
    // as written.
    const std::string noGroup =
        "Each Transition Type must be\xC2\xA0" "assigned to at least one Transition Group. Please correct this "
        "using the Types button on the Transition Groups tab\xC2\xA0" "before proceeding.";
    struct Row {
        const char* name;
        bool renameCoverType;   // a tab that passes its own checks is changed too
    } const rows[] = {{"NewTypeAlone", false}, {"NewTypeBesideACoverTypeName", true}};
    // Running the model first gives valid results, so the test can show a refused OK does not mark
    // them stale.
    Menu("MenuRunStartModel");
    ASSERT_TRUE(ResultsAreValid()) << Shown();
    std::string forest = "410";
    const int16_t forestNumber = GetCoverTypeNumber(forest);
    const std::string forestName = GetCoverTypeName(forestNumber);
    ASSERT_EQ(forestName, "Forest");
    // The count of types before any edit, compared after each refusal to show BUG was never added.
    const int16_t types = model().gNumTransTypes;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        OnModal<frmDefinitions>([&](frmDefinitions& d) {
            if (r.renameCoverType) {
                ClickTab(d.DefTabs, TabCoverTypes);
                TypeIntoCell(d.vsFlex[TabCoverTypes], 0, ColName, "Woodland", Qt::Key_Tab);
                // Confirms the renamed row is the 410 cover type that forestNumber refers to.
                ASSERT_EQ(d.vsFlex[TabCoverTypes]->item(0, ColCode)->text(), "410");
            }
            ClickTab(d.DefTabs, TabTransTypes);
            QTableWidget* grid = d.vsFlex[TabTransTypes];
            Click(d.cmdNew[TabTransTypes]);
            const int row = grid->rowCount() - 1;
            // The new type BUG is given a code and name but no transition group, which is what
            // makes OK refuse.
            TypeIntoCell(grid, row, ColCode, QStringLiteral("BUG"), Qt::Key_Tab);
            TypeIntoCell(grid, row, ColName, QStringLiteral("Beetles"), Qt::Key_Tab);
            Click(d.cmdOK);
            EXPECT_EQ(host.messages.lastPrompt(), noGroup);
            EXPECT_TRUE(d.isVisible());
            // Under the window still open: nothing of the OK reached the project.
            EXPECT_FALSE(statusStrip().Modified());
            EXPECT_EQ(model().gNumTransTypes, types);
            EXPECT_EQ(GetTransTypeNumber("BUG"), -1);
            EXPECT_EQ(GetCoverTypeName(forestNumber), forestName);
            EXPECT_EQ(grid->item(row, ColName)->text(), "Beetles");
            Click(d.cmdCancel);
            // If Cancel did not close the window, it is closed here so the menu call can return
            // and the next row can run.
            if (d.isVisible()) {
                ADD_FAILURE() << "Cancel left the window open: " << Shown();
                d.done(QDialog::Rejected);
            }
        });
        Menu("MenuFilePropDefinitions");
        // The only message shown is the group refusal; Cancel raises none.
        EXPECT_EQ(shown().size(), 1u) << Shown();
        EXPECT_FALSE(statusStrip().Modified());
        EXPECT_TRUE(ResultsAreValid());
        // The graph menu is still enabled, so the refused OK did not clear the model's results.
        EXPECT_TRUE(form->Menu(QStringLiteral("MenuRunGraphResults"))->isEnabled());
        EXPECT_EQ(model().gNumTransTypes, types);
        EXPECT_EQ(GetCoverTypeName(forestNumber), forestName);
    }
}

// --- Regions ---------------------------------------------------------------------------------

TEST_F(TypedWindows, Regions) {
    struct Row {
        const char* name;
        const char* typed;   // the name answered to New's prompt
        const char* refusal;
        int regions;
    } const rows[] = {
        {"NewRegion", "East", "", 3},
        {"TakenName", "North", "That Region name already exists. Please enter another name for the new region.", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        // The queued input is taken as the answer to the name prompt that New raises.
        host.messages.inputs = {std::string(r.typed)};
        Menu("MenuFilePropMngRegion");
        Regions* w = Showing<Regions>();
        ASSERT_NE(w, nullptr);
        Click(w->cmdNew);
        if (*r.refusal) {
            // The refusal is expected as the second recorded message, at index 1.
            EXPECT_EQ(host.messages.shown.at(1).prompt, r.refusal);
        }
        Click(w->cmdOK);
        // The taken name leaves the count at 3: North, South and East from the first row.
        EXPECT_EQ(model().gNumRegions, r.regions);
    }
    CheckAfterReopen({[] {
        ASSERT_EQ(model().gNumRegions, 3);
        EXPECT_EQ(model().gRegionNames(3), "East");
    }});
}

// --- Run Settings ------------------------------------------------------------------------------

struct RunSettingsEdit {
    const char* name;
    int tab;
    // Chooses which box of the open window to type into, so one row table covers both tabs.
    std::function<QLineEdit*(frmRunSettings&)> box;
    const char* typed;
    const char* warning;
    Check check;
};

TEST_F(TypedWindows, RunSettings) {
    const RunSettingsEdit rows[] = {
        // A new project's regions start with an area of 100; the one not typed keeps it.
        {"AreaOfTheFirstRegion", 1, [](frmRunSettings& d) { return d.txtArea; }, "250", "",
         [] {
             EXPECT_EQ(model().gRegionArea(1), 250);
             EXPECT_EQ(model().gRegionArea(2), 100);
         }},
        {"Timesteps", 0, [](frmRunSettings& d) { return d.txtGeneral[0]; }, "50", "",
         [] { EXPECT_EQ(runSettings().gYears, 50); }},
        {"Cells", 0, [](frmRunSettings& d) { return d.txtGeneral[1]; }, "400", "",
         [] { EXPECT_EQ(runSettings().gNumCells, 400); }},
        {"Simulations", 0, [](frmRunSettings& d) { return d.txtGeneral[2]; }, "3", "",
         [] { EXPECT_EQ(runSettings().gNumberMC, 3); }},
        {"TextAfterTheNumberIsIgnored", 0, [](frmRunSettings& d) { return d.txtGeneral[0]; }, "4x0", "",
         [] { EXPECT_EQ(runSettings().gYears, 4); }},
        {"TooManyCells", 0, [](frmRunSettings& d) { return d.txtGeneral[1]; }, "90000",
         "The number of cells was too large\r\nOnly 50,000 cells will be used",
         [] { EXPECT_EQ(runSettings().gNumCells, 50000); }},
    };
    // Rows run in order and some overwrite earlier ones, so a later value is what the model holds
    // afterwards.
    for (const RunSettingsEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        OnModal<frmRunSettings>([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, r.tab);
            TypeIntoBox(r.box(d), QString::fromLatin1(r.typed));
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        // No Run Settings window may be left showing once the menu call returns, which shows OK
        // closed it.
        EXPECT_EQ(Showing<frmRunSettings>(), nullptr);
        if (*r.warning) {
            EXPECT_EQ(host.messages.lastPrompt(), r.warning);
        } else {
            EXPECT_TRUE(shown().empty()) << Shown();
        }
        r.check();
    }

    // A proportion typed into the initial-conditions grid (class A's row).
    OnModal<frmRunSettings>([&](frmRunSettings& d) {
        ClickTab(d.tabOptions, 1);
        // Row 2 of the grid is class A's row, so the value lands in gICProportion for class 1.
        TypeIntoCell(d.gridIC, 2, icPropn, "0.6");
        Click(d.cmdOK);
    });
    Menu("MenuRunSettings");
    const Check proportion = [] {
        ASSERT_EQ(model().gICCount(1, 1), 1);
        EXPECT_FLOAT_EQ(model().gICProportion(1, 1, 1), 0.6f);
    };
    proportion();
    // Only checks not overwritten by a later row are repeated: Timesteps 50 gave way to 4 and
    // Cells 400 to the 50000 cap, so rows 1 and 2 would now fail.
    CheckAfterReopen({rows[0].check, rows[3].check, rows[4].check, rows[5].check, proportion});
}

// --- the attribute editors, from Run Settings -------------------------------------------------------

struct AttributeEdit {
    const char* name;
    // ProjectAttrs and HasAttr take the same numbers, with any value other than 0 or 1 treated as
    // calculated.
    int kind;   // 0 numeric, 1 categorical, 2 calculated
    const char* typed;
    const char* refusal;
};

// Picks the project's attribute set for a kind: 0 numeric, 1 categorical, anything else
// calculated; the result refers to the pointer the project holds.
const std::shared_ptr<CAttrs>& ProjectAttrs(int kind) {
    return kind == 0 ? gProject()->AttrNumerics() : kind == 1 ? gProject()->AttrCategoricals() : gProject()->AttCalcs();
}

// Walks the set with indexes from 1 to Count; a null set or a name not found gives false.
bool HasAttr(int kind, const std::string& name) {
    const auto& set = ProjectAttrs(kind);
    for (int i = 1; set && i <= set->Count(); ++i)
        if (set->Item(i)->Name() == name) return true;
    return false;
}

TEST_F(TypedWindows, AttributeEditors) {
    const AttributeEdit rows[] = {
        {"Numeric", 0, "Height", ""},
        {"NumericTakenName", 0, "Height", "Numeric attributes must have unique names."},
        {"Categorical", 1, "Owner", ""},
        {"Calculated", 2, "Carbon", ""},
        {"CalculatedUnnamed", 2, "", "Calculated attributes must have unique names."},
    };
    for (const AttributeEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        OnModal<frmRunSettings>([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            // The attribute window opens modally from a Run Settings button, so a second handler
            // is registered before that button is clicked.
            OnAnyModal([&](QWidget* w) {
                AttrGridView* names = nullptr;
                QPushButton *add = nullptr, *ok = nullptr, *cancel = nullptr;
                // The numeric and calculated editors share frmAttCalc2 and only the categorical
                // one differs, so the buttons and grid are picked by the window's class.
                if (auto* cat = qobject_cast<frmAttrCategorical*>(w)) {
                    names = cat->vsfDefinitions, add = cat->cmdDefNew, ok = cat->cmdOK, cancel = cat->cmdCancel;
                } else if (auto* num = qobject_cast<frmAttCalc2*>(w)) {
                    names = num->vsfDefinitions, add = num->cmdDefinitionsNew, ok = num->cmdOK, cancel = num->cmdCancel;
                }
                ASSERT_NE(names, nullptr) << w->metaObject()->className();
                Click(add);
                // With an empty name nothing is typed, leaving the new row unnamed for the
                // unnamed-attribute refusal.
                if (*r.typed) TypeIntoCell(names, names->rowCount() - 1, 0, QString::fromLatin1(r.typed));
                Click(ok);
                // A window still showing after OK means OK was refused, so its message is checked
                // and the window is left with Cancel.
                if (w->isVisible()) {
                    EXPECT_EQ(host.messages.lastPrompt(), r.refusal);
                    host.messages.answers = {mb::No};   // leave without saving
                    Click(cancel);
                }
            });
            Click(r.kind == 0 ? d.cmdNumericalAttr : r.kind == 1 ? d.cmdCategoricalAttr : d.cmdCalculated);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        if (!*r.refusal) {
            EXPECT_TRUE(shown().empty()) << Shown();
        }
        // A refused numeric row still finds Height, stored by the row before it; the unnamed
        // calculated row finds no attribute named with an empty string.
        EXPECT_EQ(HasAttr(r.kind, r.typed), !*r.refusal || r.kind == 0);
    }
    // Numeric and categorical sets are kept in the project's attribute file.
    host.files.answers.push_back((dir / "Typed.ATT").string());
    CheckAfterReopen({[] {
        EXPECT_TRUE(HasAttr(0, "Height"));
        EXPECT_TRUE(HasAttr(1, "Owner"));
        EXPECT_TRUE(HasAttr(2, "Carbon"));
        // A count of one shows the refused duplicate Height was not stored beside the first.
        EXPECT_EQ(ProjectAttrs(0)->Count(), 1);
    }});
}

// --- the transition windows and Class Properties ----------------------------------------------------

// One pathway of class A (p = 1, region 1).
double ProbOfA(int n) { return model().gPathProb(1, 1, 1, n).toNumber(); }

// Fails the test when Qt warns that a cell editor was committed or closed
// through a view that no longer holds it: the typed edit may be lost.
class ForeignEditorGuard {
public:
    // The previous handler is saved so it can be chained to and put back when the guard ends.
    ForeignEditorGuard() { previous_ = qInstallMessageHandler(&Record); }
    ~ForeignEditorGuard() {
        qInstallMessageHandler(previous_);
        // Any recorded warning fails the test; clearing it afterwards keeps one test's warnings
        // from failing the next.
        EXPECT_EQ(seen_, "");
        seen_.clear();
    }

private:
    // Only warnings with the given text are recorded; every message is still passed on to the
    // previous handler.
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg && message.contains(QLatin1String("does not belong to this view")))
            seen_ += message.toStdString() + "\n";
        if (previous_) previous_(type, context, message);
    }
    // The handler is a plain function pointer with no context, so its state lives in static
    // members shared by every guard; only one guard can be active at a time.
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::string seen_;
};

// A new pathway has a row for each region; its first region's row.
int NewPathwayRow(TransitionGridView* grid) { return grid->rowCount() - model().gNumRegions; }

struct CellEdit {
    int col;
    const char* typed;
};

// Types each cell of the row in turn; a refusal's message names the edit
// that failed, and the window is then left with Escape and Cancel.
void TypeCells(TransitionGridView* grid, int row, const std::vector<CellEdit>& cells) {
    // Each cell is committed with Tab before the next is typed, so cells are filled in the listed
    // order.
    for (const CellEdit& c : cells) TypeIntoCell(grid, row, c.col, QString::fromLatin1(c.typed), Qt::Key_Tab);
    // Pending events are run so that edits committed by the last Tab reach the grid before OK or
    // Cancel is clicked.
    QApplication::processEvents();
}

struct TransitionEdit {
    const char* name;
    bool newRow;
    std::vector<CellEdit> cells;
    const char* refusal;
    Check check;
};

void WorkTransitionWindow(ScriptedHost& host, TransitionsWindow& w, const TransitionEdit& r, QPushButton* newRow) {
    if (r.newRow) Click(newRow);
    // With two regions, a grid of 5 rows gives row 3 for a new pathway, which then holds rows 3
    // and 4.
    const int row = r.newRow ? NewPathwayRow(w.grid) : 0;
    TypeCells(w.grid, row, r.cells);
    if (*r.refusal) {
        EXPECT_EQ(host.messages.lastPrompt(), r.refusal);
        // Escape closes the cell editor still open after the refusal, before the window is
        // cancelled.
        PressKey(w.grid, Qt::Key_Escape);
        // No is queued for the question Cancel raises, so the window is left without saving the
        // refused edit.
        host.messages.answers = {mb::No};
        Click(w.cmdCancel);
    } else {
        Click(w.cmdOK);
    }
}

TEST_F(TypedWindows, ProbabilisticTransitions) {
    const ForeignEditorGuard guard;
    // The type is chosen by typing its first letter on the list cell.
    const TransitionEdit rows[] = {
        {"NewFire", true, {{pcFromBox, "A"}, {pcType, "F"}, {pcProb, "0.1"}, {pcToBox, "B"}}, "",
         [] {
             ASSERT_EQ(model().gClassPathCount(1, 1), 1);
             EXPECT_DOUBLE_EQ(ProbOfA(1), 0.1);
             EXPECT_EQ(model().gPathToStage(1, 1, 1), 2);
         }},
        {"ProbabilityChanged", false, {{pcProb, "0.25"}}, "", [] { EXPECT_DOUBLE_EQ(ProbOfA(1), 0.25); }},
        {"ProbabilityOverOne", false, {{pcProb, "2"}}, "Probability and Proportion must be in the range 0.00 to 1.00",
         [] { EXPECT_DOUBLE_EQ(ProbOfA(1), 0.25); }},
    };
    std::vector<Check> checks;
    for (const TransitionEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        // New Dist adds the pathway for the new row; rows with newRow false leave it unclicked.
        OnModal<frmProbabilistic>([&](frmProbabilistic& w) { WorkTransitionWindow(host, w, r, w.cmdNewDist); });
        Menu("MenuDiagramEditPathwaysProb");
        if (!*r.refusal) {
            // A row that passed must leave no complaint recorded; a refused row is only checked
            // through its model value.
            EXPECT_EQ(Complaints(), "");
        }
        r.check();
    }
    CheckAfterReopen({[] {
        // One pathway, not two, shows the refused edit did not add or change a pathway.
        ASSERT_EQ(model().gClassPathCount(1, 1), 1);
        EXPECT_DOUBLE_EQ(ProbOfA(1), 0.25);
        EXPECT_EQ(model().gPathToStage(1, 1, 1), 2);
    }});
}

TEST_F(TypedWindows, DeterministicTransitions) {
    const ForeignEditorGuard guard;
    const TransitionEdit rows[] = {
        {"SuccessorTyped", false, {{dcToBox, "b"}}, "", [] { EXPECT_EQ(model().gDetSuccessor(1), 2); }},
        {"NoSuchClass", false, {{dcToBox, "Q"}}, "Class Q does not exist.\nPlease enter a different letter",
         [] { EXPECT_EQ(model().gDetSuccessor(1), 2); }},
    };
    std::vector<Check> checks;
    for (const TransitionEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        // The deterministic window has no new-row button, so null is passed and none of its rows
        // asks for a new row.
        OnModal<frmDeterministic>([&](frmDeterministic& w) { WorkTransitionWindow(host, w, r, nullptr); });
        Menu("MenuDiagramEditPathwaysDeterm");
        if (!*r.refusal) {
            EXPECT_EQ(Complaints(), "");
        }
        r.check();
        checks.push_back(r.check);
    }
    CheckAfterReopen(checks);
}

TEST_F(TypedWindows, ClassProperties) {
    const ForeignEditorGuard guard;
    // A fire pathway of A to edit, made in the Probabilistic Transitions window.
    const TransitionEdit fire = {"Fire", true, {{pcFromBox, "A"}, {pcType, "F"}, {pcProb, "0.1"}, {pcToBox, "B"}}, "", {}};
    OnModal<frmProbabilistic>([&](frmProbabilistic& w) { WorkTransitionWindow(host, w, fire, w.cmdNewDist); });
    Menu("MenuDiagramEditPathwaysProb");
    ASSERT_EQ(model().gClassPathCount(1, 1), 1) << Shown();

    struct Row {
        const char* name;
        bool determ;
        bool newRow;   // typed into the pathway that New adds
        std::vector<CellEdit> cells;
        Check check;
    } const rows[] = {
        {"Successor", true, false, {{dcToBox, "B"}}, [] { EXPECT_EQ(model().gDetSuccessor(1), 2); }},
        {"Probability", false, false, {{pcProb, "0.3"}}, [] { EXPECT_DOUBLE_EQ(ProbOfA(1), 0.3); }},
        {"LettersAreNotTaken", false, false, {{pcProb, "0.0x5"}}, [] { EXPECT_DOUBLE_EQ(ProbOfA(1), 0.05); }},
        {"NewPathway", false, true, {{pcType, "W"}, {pcProb, "0.2"}, {pcToBox, "A"}},
         [] {
             ASSERT_EQ(model().gClassPathCount(1, 1), 2);
             EXPECT_DOUBLE_EQ(ProbOfA(2), 0.2);
             EXPECT_EQ(model().gPathToStage(1, 1, 2), 1);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        // The queued answer "A" names the class that Change asks for, so each row opens class A's
        // properties.
        host.messages.inputs = {std::string("A")};
        Menu("MenuChange");
        SourceFrm* w = Showing<SourceFrm>();
        ASSERT_NE(w, nullptr) << Shown();
        if (r.newRow) Click(w->cmdNewDist);
        // The deterministic grid edits row 0; a new pathway's row is found in the probabilistic
        // grid.
        TypeCells(r.determ ? w->gridDeterm : w->gridProb, r.newRow ? NewPathwayRow(w->gridProb) : 0, r.cells);
        Click(w->cmdOK);
        // Pending events are run so the window's close after OK is done before checking that none
        // is showing.
        QApplication::processEvents();
        EXPECT_EQ(Showing<SourceFrm>(), nullptr);
        EXPECT_EQ(Complaints(), "");
        r.check();
    }
    // rows[1] is left out because rows[2] replaced its 0.3 with 0.05 on the same pathway.
    CheckAfterReopen({rows[0].check, rows[2].check, rows[3].check});
}

}  // namespace

// The program closes with a Class Properties window still open: the window
// takes itself off the main window's list while that window is whole.
TEST_F(TypedWindows, ClassWindowOpenWhenTheProgramCloses) {
    host.messages.inputs = {std::string("A")};
    Menu("MenuChange");
    ASSERT_NE(Showing<SourceFrm>(), nullptr) << Shown();
    // Destroying the main window while the Class Properties window is open is the case under test.
    form.reset();
    // Pending events are run so any deletion queued by the main window's destruction is done
    // before the check.
    QApplication::processEvents();
    EXPECT_EQ(Showing<SourceFrm>(), nullptr);
}
