// A name, code or value typed or chosen in a window is either refused
// there, with the reason, or comes back whole from every file of the
// program that carries it: the project file set (File > Export > Project >
// PRJ and its import), the definition files, the attribute file (with its
// descriptor files), and a save and open. One row per field and character:
// a comma, a space, a double quote and a tab (a tab pasted, as a key would
// leave the cell; a number pasted whole, as its box drops other keys).
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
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
#include "diagram/DiagramState.h"
#include "diagram/ui/NewBox.h"
#include "diagram/ui/SPD.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/attributes/ui/frmAttValue.h"
#include "editors/attributes/ui/frmAttrCategorical.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "editors/definitions/Definitions.h"
#include "editors/definitions/ui/frmDefinitions.h"
#include "editors/regions/ui/Regions.h"
#include "platform/textio.h"
#include "run/ui/frmRunSettings.h"
#include "run/ui/frmTimeIntervals.h"
#include "store/CProject.h"
#include "support/mouse_input.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Types text into a cell as a user does; a tab, which a key would take as
// "next cell", is pasted into the open cell editor.
void TypeOrPaste(QAbstractItemView* view, int row, int col, const std::string& text) {
    Activate(view);
    view->setFocus();
    ClickCell(view, row, col);
    TypeOrPasteKeys(view, Q(text));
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
    // What the field needs in the example model before it is typed.
    std::function<void(NamesSurvive&)> setup = {};
    // The answers to the questions of the save (the descriptor question).
    std::vector<int> saveAnswers = {};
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
    using KelvoApp::dir;
    using KelvoApp::ClassProperties;
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::OnAnyModal;
    using KelvoApp::OnModal;
    using KelvoApp::PickCoverAndStage;
    using KelvoApp::ImportAttributes;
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

    // An attribute editor of Run Settings, opened by its button: work, then
    // OK (Cancel, giving the edits up, when OK is refused).
    void InAttributeEditor(QPushButton* frmRunSettings::*button, const std::function<void(QWidget*)>& work) {
        OnModal<frmRunSettings>([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            OnAnyModal([&](QWidget* w) {
                const AttributeEditorParts e = AttributeEditorOf(w);
                ASSERT_NE(e.names, nullptr) << w->metaObject()->className();
                work(w);
                Click(e.ok);
                if (w->isVisible()) {
                    host.messages.answers = {mb::No};   // leave without saving
                    Click(e.cancel);
                }
            });
            Click(d.*button);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
    }

    // A new attribute of an attribute editor, its cells typed.
    void NewAttribute(QWidget* editor, const std::vector<std::string>& cells) {
        const AttributeEditorParts e = AttributeEditorOf(editor);
        Click(e.add);
        for (std::size_t c = 0; c < cells.size(); ++c)
            TypeOrPaste(e.names, e.names->rowCount() - 1, static_cast<int>(c), cells[c]);
    }

    void InAttributes(bool categorical, const std::vector<std::string>& cells) {
        InAttributeEditor(categorical ? &frmRunSettings::cmdCategoricalAttr : &frmRunSettings::cmdNumericalAttr,
                          [&](QWidget* w) { NewAttribute(w, cells); });
    }

    // The Values tab's New...: the attribute of that first letter for every
    // cover type, stage (and transition type), the value entered by enter;
    // Cancel when OK is refused.
    void AddValues(QTabWidget* tabs, QPushButton* add, const char* attribute,
                   const std::function<void(frmAttValue&)>& enter) {
        ClickTab(tabs, 1);
        OnModal<frmAttValue>([&](frmAttValue& v) {
            TypeIntoList(v.cboAttribute, attribute);
            TypeIntoList(v.cboCoverType, "[");
            TypeIntoList(v.cboStructuralStage, "[");
            if (v.cboTransitionType->isVisibleTo(&v)) TypeIntoList(v.cboTransitionType, "[");
            enter(v);
            Click(v.cmdOK);
            if (v.isVisible()) Click(v.cmdCancel);
        });
        Click(add);
    }

    // An attribute of each class's value typed in the values dialog: a new
    // categorical Stand or numeric Height, or calculated Carbon.
    void ValueTypedInDialog(QPushButton* frmRunSettings::*editor, const std::string& value) {
        InAttributeEditor(editor, [&](QWidget* w) {
            if (auto* c = qobject_cast<frmAttrCategorical*>(w)) {
                NewAttribute(w, {"Stand"});
                AddValues(c->tabAttCalc, c->cmdValuesAddDel[0], "S", [&](frmAttValue& d) {
                    Activate(d.cboTextValue);
                    d.cboTextValue->setFocus();
                    TypeOrPasteKeys(d.cboTextValue, Q(value));
                });
                return;
            }
            auto* n = qobject_cast<frmAttCalc2*>(w);
            ASSERT_NE(n, nullptr);
            NewAttribute(w, {n->logic().calculated() ? "Carbon" : "Height"});
            AddValues(n->tabAttCalc, n->cmdValuesAddDel[0], n->logic().calculated() ? "C" : "H",
                      [&](frmAttValue& d) {
                          TypeIntoBox(d.txtValue, QString(), Qt::Key_unknown);
                          Paste(d.txtValue, Q(value));
                      });
        });
    }

    // A number pasted into the first row of the Values grid of a new
    // numeric Height or calculated Carbon, valued 2 everywhere first.
    void NumberInValuesGrid(QPushButton* frmRunSettings::*editor, const std::string& value) {
        InAttributeEditor(editor, [&](QWidget* w) {
            auto* n = qobject_cast<frmAttCalc2*>(w);
            ASSERT_NE(n, nullptr);
            const bool calculated = n->logic().calculated();
            NewAttribute(w, {calculated ? "Carbon" : "Height"});
            AddValues(n->tabAttCalc, n->cmdValuesAddDel[0], calculated ? "C" : "H",
                      [](frmAttValue& d) { TypeIntoBox(d.txtValue, QStringLiteral("2"), Qt::Key_unknown); });
            PasteIntoCell(n->vsfValues, n->vsfValues->HeaderRowCount(), n->logic().ValueCol(), Q(value));
        });
    }

    // A number pasted into a new limits row of calculated Carbon, over the
    // intervals 0-50 and 51-100.
    void NumberInLimitsGrid(const std::string& value) {
        InAttributeEditor(&frmRunSettings::cmdCalculated, [&](QWidget* w) {
            auto* c = qobject_cast<frmAttCalc2*>(w);
            ASSERT_NE(c, nullptr);
            NewAttribute(w, {"Carbon"});
            ClickTab(c->tabAttCalc, 2);
            OnModal<frmTimeInts>([&](frmTimeInts& t) {
                TypeIntoBox(t.YearInt[1], QStringLiteral("50"));
                host.messages.answers = {mb::Yes};
                Click(t.OKBut);
            });
            Click(c->cmdEditIntervals);
            Click(c->cmdLimitsNew);
            PasteIntoCell(c->vsfLimits, c->vsfLimits->rowCount() - 1, 1, Q(value));
        });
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
    void SaveAndReopen(const Field& field) {
        host.files.answers = {(dir / "Law.ATT").string()};
        host.messages.answers = {field.saveAnswers.begin(), field.saveAnswers.end()};
        SaveAs(QStringLiteral("Law"));
        host.files.answers.clear();
        host.messages.answers.clear();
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

// The class slot of the class with this code.
int ClassOf(const std::string& code) {
    for (int c = 1; c <= model().gNumClasses; ++c)
        if (model().gStateClassCodes(0, c).toText() == code) return c;
    return 0;
}

// The first value of the set's first attribute (all classes take the same):
// its text, or its number.
std::string FirstValue(const std::shared_ptr<CAttrs>& set, bool number) {
    if (!set || set->Count() < 1 || set->Item(1)->Values().Count() < 1) return "(none)";
    const CAttValue& v = *set->Item(1)->Values().Item(1);
    return number ? textio::DoubleText(v.value()) : v.Text();
}

std::string FirstLimit() {
    const auto& set = gProject()->AttCalcs();
    if (!set || set->Count() < 1 || set->Item(1)->Limits().Count() < 1) return "(none)";
    return textio::DoubleText(set->Item(1)->Limits().Item(1)->Minimum());
}

// The file name (without folder and extension) of class 1100's picture.
std::string Picture() {
    const auto& set = gProject()->AttrPictures();
    if (!set || set->Count() < 1) return "(none)";
    for (const auto& v : set->Item(1)->Values())
        if (v->StateClassID() == ClassOf("1100")) return fs::path(v->Text()).stem().string();
    return "(none)";
}

// The descriptor file (without folder and extension) that the text
// attribute names, once class 1100's text was read from it.
std::string DescriptorFile() {
    const auto& set = gProject()->AttrText();
    if (!set || set->Count() < 1) return "(none)";
    for (const auto& v : set->Item(1)->Values())
        if (v->StateClassID() == ClassOf("1100") && v->Text() != "grass text") return "(text lost: " + v->Text() + ")";
    return fs::path(set->Item(1)->Description()).stem().string();
}

// A picture attribute whose classes have no picture yet.
void PictureAttribute(NamesSurvive& t) {
    t.ImportAttributes("held.ATT", " 1, 1,\"Photo\"\r\n 1, 1,\"Picture filename\"\r\n 1, 1,\"\"\r\n 1, 1100,\"\"\r\n");
}

// A text attribute whose descriptor file holds class 1100's text.
void TextAttribute(NamesSurvive& t) {
    const fs::path des = t.dir / "notes.DES";
    WriteFileBytes(des, " 1, 1100 1 \r\n\"grass text\"\r\n");
    t.ImportAttributes("held.ATT", " 1, 1,\"Notes\"\r\n 1, 1,\"Text filename\"\r\n 1, 1,\"\"\r\n 1, 1100,\"" + des.string() +
                       "\"\r\n");
}

constexpr const char* kNotANumber = ",\" \t";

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
    // A valid value given to every class through the values dialog's list.
    {"CategoricalValidValue", "\"", kAttributeRoads,
     [](NamesSurvive& t, const std::string& v) {
         t.InAttributeEditor(&frmRunSettings::cmdCategoricalAttr, [&](QWidget* w) {
             auto* c = qobject_cast<frmAttrCategorical*>(w);
             ASSERT_NE(c, nullptr);
             t.NewAttribute(w, {"Stand"});
             Click(c->cmdDefValueNew);
             TypeOrPaste(c->vsfDefValues, c->vsfDefValues->rowCount() - 1, 1, v);
             t.AddValues(c->tabAttCalc, c->cmdValuesAddDel[0], "S", [](frmAttValue& d) {
                 Activate(d.cboTextValue);
                 d.cboTextValue->setFocus();
                 PressKey(d.cboTextValue, Qt::Key_Down);
             });
         });
     },
     [] { return FirstValue(gProject()->AttrCategoricals(), false); }},
    {"CategoricalValueTypedInValuesDialog", "\"", kAttributeRoads,
     [](NamesSurvive& t, const std::string& v) { t.ValueTypedInDialog(&frmRunSettings::cmdCategoricalAttr, v); },
     [] { return FirstValue(gProject()->AttrCategoricals(), false); }},
    {"NumericValueInValuesDialog", kNotANumber, kAttributeRoads,
     [](NamesSurvive& t, const std::string& v) { t.ValueTypedInDialog(&frmRunSettings::cmdNumericalAttr, v); },
     [] { return FirstValue(gProject()->AttrNumerics(), true); }, "1", "5"},
    {"NumericValueInValuesGrid", kNotANumber, kAttributeRoads,
     [](NamesSurvive& t, const std::string& v) { t.NumberInValuesGrid(&frmRunSettings::cmdNumericalAttr, v); },
     [] { return FirstValue(gProject()->AttrNumerics(), true); }, "1", "5"},
    {"CalculatedValueInValuesDialog", kNotANumber, {},
     [](NamesSurvive& t, const std::string& v) { t.ValueTypedInDialog(&frmRunSettings::cmdCalculated, v); },
     [] { return FirstValue(gProject()->AttCalcs(), true); }, "1", "5"},
    {"CalculatedValueInValuesGrid", kNotANumber, {},
     [](NamesSurvive& t, const std::string& v) { t.NumberInValuesGrid(&frmRunSettings::cmdCalculated, v); },
     [] { return FirstValue(gProject()->AttCalcs(), true); }, "1", "5"},
    {"CalculatedLimit", kNotANumber, {},
     [](NamesSurvive& t, const std::string& v) { t.NumberInLimitsGrid(v); }, FirstLimit, "1", "5"},
    // Class Properties' Picture: the file chosen for a class without one.
    {"PictureFileName", "\"", kAttributeRoads,
     [](NamesSurvive& t, const std::string& v) {
         const fs::path picture = t.dir / (v + ".bmp");
         WriteFileBytes(picture, "not a picture");
         t.ClassProperties("1100", [&](SourceFrm& w) {
             t.host.messages.answers = {mb::Yes};   // add a picture now
             t.host.files.answers = {picture.string()};
             const ModalsSeen viewer;   // the picture shown is closed
             Click(w.cmdPicture);
         });
         t.host.messages.answers.clear();
     },
     Picture, "Z", "ed", false, PictureAttribute},
    // "Save Descriptor Text As" of File > Export > Attributes, asked again
    // when the name is refused; the file exported then imported.
    {"DescriptorFileName", "\"", {},
     [](NamesSurvive& t, const std::string& v) {
         const fs::path att = t.dir / "texts.ATT";
         t.host.files.answers = {att.string(), (t.dir / (v + ".DES")).string(), ""};
         t.host.messages.answers = {mb::Yes};   // the descriptors go too
         t.Menu("MenuFileExportAttrs");
         if (fs::exists(att)) {
             t.host.files.answers = {att.string()};
             t.host.messages.answers = {mb::Yes};   // the attributes held are replaced
             t.Menu("MenuFileImportAttrs");
         }
         t.host.files.answers.clear();
         t.host.messages.answers.clear();
     },
     DescriptorFile, "Z", "ed", false, TextAttribute, {mb::No}},
    // "Open Description or Text File", asked for a descriptor file that an
    // imported attribute file names and that is gone; asked again when the
    // name is refused.
    {"DescriptorFileChosenForAMissingOne", "\"", {},
     [](NamesSurvive& t, const std::string& v) {
         const fs::path chosen = t.dir / (v + ".DES");
         WriteFileBytes(chosen, " 1, 1100 1 \r\n\"grass text\"\r\n");
         const fs::path att = t.dir / "moved.ATT";
         WriteFileBytes(att, " 1, 1,\"Notes\"\r\n 1, 1,\"Text filename\"\r\n 1, 1,\"\"\r\n 1, 1100,\"" +
                                 (t.dir / "gone.DES").string() + "\"\r\n");
         t.host.files.answers = {att.string(), chosen.string(), ""};
         t.host.messages.answers = {mb::Yes};   // the attributes held are replaced
         t.Menu("MenuFileImportAttrs");
         t.host.files.answers.clear();
         t.host.messages.answers.clear();
     },
     DescriptorFile, "Z", "ed", false, TextAttribute, {mb::No}},
};

TEST_P(NamesSurvive, RefusedWhereTypedOrBackWholeFromEveryFile) {
    const auto& [field, character] = GetParam();
    const std::string typed = std::string(field.before) + character.text + field.after;
    if (!field.atNew) {
        Example();
        if (HasFatalFailure()) return;
    }
    if (field.setup) field.setup(*this);
    if (HasFatalFailure()) return;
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
    SaveAndReopen(field);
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
