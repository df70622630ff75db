// The attribute file is written by a save only when the attributes changed
// since it was last read or written. Each road below is worked in the
// windows on the README's first model, stored under a name; then the next
// plain File > Save asks for the attribute file (and, with a text
// attribute, whether its descriptors go too) only where the road changed
// what the file holds. A second Save, and Close, Open and Save, ask nothing,
// and the attributes come back from the database and their files as they
// were before the save.
//
// A save or export whose attribute or descriptor file was not written (a
// dialog or question cancelled, a write failed) leaves the project as it
// was: Modified, naming the files it named, Close asking, the next Save
// asking for the file again; a save inside Close, Open, New, Exit or
// Database stops that command. Every descriptor file the class lines name
// gives the texts it holds, each once and to its own class; a No to the
// descriptor question keeps every text a file on disk holds where the next
// load finds it, and names the classes that load would not give exactly
// the text they hold. A descriptor file chosen at File > Open in place of a
// missing one leaves the project Modified until a save names it.
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusStrip.h"
#include "core/TextFileContext.h"
#include "core/model/Model.h"
#include "diagram/DiagramState.h"
#include "diagram/ui/NewBox.h"
#include "diagram/ui/SPD.h"
#include "diagram/ui/frmTextEdit.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/attributes/ui/frmAttValue.h"
#include "editors/attributes/ui/frmAttrCategorical.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "run/ui/frmRunSettings.h"
#include "store/CProject.h"
#include "store/stored_project.h"
#include "store/ui/frmSaveAs.h"
#include "support/mouse_input.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveAttributeFile = "Save Attribute File As";
constexpr const char* kDescriptorQuestion = "Do you also wish to save the text descriptors for the attribute:\n\"Notes\" ?";
constexpr const char* kSaveQuestion = "Do you want to save changes you made to '";

class AttributeFileAsks : public KelvoApp {
public:
    using KelvoApp::CloseProject;
    using KelvoApp::Complaints;
    using KelvoApp::dir;
    using KelvoApp::EditClass;
    using KelvoApp::host;
    using KelvoApp::ImportAttributes;
    using KelvoApp::Menu;
    using KelvoApp::NewClass;
    using KelvoApp::NewExampleModel;
    using KelvoApp::OnModal;
    using KelvoApp::OpenProject;
    using KelvoApp::PickCoverAndStage;
    using KelvoApp::Reopen;
    using KelvoApp::SaveAs;
    using KelvoApp::Shown;

    void ImportNumeric() {
        ImportAttributes("vol.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n"
                                    " 1, 1100,  12.5\r\n 1, 1200,  3\r\n 1, 2300,  40\r\n 1, 3300,  250\r\n");
    }
    // A text attribute whose descriptor file holds texts for 1100 and 3300.
    void ImportText() {
        const fs::path des = dir / "notes.DES";
        WriteFileBytes(des, " 1, 1100 1 \r\n\"grass text\"\r\n 1, 3300 1 \r\n\"pine text\"\r\n");
        const std::string d = des.string();
        ImportAttributes("notes.ATT", " 1, 1,\"Notes\"\r\n 1, 1,\"Text filename\"\r\n 1, 1,\"\"\r\n 1, 1100,\"" + d +
                                          "\"\r\n 1, 1200,\"\"\r\n 1, 2300,\"\"\r\n 1, 3300,\"" + d + "\"\r\n");
    }

