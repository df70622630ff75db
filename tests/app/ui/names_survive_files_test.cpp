// A name or code typed in a window is either refused there, with the
// reason, or comes back whole from every file of the program that carries
// it: the project file set (File > Export > Project > PRJ and its import),
// the definition files, the attribute file, and a save and open. One row
// per field and character: a comma, a space, a double quote and a tab (a
// tab pasted, as a key would leave the cell).
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "diagram/ui/NewBox.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/definitions/Definitions.h"
#include "editors/definitions/ui/frmDefinitions.h"
#include "editors/regions/ui/Regions.h"
#include "run/ui/frmRunSettings.h"
#include "store/CProject.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

// Types text into a cell as a user does; a tab, which a key would take as
// "next cell", is pasted into the open cell editor.
void TypeOrPaste(QAbstractItemView* view, int row, int col, const std::string& text) {
    const auto tab = text.find('\t');
    if (tab == std::string::npos) {
        TypeIntoCell(view, row, col, QString::fromStdString(text));
        return;
    }
    Activate(view);
    view->setFocus();
    ClickCell(view, row, col);
    TypeKeys(view, QString::fromStdString(text.substr(0, tab)));
    QApplication::clipboard()->setText(QString::fromStdString(text.substr(tab)));
    QTest::keyClick(Focused(view), Qt::Key_V, Qt::ControlModifier);
    PressKey(view, Qt::Key_Return);
}

class NamesSurvive;

enum class Road { ProjectFile, DefinitionFiles, AttributeFile };

struct Field {
    const char* name;
    // What the window refuses ("" none), the characters as typed.
    const char* refused;
    std::vector<Road> roads;
    // Types value into the field's window and leaves it with OK (Cancel
    // where a new row cannot be stored without more).
    std::function<void(NamesSurvive&, const std::string&)> type;
    // The field's value in the model; for codes, every code held.
    std::function<std::string()> read;
    // The value of two texts that the window is to keep ("Z", "ed" for
    // names; numbers for codes).
    const char* before = "Z";
    const char* after = "ed";
    // File > New takes this field: no example model first.
    bool atNew = false;
};

struct Character {
    const char* name;
    const char* text;
    const char* said;   // as the refusal names it
};

const Character kCharacters[] = {
    {"Comma", ",", "a comma"},
    {"Space", " ", "a space"},
    {"Quote", "\"", "a double quote"},
    {"Tab", "\t", "a tab"},
};

class NamesSurvive : public KelvoApp, public ::testing::WithParamInterface<std::tuple<Field, Character>> {
public:
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::OnAnyModal;
    using KelvoApp::OnModal;
    using KelvoApp::PickCoverAndStage;
    using KelvoApp::Shown;

    void Example() {
        NewExampleModel();
        host.files.answers = {(kExamples / "savanna.ic").string()};
        Menu("MenuFileImportIC");
        ASSERT_EQ(model().gNumClasses, 4) << Shown();
        host.messages.shown.clear();
    }

    void InRegions(const std::function<void(Regions&)>& work) {
        Menu("MenuFilePropMngRegion");
        Regions* w = Showing<Regions>();
        ASSERT_NE(w, nullptr) << Shown();
        work(*w);
        Click(w->cmdOK);
    }

    // Definitions: the cell of the tab's row typed into; a new row when row
    // is -1 (left with Cancel: it has no name or group yet).
    void InDefinitions(int tab, int row, int col, const std::string& value) {
        OnModal<frmDefinitions>([&](frmDefinitions& d) {
            ClickTab(d.DefTabs, tab);
            QTableWidget* grid = d.vsFlex[static_cast<std::size_t>(tab)];
            if (row < 0) Click(d.cmdNew[static_cast<std::size_t>(tab)]);
            TypeOrPaste(grid, row < 0 ? grid->rowCount() - 1 : row, col, value);
            Click(row < 0 ? d.cmdCancel : d.cmdOK);
        });
        Menu("MenuFilePropDefinitions");
    }

