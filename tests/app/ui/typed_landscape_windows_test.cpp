// The landscape and transition-type multiplier windows opened through their
// menus and buttons, worked with clicks and typed keys and closed with OK;
// the model then holds what was typed, and after a save and a reopen so
// does the database or the window's own file.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "app_fixture.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/transitions/ProbGrid.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "multipliers/landscape/ui/frmLCFDist.h"
#include "multipliers/landscape/ui/frmLCFVars.h"
#include "multipliers/landscape/ui/frmLandMult.h"
#include "multipliers/landscape/ui/frmTSDGroups.h"
#include "multipliers/landscape/ui/frmTransMult.h"
#include "multipliers/landscape/ui/frmTrend.h"
#include "run/ui/frmRunSettings.h"

namespace {

using Check = std::function<void()>;

// The index of the transition type named.
int TypeIndex(const std::string& name) {
    for (int t = 1; t <= model().gNumTransTypes; ++t)
        if (model().gTransTypeNames(t) == name) return t;
    ADD_FAILURE() << "no type " << name;
    return 0;
}
int Fire() { return TypeIndex("Fire"); }
int Wind() { return TypeIndex("Wind"); }

// A check box is clicked on its box, not somewhere in its stretched width.
void ClickBox(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The first row whose cell in column col reads text; -1 when none.
int RowOf(QTableWidget* grid, int col, const QString& text) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, col) && grid->item(r, col)->text().trimmed() == text) return r;
    return -1;
}

// Moves into a list box (as Tab would) and picks an entry by typing its first letters.
void TypeIntoCombo(QComboBox* combo, const QString& text) {
    Activate(combo);
    combo->setFocus();
    TypeKeys(combo, text);
}

// As a mouse sends a double-click: the second press comes as the double-click.
void DoubleClick(QWidget* w, QPoint at) {
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// An entry of the window's own menu bar, clicked by its caption.
void WindowMenu(QWidget* window, const QString& menu, const QString& entry) {
    QMenuBar* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* top : bar->actions()) {
        if (top->text().remove('&') != menu) continue;
        for (QAction* a : top->menu()->actions())
            if (a->text().remove('&') == entry) {
                a->trigger();
                QApplication::processEvents();
                return;
            }
    }
    FAIL() << "no menu entry " << menu.toStdString() << " > " << entry.toStdString();
}

// One typed edit of a multiplier window.
struct MultiplierEdit;

class LandscapeWindows : public KelvoApp {
protected:
    LandscapeWindows() {
        NewProject({"North", "South"});
        NewClass("FOR", "Seed");
        NewClass("FOR", "Pole");
        // A fire pathway of A puts fire in use; wind stays unused.
        TypeFirePathway();
        EXPECT_EQ(model().gTransTypeInUse(Fire()), 1) << Shown();
        SaveAs("Landscape");
        host.messages.shown.clear();
    }