    void InRunSettings(const std::function<void(frmRunSettings&)>& work) {
        OnModal<frmRunSettings>([work](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            work(d);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
    }
    // The numeric editor: 7 typed as Vol's value of every class, overwriting.
    void TypeVolForEveryClass() {
        InRunSettings([this](frmRunSettings& d) {
            OnModal<frmAttrNumeric>([this](frmAttrNumeric& w) {
                ClickTab(w.tabAttCalc, 1);
                OnModal<frmAttValue>([](frmAttValue& v) {
                    TypeIntoList(v.cboAttribute, "V");
                    TypeIntoList(v.cboCoverType, "[");
                    TypeIntoList(v.cboStructuralStage, "[");
                    TypeIntoBox(v.txtValue, QStringLiteral("7"), Qt::Key_unknown);
                    Click(v.chkOverwrite);
                    Click(v.cmdOK);
                });
                Click(w.cmdValuesAddDel[0]);
                Click(w.cmdOK);
            });
            Click(d.cmdNumericalAttr);
        });
    }
    // The categorical editor: a new attribute "Owner".
    void NewCategorical() {
        InRunSettings([this](frmRunSettings& d) {
            OnModal<frmAttrCategorical>([](frmAttrCategorical& w) {
                Click(w.cmdDefNew);
                TypeIntoCell(w.vsfDefinitions, w.vsfDefinitions->rowCount() - 1, 0, QStringLiteral("Owner"));
                Click(w.cmdOK);
            });
            Click(d.cmdCategoricalAttr);
        });
    }

    using KelvoApp::ClassProperties;
    void TypeClassText(const std::string& code, const QString& text) {
        ClassProperties(code, [this, text](SourceFrm& w) {
            OnModal<frmTextEdit>([text](frmTextEdit& d) {
                Activate(d.txtEditText);
                d.txtEditText->setFocus();
                TypeKeys(d.txtEditText, text);
                Click(d.cmdOK);
            });
            Click(w.cmdText);
        });
    }

    // Class Properties > Text: the class's text selected and deleted.
    void EmptyClassText(const std::string& code) {
        ClassProperties(code, [this](SourceFrm& w) {
            OnModal<frmTextEdit>([](frmTextEdit& d) {
                Activate(d.txtEditText);
                d.txtEditText->setFocus();
                QTest::keyClick(d.txtEditText, Qt::Key_A, Qt::ControlModifier);
                PressKey(d.txtEditText, Qt::Key_Delete);
                Click(d.cmdOK);
            });
            Click(w.cmdText);
        });
    }

    // File > Save (Save As "New" for a project never stored), the
    // attribute file and its descriptors answered with files of dir named
    // after the project.
    void PlainSave() {
        host.files.requests.clear();
        host.messages.shown.clear();
        const std::string base = (dir / projectName.toStdString()).string();
        host.files.answers = {base + ".ATT", base + ".DES"};
        host.messages.answers = {mb::Yes};
        if (model().gProjectID == 0) {
            SaveAs(projectName + QStringLiteral("New"));
        } else {
            Menu("MenuSave");
        }
    }
    // What the last save asked about the attribute file: its dialogs and
    // the descriptor question, in order.
    std::string Asked() const {
        std::string asked;
        for (const FileDialogRequest& r : host.files.requests)
            if (r.title != "Save Project As") asked += r.title + ";";
        for (const ShownMessage& m : host.messages.shown)
            if (m.prompt.starts_with(kDescriptorQuestion)) asked += "descriptors;";
        return asked;
    }
};

struct Road {
    const char* name;
    std::function<void(AttributeFileAsks&)> work;
    bool asks;  // the next plain Save writes the attribute file
};

const Road kRoads[] = {
    // The file imported holds the attributes; the project names it.
    {"NumericImported", [](AttributeFileAsks& t) { t.ImportNumeric(); }, false},
    {"TextImported", [](AttributeFileAsks& t) { t.ImportText(); }, false},
    // The pathway file's own codes are known only until the program ends.
    {"ImportedByThePathwayFilesCodes",
     [](AttributeFileAsks& t) {
         t.ImportAttributes("pvt.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n"
                                       " 1, 1001,  12.5\r\n 1, 2001,  3\r\n 1, 3002,  40\r\n 1, 3003,  250\r\n");
         ASSERT_EQ(gProject()->AttrNumerics()->Count(), 1);
     },
     true},
    // Added to those held, the attributes are in no one file.
    {"ImportedBesideThoseHeld",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.ImportAttributes("cat.ATT", " 1, 1,\"Soil\"\r\n 1, 1,\"Level/group\"\r\n 1, 1,\"\"\r\n 1, 1100,\"Sand\"\r\n",
                            mb::No);
     },
     true},
    {"NumericEditorValueTyped",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.TypeVolForEveryClass();
     },
     true},
    {"NumericEditorOKWithoutAnEdit",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.InRunSettings([&t](frmRunSettings& d) {
             t.OnModal<frmAttrNumeric>([](frmAttrNumeric& w) { Click(w.cmdOK); });
             Click(d.cmdNumericalAttr);
         });
     },
     false},
    {"CategoricalEditorAttributeAdded",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.NewCategorical();
     },
     true},
    {"ClassTextTyped",
     [](AttributeFileAsks& t) {
         t.ImportText();
         t.TypeClassText("1200", QStringLiteral("shrub text"));
     },
     true},
    {"ClassPropertiesOKWithoutATextEdit",
     [](AttributeFileAsks& t) {
         t.ImportText();
         t.ClassProperties("1100", [](SourceFrm&) {});
     },
     false},
    // The file names the class by the code it had.
    {"ClassCoverAndStageEdited",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.EditClass(QStringLiteral("B"), QStringLiteral("SHR"), QStringLiteral("Late"));
     },
     true},
    // The values of a class deleted are not a later class's in its place;
    // the file still holds them under the deleted class's code.
    {"ClassWithAValueDeletedThenAnotherMadeInItsPlace",
     [](AttributeFileAsks& t) {
         t.NewClass(QStringLiteral("SHR"), QStringLiteral("Mid"));
         ASSERT_EQ(model().gClassExists(5), 1) << t.Shown();
         t.ImportAttributes("e.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n"
                                     " 1, 1100,  12.5\r\n 1, 2200,  9\r\n");
         t.host.messages.inputs = {std::string("E")};
         t.host.messages.answers = {mb::Yes};
         t.Menu("MenuDelete");
         ASSERT_EQ(model().gClassExists(5), 0) << t.Shown();
         t.NewClass(QStringLiteral("PIN"), QStringLiteral("Early"));
         ASSERT_EQ(model().gClassExists(5), 1) << t.Shown();
         EXPECT_EQ(FileAttributes(), "Vol (m3): 1=12.5\n");
     },
     true},
    {"SavedThenSavedAgain",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.TypeVolForEveryClass();
         t.PlainSave();
         ASSERT_EQ(t.Asked(), std::string(kSaveAttributeFile) + ";");
     },
     false},
    {"TextSavedWithDescriptorsThenSavedAgain",
     [](AttributeFileAsks& t) {
         t.ImportText();
         t.TypeClassText("1200", QStringLiteral("shrub text"));
         t.PlainSave();
         ASSERT_EQ(t.Asked(), std::string(kSaveAttributeFile) + ";Save Descriptor Text As;descriptors;");
     },
     false},
    {"SavedClosedAndOpened",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.TypeVolForEveryClass();
         t.PlainSave();
         t.Reopen();
     },
     false},
    {"EditedThenExported",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.TypeVolForEveryClass();
         t.host.files.answers = {(t.dir / "exported.ATT").string()};
         t.Menu("MenuFileExportAttrs");
         ASSERT_TRUE(fs::exists(t.dir / "exported.ATT")) << t.Shown();
     },
     false},
    // The file was not written: the change is still to be saved.
    {"AttributeDialogCancelled",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.TypeVolForEveryClass();
         t.host.files.answers = {""};
         t.Menu("MenuSave");
         ASSERT_EQ(t.host.files.requests.back().title, kSaveAttributeFile);
     },
     true},
    // The changes given up with the project are not the new project's.
    {"EditedThenNewProject",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.TypeVolForEveryClass();
         t.host.messages.answers = {mb::No};
         t.NewExampleModel();
     },
     false},
};

