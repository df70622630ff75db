// The attribute file is written by a save only when the attributes changed
// since it was last read or written. Each road below is worked in the
// windows on the README's first model, stored under a name; then the next
// plain File > Save asks for the attribute file (and, with a text
// attribute, whether its descriptors go too) only where the road changed
// what the file holds. A second Save, and Close, Open and Save, ask nothing,
// and the attributes come back from the database and their files as they
// were before the save.
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusStrip.h"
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
#include "support/mouse_input.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveAttributeFile = "Save Attribute File As";
constexpr const char* kDescriptorQuestion = "Do you also wish to save the text descriptors for the attribute:\n\"Notes\" ?";

// Picks a list entry by typing its first letter, as on a closed list.
void TypeIntoList(QComboBox* list, const char* typed) {
    Activate(list);
    list->setFocus();
    TypeKeys(list, QString::fromLatin1(typed));
}

class AttributeFileAsks : public KelvoApp {
public:
    using KelvoApp::dir;
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::NewClass;
    using KelvoApp::NewExampleModel;
    using KelvoApp::OnModal;
    using KelvoApp::PickCoverAndStage;
    using KelvoApp::Reopen;
    using KelvoApp::SaveAs;
    using KelvoApp::Shown;

    // File > Import > Attributes of a file written here; answer is the
    // reply to the question about the attributes already held, if asked.
    void Import(const char* name, const std::string& text, int answer = mb::Yes) {
        const fs::path att = dir / name;
        WriteFileBytes(att, text);
        host.files.answers = {att.string()};
        host.messages.answers = {answer};
        Menu("MenuFileImportAttrs");
        host.messages.answers.clear();
        ASSERT_TRUE(host.files.answers.empty()) << Shown();
    }
    void ImportNumeric() {
        Import("vol.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n"
                          " 1, 1100,  12.5\r\n 1, 1200,  3\r\n 1, 2300,  40\r\n 1, 3300,  250\r\n");
    }
    // A text attribute whose descriptor file holds texts for 1100 and 3300.
    void ImportText() {
        const fs::path des = dir / "notes.DES";
        WriteFileBytes(des, " 1, 1100 1 \r\n\"grass text\"\r\n 1, 3300 1 \r\n\"pine text\"\r\n");
        const std::string d = des.string();
        Import("notes.ATT", " 1, 1,\"Notes\"\r\n 1, 1,\"Text filename\"\r\n 1, 1,\"\"\r\n 1, 1100,\"" + d +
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

    // A double click on the class's box opens its Class Properties; work,
    // then OK.
    void ClassProperties(const std::string& code, const std::function<void(SourceFrm&)>& work) {
        int cls = 0;
        for (int c = 1; c <= model().gNumClasses; ++c)
            if (model().gStateClassCodes(0, c).toText() == code) cls = c;
        ASSERT_GT(cls, 0) << code;
        auto* spd = dynamic_cast<SPD*>(diagram().window);
        ASSERT_NE(spd, nullptr);
        const ClassBoxControl& box = diagram().Boxes.at(static_cast<std::size_t>(model().gClassSlot(cls)));
        const double s = spd->PixelsPerTwip();
        MouseClick(spd->viewport(), QPoint(static_cast<int>((box.Left + 40) * s), static_cast<int>((box.Top + 40) * s)),
                   Qt::NoModifier, true);
        QApplication::processEvents();
        SourceFrm* w = Showing<SourceFrm>();
        ASSERT_NE(w, nullptr) << Shown();
        work(*w);
        Click(w->cmdOK);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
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

    // The project's file attributes: names, units and every value (the
    // number of a numeric one, the text of the others).
    static std::string Attributes() {
        std::string all;
        const CProject& p = *gProject();
        for (const auto* set : {p.AttrCategoricals().get(), p.AttrNumerics().get(), p.AttrText().get(),
                                p.AttrPictures().get()}) {
            const bool numbers = set == p.AttrNumerics().get();
            for (const auto& a : *set) {
                all += a->Name() + " (" + a->Units() + "):";
                for (const auto& v : a->Values()) {
                    const std::string value = numbers ? QString::number(v->value()).toStdString() : v->Text();
                    if (!value.empty() && value != "0") all += " " + std::to_string(v->StateClassID()) + "=" + value;
                }
                all += "\n";
            }
        }
        return all;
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
         t.Import("pvt.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n"
                             " 1, 1001,  12.5\r\n 1, 2001,  3\r\n 1, 3002,  40\r\n 1, 3003,  250\r\n");
         ASSERT_EQ(gProject()->AttrNumerics()->Count(), 1);
     },
     true},
    // Added to those held, the attributes are in no one file.
    {"ImportedBesideThoseHeld",
     [](AttributeFileAsks& t) {
         t.ImportNumeric();
         t.Import("cat.ATT", " 1, 1,\"Soil\"\r\n 1, 1,\"Level/group\"\r\n 1, 1,\"\"\r\n 1, 1100,\"Sand\"\r\n", mb::No);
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
         t.OnModal<NewBox>([&t](NewBox& box) {
             TypeIntoBox(box.NewLetter, QStringLiteral("B"), Qt::Key_unknown);
             AttributeFileAsks::PickCoverAndStage(box, QStringLiteral("SHR"), QStringLiteral("Late"));
             t.host.messages.answers = {mb::OK};
             Click(box.OKBut);
         });
         t.Menu("MenuEdit");
     },
     true},
    // The values of a class deleted are not a later class's in its place;
    // the file still holds them under the deleted class's code.
    {"ClassWithAValueDeletedThenAnotherMadeInItsPlace",
     [](AttributeFileAsks& t) {
         t.NewClass(QStringLiteral("SHR"), QStringLiteral("Mid"));
         ASSERT_EQ(model().gClassExists(5), 1) << t.Shown();
         t.Import("e.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n"
                           " 1, 1100,  12.5\r\n 1, 2200,  9\r\n");
         t.host.messages.inputs = {std::string("E")};
         t.host.messages.answers = {mb::Yes};
         t.Menu("MenuDelete");
         ASSERT_EQ(model().gClassExists(5), 0) << t.Shown();
         t.NewClass(QStringLiteral("PIN"), QStringLiteral("Early"));
         ASSERT_EQ(model().gClassExists(5), 1) << t.Shown();
         EXPECT_EQ(AttributeFileAsks::Attributes(), "Vol (m3): 1=12.5\n");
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
        const std::string held = Attributes();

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
        EXPECT_EQ(Attributes(), held);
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

}  // namespace