    // An attribute editor of Run Settings: a new attribute, its cells typed.
    void InAttributes(bool categorical, const std::vector<std::string>& cells) {
        OnModal<frmRunSettings>([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            OnAnyModal([&](QWidget* w) {
                const AttributeEditorParts e = AttributeEditorOf(w);
                ASSERT_NE(e.names, nullptr) << w->metaObject()->className();
                Click(e.add);
                for (std::size_t c = 0; c < cells.size(); ++c)
                    TypeOrPaste(e.names, e.names->rowCount() - 1, static_cast<int>(c), cells[c]);
                Click(e.ok);
                if (w->isVisible()) {
                    host.messages.answers = {mb::No};   // leave without saving
                    Click(e.cancel);
                }
            });
            Click(categorical ? d.cmdCategoricalAttr : d.cmdNumericalAttr);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
    }

    // The road's export of the open project, then its import.
    void ExportAndImport(Road road) {
        const std::string n = std::to_string(++exports);
        host.messages.answers.clear();
        switch (road) {
        case Road::ProjectFile: {
            host.files.answers = {(dir / ("law" + n + ".PRJ")).string()};
            Menu("MenuFileExportProjectfiles");
            const fs::path prj = dir / ("law" + n) / ("law" + n + ".PRJ");
            ASSERT_TRUE(fs::exists(prj)) << Shown();
            if (statusStrip().Modified()) host.messages.answers = {mb::No};   // the changes are given up
            host.files.answers = {prj.string()};
            Menu("MenuFileImportProjectPRJ");
            break;
        }
        case Road::DefinitionFiles: {
            const fs::path folder = dir / ("defs" + n);
            fs::create_directories(folder);
            host.files.answers.clear();
            for (const char* file : {"cover.txt", "coverc.txt", "distgrp.txt", "distcode.txt", "STRUCTUR.txt"})
                host.files.answers.push_back((folder / file).string());
            Menu("MenuFileExportDef");
            ASSERT_TRUE(fs::exists(folder / "STRUCTUR.txt")) << Shown();
            host.files.answers = {(folder / "distcode.txt").string()};
            Menu("MenuFileImportDefAll");
            break;
        }
        case Road::AttributeFile: {
            const std::string att = (dir / ("attrs" + n + ".ATT")).string();
            host.files.answers = {att};
            Menu("MenuFileExportAttrs");
            ASSERT_TRUE(fs::exists(att)) << Shown();
            host.messages.answers = {mb::Yes};   // the attributes held are replaced
            host.files.answers = {att};
            Menu("MenuFileImportAttrs");
            break;
        }
        }
        host.messages.answers.clear();
        host.files.answers.clear();
    }

    // Saved (the attribute file, when asked for, beside the database) and
    // opened again.
    void SaveAndReopen() {
        host.files.answers = {(dir / "Law.ATT").string()};
        SaveAs(QStringLiteral("Law"));
        host.files.answers.clear();
        Reopen();
        ASSERT_EQ(model().gProjectName, "Law") << Shown();
    }

    int exports = 0;
};

std::string FirstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

std::string Codes(const MArray<Var, 2>& table) {
    std::string all;
    for (int i = 1; i <= table.UBound(2); ++i) all += table(0, i).toText() + " ";
    return all;
}

std::string Stages() {
    std::string all;
    for (int s = 0; s <= MaxStructuralStages; ++s)
        if (!model().gStageAbbrevs(s).empty()) all += std::to_string(s) + " ";
    return all;
}

std::string TypeName() {
    const int16_t number = GetTransTypeNumber("FIRE");
    return number < 0 ? "(no FIRE)" : model().gTransTypeNames(model().gTransTypeIndex(number));
}

int16_t Grassland() {
    std::string code = "100";
    return GetCoverTypeNumber(code);
}

// The first attribute of the project's numeric or categorical set: its name,
// or its units.
std::string Attribute(bool categorical, bool units) {
    const auto& set = categorical ? gProject()->AttrCategoricals() : gProject()->AttrNumerics();
    if (!set || set->Count() < 1) return "(none)";
    return units ? set->Item(1)->Units() : set->Item(1)->Name();
}

const std::vector<Road> kDefinitionRoads = {Road::DefinitionFiles, Road::ProjectFile};
const std::vector<Road> kAttributeRoads = {Road::AttributeFile, Road::ProjectFile};

const Field kFields[] = {
    {"RegionNewInRegions", ",\"\t", {Road::ProjectFile},
     [](NamesSurvive& t, const std::string& v) {
         t.InRegions([&](Regions& w) {
             t.host.messages.inputs = {v};
             Click(w.cmdNew);
         });
     },
     [] { return model().gNumRegions >= 2 ? model().gRegionNames(2) : "(one region)"; }},
    {"RegionRenamed", ",\"\t", {Road::ProjectFile},
     [](NamesSurvive& t, const std::string& v) {
         t.InRegions([&](Regions& w) {
             ClickCell(w.vsFlex, 0, 1);
             t.host.messages.inputs = {v};
             Click(w.cmdRename);
         });
     },
     [] { return model().gRegionNames(1); }},
    {"RegionAnsweredAtNew", ",\"\t", {Road::ProjectFile},
     [](NamesSurvive& t, const std::string& v) {
         // A refused answer is asked again; Cancel then takes the default.
         t.host.files.answers = {(kExamples / "distcode.txt").string()};
         t.host.messages.inputs = {std::string("1"), v, std::nullopt};
         t.OnModal<NewBox>([](NewBox& b) {
             NamesSurvive::PickCoverAndStage(b, QStringLiteral("GRS"), QStringLiteral("Early"));
             Click(b.OKBut);
         });
         t.Menu("MenuFileNew");
         t.host.messages.inputs.clear();
         ASSERT_EQ(model().gNumClasses, 1) << t.Shown();
     },
     [] { return model().gRegionNames(1); }, "Z", "ed", true},
    {"TransitionTypeCode", ",\" \t", {},
     [](NamesSurvive& t, const std::string& v) { t.InDefinitions(TabTransTypes, -1, ColCode, v); },
     [] { return Codes(model().gTransTypeCodes); }, "7", "1"},
    {"TransitionTypeName", ",\" \t", kDefinitionRoads,
     [](NamesSurvive& t, const std::string& v) { t.InDefinitions(TabTransTypes, 0, ColName, v); }, TypeName},
    {"TransitionGroupName", " \t", kDefinitionRoads,
     [](NamesSurvive& t, const std::string& v) { t.InDefinitions(TabTransGroups, 0, ColName, v); },
     [] { return model().gTransGroupNames(1); }},
    {"CoverTypeCode", ",\" \t", {},
     [](NamesSurvive& t, const std::string& v) { t.InDefinitions(TabCoverTypes, -1, ColCode, v); },
     [] { return Codes(model().gCoverTypeCodes); }, "7", "1"},
    {"CoverTypeName", " \t", kDefinitionRoads,
     [](NamesSurvive& t, const std::string& v) { t.InDefinitions(TabCoverTypes, 0, ColName, v); },
     [] { return GetCoverTypeName(Grassland()); }},
    {"CoverTypeAbbreviation", ",\" \t", kDefinitionRoads,
     [](NamesSurvive& t, const std::string& v) { t.InDefinitions(TabCoverTypes, 0, ColAbbrev, v); },
     [] { return GetCoverTypeAbbrev(Grassland()); }},
    {"StageNumber", ",\" \t", {},
     [](NamesSurvive& t, const std::string& v) { t.InDefinitions(TabStages, -1, ColCode, v); }, Stages, "7", "1"},
    {"StageAbbreviation", ",\" \t", kDefinitionRoads,
     [](NamesSurvive& t, const std::string& v) { t.InDefinitions(TabStages, 0, ColAbbrev, v); },
     [] { return model().gStageAbbrevs(1); }},
    {"StageName", " \t", kDefinitionRoads,
     [](NamesSurvive& t, const std::string& v) { t.InDefinitions(TabStages, 0, ColName, v); },
     [] { return GetStageName(1); }},
    {"NumericAttributeName", "\"", kAttributeRoads,
     [](NamesSurvive& t, const std::string& v) { t.InAttributes(false, {v}); },
     [] { return Attribute(false, false); }},
    {"NumericAttributeUnits", "\"", kAttributeRoads,
     [](NamesSurvive& t, const std::string& v) { t.InAttributes(false, {"Height", v}); },
     [] { return Attribute(false, true); }},
    {"CategoricalAttributeName", "\"", kAttributeRoads,
     [](NamesSurvive& t, const std::string& v) { t.InAttributes(true, {v}); },
     [] { return Attribute(true, false); }},
};

TEST_P(NamesSurvive, RefusedWhereTypedOrBackWholeFromEveryFile) {
    const auto& [field, character] = GetParam();
    const std::string typed = std::string(field.before) + character.text + field.after;
    if (!field.atNew) {
        Example();
        if (HasFatalFailure()) return;
    }
    const std::string before = field.atNew ? "Reg1" : field.read();
    host.messages.shown.clear();
    field.type(*this, typed);
    if (HasFatalFailure()) return;

    const std::string refusal = std::string("must not contain ") + character.said;
    if (std::string(field.refused).find(character.text) != std::string::npos) {
        EXPECT_NE(Shown().find(refusal), std::string::npos) << Shown();
        EXPECT_EQ(field.read(), before);
        return;
    }
    EXPECT_EQ(Shown().find("must not contain"), std::string::npos) << Shown();
    // A region name keeps its first word, as its question asks.
    const std::string kept = std::string(field.name).rfind("Region", 0) == 0 ? FirstWord(typed) : typed;
    ASSERT_EQ(field.read(), kept) << Shown();
    for (const Road road : field.roads) {
        SCOPED_TRACE(road == Road::ProjectFile ? "project file" : road == Road::DefinitionFiles ? "definition files"
                                                                                             : "attribute file");
        ExportAndImport(road);
        if (HasFatalFailure()) return;
        EXPECT_EQ(field.read(), kept) << Shown();
    }
    SaveAndReopen();
    if (HasFatalFailure()) return;
    EXPECT_EQ(field.read(), kept) << Shown();
}

void PrintTo(const Field& f, std::ostream* os) { *os << f.name; }
void PrintTo(const Character& c, std::ostream* os) { *os << c.name; }

std::string RowName(const ::testing::TestParamInfo<std::tuple<Field, Character>>& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(FieldsAndCharacters, NamesSurvive,
                         ::testing::Combine(::testing::ValuesIn(kFields), ::testing::ValuesIn(kCharacters)), RowName);

}  // namespace