TEST_F(AttributeFileAsks, OnlyAChangeMakesTheNextSaveWriteTheAttributeFile) {
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        NewExampleModel();
        SaveAs(QString::fromLatin1(road.name));
        host.messages.shown.clear();
        road.work(*this);
        if (HasFatalFailure()) return;
        const bool text = gProject()->AttrText()->Count() > 0;
        const std::string held = FileAttributes();

        PlainSave();
        const std::string asks = std::string(kSaveAttributeFile) + ";" + (text ? "Save Descriptor Text As;descriptors;" : "");
        EXPECT_EQ(Asked(), road.asks ? asks : "") << Shown();
        EXPECT_FALSE(statusStrip().Modified());
        host.files.answers.clear();
        host.messages.answers.clear();

        PlainSave();
        EXPECT_EQ(Asked(), "") << "second save";
        Reopen();
        ASSERT_EQ(model().gProjectName, projectName.toStdString()) << Shown();
        EXPECT_EQ(Complaints(), "");
        EXPECT_EQ(FileAttributes(), held);
        PlainSave();
        EXPECT_EQ(Asked(), "") << "save after the reopen";
        host.files.answers.clear();
        host.messages.answers.clear();

        // The next road starts from a new project.
        host.messages.answers = {mb::No};
        CloseProject();
        host.messages.answers.clear();
    }
}

// ---- a save or export that did not write the files ------------------------------

enum class Command { Save, SaveAs, CloseYes, OpenYes, NewYes, ExitYes, DatabaseYes, ExportAttributes, ExportProject };

// What the next Open shows: the attributes as stored before the command,
// the values typed without the typed class text, or everything typed.
enum class Shows { Before, TypedValues, AllTyped };