    // Run Settings > Options: ticks the option's box when it is not yet
    // ticked, works the window its button opens, then OK.
    template <class W>
    void FromRunSettings(std::function<QCheckBox*(frmRunSettings&)> box,
                         std::function<QPushButton*(frmRunSettings&)> button, std::function<void(W&)> act) {
        OnModal<frmRunSettings>([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            if (!box(d)->isChecked()) ClickBox(box(d));
            ASSERT_TRUE(button(d)->isEnabled());
            OnModal<W>(act);
            Click(button(d));
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        EXPECT_EQ(Showing<frmRunSettings>(), nullptr);
    }

    // A numeric attribute named in its editor, opened from Run Settings.
    void NewNumericAttribute(const QString& name) {
        OnModal<frmRunSettings>([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            OnModal<frmAttCalc2>([&](frmAttCalc2& a) {
                Click(a.cmdDefinitionsNew);
                TypeIntoCell(a.vsfDefinitions, a.vsfDefinitions->rowCount() - 1, 0, name);
                Click(a.cmdOK);
            });
            Click(d.cmdNumericalAttr);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
    }

    // A double-click on the first variable's Dists cell links fire through
    // the disturbance dialog.
    void LinkFire(frmLCFVars* w) {
        OnModal<frmLCFDist>([](frmLCFDist& d) {
            QTreeWidget* tree = d.gridDist();
            QTreeWidgetItem* fires = tree->topLevelItem(0);
            ASSERT_NE(fires, nullptr);
            EXPECT_EQ(fires->text(0), "Fires");
            DoubleClick(tree->viewport(), tree->visualItemRect(fires).center());
            ASSERT_EQ(d.lstDist()->count(), 1);
            EXPECT_EQ(d.lstDist()->item(0)->text(), "Fire");
            Click(d.findChild<QPushButton*>("cmdOK"));
        });
        DoubleClick(w->gridDef->viewport(), w->gridDef->visualRect(w->gridDef->model()->index(0, 8)).center());
    }

    void WorkMultiplierWindow(const char* menu, int row, const MultiplierEdit& r);
    void WorkMultiplierRows(const char* menu, int row, const std::vector<MultiplierEdit>& rows,
                            const MArray<Variant, 2>& table, const bool& on);
    void SaveMultiplierFile(const char* menu, const std::filesystem::path& file);

    // Types a value into a cell. A text that is not a number brings the
    // question naming the number it starts with, answered with `answer`; a
    // refused text stays in the cell's editor, as typed, until Escape.
    void TypeValue(QTableWidget* grid, int row, int col, const char* typed, int answer, const char* startsWith) {
        if (answer) host.messages.answers = {answer};
        TypeIntoCell(grid, row, col, QString::fromLatin1(typed));
        if (!answer) return;
        EXPECT_EQ(LastShown(), std::string("The value you entered was not a number. \nIt will be replaced with the "
                                           "value:     ") +
                                   (answer == mb::Yes ? startsWith : "0") + "\nContinue?");
        if (answer != mb::No) return;
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(Focused(grid));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QString::fromLatin1(typed));
        PressKey(grid, Qt::Key_Escape);
    }

    std::string LastShown() const { return shown().empty() ? "" : shown().back().prompt; }

    void CheckAfterReopen(const std::vector<Check>& checks) {
        Save();
        Reopen();
        ASSERT_EQ(model().gProjectName, projectName.toStdString()) << Shown();
        for (const Check& c : checks) c();
    }
};

// --- TSD groups ----------------------------------------------------------------------------------

// The group of type index t.
int TSDGroupOf(int t) {
    const auto& dict = model().gTSDGroupDict;
    const auto it = dict.find(model().gTypeCodeByIndex(t));
    return it == dict.end() ? 0 : it->second;
}

TEST_F(LandscapeWindows, TSDGroups) {
    enum Close { OK, EscapeSaving, EscapeNotSaving };
    struct Row {
        const char* name;
        std::function<void(frmTSDGroups&)> work;
        Close close;
        int fire, wind;   // the groups after
    } const rows[] = {
        {"FireToWinds",
         [](frmTSDGroups& w) {
             auto* combo = qobject_cast<QComboBox*>(w.vsFlex->cellWidget(RowOf(w.vsFlex, 2, "Fire"), 3));
             ASSERT_NE(combo, nullptr);
             TypeIntoCombo(combo, "W");
         },
         OK, 2, 0},
        {"LeftWithoutSaving",
         [](frmTSDGroups& w) {
             TypeIntoCombo(qobject_cast<QComboBox*>(w.vsFlex->cellWidget(RowOf(w.vsFlex, 2, "Fire"), 3)), "F");
         },
         EscapeNotSaving, 2, 0},
        {"LeftSaving",
         [](frmTSDGroups& w) {
             TypeIntoCombo(qobject_cast<QComboBox*>(w.vsFlex->cellWidget(RowOf(w.vsFlex, 2, "Fire"), 3)), "F");
         },
         EscapeSaving, 1, 0},
        {"EveryTypeToWinds",
         [](frmTSDGroups& w) {
             TypeIntoCombo(w.cboTSDGroup, "W");
             Click(w.cmdBulkSet);
         },
         OK, 2, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        FromRunSettings<frmTSDGroups>([](frmRunSettings& d) { return d.chkUseTSD; },
                                      [](frmRunSettings& d) { return d.cmdSelectTSD; },
                                      [&](frmTSDGroups& w) {
                                          r.work(w);
                                          if (r.close == OK) {
                                              Click(w.cmdOK);
                                              return;
                                          }
                                          host.messages.answers = {r.close == EscapeSaving ? mb::Yes : mb::No};
                                          PressKey(w.vsFlex, Qt::Key_Escape);
                                          EXPECT_EQ(LastShown(), "Do you want to save the changes?");
                                      });
        EXPECT_EQ(Complaints(), r.close == OK ? "" : "[Do you want to save the changes?] ");
        EXPECT_EQ(TSDGroupOf(Fire()), r.fire);
        EXPECT_EQ(TSDGroupOf(Wind()), r.wind);
    }
    CheckAfterReopen({[] {
        EXPECT_EQ(TSDGroupOf(Fire()), 2);
        EXPECT_EQ(TSDGroupOf(Wind()), 2);
        EXPECT_TRUE(runSettings().gUseTSD);
    }});
}

// --- transition multipliers ---------------------------------------------------------------------

TEST_F(LandscapeWindows, TransitionMultipliers) {
    struct Row {
        const char* name;
        const char* region;   // the row typed into; "" for the bulk change
        const char* typed;
        bool ok;
        float north, south;   // fire's multipliers after
    } const rows[] = {
        {"North", "North", "1.5", true, 1.5f, 1.0f},
        {"LettersAreNotTaken", "South", "0.x5", true, 1.5f, 0.5f},
        {"FourDigitsAtMost", "North", "12345", true, 1234.0f, 0.5f},
        {"Cancelled", "South", "3", false, 1234.0f, 0.5f},
        {"EveryRegion", "", "2.25", true, 2.25f, 2.25f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        FromRunSettings<frmTransMult>([](frmRunSettings& d) { return d.chkMult[0]; },
                                      [](frmRunSettings& d) { return d.cmdTransMult; },
                                      [&](frmTransMult& w) {
                                          if (*r.region) {
                                              int row = -1;
                                              for (int i = 0; i < w.vsfTransMult->rowCount(); ++i)
                                                  if (w.vsfTransMult->item(i, 0)->text() == r.region &&
                                                      w.vsfTransMult->item(i, 4)->text() == "Fire")
                                                      row = i;
                                              ASSERT_GE(row, 0);
                                              TypeIntoCell(w.vsfTransMult, row, 5, QString::fromLatin1(r.typed));
                                          } else {
                                              TypeIntoBox(w.txtBulkSet, QString::fromLatin1(r.typed));
                                              Click(w.cmdBulkSet);
                                          }
                                          Click(r.ok ? w.cmdOK : w.cmdCancel);
                                      });
        EXPECT_EQ(Complaints(), "");
        EXPECT_FLOAT_EQ(model().gProbMult(1, Fire()), r.north);
        EXPECT_FLOAT_EQ(model().gProbMult(2, Fire()), r.south);
        EXPECT_FLOAT_EQ(model().gProbMult(1, Wind()), 1.0f);
    }
    CheckAfterReopen({[] {
        EXPECT_FLOAT_EQ(model().gProbMult(1, Fire()), 2.25f);
        EXPECT_FLOAT_EQ(model().gProbMult(2, Fire()), 2.25f);
        EXPECT_FLOAT_EQ(model().gProbMult(1, Wind()), 1.0f);
    }});
}

// --- trend ------------------------------------------------------------------------------------------

// The trend points of type t: (timestep, value text) in the order stored.
std::vector<std::pair<int, std::string>> TrendOf(int t) {
    std::vector<std::pair<int, std::string>> points;
    const Model& m = model();
    for (int k = 1; k <= m.gTrendValues.UBound(2); ++k)
        if (!m.gTrendValues(t, k).isEmpty()) points.emplace_back(m.gTrendSteps(t, k), m.gTrendValues(t, k).toText());
    return points;
}

TEST_F(LandscapeWindows, Trend) {
    using Points = std::vector<std::pair<int, std::string>>;
    struct Row {
        const char* name;
        int step;
        const char* typed;
        int answer;   // to the question on a value that is not a number
        Points after;
    } const rows[] = {
        {"Start", 0, "1", 0, {{0, "1"}}},
        {"End", 20, "2.5", 0, {{0, "1"}, {20, "2.5"}}},
        {"Middle", 10, "1.5", 0, {{0, "1"}, {10, "1.5"}, {20, "2.5"}}},
        {"NumberItStartsWith", 10, "3x", mb::Yes, {{0, "1"}, {10, "3"}, {20, "2.5"}}},
        {"NotANumberRefused", 10, "abc", mb::No, {{0, "1"}, {10, "3"}, {20, "2.5"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        Menu("MenuVarTrendEdit");
        frmTrend* w = Showing<frmTrend>();
        ASSERT_NE(w, nullptr);
        // A new project starts with the trend multipliers turned off.
        if (w->MenuMultOff->isChecked()) WindowMenu(w, "Multipliers", "Trend Multipliers OFF");
        ClickCell(w->gridDist, RowOf(w->gridDist, 1, "Fire"), 1);
        // The grid of the years and interval typed, with the values stored before.
        TypeIntoBox(w->txtYears, "20");
        TypeIntoBox(w->txtStep, "10");
        Click(w->cmdApply);
        ASSERT_TRUE(w->gridMult->isVisible()) << Shown();
        ASSERT_EQ(w->gridMult->rowCount(), 21);
        const int row = r.step;
        ASSERT_FALSE(w->gridMult->isRowHidden(row));
        TypeValue(w->gridMult, row, 1, r.typed, r.answer, "3");
        for (const auto& [step, value] : r.after)
            EXPECT_EQ(w->gridMult->item(step, 1)->text().toStdString(), value);
        Click(w->cmdOK);
        QApplication::processEvents();
        EXPECT_EQ(Showing<frmTrend>(), nullptr);
        EXPECT_EQ(TrendOf(Fire()), r.after) << Shown();
        EXPECT_TRUE(runSettings().gDoTrend);
    }
    // The window's File > Save writes the trend file the project names.
    host.messages.shown.clear();
    Menu("MenuVarTrendEdit");
    host.files.answers.push_back((dir / "Landscape.TRD").string());
    WindowMenu(Showing<frmTrend>(), "File", "Save");
    Click(Showing<frmTrend>()->cmdCancel);
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(ReadFileBytes(dir / "Landscape.TRD").substr(0, 4), "FIRE") << ReadFileBytes(dir / "Landscape.TRD");
    CheckAfterReopen({[&] { EXPECT_EQ(TrendOf(Fire()), rows[4].after); }});
}

// --- landscape feedback variables ---------------------------------------------------------------

// The first feedback variable as the model holds it: fields 1..8.
std::vector<std::string> FirstVariable() {
    std::vector<std::string> fields;
    const Model& m = model();
    for (int f = 1; f <= 8 && m.gLCFDefs.InRange(1, f); ++f) fields.push_back(m.gLCFDefs(1, f).toText());
    return fields;
}

TEST_F(LandscapeWindows, FeedbackVariables) {
    // Without a numeric attribute the window only says so.
    Menu("MenuVarLCFDef");
    QApplication::processEvents();
    EXPECT_EQ(Showing<frmLCFVars>(), nullptr);
    EXPECT_EQ(Complaints(), "[You have no numerical attributes defined.] ");
    NewNumericAttribute("Height");
    ASSERT_EQ(Complaints(), "[You have no numerical attributes defined.] ");

    using Fields = std::vector<std::string>;
    const Fields typed = {"Cover", "0", "1", "10", "30", "60", "90", "1"};
    const char* const breaksRefused =
        "All breakpoints values must be between 0 and 100, and you must have a value in at least the first one. "
        "The problem is in row 1.";
    struct Row {
        const char* name;
        bool first;            // a fresh project's window has one empty row
        bool addRow;
        std::vector<std::pair<int, const char*>> cells;   // column, typed text (row 1)
        int answer;            // to a question OK asks
        const char* message;   // what OK shows
        bool closes;
        Fields after;
    } const rows[] = {
        {"NewVariable", true, false, {{1, "Cover"}, {3, "1"}, {4, "10"}, {5, "30"}, {6, "60"}, {7, "90"}}, 0, "", true,
         typed},
        {"Proportion", false, false, {{3, "0.5"}}, 0, "", true, {"Cover", "0", "0.5", "10", "30", "60", "90", "1"}},
        {"ProportionOverOneTakenAsOne", false, false, {{3, "2"}}, mb::No,
         "You must have a value between 0 and 1 in the proportion area column in row 1. The value will default to 1. "
         "Do you want to change this value?",
         true, typed},
        {"FirstBreakZero", false, false, {{4, "0"}}, 0, breaksRefused, false, typed},
        {"BreakOverHundred", false, false, {{7, "101"}}, 0, breaksRefused, false, typed},
        {"NoNameAsked", false, false, {{1, ""}}, mb::No,
         "You have not entered a name in row 1. Are you trying to delete this row?", false, typed},
        {"AddedRowLeftEmpty", false, true, {}, mb::Yes,
         "You have not entered a name in row 2. Are you trying to delete this row?", true, typed},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        Menu("MenuVarLCFDef");
        frmLCFVars* w = Showing<frmLCFVars>();
        ASSERT_NE(w, nullptr) << Shown();
        if (r.first) {
            ASSERT_EQ(w->gridDef->rowCount(), 1);
            TypeIntoCombo(qobject_cast<QComboBox*>(w->gridDef->cellWidget(0, 2)), "H");
        }
        if (r.addRow) Click(w->cmdAdd);
        for (const auto& [col, text] : r.cells) {
            if (*text) {
                TypeIntoCell(w->gridDef, 0, col, QString::fromLatin1(text), Qt::Key_Tab);
                continue;
            }
            // Emptied: F2 opens the editor with its text selected, Backspace clears it.
            ClickCell(w->gridDef, 0, col);
            PressKey(w->gridDef, Qt::Key_F2);
            PressKey(w->gridDef, Qt::Key_Backspace);
            PressKey(w->gridDef, Qt::Key_Tab);
        }
        if (r.first) {
            LinkFire(w);
            EXPECT_EQ(w->gridDef->item(0, 8)->text(), "1");
        }
        if (r.answer) host.messages.answers = {r.answer};
        Click(w->cmdOK);
        QApplication::processEvents();
        if (*r.message) {
            EXPECT_EQ(LastShown(), r.message);
        } else {
            EXPECT_EQ(Complaints(), "");
        }
        EXPECT_EQ(Showing<frmLCFVars>() == nullptr, r.closes);
        if (Showing<frmLCFVars>()) Click(w->cmdCancel);
        QApplication::processEvents();
        EXPECT_EQ(FirstVariable(), r.after);
        EXPECT_EQ(model().gLCFLinkTable(1, 0), 1);
        EXPECT_EQ(model().gLCFLinkTable(1, 1), Fire());
        EXPECT_EQ(model().gTypeLCF(Fire()), 1);
    }
    // The window's File > Save writes the feedback file the project names.
    host.messages.shown.clear();
    Menu("MenuVarLCFDef");
    host.files.answers.push_back((dir / "Landscape.LCF").string());
    WindowMenu(Showing<frmLCFVars>(), "File", "Save");
    Click(Showing<frmLCFVars>()->cmdCancel);
    EXPECT_EQ(Complaints(), "");
    EXPECT_NE(ReadFileBytes(dir / "Landscape.LCF").find("\"Cover\",\"Height\",1,10,30,60,90,1\r\nFIRE\r\n"),
              std::string::npos)
        << ReadFileBytes(dir / "Landscape.LCF");
    host.files.answers.push_back((dir / "Landscape.ATT").string());
    CheckAfterReopen({[&] {
        EXPECT_EQ(FirstVariable(), typed);
        EXPECT_EQ(model().gTypeLCF(Fire()), 1);
    }});
}

// --- landscape and feedback multipliers ------------------------------------------------------------

// Fire's six multipliers of a table (type, 1..6); -1 for none.
std::vector<double> FireMultipliers(const MArray<Variant, 2>& table) {
    std::vector<double> values;
    for (int k = 1; k <= 6; ++k) {
        const bool held = table.InRange(Fire(), k) && !table(Fire(), k).isEmpty();
        values.push_back(held ? table(Fire(), k).toNumber() : -1);
    }
    return values;
}

struct MultiplierEdit {
    const char* name;
    int col;
    const char* typed;
    int answer;   // to the question on a value that is not a number
    bool ok;
    std::vector<double> after;
};

// Types one value into row `row` of the window its menu opens, then OK or Cancel.
void LandscapeWindows::WorkMultiplierWindow(const char* menu, int row, const MultiplierEdit& r) {
    host.messages.shown.clear();
    Menu(menu);
    frmLandMult* w = Showing<frmLandMult>();
    ASSERT_NE(w, nullptr);
    // A new project starts with these multipliers turned off.
    if (w->action("MenuMultOff")->isChecked()) WindowMenu(w, "Multipliers", "Turn off multipliers");
    QTableWidget* grid = w->gridDist();
    if (grid->isRowHidden(row)) WindowMenu(w, "Multipliers", "Show all");
    TypeValue(grid, row, r.col, r.typed, r.answer, "1.5");
    Click(w->findChild<QPushButton*>(r.ok ? "OKButton" : "CancelButton"));
    QApplication::processEvents();
    EXPECT_EQ(Showing<frmLandMult>(), nullptr);
}

// Each edit in turn, then fire's multipliers in `table` and the switch `on`
// that OK sets.
void LandscapeWindows::WorkMultiplierRows(const char* menu, int row, const std::vector<MultiplierEdit>& rows,
                                          const MArray<Variant, 2>& table, const bool& on) {
    for (const MultiplierEdit& r : rows) {
        SCOPED_TRACE(r.name);
        WorkMultiplierWindow(menu, row, r);
        EXPECT_EQ(FireMultipliers(table), r.after) << Shown();
        EXPECT_TRUE(on);
    }
}

// The window's File > Save: the file chosen holds fire's line.
void LandscapeWindows::SaveMultiplierFile(const char* menu, const std::filesystem::path& file) {
    host.messages.shown.clear();
    Menu(menu);
    host.files.answers.push_back(file.string());
    WindowMenu(Showing<frmLandMult>(), "File", "Save");
    Click(Showing<frmLandMult>()->findChild<QPushButton*>("CancelButton"));
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(ReadFileBytes(file).substr(0, 4), "FIRE") << ReadFileBytes(file);
}

TEST_F(LandscapeWindows, LandscapeMultipliers) {
    // Typed into the group's row (the only one shown): the value goes to each of its types.
    const std::vector<MultiplierEdit> rows = {
        // A row's last value holds on to 100 percent.
        {"AtZero", 3, "0.5", 0, true, {0.5, -1, -1, -1, -1, 0.5}},
        {"AtHundred", 8, "2", 0, true, {0.5, -1, -1, -1, -1, 2}},
        {"NumberItStartsWith", 5, "1.5x", mb::Yes, true, {0.5, -1, 1.5, -1, -1, 2}},
        {"NotANumberRefused", 6, "abc", mb::No, false, {0.5, -1, 1.5, -1, -1, 2}},
        {"Cancelled", 4, "3", 0, false, {0.5, -1, 1.5, -1, -1, 2}},
    };
    WorkMultiplierRows("MenuVarLandscapeEdit", 0, rows, model().gLandscapeMults, runSettings().gDoLandscape);
    SaveMultiplierFile("MenuVarLandscapeEdit", dir / "Landscape.LCM");
    // The project keeps the switch but not the file's name: the file is opened again.
    CheckAfterReopen({[] { EXPECT_TRUE(runSettings().gDoLandscape); }});
    host.files.answers.push_back((dir / "Landscape.LCM").string());
    Menu("MenuVarLandscapeOpen");
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(FireMultipliers(model().gLandscapeMults), rows[4].after);
}

TEST_F(LandscapeWindows, FeedbackMultipliers) {
    // Without a feedback variable the window only says so.
    Menu("MenuVarLCFEdit");
    QApplication::processEvents();
    EXPECT_EQ(Showing<frmLandMult>(), nullptr);
    EXPECT_NE(Complaints().find("No landscape feedback groups have been defined."), std::string::npos) << Shown();

    // Variable Cover of attribute Height, fire linked to it, kept in its file.
    NewNumericAttribute("Height");
    Menu("MenuVarLCFDef");
    frmLCFVars* vars = Showing<frmLCFVars>();
    ASSERT_NE(vars, nullptr);
    TypeIntoCombo(qobject_cast<QComboBox*>(vars->gridDef->cellWidget(0, 2)), "H");
    for (const auto& [col, text] : {std::pair{1, "Cover"}, {3, "1"}, {4, "50"}})
        TypeIntoCell(vars->gridDef, 0, col, QString::fromLatin1(text), Qt::Key_Tab);
    LinkFire(vars);
    host.files.answers.push_back((dir / "Landscape.LCF").string());
    WindowMenu(vars, "File", "Save");
    Click(vars->cmdOK);
    QApplication::processEvents();
    ASSERT_EQ(Showing<frmLCFVars>(), nullptr) << Shown();

    // Typed into fire's row below the variable's: columns 2..7, 0 to 100 percent.
    const std::vector<MultiplierEdit> rows = {
        {"AtZero", 2, "0.8", 0, true, {0.8, -1, -1, -1, -1, 0.8}},
        {"AtHundred", 7, "2", 0, true, {0.8, -1, -1, -1, -1, 2}},
        {"NumberItStartsWith", 3, "1.5x", mb::Yes, true, {0.8, 1.5, -1, -1, -1, 2}},
        {"NotANumberRefused", 4, "abc", mb::No, false, {0.8, 1.5, -1, -1, -1, 2}},
        {"Cancelled", 5, "3", 0, false, {0.8, 1.5, -1, -1, -1, 2}},
    };
    WorkMultiplierRows("MenuVarLCFEdit", 1, rows, model().gLFMults, runSettings().gDoLCF);
    SaveMultiplierFile("MenuVarLCFEdit", dir / "Landscape.LFM");
    host.files.answers.push_back((dir / "Landscape.ATT").string());
    CheckAfterReopen({[&] {
        EXPECT_TRUE(runSettings().gDoLCF);
        EXPECT_EQ(FireMultipliers(model().gLFMults), rows[4].after);
    }});
}

}  // namespace
