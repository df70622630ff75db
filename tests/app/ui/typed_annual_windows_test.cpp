// The annual and temporal multiplier windows opened through their menus and
// buttons, worked with clicks and typed keys, closed with OK; the model then
// holds what was typed, and after a save and a reload (of the project or of
// the window's own file) so does the database or the file.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app_fixture.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "editors/transitions/ProbGrid.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "graphs/ui/GraphChart.h"
#include "multipliers/annual/AnnualMultGenerator.h"
#include "multipliers/annual/TemporalSequencing.h"
#include "multipliers/annual/ui/AnnualGrid.h"
#include "multipliers/annual/ui/TemporalWindows.h"
#include "multipliers/annual/ui/frmAnnMult.h"
#include "multipliers/annual/ui/frmDefYSG.h"
#include "multipliers/annual/ui/frmYTMult.h"
#include "run/ui/frmRunSettings.h"

namespace {

using Check = std::function<void()>;

// The type index of a transition type name; 0 when none.
int TypeIndex(const std::string& name) {
    const Model& m = model();
    for (int t = 1; t <= m.gNumTransTypes; ++t)
        if (m.gTransTypeNames(t) == name) return t;
    return 0;
}

// Clicks the cell, empties it with Delete and types the text: these grids
// edit the current cell key by key, with no editor of their own.
void TypeIntoGridCell(AnnualGrid* grid, int row, int col, const QString& text) {
    Activate(grid);
    grid->setFocus();
    ClickCell(grid, row, col);
    PressKey(grid, Qt::Key_Delete);
    TypeKeys(grid, text);
}

QString GridText(const AnnualGrid* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

// A list entry chosen with a mouse click.
void ClickItem(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

// The window's button or menu item of that caption.
QPushButton* Button(QWidget* w, const char* caption) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == QString::fromLatin1(caption)) return b;
    ADD_FAILURE() << "no button " << caption;
    return nullptr;
}
QAction* MenuItem(QWidget* w, const char* caption) {
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == QString::fromLatin1(caption)) return a;
    ADD_FAILURE() << "no menu item " << caption;
    return nullptr;
}