struct WayOut {
    const char* name;
    Command command;
    // Answers to the command's dialogs (names in the test's folder: "" cancels,
    // "@..." lies in a "folder" that is a plain file, so it cannot be written)
    // and to its questions, the save question of Close, Open, New, Exit and
    // Database included.
    std::vector<const char*> files;
    std::vector<int> answers;
    const char* errors;   // the error messages shown
    bool open;            // the project is still open
    bool modified;        // the strip, and so whether Close asks
    const char* named;    // the attribute file the project names
    bool asksAgain;       // the next Save asks for the attribute file
    Shows opens;          // after Close (No to its question) and Open
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

const char* const kNotWritten = "Error occurred while saving Attribute files.;";
const char* const kExportFailed = "Error occurred while saving Attribute files.;Error creating the new Project file.;";

const WayOut kWaysOut[] = {
    // File > Save.
    {"Save_AttributeDialogCancelled", Command::Save, {""}, {}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"Save_AttributeFileNotWritten", Command::Save, {"@new.ATT"}, {mb::No}, kNotWritten, true, true, "alpha.ATT", true, Shows::Before},
    {"Save_ReplaceAnsweredNoThenCancelled", Command::Save, {"alpha.ATT", ""}, {mb::No}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"Save_DescriptorQuestionCancelled", Command::Save, {"new.ATT"}, {mb::Cancel}, "", true, true, "alpha.ATT", true, Shows::Before},
    // The typed text is in no file: the rest is stored, the project stays Modified.
    {"Save_DescriptorQuestionNo", Command::Save, {"new.ATT"}, {mb::No}, "", true, true, "new.ATT", true, Shows::TypedValues},
    {"Save_DescriptorDialogCancelled", Command::Save, {"new.ATT", ""}, {mb::Yes}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"Save_DescriptorReplaceAnsweredNoThenCancelled", Command::Save, {"new.ATT", "alpha.DES", ""}, {mb::Yes, mb::No}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"Save_DescriptorFileNotWritten", Command::Save, {"new.ATT", "@new.DES"}, {mb::Yes}, kNotWritten, true, true, "alpha.ATT", true, Shows::Before},
    {"Save_AllWritten", Command::Save, {"new.ATT", "new.DES"}, {mb::Yes}, "", true, false, "new.ATT", false, Shows::AllTyped},
    // File > Save As "Beta": the project stays Alpha.
    {"SaveAs_AttributeDialogCancelled", Command::SaveAs, {""}, {}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"SaveAs_AttributeFileNotWritten", Command::SaveAs, {"@new.ATT"}, {mb::No}, kNotWritten, true, true, "alpha.ATT", true, Shows::Before},
    {"SaveAs_DescriptorQuestionCancelled", Command::SaveAs, {"new.ATT"}, {mb::Cancel}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"SaveAs_DescriptorDialogCancelled", Command::SaveAs, {"new.ATT", ""}, {mb::Yes}, "", true, true, "alpha.ATT", true, Shows::Before},
    // File > Close, Yes to its question: a save that did not write stops it.
    {"CloseYes_AttributeDialogCancelled", Command::CloseYes, {""}, {}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"CloseYes_AttributeFileNotWritten", Command::CloseYes, {"@new.ATT"}, {mb::No}, kNotWritten, true, true, "alpha.ATT", true, Shows::Before},
    {"CloseYes_DescriptorQuestionCancelled", Command::CloseYes, {"new.ATT"}, {mb::Cancel}, "", true, true, "alpha.ATT", true, Shows::Before},
    // The question named the classes whose texts no file keeps.
    {"CloseYes_DescriptorQuestionNo", Command::CloseYes, {"new.ATT"}, {mb::No}, "", false, false, "", false, Shows::TypedValues},
    {"CloseYes_DescriptorDialogCancelled", Command::CloseYes, {"new.ATT", ""}, {mb::Yes}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"CloseYes_DescriptorFileNotWritten", Command::CloseYes, {"new.ATT", "@new.DES"}, {mb::Yes}, kNotWritten, true, true, "alpha.ATT", true, Shows::Before},
    // The other commands that give the project up stop there too.
    {"OpenYes_AttributeDialogCancelled", Command::OpenYes, {""}, {}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"NewYes_AttributeDialogCancelled", Command::NewYes, {""}, {}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"ExitYes_AttributeDialogCancelled", Command::ExitYes, {""}, {}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"DatabaseYes_AttributeFileNotWritten", Command::DatabaseYes, {"@new.ATT"}, {mb::No}, kNotWritten, true, true, "alpha.ATT", true, Shows::Before},
    // File > Export > Attributes: the project keeps its file and its mark
    // unless the file written holds everything.
    {"ExportAttributes_DialogCancelled", Command::ExportAttributes, {""}, {}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"ExportAttributes_FileNotWritten", Command::ExportAttributes, {"@new.ATT"}, {mb::No}, kNotWritten, true, true, "alpha.ATT", true, Shows::Before},
    {"ExportAttributes_ReplaceAnsweredNoThenCancelled", Command::ExportAttributes, {"alpha.ATT", ""}, {mb::No}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"ExportAttributes_DescriptorQuestionCancelled", Command::ExportAttributes, {"new.ATT"}, {mb::Cancel}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"ExportAttributes_DescriptorQuestionNo", Command::ExportAttributes, {"new.ATT"}, {mb::No}, "", true, true, "new.ATT", true, Shows::Before},
    {"ExportAttributes_DescriptorDialogCancelled", Command::ExportAttributes, {"new.ATT", ""}, {mb::Yes}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"ExportAttributes_DescriptorFileNotWritten", Command::ExportAttributes, {"new.ATT", "@new.DES"}, {mb::Yes}, kNotWritten, true, true, "alpha.ATT", true, Shows::Before},
    // Everything in the files: the next Save stores the project naming them.
    {"ExportAttributes_AllWritten", Command::ExportAttributes, {"new.ATT", "new.DES"}, {mb::Yes}, "", true, true, "new.ATT", false, Shows::AllTyped},
    // File > Export > Project > PRJ writes the attribute file into its folder.
    {"ExportProject_DescriptorQuestionCancelled", Command::ExportProject, {"Alpha.PRJ"}, {mb::Cancel}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"ExportProject_DescriptorQuestionNo", Command::ExportProject, {"Alpha.PRJ"}, {mb::No}, "", true, true, "Alpha/Alpha.ATT", true, Shows::Before},
    {"ExportProject_DescriptorDialogCancelled", Command::ExportProject, {"Alpha.PRJ", ""}, {mb::Yes}, "", true, true, "alpha.ATT", true, Shows::Before},
    {"ExportProject_DescriptorFileNotWritten", Command::ExportProject, {"Alpha.PRJ", "@new.DES"}, {mb::Yes}, kExportFailed, true, true, "alpha.ATT", true, Shows::Before},
    {"ExportProject_AllWritten", Command::ExportProject, {"Alpha.PRJ", "new.DES"}, {mb::Yes}, "", true, true, "Alpha/Alpha.ATT", false, Shows::AllTyped},
};

class AttributeSaves : public AttributeFileAsks {
public:
    // The example model with a numeric and a text attribute read from
    // alpha.ATT and alpha.DES (texts of 1100 and 3300), stored as "Alpha".
    void Alpha() {
        NewExampleModel();
        const std::string des = (dir / "alpha.DES").string();
        WriteFileBytes(des, " 1, 1100 1 \r\n\"grass text\"\r\n 1, 3300 1 \r\n\"pine text\"\r\n");
        ImportAttributes("alpha.ATT", " 1, 2,\"Vol\", \"Notes\"\r\n 1, 2,\"Numerical\", \"Text filename\"\r\n 1, 2,\"m3\", \"\"\r\n"
                                      " 1, 1100,  12.5, \"" + des + "\"\r\n 1, 1200,  3, \"\"\r\n 1, 2300,  40, \"\"\r\n"
                                      " 1, 3300,  250, \"" + des + "\"\r\n");
        host.files.requests.clear();
        host.messages.shown.clear();
        SaveAs(QStringLiteral("Alpha"));
        ASSERT_EQ(Asked(), "") << Shown();
    }
    std::string Path(const std::string& name) const {
        if (name.empty()) return name;
        if (name.front() == '@') return (dir / "plain" / name.substr(1)).string();
        return (dir / name).string();
    }
    // The error messages shown, in order.
    std::string Errors() const {
        std::string all;
        for (const ShownMessage& m : host.messages.shown)
            if (m.title.starts_with("ERROR")) all += m.prompt + ";";
        return all;
    }
    bool SaveQuestionAsked() const {
        for (const ShownMessage& m : host.messages.shown)
            if (m.prompt.starts_with(kSaveQuestion)) return true;
        return false;
    }
    void Run(Command command) {
        switch (command) {
        case Command::Save: Menu("MenuSave"); break;
        case Command::SaveAs:
            OnModal<frmSaveAs>([](frmSaveAs& d) {
                TypeIntoBox(d.txtName, QStringLiteral("Beta"), Qt::Key_unknown);
                Click(d.cmdOK);
            });
            Menu("MenuSaveAs");
            break;
        case Command::CloseYes: CloseProject(); break;
        case Command::OpenYes: Menu("MenuFileOpenProject"); break;
        case Command::NewYes: Menu("MenuFileNew"); break;
        case Command::ExitYes: Menu("MenuFileExit"); break;
        case Command::DatabaseYes: Menu("MenuFilePropDatabase"); break;
        case Command::ExportAttributes: Menu("MenuFileExportAttrs"); break;
        case Command::ExportProject: Menu("MenuFileExportProjectfiles"); break;
        }
    }
};

class SaveWaysOut : public AttributeSaves, public ::testing::WithParamInterface<WayOut> {};

std::string WayOutName(const ::testing::TestParamInfo<WayOut>& info) { return info.param.name; }

TEST_P(SaveWaysOut, LeaveTheProjectAsItWasUnlessTheFilesHoldAll) {
    const WayOut& w = GetParam();
    Alpha();
    if (HasFatalFailure()) return;
    const std::string before = FileAttributes();
    TypeVolForEveryClass();
    const std::string typedValues = FileAttributes();
    TypeClassText("1200", QStringLiteral("shrub text"));
    const std::string allTyped = FileAttributes();
    ASSERT_NE(typedValues, allTyped);
    WriteFileBytes(dir / "plain", "a file where a folder is looked for");

    host.messages.shown.clear();
    host.files.requests.clear();
    for (const char* f : w.files) host.files.answers.push_back(Path(f));
    const bool givesUp = w.command == Command::CloseYes || w.command == Command::OpenYes ||
                         w.command == Command::NewYes || w.command == Command::ExitYes ||
                         w.command == Command::DatabaseYes;
    if (givesUp) host.messages.answers.push_back(mb::Yes);
    for (int a : w.answers) host.messages.answers.push_back(a);
    {
        // No window of the command comes up after a save that stopped it
        // (Save As answers its own name dialog).
        std::optional<ModalsSeen> modals;
        if (w.command != Command::SaveAs) modals.emplace();
        Run(w.command);
        if (modals) {
            EXPECT_EQ(modals->Seen(), "");
        }
    }
    EXPECT_TRUE(host.files.answers.empty()) << Shown();
    EXPECT_TRUE(host.messages.answers.empty()) << Shown();
    host.files.answers.clear();
    host.messages.answers.clear();
    EXPECT_EQ(Errors(), w.errors) << Shown();
    ASSERT_EQ(diagram().FormLoaded, w.open) << Shown();
    if (w.command == Command::ExportProject && std::string(w.named) == "alpha.ATT") {
        EXPECT_FALSE(fs::exists(dir / "Alpha")) << "the export left its folder";
    }

    if (w.open) {
        EXPECT_EQ(model().gProjectName, "Alpha");
        EXPECT_EQ(statusStrip().Modified(), w.modified);
        EXPECT_EQ(model().gAttFileName, Path(w.named));
        EXPECT_TRUE(fs::exists(model().gAttFileName));
        // Close asks only for a Modified project; Cancel keeps it open.
        host.messages.shown.clear();
        host.messages.answers = {mb::Cancel};
        CloseProject();
        EXPECT_EQ(SaveQuestionAsked(), w.modified);
        host.messages.answers.clear();
    }
    if (diagram().FormLoaded) {
        // The next Save asks for the file again while the mark stands.
        host.files.requests.clear();
        host.files.answers = {""};
        Menu("MenuSave");
        EXPECT_EQ(Asked(), w.asksAgain ? std::string(kSaveAttributeFile) + ";" : "");
        if (w.asksAgain) {
            EXPECT_EQ(host.files.requests.back().fileName, Path(w.named));
        }
        host.files.answers.clear();
        host.messages.answers = {mb::No};
        CloseProject();
        host.messages.answers.clear();
    }
    host.messages.shown.clear();
    OpenProject(QStringLiteral("Alpha"));
    ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(FileAttributes(), w.opens == Shows::Before        ? before
                            : w.opens == Shows::TypedValues ? typedValues
                                                            : allTyped);
}

INSTANTIATE_TEST_SUITE_P(Table, SaveWaysOut, ::testing::ValuesIn(kWaysOut), WayOutName);

// ---- the texts a No keeps --------------------------------------------------------

struct TextEdit {
    const char* name;
    // Before the import: classes the files name.
    std::function<void(AttributeSaves&)> prepare;
    // The descriptor files (name, records) and the attribute file's
    // descriptor file of each class that names one.
    std::vector<std::pair<const char*, const char*>> descriptors;
    std::vector<std::pair<const char*, const char*>> named;
    // Each class's text once imported, saved, closed and opened.
    const char* imported;
    std::function<void(AttributeSaves&)> edit;
    const char* notKept;  // the classes the question names
    // Each class's text after Save, Close and Open: answered Yes, answered No.
    const char* afterYes;
    const char* afterNo;
    // After a No, the code of a class no longer there that the descriptor
    // file read still holds a text for: the load says so once.
    const char* goneCode;
    // Between the save and Close.
    std::function<void(AttributeSaves&)> beforeOpen = nullptr;
};

void PrintTo(const TextEdit& e, std::ostream* os) { *os << e.name; }

const char* const kGrassAndPine = " 1, 1100 1 \r\n\"grass text\"\r\n 1, 3300 1 \r\n\"pine text\"\r\n";
const char* const kGrassAndShrub = " 1, 1100 1 \r\n\"grass text\"\r\n 1, 1200 1 \r\n\"shrub text\"\r\n";
const char* const kOpen = " 1, 2300 1 \r\n\"open text\"\r\n";
const char* const kOtherShrubAndOpen = " 1, 1200 1 \r\n\"other shrub text\"\r\n 1, 2300 1 \r\n\"open text\"\r\n";
const char* const kVolume = " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n 1, 1100,  12.5\r\n";

const char* const kGrassPine = "1100=grass text|3300=pine text|";
const char* const kGrassShrubOpen = "1100=grass text|1200=shrub text|2300=open text|";
const char* const kGrassOtherShrubOpen = "1100=grass text|1200=other shrub text|2300=open text|";

// The note a load shows for a descriptor file's record of a class it does
// not know.
std::string NotDefinedNote(const std::string& att, const std::string& code) {
    return "\r\nThe following class found in " + att + " is not defined.\r\n\r\n     Class Code\r\n     " + code +
           "\r\n\r\nPlease fix the files and import the project again.";
}

void EditCoverTypeOfA(AttributeSaves& t) { t.EditClass(QStringLiteral("A"), QStringLiteral("SHR"), QStringLiteral("Late")); }

void DeleteClassE(AttributeSaves& t) {
    t.host.messages.inputs = {std::string("E")};
    t.host.messages.answers = {mb::Yes};
    t.Menu("MenuDelete");
    ASSERT_EQ(model().gClassExists(5), 0) << t.Shown();
}

// A numeric attribute added to those held: the texts stay as read, and the
// next save writes the attribute file.
void AddVolume(AttributeSaves& t) { t.ImportAttributes("vol.ATT", kVolume, mb::No); }

// File > Export > Attributes into name.ATT, Yes to the descriptor question
// and name.DES.
void ExportWithDescriptors(AttributeSaves& t, const std::string& name) {
    t.host.files.answers = {(t.dir / (name + ".ATT")).string(), (t.dir / (name + ".DES")).string()};
    t.host.messages.answers = {mb::Yes};
    t.Menu("MenuFileExportAttrs");
    EXPECT_TRUE(t.host.files.answers.empty()) << t.Shown();
    t.host.files.answers.clear();
    t.host.messages.answers.clear();
}

// The records of a descriptor file of one-line texts, by class code, each
// as often as the file holds it.
std::string Records(const fs::path& des) {
    std::multimap<std::string, std::string> byCode;
    std::istringstream in(ReadFileBytes(des));
    std::string header, text;
    while (std::getline(in, header) && std::getline(in, text)) {
        std::istringstream fields(header.substr(header.find(',') + 1));
        std::string code;
        fields >> code;
        const auto first = text.find('"'), last = text.rfind('"');
        byCode.emplace(code, first < last ? text.substr(first + 1, last - first - 1) : text);
    }
    std::string all;
    for (const auto& [code, t] : byCode) all += code + "=" + t + "|";
    return all;
}

const TextEdit kTextEdits[] = {
    {"TextTyped", nullptr, {{"notes.DES", kGrassAndPine}}, {{"1100", "notes.DES"}, {"3300", "notes.DES"}}, kGrassPine,
     [](AttributeSaves& t) { t.TypeClassText("1200", QStringLiteral("shrub text")); }, "B (1200)",
     "1100=grass text|1200=shrub text|3300=pine text|", kGrassPine, ""},
    // Class A becomes 3200: its text stands in the file under 1100.
    {"CoverTypeEdited", nullptr, {{"notes.DES", kGrassAndPine}}, {{"1100", "notes.DES"}, {"3300", "notes.DES"}},
     kGrassPine, EditCoverTypeOfA, "A (3200)", "3200=grass text|3300=pine text|", "3300=pine text|", "1100"},
    {"ClassDeleted", [](AttributeSaves& t) { t.NewClass(QStringLiteral("SHR"), QStringLiteral("Mid")); },
     {{"notes.DES", " 1, 1100 1 \r\n\"grass text\"\r\n 1, 2200 1 \r\n\"mid text\"\r\n 1, 3300 1 \r\n\"pine text\"\r\n"}},
     {{"1100", "notes.DES"}, {"2200", "notes.DES"}, {"3300", "notes.DES"}},
     "1100=grass text|2200=mid text|3300=pine text|", DeleteClassE, "", kGrassPine, kGrassPine, "2200"},
    // Both files still hold the deleted class's text: the load says so once.
    {"ClassDeletedFromTwoDescriptorFiles", [](AttributeSaves& t) { t.NewClass(QStringLiteral("SHR"), QStringLiteral("Mid")); },
     {{"grass.DES", " 1, 1100 1 \r\n\"grass text\"\r\n 1, 2200 1 \r\n\"mid text\"\r\n"},
      {"pine.DES", " 1, 2200 1 \r\n\"mid text\"\r\n 1, 3300 1 \r\n\"pine text\"\r\n"}},
     {{"1100", "grass.DES"}, {"2200", "grass.DES"}, {"3300", "pine.DES"}},
     "1100=grass text|2200=mid text|3300=pine text|", DeleteClassE, "", kGrassPine, kGrassPine, "2200"},
    // File > Save, an export with its descriptors, attributes added, then
    // the save: the classes without text named the first file, which the
    // export's file does not replace for them.
    {"ExportedThenAttributesAdded", nullptr,
     {{"a.DES", kGrassAndShrub}},
     {{"1100", "a.DES"}, {"1200", "a.DES"}, {"2300", "a.DES"}}, "1100=grass text|1200=shrub text|",
     [](AttributeSaves& t) {
         t.Menu("MenuSave");
         ExportWithDescriptors(t, "e");
         AddVolume(t);
     },
     "", "1100=grass text|1200=shrub text|", "1100=grass text|1200=shrub text|", ""},
    // The text left in no file is lost at the Open that follows (the note
    // of the class the file holds under A's old code comes once); what the
    // export then writes comes back after a value edit and the save.
    {"CoverTypeEditedSavedOpenedThenExported", nullptr, {{"notes.DES", kGrassAndPine}},
     {{"1100", "notes.DES"}, {"3300", "notes.DES"}}, kGrassPine,
     [](AttributeSaves& t) {
         AddVolume(t);
         EditCoverTypeOfA(t);
         t.host.files.answers = {(t.dir / "mid.ATT").string()};
         t.host.messages.answers = {mb::No};
         t.Menu("MenuSave");
         ASSERT_TRUE(t.host.files.answers.empty()) << t.Shown();
         t.host.messages.answers = {mb::No};
         t.CloseProject();
         t.host.messages.shown.clear();
         t.OpenProject(QStringLiteral("Alpha"));
         EXPECT_EQ(t.Complaints(), "[" + NotDefinedNote((t.dir / "mid.ATT").string(), "1100") + "] ");
         ExportWithDescriptors(t, "e");
         t.TypeVolForEveryClass();
     },
     "", "3300=pine text|", "3300=pine text|", ""},
    // The descriptor file is away at the save and back for the Open: the
    // classes whose texts it holds still name it.
    {"DescriptorFileAwayAtTheSave", nullptr, {{"notes.DES", kGrassAndPine}},
     {{"1100", "notes.DES"}, {"3300", "notes.DES"}}, kGrassPine,
     [](AttributeSaves& t) {
         t.TypeClassText("1200", QStringLiteral("shrub text"));
         fs::rename(t.dir / "notes.DES", t.dir / "away.DES");
     },
     "A (1100), B (1200), D (3300)", "1100=grass text|1200=shrub text|3300=pine text|", kGrassPine, "",
     [](AttributeSaves& t) { fs::rename(t.dir / "away.DES", t.dir / "notes.DES"); }},
    {"TwoDescriptorFiles", nullptr,
     {{"grass.DES", " 1, 1100 1 \r\n\"grass text\"\r\n"}, {"pine.DES", " 1, 3300 1 \r\n\"pine text\"\r\n"}},
     {{"1100", "grass.DES"}, {"3300", "pine.DES"}}, kGrassPine,
     [](AttributeSaves& t) { t.TypeClassText("1200", QStringLiteral("shrub text")); }, "B (1200)",
     "1100=grass text|1200=shrub text|3300=pine text|", kGrassPine, ""},
    // a.DES, which 1100's line names, holds the text of 1200 too, whose
    // line names none.
    {"FileNamedOnSomeLinesOnly", nullptr, {{"a.DES", kGrassAndShrub}, {"b.DES", kOpen}},
     {{"1100", "a.DES"}, {"2300", "b.DES"}}, kGrassShrubOpen, AddVolume, "", kGrassShrubOpen, kGrassShrubOpen, ""},
    // As an earlier build wrote it after a No: 1200's line names b.DES,
    // while its text stands in a.DES.
    {"TextInTheFileOfAnotherClassLine", nullptr, {{"a.DES", kGrassAndShrub}, {"b.DES", kOpen}},
     {{"1100", "a.DES"}, {"1200", "b.DES"}, {"2300", "b.DES"}}, kGrassShrubOpen, AddVolume, "", kGrassShrubOpen,
     kGrassShrubOpen, ""},
    // a.DES and b.DES both hold a text of 1200: the file its line names
    // gives it, else the first file read.
    {"TwoFilesHoldAClassItsLineNamesOne", nullptr, {{"a.DES", kGrassAndShrub}, {"b.DES", kOtherShrubAndOpen}},
     {{"1100", "a.DES"}, {"1200", "b.DES"}, {"2300", "b.DES"}}, kGrassOtherShrubOpen, AddVolume, "",
     kGrassOtherShrubOpen, kGrassOtherShrubOpen, ""},
    {"TwoFilesHoldAClassItsLineNamesNeither", nullptr, {{"a.DES", kGrassAndShrub}, {"b.DES", kOtherShrubAndOpen}},
     {{"1100", "a.DES"}, {"2300", "b.DES"}}, kGrassShrubOpen, AddVolume, "", kGrassShrubOpen, kGrassShrubOpen, ""},
    {"TwoFilesHoldAClassItsLineNamesNeitherTheOtherReadFirst", nullptr,
     {{"a.DES", kGrassAndShrub}, {"b.DES", kOtherShrubAndOpen}}, {{"1100", "b.DES"}, {"2300", "a.DES"}},
     kGrassOtherShrubOpen, AddVolume, "", kGrassOtherShrubOpen, kGrassOtherShrubOpen, ""},
    // A text emptied while a file named still holds it: a No brings it back.
    {"TextEmptiedWhileANamedFileHoldsIt", nullptr, {{"a.DES", kGrassAndShrub}, {"b.DES", kOpen}},
     {{"1100", "a.DES"}, {"2300", "b.DES"}}, kGrassShrubOpen, [](AttributeSaves& t) { t.EmptyClassText("1200"); },
     "B (1200)", "1100=grass text|2300=open text|", kGrassShrubOpen, ""},
};

// The first text attribute's non-empty texts by class code.
std::string Notes() {
    std::map<std::string, std::string> byCode;
    for (const auto& v : gProject()->AttrText()->Item(1)->Values())
        if (!v->Text().empty()) byCode[model().gStateClassCodes(0, v->StateClassID()).toText()] = v->Text();
    std::string all;
    for (const auto& [code, text] : byCode) all += code + "=" + text + "|";
    return all;
}

class TextsANoKeeps : public AttributeSaves,
                      public ::testing::WithParamInterface<std::tuple<TextEdit, int>> {};

TEST_P(TextsANoKeeps, EveryTextAFileHoldsComesBackAndTheQuestionNamesTheRest) {
    const auto& [e, answer] = GetParam();
    NewExampleModel();
    if (e.prepare) e.prepare(*this);
    std::string att = " 1, 1,\"Notes\"\r\n 1, 1,\"Text filename\"\r\n 1, 1,\"\"\r\n";
    for (const auto& [name, records] : e.descriptors) WriteFileBytes(dir / name, records);
    for (const auto& [code, file] : e.named) att += std::string(" 1, ") + code + ",\"" + (dir / file).string() + "\"\r\n";
    ImportAttributes("notes.ATT", att);
    EXPECT_EQ(Notes(), e.imported) << "imported";
    SaveAs(QStringLiteral("Alpha"));
    CloseProject();
    host.messages.shown.clear();
    OpenProject(QStringLiteral("Alpha"));
    ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(Notes(), e.imported) << "opened";
    e.edit(*this);
    if (HasFatalFailure()) return;

    host.messages.shown.clear();
    host.files.answers = {(dir / "new.ATT").string()};
    if (answer == mb::Yes) host.files.answers.push_back((dir / "new.DES").string());
    host.messages.answers = {answer};
    Menu("MenuSave");
    EXPECT_TRUE(host.files.answers.empty()) << Shown();
    std::string question = kDescriptorQuestion;
    if (*e.notKept) question += std::string("\n\nIf not, the next load will not give these classes the texts they hold now: ") + e.notKept;
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().front().prompt, question);
    // A No that leaves a text in no file leaves the project Modified.
    EXPECT_EQ(statusStrip().Modified(), answer == mb::No && *e.notKept);

    if (e.beforeOpen) e.beforeOpen(*this);
    host.messages.answers = {mb::No};
    CloseProject();
    host.messages.shown.clear();
    OpenProject(QStringLiteral("Alpha"));
    ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
    EXPECT_EQ(Notes(), answer == mb::Yes ? e.afterYes : e.afterNo);
    std::string note;
    if (answer == mb::No && *e.goneCode) note = "[" + NotDefinedNote((dir / "new.ATT").string(), e.goneCode) + "] ";
    EXPECT_EQ(Complaints(), note);

    // Exported with its descriptors, the file holds every text once.
    ExportWithDescriptors(*this, "x");
    EXPECT_EQ(Records(dir / "x.DES"), Notes()) << ReadFileBytes(dir / "x.DES");
}

std::string TextEditName(const ::testing::TestParamInfo<std::tuple<TextEdit, int>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == mb::Yes ? "_Yes" : "_No");
}

INSTANTIATE_TEST_SUITE_P(Table, TextsANoKeeps,
                         ::testing::Combine(::testing::ValuesIn(kTextEdits), ::testing::Values(mb::Yes, mb::No)),
                         TextEditName);

// ---- a descriptor file chosen at File > Open -----------------------------------

// A descriptor file chosen at File > Open in place of a missing one is the
// user's own act: the project opens Modified, Close asks before giving it
// up, and the next save's attribute file names the file chosen, whose
// texts the Open after reads without asking. A cancelled choice leaves the
// project as stored: unmodified, naming the missing file, asked for again
// at the next Open.
constexpr const char* kLocate = "Open Description or Text File";