// An option button or check box clicked on its mark: the button can be
// wider than its mark and caption, and a click beside them does nothing.
void ClickOption(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TypedAnnualWindows : public KelvoApp {
protected:
    TypedAnnualWindows() {
        NewProject({"North"});
        NewClass("FOR", "Seed");
        NewClass("FOR", "Pole");
        TypeFirePathway();
        SaveAs("Annual");
        fire = TypeIndex("Fire");
        host.messages.shown.clear();
    }

    // Variation > Define YSG, worked by act.
    void InYsgEditor(std::function<void(frmDefYSG&)> act) {
        OnModal<frmDefYSG>(std::move(act));
        Menu("MenuVarYSG");
    }
    void InYtmEditor(std::function<void(frmYTMult&)> act) {
        OnModal<frmYTMult>(std::move(act));
        Menu("MenuVarTypeMult");
    }

    // One group "Wet" of the fire type, its shares typed in; and the fire
    // type's five year-type multipliers typed on its transition group's row.
    void FireGroup(const QString& multiplier) {
        InYsgEditor([this](frmDefYSG& w) {
            TypeIntoGridCell(w.gridYSG, 0, 0, "Wet");
            for (int k = 1; k <= 5; ++k) TypeIntoGridCell(w.gridYSG, 0, k, "20");
            AssignFire(w);
            Click(w.OKButton);
        });
        ASSERT_EQ(model().gTypeYSG(fire), 1) << Shown();
        InYtmEditor([&](frmYTMult& w) {
            for (int c = 4; c <= 8; ++c) TypeIntoGridCell(w.grid, 0, c, multiplier);
            Click(Button(&w, "&OK"));
        });
    }

    // Assign disturbances for the current row: the fire type of its group.
    void AssignFire(frmDefYSG& w) {
        OnModal<frmAddDist>([](frmAddDist& d) {
            ASSERT_EQ(d.listGroup->count(), 1);
            ClickItem(d.listGroup, d.listGroup->item(0)->text());
            ClickItem(d.lstDistType, "Fire");
            Click(Button(&d, "&OK"));
        });
        Click(w.AssignButton);
    }

    int fire = 0;
};

// --- year sequence groups -------------------------------------------------------------------

struct YsgEdit {
    const char* name;
    bool addRow;
    std::vector<std::pair<int, const char*>> cells;   // column, typed text, on the last row
    bool assignFire;
    bool recalc;
    const char* refusal;
    Check check;
};

TEST_F(TypedAnnualWindows, YearSequenceGroups) {
    const YsgEdit rows[] = {
        // A new project has one group without a name.
        {"NameAndShares", false, {{0, "Wet"}, {1, "10"}, {2, "20"}, {3, "40"}, {4, "20"}, {5, "10"}}, true, false, "",
         [this] {
             const Model& m = model();
             ASSERT_GE(m.gYSGNames.UBound(1), 1);
             EXPECT_EQ(m.gYSGNames(1), "Wet");
             EXPECT_FLOAT_EQ(m.gYSGFractions(1, 3), 0.4f);
             ASSERT_EQ(m.gYSGMembers(1, 0), 1);
             EXPECT_EQ(m.gYSGMembers(1, 1), fire);
             EXPECT_EQ(m.gTypeYSG(fire), 1);
         }},
        // Letters typed into a share are not taken; Recalc scales the row to 100.
        {"AddedRowRecalculated", true, {{0, "Dry"}, {1, "1"}, {5, "x3"}}, false, true, "",
         [] {
             const Model& m = model();
             ASSERT_EQ(m.gYSGNames.UBound(1), 2);
             EXPECT_EQ(m.gYSGNames(2), "Dry");
             EXPECT_FLOAT_EQ(m.gYSGFractions(2, 1), 0.25f);
             EXPECT_FLOAT_EQ(m.gYSGFractions(2, 2), 0.0f);
             EXPECT_FLOAT_EQ(m.gYSGFractions(2, 5), 0.75f);
             EXPECT_EQ(m.gYSGMembers(2, 0), 0);
         }},
        {"UnnamedRowRefused", true, {{0, ""}, {3, "100"}}, false, false,
         "You must enter a name for each YSG before continuing!",
         [] { EXPECT_EQ(model().gYSGNames.UBound(1), 2); }},
    };
    std::vector<Check> checks;
    for (const YsgEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        InYsgEditor([&](frmDefYSG& w) {
            if (r.addRow) Click(w.AddButton);
            const int row = w.gridYSG->rowCount() - 1;
            for (const auto& [col, text] : r.cells) TypeIntoGridCell(w.gridYSG, row, col, QString::fromLatin1(text));
            if (r.assignFire) AssignFire(w);
            if (r.recalc) Click(w.RecalcButton);
            Click(w.OKButton);
            if (*r.refusal) {
                ASSERT_TRUE(w.isVisible());
                EXPECT_EQ(host.messages.lastPrompt(), r.refusal);
                Click(w.CancelButton);
            }
        });
        if (!*r.refusal) {
            EXPECT_EQ(Complaints(), "");
        }
        r.check();
        if (!*r.refusal) checks.push_back(r.check);
    }

    // File > Save writes the groups; after the project is opened again File >
    // Load and OK bring them back.
    host.messages.shown.clear();
    const std::filesystem::path file = dir / "Groups.YSG";
    host.files.answers.push_back(file.string());
    InYsgEditor([](frmDefYSG& w) {
        w.MenuFileSave->trigger();
        Click(w.CancelButton);
    });
    EXPECT_EQ(FileText(file),
              " 2 \r\n"
              "\"Wet\"          10            20            40            20            10           1\r\n"
              "FIRE\r\n"
              "\"Dry\"          25            0             0             0             75           0\r\n");
    Save();
    Reopen();
    host.files.answers.push_back(file.string());
    InYsgEditor([](frmDefYSG& w) {
        w.MenuFileLoad->trigger();
        EXPECT_EQ(GridText(w.gridYSG, 1, 0), "Dry");
        Click(w.OKButton);
    });
    EXPECT_EQ(Complaints(), "");
    for (const Check& c : checks) c();
}

// A group file that does not load, or a load left with Cancel, never
// becomes the project's group file: the file it had is the one read when
// the project is opened again.
TEST_F(TypedAnnualWindows, GroupFileRecordedOnlyWhenLoadedAndKept) {
    FireGroup("2");
    const std::filesystem::path good = dir / "Good.YSG";
    host.files.answers.push_back(good.string());
    InYsgEditor([](frmDefYSG& w) {
        w.MenuFileSave->trigger();
        Click(w.CancelButton);
    });
    ASSERT_EQ(model().gProjectFiles(1), good.string());
    const std::filesystem::path unknown = dir / "Unknown.YSG";
    WriteFileBytes(unknown, " 1 \r\n\"Odd\"  20  20  20  20  20  1\r\nQUAKE\r\n");
    const std::filesystem::path other = dir / "Other.YSG";
    WriteFileBytes(other, " 1 \r\n\"Dry\"  50  50  0  0  0  1\r\nFIRE\r\n");
    const std::filesystem::path text = dir / "Text.YSG";
    WriteFileBytes(text, " 1 \r\n\"G1\" 0 0 abc 0 0 1\r\nFIRE\r\n");

    struct Row {
        const char* name;
        std::filesystem::path file;
        bool ok;
        const char* refusal;   // the start of the load's message
        std::string recorded;
        QStringList shown;     // the first group row after the load, up to its total
        const char* stored;    // the first group's name in the project afterwards
    } const rows[] = {
        {"UnknownCodeThenCancel", unknown, false, "\r\nThe following disturbance found in ", good.string(),
         {"Odd", "20", "20", "20", "20", "20", "100"}, "Wet"},
        // What was read before the text stays, and OK stores it.
        {"TextForAPercentageThenOK", text, true, "The following error occurred:\r\n\r\nType mismatch",
         good.string(), {"G1", "0", "0"}, "G1"},
        {"LoadedThenCancel", other, false, "", good.string(), {"Dry", "50", "50", "0", "0", "0", "100"}, "G1"},
        {"LoadedThenOK", other, true, "", other.string(), {"Dry", "50", "50", "0", "0", "0", "100"}, "Dry"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        host.files.answers.push_back(r.file.string());
        InYsgEditor([&](frmDefYSG& w) {
            w.MenuFileLoad->trigger();
            for (int c = 0; c < r.shown.size(); ++c) EXPECT_EQ(GridText(w.gridYSG, 0, c), r.shown[c]) << c;
            Click(r.ok ? w.OKButton : w.CancelButton);
        });
        if (*r.refusal) {
            ASSERT_FALSE(shown().empty());
            EXPECT_EQ(shown().front().prompt.rfind(r.refusal, 0), 0u) << Shown();
        } else {
            EXPECT_EQ(Complaints(), "");
        }
        EXPECT_EQ(model().gProjectFiles(1), r.recorded);
        EXPECT_EQ(model().gYSGNames(1), r.stored);
    }
    Save();
    Reopen();
    EXPECT_EQ(model().gProjectFiles(1), other.string());
    ASSERT_GE(model().gYSGNames.UBound(1), 1);
    EXPECT_EQ(model().gYSGNames(1), "Dry");
    EXPECT_EQ(model().gTypeYSG(fire), 1);
    EXPECT_EQ(Complaints(), "");

    // Variation > Open variation files reads the file with the same reader.
    host.messages.shown.clear();
    host.files.answers.push_back(text.string());
    Menu("MenuVarOpen");
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().back().prompt, "Error occurred in file '" + text.string() + "' at line 2");
    EXPECT_EQ(model().gProjectFiles(1), other.string());
}

// --- year-type multipliers ------------------------------------------------------------------

struct YtmEdit {
    const char* name;
    std::vector<std::pair<int, const char*>> cells;   // column, typed text
    bool onTypeRow;   // expands the group and types on the fire type's row
    const char* refusal;
    Check check;
};

TEST_F(TypedAnnualWindows, YearTypeMultipliers) {
    FireGroup("1");
    const std::string tooLarge(40, '9');
    const YtmEdit rows[] = {
        // A value on a collapsed group's row goes to each of its types.
        {"OnTheGroupRow", {{4, "1.5"}}, false, "", [this] { EXPECT_FLOAT_EQ(model().gYearTypeMults(1, fire), 1.5f); }},
        {"OnTheTypeRow", {{6, "2"}}, true, "",
         [this] {
             EXPECT_FLOAT_EQ(model().gYearTypeMults(3, fire), 2.0f);
             EXPECT_FLOAT_EQ(model().gYearTypeMults(1, fire), 1.5f);
         }},
        {"LettersAreNotTaken", {{8, "0x.5"}}, true, "", [this] { EXPECT_FLOAT_EQ(model().gYearTypeMults(5, fire), 0.5f); }},
        {"TooLargeRefused", {{7, tooLarge.c_str()}}, true,
         "Error occurred while saving the information. Do you wish try again?",
         [this] {
             EXPECT_FLOAT_EQ(model().gYearTypeMults(4, fire), 1.0f);
             EXPECT_FLOAT_EQ(model().gYearTypeMults(3, fire), 2.0f);
         }},
    };
    std::vector<Check> checks;
    for (const YtmEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        InYtmEditor([&](frmYTMult& w) {
            ASSERT_EQ(w.grid->rowCount(), 1);
            EXPECT_EQ(GridText(w.grid, 0, 3), "Wet");
            if (r.onTypeRow) {
                ClickCell(w.grid, 0, 0);
                ASSERT_EQ(GridText(w.grid, 1, 2), "Fire");
            }
            for (const auto& [col, text] : r.cells)
                TypeIntoGridCell(w.grid, r.onTypeRow ? 1 : 0, col, QString::fromLatin1(text));
            if (*r.refusal) host.messages.answers = {mb::Yes};   // try again: the window stays
            Click(Button(&w, "&OK"));
            if (*r.refusal) {
                ASSERT_TRUE(w.isVisible());
                EXPECT_EQ(host.messages.lastPrompt(), r.refusal);
                Click(Button(&w, "&Cancel"));
            }
        });
        if (!*r.refusal) {
            EXPECT_EQ(Complaints(), "");
        }
        r.check();
        if (!*r.refusal) checks.push_back(r.check);
    }

    // File > Save writes the table; the project opened again has none, and
    // File > Load and OK bring it back.
    host.messages.shown.clear();
    const std::filesystem::path file = dir / "Mults.YTM";
    host.files.answers.push_back(file.string());
    InYtmEditor([](frmYTMult& w) {
        MenuItem(&w, "Save")->trigger();
        Click(Button(&w, "&Cancel"));
    });
    EXPECT_EQ(FileText(file), "FIRE           1.5  1  2  1  .5 \r\n");
    Save();
    Reopen();
    FireGroup("");   // the groups are not kept in the project
    host.files.answers.push_back(file.string());
    InYtmEditor([](frmYTMult& w) {
        MenuItem(&w, "Load")->trigger();
        Click(Button(&w, "&OK"));
    });
    EXPECT_EQ(Complaints(), "");
    for (const Check& c : checks) c();
}

// --- the View and Generate Multipliers window and its options ---------------------------------

int Option(int position) { return model().gMultOptions(position); }

TEST_F(TypedAnnualWindows, AnnualMultipliers) {
    FireGroup("2");
    Menu("MenuVarAnnual");
    frmAnnMult* w = Showing<frmAnnMult>();
    ASSERT_NE(w, nullptr);

    // Multipliers > Options: "None" for the normalization, the years typed.
    struct Row {
        const char* name;
        const char* typed;
        int years;   // kept when the text is no number of years the generator holds
    } const rows[] = {
        {"Years", "20", 20},
        {"HalvesToEven", "12.5", 12},
        {"NotANumber", "1x", 12},
        {"MoreThanTheGeneratorHolds", "5000", 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OnModal<frmMultOpt>([&](frmMultOpt& d) {
            ClickOption(d.optNorm[2]);
            TypeIntoBox(d.txtGenYears, QString::fromLatin1(r.typed));
            Click(Button(&d, "&OK"));
        });
        w->MenuMultOptions->trigger();
        EXPECT_EQ(Option(annual::OptYears), r.years);
        EXPECT_EQ(Option(annual::OptNormalization), 2);
        EXPECT_FALSE(w->NormButton->isEnabled());
    }
    EXPECT_EQ(Shown(), "");

    // The group chosen with the keyboard, its fire type clicked; Generate
    // and Redraw draw the fire type's multipliers.
    Activate(w->dcYSG);
    w->dcYSG->setFocus();
    PressKey(w->dcYSG, Qt::Key_Down);
    ASSERT_EQ(w->dcYSG->currentText(), "Wet");
    ClickItem(w->listType, "Fire");
    Click(w->GenButton);
    Click(w->RedrawButton);
    EXPECT_TRUE(w->graphMult->isVisible());
    EXPECT_TRUE(w->graphProp->isVisible());
    EXPECT_EQ(Shown(), "");

    // A new project has the annual multipliers turned off: Multipliers >
    // Turn off turns them on. File > Save > Multiplier sequence, then OK
    // stores the sequence.
    ASSERT_TRUE(w->MenuMultOff->isChecked());
    w->MenuMultOff->trigger();
    const std::filesystem::path file = dir / "Fire.MSE";
    host.files.answers.push_back(file.string());
    w->MenuFileSaveMults->trigger();
    ASSERT_TRUE(std::filesystem::exists(file)) << Shown();
    Click(w->OKButton);
    QApplication::processEvents();
    EXPECT_EQ(Showing<frmAnnMult>(), nullptr);
    // The average is taken over the 100 simulated timesteps, the 12 generated years of 2 among them.
    EXPECT_EQ(host.messages.lastPrompt(),
              "The saved multipliers have not been normalized. Their range of averages is: 0.24-0.24");
    const Check stored = [this] {
        EXPECT_TRUE(runSettings().gDoVariations);
        EXPECT_FLOAT_EQ(model().gAnnualMults(1, fire), 2.0f);
        EXPECT_FLOAT_EQ(model().gAnnualMults(12, fire), 2.0f);
        EXPECT_FLOAT_EQ(model().gAnnualMults(13, fire), 1.0f);
    };
    stored();

    // The options and the switch are kept in the project; the sequence
    // comes back from its file.
    Save();
    Reopen();
    EXPECT_EQ(Option(annual::OptYears), 12);
    EXPECT_EQ(Option(annual::OptNormalization), 2);
    EXPECT_TRUE(runSettings().gDoVariations);
    FireGroup("1");
    host.messages.shown.clear();
    Menu("MenuVarAnnual");
    w = Showing<frmAnnMult>();
    ASSERT_NE(w, nullptr);
    host.files.answers.push_back(file.string());
    w->MenuFileLoadMults->trigger();
    Click(w->OKButton);
    // Now the years after the 12 read hold the 1 the opened project starts with.
    EXPECT_EQ(host.messages.lastPrompt(),
              "The saved multipliers have not been normalized. Their range of averages is: 1.12-1.12");
    stored();
}

// --- temporal multipliers ----------------------------------------------------------------------

void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

const char* const kTempHeader = "\"ProbabilisticTransitionType_Name\",\"Simulation\",\"Timestep\",\"Multiplier\"\r\n";

// An entry of the table; 1, no effect, for one the table does not hold.
double TempMult(int s, int y, int t) {
    const auto& a = model().gTemporalMults;
    return a.InRange(s, y, t) ? a(s, y, t) : 1.0;
}

struct TemporalEdit {
    const char* name;
    const char* button;    // the window's button clicked
    const char* file;      // the file the Load dialog is answered with, "" for none
    const char* message;   // the last message shown
    bool ok;               // OK, else Cancel
    Check check;
};

TEST_F(TypedAnnualWindows, TemporalMultipliers) {
    const std::filesystem::path good = dir / "good.csv", bad = dir / "bad.csv";
    WriteText(good, std::string(kTempHeader) + "\"Fire\",1,1,0.5\r\n\"Fire\",1,2,1.5\r\n\"Smoke\",1,1,2\r\n");
    WriteText(bad, "Name,Simulation,Timestep\r\n\"Fire\",1,1,3\r\n");
    const Check loaded = [this] {
        EXPECT_DOUBLE_EQ(TempMult(1, 1, fire), 0.5);
        EXPECT_DOUBLE_EQ(TempMult(1, 2, fire), 1.5);
        EXPECT_DOUBLE_EQ(TempMult(1, 3, fire), 1.0);
    };
    const TemporalEdit rows[] = {
        {"Loaded", "&Load...", "good.csv",
         "Successfully loaded 2 Temporal Multipliers.\r\n1 line(s) skipped due to errors, including:\r\n"
         "1 'ProbabilisticTransitionType_name' unrecognized\r\n0 'Simulation' greater than maximum allowed\r\n"
         "0 'Timestep' greater than maximum allowed",
         true, loaded},
        // A file refused, or rows cleared, and then Cancel: the table is as it was.
        {"HeaderRefused", "&Load...", "bad.csv",
         "The Temporal Multipliers file does not contain the expected number of fields in the header row. Load "
         "aborted.",
         false, loaded},
        {"ClearedThenCancelled", "&Clear All", "", "Are you sure you want to delete all existing Temporal Multipliers ?",
         false, loaded},
    };
    // Run > Settings, Temporal ticked, its Multipliers button; work is done
    // in the temporal multipliers window.
    auto inTemporalWindow = [this](std::function<void(frmTemporalMults&)> work) {
        OnModal<frmRunSettings>([&](frmRunSettings& d) {
            QTabBar* tabs = d.tabOptions->findChild<QTabBar*>();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            if (!d.chkMult[1]->isChecked()) ClickOption(d.chkMult[1]);
            OnAnyModal([&](QWidget* w) {
                auto* t = qobject_cast<frmTemporalMults*>(w);
                ASSERT_NE(t, nullptr) << w->metaObject()->className();
                work(*t);
            });
            Click(d.cmdTempMultipliers);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
    };
    for (const TemporalEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        host.messages.answers = {mb::Yes};   // yes, replace or clear the rows shown
        if (*r.file) host.files.answers.push_back((dir / r.file).string());
        inTemporalWindow([&](frmTemporalMults& w) {
            Click(Button(&w, r.button));
            EXPECT_EQ(host.messages.lastPrompt(), r.message);
            Click(r.ok ? w.cmdOK : w.cmdCancel);
        });
        host.messages.answers.clear();
        EXPECT_EQ(Showing<frmTemporalMults>(), nullptr);
        r.check();
    }

    // The table is kept in the project; the reopened window shows it and
    // Save As writes it.
    Save();
    Reopen();
    loaded();
    const std::filesystem::path saved = dir / "saved.csv";
    host.files.answers.push_back(saved.string());
    inTemporalWindow([&](frmTemporalMults& w) {
        ASSERT_EQ(w.lstTransTypes->count(), 1);
        EXPECT_EQ(w.lstTransTypes->item(0)->text(), "Fire");
        EXPECT_EQ(w.vsfTempMults->model()->index(1, 3).data().toString(), "1.5");
        Click(w.cmdSaveAs);
        EXPECT_EQ(host.messages.lastPrompt(), "Successfully exported 2 Temporal Multipliers (CSV).");
        Click(w.cmdCancel);
    });
    EXPECT_EQ(FileText(saved), std::string(kTempHeader) + "\"Fire\",1,1,.5\r\n\"Fire\",1,2,1.5\r\n");
}

TEST_F(TypedAnnualWindows, TemporalSequencing) {
    const std::string mcm = (dir / "Runs.MCM").string();
    struct Row {
        const char* name;
        int option;
        std::optional<std::string> typed;   // typed over the file box
        const char* refusal;
    } const rows[] = {
        {"FileWithoutAName", msReadFromFile, "", "Please use the Browse button to locate the file containing the multipliers"},
        {"FileNamed", msReadFromFile, mcm, ""},
        {"SameSequence", msSameSequence, std::nullopt, ""},
        {"BackToTheFile", msReadFromFile, std::nullopt, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        OnModal<frmAnnMultSeq>([&](frmAnnMultSeq& d) {
            ClickOption(d.optVar[static_cast<size_t>(r.option)]);
            if (r.typed) {
                TypeIntoBox(d.txtVar, QString::fromStdString(*r.typed), Qt::Key_unknown);
                if (r.typed->empty()) PressKey(d.txtVar, Qt::Key_Delete);
            }
            Click(d.cmdOK);
            if (*r.refusal) {
                ASSERT_TRUE(d.isVisible());
                EXPECT_EQ(host.messages.lastPrompt(), r.refusal);
                Click(d.cmdCancel);
            }
        });
        Menu("MenuVarTempSeq");
        EXPECT_EQ(Showing<frmAnnMultSeq>(), nullptr);
        if (!*r.refusal) {
            EXPECT_EQ(Shown(), "");
            EXPECT_EQ(runSettings().gMCSequence, r.option);
            EXPECT_EQ(model().gProjectFiles(kMCMFileSlot), mcm);
        }
    }
    Save();
    Reopen();
    EXPECT_EQ(runSettings().gMCSequence, msReadFromFile);
    EXPECT_EQ(model().gProjectFiles(kMCMFileSlot), mcm);
}

}  // namespace