struct Choice {
    const char* name;
    bool chosen;  // a file chosen in the locate dialog, else cancelled
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

class DescriptorFileChosen : public AttributeSaves, public ::testing::WithParamInterface<Choice> {
public:
    // File > Open of Alpha, the locate dialog answered with `file` ("" cancels).
    void OpenAlpha(const std::string& file) {
        host.files.answers = {file};
        host.files.requests.clear();
        host.messages.shown.clear();
        OpenProject(QStringLiteral("Alpha"));
        host.files.answers.clear();
    }
};

TEST_P(DescriptorFileChosen, IsTheUsersOwnAct) {
    const Choice& k = GetParam();
    NewExampleModel();
    const fs::path notes = dir / "notes.DES";
    WriteFileBytes(notes, kGrassAndPine);
    ImportAttributes("notes.ATT", " 1, 1,\"Notes\"\r\n 1, 1,\"Text filename\"\r\n 1, 1,\"\"\r\n 1, 1100,\"" +
                                      notes.string() + "\"\r\n 1, 1200,\"\"\r\n 1, 3300,\"" + notes.string() +
                                      "\"\r\n");
    ASSERT_EQ(Notes(), kGrassPine) << Shown();
    SaveAs(QStringLiteral("Alpha"));
    CloseProject();
    fs::create_directories(dir / "moved");
    const fs::path moved = dir / "moved" / "kept.DES";
    fs::rename(notes, moved);

    // Asked once for the file both classes name.
    OpenAlpha(k.chosen ? moved.string() : "");
    ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
    ASSERT_EQ(host.files.requests.size(), 1u) << Shown();
    EXPECT_EQ(host.files.requests.front().title, kLocate);
    EXPECT_EQ(host.files.requests.front().fileName, notes.string());
    EXPECT_NE(Complaints().find("Attribute description file does not exist."), std::string::npos) << Shown();
    EXPECT_EQ(Notes(), k.chosen ? kGrassPine : "");
    EXPECT_EQ(statusStrip().Modified(), k.chosen);
    // Close asks only for a Modified project; Cancel keeps it open.
    host.messages.shown.clear();
    host.messages.answers = {mb::Cancel};
    CloseProject();
    host.messages.answers.clear();
    EXPECT_EQ(SaveQuestionAsked(), k.chosen);
    EXPECT_EQ(diagram().FormLoaded, k.chosen);
    if (!diagram().FormLoaded) {
        // Closed as stored: the next Open asks again.
        OpenAlpha("");
        ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
        EXPECT_EQ(host.files.requests.size(), 1u) << Shown();
    }

    // File > Save: a choice writes an attribute file naming the file chosen
    // (No to the descriptor question); none asks nothing.
    const fs::path written = dir / "alpha2.ATT";
    host.files.requests.clear();
    host.messages.shown.clear();
    host.files.answers = {written.string()};
    host.messages.answers = {mb::No};
    Menu("MenuSave");
    EXPECT_EQ(host.files.answers.empty(), k.chosen) << Shown();
    EXPECT_EQ(host.messages.answers.empty(), k.chosen) << Shown();
    host.files.answers.clear();
    host.messages.answers.clear();
    EXPECT_FALSE(statusStrip().Modified()) << Shown();
    const std::string stored =
        stored::Select(dbPath, "SELECT AttributesFilename FROM Project WHERE Name = 'Alpha'");
    if (k.chosen) {
        EXPECT_EQ(stored, written.string() + "|\n");
        const std::string att = ReadFileBytes(written);
        EXPECT_NE(att.find(" 1100,\"" + moved.string() + "\""), std::string::npos) << att;
        EXPECT_NE(att.find(" 3300,\"" + moved.string() + "\""), std::string::npos) << att;
        EXPECT_EQ(att.find(notes.string()), std::string::npos) << att;
    } else {
        EXPECT_EQ(stored, (dir / "notes.ATT").string() + "|\n");
        EXPECT_FALSE(fs::exists(written));
    }

    // The next Open reads the file chosen without asking; after a cancel it
    // asks again.
    CloseProject();
    OpenAlpha("");
    ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
    EXPECT_EQ(host.files.requests.size(), k.chosen ? 0u : 1u) << Shown();
    EXPECT_EQ(Complaints().empty(), k.chosen) << Shown();
    EXPECT_EQ(Notes(), k.chosen ? kGrassPine : "");
    EXPECT_FALSE(statusStrip().Modified());
}

const Choice kChoices[] = {{"Cancelled", false}, {"Chosen", true}};

INSTANTIATE_TEST_SUITE_P(Locate, DescriptorFileChosen, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

}  // namespace
