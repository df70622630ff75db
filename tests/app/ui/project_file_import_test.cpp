// File > Import > Project > PRJ and File > Import > PVT that fail or stop,
// worked through the menus: each failure said once, in its own words, and
// the program left with one whole state, the project before or the one the
// import made, whose diagram redraws and resizes without a word.
#include <QLabel>
#include <QMdiSubWindow>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusStrip.h"
#include "core/TextFileContext.h"
#include "core/model/RunSettings.h"
#include "core/ui/Status.h"
#include "core/model/Model.h"
#include "diagram/DiagramState.h"
#include "store/CProject.h"
#include "store/natural_rows.h"

namespace {

namespace fs = std::filesystem;

// The examples are only read here: damaged copies and project files are written under dir, so
// every case starts from the same example text.
const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

// What a command ends in.
enum class Ends {
    // Checked against stored, the ID that OpenSavanna records, so a case ending Before needs
    // OpenSavanna to have run first.
    Before,      // the stored project, as it was
    // ExpectEnds expects ID 0, no valid results, and the strip marked Modified.
    NewProject,  // a new project, not stored, Modified
    // ExpectEnds expects the diagram unloaded, the Close, Save and Import PVT menus disabled, and
    // every strip label blank.
    NoProject,   // nothing open
};

// Adds helpers that write project and pathway files, read back what was shown, and check the whole
// state a command leaves; stored carries the Savanna ID between helpers and checks.
class ProjectFileImport : public KelvoApp {
public:
    using KelvoApp::dir;

    // The example model stored as "Savanna" and open, unmodified.
    void OpenSavanna() {
        // Saved before any case so that BackTo, OpenProject and Reopen can bring "Savanna" back
        // after each case.
        NewExampleModel();
        SaveAs("Savanna");
        // A zero ID would mean nothing was stored, and every Before check compares with stored.
        ASSERT_NE(model().gProjectID, 0) << Shown();
        stored = model().gProjectID;
        // Clearing here keeps the save's own messages out of the first case's Prompts and
        // Complaints.
        host.messages.shown.clear();
    }

    // A copy of an example file, damaged as given, in a folder of dir.
    std::string Copy(const char* name, const std::function<std::string(std::string)>& damage = {},
                     const char* folder = "files") {
        // damage gets the whole text and returns its replacement; with none, the copy is the
        // example as read.
        std::string text = ReadFileBytes(kExamples / name);
        if (damage) text = damage(text);
        // Copies with the same name in the same folder overwrite each other, so folder gives a
        // case its own set, e.g. the three files of a location refusal in "located".
        const fs::path to = dir / folder / name;
        // create_directories succeeds when the folder already exists, so repeated copies into
        // "files" work.
        fs::create_directories(to.parent_path());
        WriteFileBytes(to, text);
        return to.string();
    }

    // A project file naming the example's files, with lines replaced
    // ("Key" -> whole line, "" drops it).
    std::string Prj(const std::string& name, const std::vector<std::pair<std::string, std::string>>& change = {}) {
        // The file is written in this order; each value is the whole line, key included, so a
        // change can also break the key's form.
        std::vector<std::pair<std::string, std::string>> lines = {
            {"Dists", "Dists: " + (kExamples / "distcode.txt").string()},
            {"DistGroups", "DistGroups: " + (kExamples / "distgrp.txt").string()},
            {"LongCover", "LongCover: " + (kExamples / "cover.txt").string()},
            {"ShortCover", "ShortCover: " + (kExamples / "coverc.txt").string()},
            {"Structure", "Structure: " + (kExamples / "structur.txt").string()},
            {"PVT", "PVT: " + (kExamples / "savanna.PVT").string()},
            {"SCN", "SCN: " + (kExamples / "savanna.SCN").string()},
            {"LOC", "LOC: " + (kExamples / "savanna.LOC").string()},
            {"Atts", "Atts: "},
            {"ICs", "ICs: " + (kExamples / "savanna.ic").string()},
            {"TSD", "TSD: -1"},
            {"Region", "Region: 1"},
            {"Times", "Times: 100, 1, 100, 0, 10, 50, 100"},
            {"MC", "MC: 2"},
            {"Batch", "Batch:  1 , 1, 100"},
        };
        // Every line with a matching key is replaced; an unknown key is appended after the
        // defaults, in the order given. Example: {"MC", "MC 2"} turns the MC line into one without
        // a colon.
        for (const auto& [key, line] : change) {
            bool found = false;
            for (auto& l : lines)
                if (l.first == key) {
                    l.second = line;
                    found = true;
                }
            // An appended key with an empty line is kept here but written nowhere, just like a
            // dropped default.
            if (!found) lines.emplace_back(key, line);
        }
        std::string text;
        for (const auto& l : lines)
            if (!l.second.empty()) text += l.second + "\r\n";
        // Written as dir/name.PRJ, so name is also the stem that ExpectEnds expects as the
        // imported project's name.
        const fs::path path = dir / (name + ".PRJ");
        WriteFileBytes(path, text);
        return path.string();
    }

    // The prompts shown but the questions typed into input boxes.
    std::vector<std::string> Prompts() const {
        std::vector<std::string> all;
        for (const ShownMessage& m : shown())
            if (m.style != -1) all.push_back(m.prompt);
        return all;
    }

    // Builds the report of an error caught in a MainForm procedure: Reported(53, "ImportPVT",
    // "File not found") gives "Error (53) occurred in MainForm.ImportPVT():\r\nFile not found".
    static std::string Reported(int number, const char* proc, const std::string& description) {
        return "Error (" + std::to_string(number) + ") occurred in MainForm." + proc + "():\r\n" + description;
    }
    // The message each refused project file import ends with; several cases expect only this one.
    static std::string ProjectFileFailed(const std::string& prj) {
        return "Error opening the Project file: " + prj + ".";
    }

    int SaveQuestions() const {
        int n = 0;
        // rfind from position 0 is a prefix test: it returns 0 only when the prompt starts with
        // the save question, and the bool adds 1.
        for (const ShownMessage& m : shown()) n += m.prompt.rfind("Do you want to save changes you made to '", 0) == 0;
        return n;
    }
    // Reads the label widget on the status window, so a test can check that it agrees with the
    // strip's own Modified.
    QString ModifiedLabel() const { return form->statusWindow()->ModifyLabel->text(); }

    // Reads the enabled state of the menu the user would click, found by its object name.
    bool MenuEnabled(const char* name) const { return form->Menu(QString::fromLatin1(name))->isEnabled(); }

    // What is open after the command, and that the menus and the strip say so.
    void ExpectEnds(Ends ends, const std::string& name, int classes) {
        const Model& m = model();
        // Before and NewProject both leave a project open; only NoProject expects the diagram
        // unloaded and the menus off.
        const bool open = ends != Ends::NoProject;
        EXPECT_EQ(diagram().FormLoaded, open);
        // The model's flag is an int, 1 or 0, checked beside the diagram's FormLoaded so that the
        // two agree.
        EXPECT_EQ(m.gDiagramLoaded, open ? 1 : 0);
        // A draw failure fails every ending, including the ones where the import itself failed.
        EXPECT_EQ(m.gDiagramDrawFailed, 0);
        EXPECT_EQ(MenuEnabled("MenuFileCloseProject"), open);
        EXPECT_EQ(MenuEnabled("MenuSave"), open);
        EXPECT_EQ(MenuEnabled("MenuFileImportPVT"), open);
        // New and Open stay enabled in every ending, so the user can always leave the state.
        EXPECT_TRUE(MenuEnabled("MenuFileNew"));
        EXPECT_TRUE(MenuEnabled("MenuFileOpenProject"));
        // The bulk-load flag must be clear on every way out, failures included.
        EXPECT_FALSE(m.gBulkLoad);
        // The strip's window stays on show whatever the import left.
        EXPECT_TRUE(form->statusWindow()->window()->isVisible());
        // The project before must come back under the same ID, unmodified, with the strip still
        // naming Savanna.
        if (ends == Ends::Before) {
            EXPECT_EQ(m.gProjectID, stored);
            EXPECT_EQ(m.gProjectName, "Savanna");
            EXPECT_FALSE(statusStrip().Modified());
            EXPECT_EQ(statusStrip().PRJLabel(), "Project: Savanna");
            EXPECT_EQ(statusStrip().PVTLabel(), "PVT: Savanna");
        } else {
            // A project made by an import has no stored ID and no valid results; Modified follows
            // open, so NoProject expects it clear.
            EXPECT_EQ(m.gProjectID, 0);
            EXPECT_FALSE(m.gResultsValid);
            EXPECT_EQ(statusStrip().Modified(), open);
        }
        if (ends == Ends::NewProject) {
            EXPECT_EQ(m.gProjectName, name);
            // With classes, case "Complete" expects "Project: savanna", "PVT: Savanna" and "SCN:
            // savanna.SCN", while the caption reads "Transition Pathway Diagram - Complete"; with
            // no classes the label shows the project's own name and PVT and SCN are blank.
            EXPECT_EQ(statusStrip().PRJLabel(), "Project: " + (classes > 0 ? std::string("savanna") : name));
            EXPECT_EQ(statusStrip().PVTLabel(), classes > 0 ? "PVT: Savanna" : "PVT:");
            EXPECT_EQ(statusStrip().SCNLabel(), classes > 0 ? "SCN: savanna.SCN" : "SCN:");
            EXPECT_EQ(diagram().Caption, "Transition Pathway Diagram - " + name);
        }
        if (ends == Ends::NoProject) {
            EXPECT_EQ(statusStrip().PRJLabel(), "Project:");
            EXPECT_EQ(statusStrip().PVTLabel(), "PVT:");
            EXPECT_EQ(statusStrip().SCNLabel(), "SCN:");
            // The window on show names no region of the project given up.
            EXPECT_EQ(statusStrip().REGLabel(), "Region:");
            // The widget's text is trimmed and checked too, since the strip's value and the window
            // on show are read separately.
            EXPECT_EQ(form->statusWindow()->REGLabel->text().trimmed().toStdString(), "Region:");
        }
        if (open) {
            EXPECT_EQ(m.gNumClasses, classes);
            int drawn = 0;
            // A box counts only when both loaded and visible, so the count must match the classes
            // exactly; extra visible boxes make it fail.
            for (const ClassBoxControl& b : diagram().Boxes) drawn += b.Loaded && b.Visible ? 1 : 0;
            EXPECT_EQ(drawn, classes);
        }
    }

    // The user resizes the diagram, maximizes it and puts it back: it
    // redraws and says nothing.
    void WorkTheDiagram() {
        QMdiSubWindow* w = form->diagramWindow();
        // Nothing to work with no diagram window or an unloaded diagram, as in the NoProject
        // ending.
        if (!w || !diagram().FormLoaded) return;
        // Counted before, so only messages raised by resizing, maximizing and restoring make the
        // check fail.
        const size_t before = shown().size();
        w->resize(w->width() - 40, w->height() - 30);
        // processEvents after each change lets its resize and paint handlers run before the next
        // step and before the count is read.
        QApplication::processEvents();
        w->showMaximized();
        QApplication::processEvents();
        w->showNormal();
        w->repaint();
        QApplication::processEvents();
        EXPECT_EQ(shown().size(), before) << Shown();
    }

    // ID of the stored Savanna; zero until OpenSavanna sets it.
    int stored = 0;
};

// One row of the project file import table: how to make the file, and the ending and class count
// expected.
struct PrjCase {
    const char* name;
    // The project file to choose ("" cancels the dialog); the messages expected.
    std::function<std::string(ProjectFileImport&, std::vector<std::string>&)> make;
    Ends ends;
    // The class count ExpectEnds expects in the model and drawn on the diagram.
    int classes;
};

// Heads the reports of failures after the input files were read; the scenario cases put it before
// their own description.
const std::string kAfterReading =
    "An error occurred after reading the input files.\nIf an error also occurred when reading the scenario "
    "file,\nthen fix the file and try re-reading it.\r\n";

// A pathway to no class, and a class line cut off inside.
std::string Damaged(std::string pvt) {
    // Replaces the 19 characters of the grazing pathway's target with a non-number padded to the
    // same 19, keeping the columns in line; the cases expect error 13, Type mismatch.
    pvt.replace(pvt.find("Grazing        1001"), 19, "Grazing        xyz ");
    // Cuts the text at the first " 5  19", leaving that class line unfinished.
    return pvt.substr(0, pvt.find(" 5  19"));
}

// Each case starts from Savanna open and unmodified, since the loop ends every case with BackTo.
TEST_F(ProjectFileImport, EveryWayOutOfAProjectFileImportLeavesOneWholeState) {
    OpenSavanna();
    using T = ProjectFileImport;
    using Msgs = std::vector<std::string>;
    // Cases ending Before expect the import refused whole; the complete file and those with
    // missing or cut initial conditions or a missing attribute file expect the project made, with
    // one complaint where something was refused.
    const PrjCase cases[] = {
        {"Complete", [](T& t, Msgs&) { return t.Prj("Complete"); }, Ends::NewProject, 4},
        {"DialogCancelled", [](T&, Msgs&) { return std::string(); }, Ends::Before, 4},
        {"PrjMissing",
         [](T& t, Msgs& said) {
             // The file does not exist; only its path appears in the message.
             const std::string prj = (t.dir / "Gone.PRJ").string();
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"PrjEmpty",
         [](T& t, Msgs& said) {
             const std::string prj = t.Prj("Empty", {{"Dists", "Dists: x"}});
             // Prj writes a full file first, then it is emptied, so the import finds an existing
             // file of zero bytes.
             WriteFileBytes(prj, "");
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"PrjLineWithoutColon",
         [](T& t, Msgs& said) {
             // A single line without a colon is enough for the project file to be refused.
             const std::string prj = t.Prj("NoColon", {{"MC", "MC 2"}});
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"PrjCutShortInATimesValue",
         [](T& t, Msgs& said) {
             // Batch and MC are dropped so that Times is the last line and ends in a value that is
             // no number.
             const std::string prj = t.Prj("Cut", {{"Batch", ""}, {"MC", ""}, {"Times", "Times: 100, 1, 1x"}});
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"PvtDamaged",
         [](T& t, Msgs& said) {
             const std::string pvt = t.Copy("savanna.PVT", Damaged);
             const std::string prj = t.Prj("Damaged", {{"PVT", "PVT: " + pvt}});
             // The damaged pathway is reported twice: first by the PVT reader with error 13, then
             // by the project file import; the path follows "input file." with no space.
             said = {Reported(13, "ImportPVT",
                              "An error occurred when reading the PVT input file." + pvt +
                                  "\r\nError importing PVT file.Type mismatch"),
                     ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"PvtMissing",
         [](T& t, Msgs& said) {
             const std::string pvt = (t.dir / "files" / "none.PVT").string();
             const std::string prj = t.Prj("NoPvt", {{"PVT", "PVT: " + pvt}});
             said = {Reported(53, "ImportPVT", "PVT file not found: " + pvt + "\r\nFile not found"),
                     ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"ScenarioMissing",
         [](T& t, Msgs& said) {
             const std::string scn = (t.dir / "files" / "none.SCN").string();
             const std::string prj = t.Prj("NoScn", {{"SCN", "SCN: " + scn}});
             // The scenario report starts with kAfterReading: the pathway file was read before the
             // failure.
             said = {Reported(53, "ImportPVT", kAfterReading + "Scenario file not found: " + scn),
                     ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"ScenarioNamesAClassThatIsNot",
         [](T& t, Msgs& said) {
             const std::string scn = t.Copy("savanna.SCN", [](std::string s) {
                 return s.replace(s.find("3003 1"), 6, "3004 1");
             });
             const std::string prj = t.Prj("BadScn", {{"SCN", "SCN: " + scn}});
             said = {Reported(-2147220989, "ImportPVT",
                              kAfterReading + "An error occurred when reading the Scenario input file " + scn +
                                  "\nat line # 10\r\n\r\nThe following class in your scenario file is not "
                                  "defined for this project.\nClass  3004\n\r\nPlease fix the Scenario file and "
                                  "import the project again."),
                     ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"LocationMissing",
         [](T& t, Msgs& said) {
             const std::string loc = (t.dir / "files" / "none.LOC").string();
             const std::string prj = t.Prj("NoLoc", {{"LOC", "LOC: " + loc}});
             said = {Reported(53, "ImportPVT", kAfterReading + "The following error occurred:\r\n\r\nFile not found: " + loc),
                     ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"InitialConditionsMissing",
         [](T& t, Msgs& said) {
             const std::string ic = (t.dir / "files" / "none.ic").string();
             const std::string prj = t.Prj("NoIC", {{"ICs", "ICs: " + ic}});
             // Missing initial conditions are said in one message, without the MainForm prefix,
             // and the project is still made.
             said = {"File not found: " + ic};
             return prj;
         },
         Ends::NewProject, 4},
        {"InitialConditionsCutShort",
         [](T& t, Msgs& said) {
             const std::string ic = t.Copy("savanna.ic", [](std::string s) { return s.substr(0, s.size() / 2); });
             const std::string prj = t.Prj("CutIC", {{"ICs", "ICs: " + ic}});
             said = {"Error reading proportion or area in class 3 at line 3 in the file " + ic};
             return prj;
         },
         Ends::NewProject, 4},
        {"AttributeFileMissing",
         [](T& t, Msgs& said) {
             const std::string att = (t.dir / "files" / "none.att").string();
             const std::string prj = t.Prj("NoAtts", {{"Atts", "Atts: " + att}});
             // A missing attribute file likewise gives one message and the new project.
             said = {"Attribute file not found: " + att};
             return prj;
         },
         Ends::NewProject, 4},
        {"StageFileMissing",
         [](T& t, Msgs& said) {
             const std::string stages = (t.dir / "files" / "none.txt").string();
             const std::string prj = t.Prj("NoStages", {{"Structure", "Structure: " + stages}});
             // Three messages in order: the stage file's own, the pathway reader's report of stage
             // 1 of class 1001 undefined, and the project file's refusal; the pathway path is the
             // example's, as Prj names it.
             said = {"File '" + stages + "' does not exist!",
                     Reported(-2147220986, "ImportPVT",
                              "An error occurred when reading the PVT input file." +
                                  (kExamples / "savanna.PVT").string() +
                                  "\r\n\r\nThe following stage number in your PVT file is not defined in this "
                                  "project.\r\n\r\nClass     Stage     Cover Type\r\n1001     1         100\n\n"
                                  "Please fix the files and import the project again."),
                     ProjectFileFailed(prj)};
             return prj;
         },
         // The stage names of the project open before are not the new one's:
         // its pathway file names stages it does not have.
         Ends::Before, 4},
        {"RegionAboveTheScenariosRegions",
         [](T& t, Msgs& said) {
             // Region 4 is refused, and the whole project file with it.
             const std::string prj = t.Prj("Region", {{"Region", "Region: 4"}});
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"BatchNamesARegionThatIsNot",
         [](T& t, Msgs& said) {
             // The batch line's second value names region 3; the file is refused and the project
             // before stays.
             const std::string prj = t.Prj("Batch", {{"Batch", "Batch:  1 , 3, 100"}});
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
    };
    for (const PrjCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected;
        // make runs before shown is cleared, so messages from building the files never count.
        const std::string prj = c.make(*this, expected);
        host.messages.shown.clear();
        // The project file is the dialog's only answer.
        host.files.answers = {prj};
        Menu("MenuFileImportProjectPRJ");
        // Prompts keeps the order, so a message said twice, missing or moved fails the case.
        EXPECT_EQ(Prompts(), expected) << Shown();
        // The expected project name is the file's stem, e.g. "Complete" from Complete.PRJ.
        ExpectEnds(c.ends, fs::path(prj).stem().string(), c.classes);
        WorkTheDiagram();
        // The program goes on: the stored project opens again.
        BackTo(QStringLiteral("Savanna"));
        // Savanna must reopen with its 4 classes and draw without failing, whatever the case left.
        EXPECT_EQ(model().gNumClasses, 4);
        EXPECT_EQ(model().gDiagramDrawFailed, 0);
    }
}

// File > Import > PVT in the open project: a cancel or a failure, before or
// after the model was reset, leaves it as it was.
TEST_F(ProjectFileImport, EveryWayOutOfAPathwayImportLeavesOneWholeState) {
    OpenSavanna();
    struct Case {
        const char* name;
        // make returns the files in the order the dialogs ask for them; "" cancels that dialog.
        std::function<std::vector<std::string>(ProjectFileImport&, std::vector<std::string>&)> make;
        Ends ends;
    };
    using T = ProjectFileImport;
    using Msgs = std::vector<std::string>;
    // The first row cancels the pathway dialog, the third answers it and cancels the scenario
    // dialog that follows.
    const Case cases[] = {
        {"DialogCancelled", [](T&, Msgs&) { return std::vector<std::string>{""}; }, Ends::Before},
        {"PvtDamaged",
         [](T& t, Msgs& said) {
             const std::string pvt = t.Copy("savanna.PVT", Damaged);
             said = {Reported(13, "ImportPVT",
                              "An error occurred when reading the PVT input file." + pvt +
                                  "\r\nError importing PVT file.Type mismatch")};
             return std::vector<std::string>{pvt};
         },
         Ends::Before},
        {"ScenarioDialogCancelled",
         [](T& t, Msgs&) { return std::vector<std::string>{t.Copy("savanna.PVT"), ""}; }, Ends::Before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected;
        const std::vector<std::string> files = c.make(*this, expected);
        host.messages.shown.clear();
        // The import first warns of a substantial change; OK lets it go on to ask for files.
        host.messages.answers = {mb::OK};  // the substantial change
        host.files.answers = {files.begin(), files.end()};
        Menu("MenuFileImportPVT");
        std::vector<std::string> said = Prompts();
        ASSERT_FALSE(said.empty());
        // The warning must come first; it is removed so the rest can match the case's list, which
        // is empty for the cancellations.
        EXPECT_EQ(said.front(), "You are about to make a substantial change to the components of your project.");
        said.erase(said.begin());
        EXPECT_EQ(said, expected) << Shown();
        // Every way out in this table keeps Savanna as stored.
        ExpectEnds(c.ends, "Savanna", 4);
        WorkTheDiagram();
        BackTo(QStringLiteral("Savanna"));
        EXPECT_EQ(model().gNumClasses, 4);
    }
}

// File > Import > PVT of a scenario file in a new project never saved: the
// failure is said once and the new project stays open, unsaved and marked
// Modified, so that Close still asks before it goes.
TEST_F(ProjectFileImport, APathwayImportFailingInANewProjectKeepsIt) {
    OpenSavanna();
    // Savanna is closed and a fresh example model made, so the project lives only in memory, ID 0.
    CloseProject();
    NewExampleModel();
    ASSERT_EQ(model().gProjectID, 0);
    ASSERT_TRUE(statusStrip().Modified());
    // A scenario file is given where the pathway file is asked for, so the pathway reader fails.
    const std::string scn = Copy("savanna.SCN");
    host.messages.shown.clear();
    host.messages.answers = {mb::OK};  // the substantial change
    host.files.answers = {scn};
    Menu("MenuFileImportPVT");
    std::vector<std::string> said = Prompts();
    // Exactly two prompts: the warning and one error report, of which only the prefix and the Type
    // mismatch are checked.
    ASSERT_EQ(said.size(), 2u) << Shown();
    EXPECT_EQ(said[1].rfind("Error (13) occurred in MainForm.ImportPVT():\r\n", 0), 0u) << said[1];
    EXPECT_NE(said[1].find("Type mismatch"), std::string::npos) << said[1];
    EXPECT_TRUE(diagram().FormLoaded);
    // The new project keeps its default name, its 4 classes and the Modified mark.
    EXPECT_EQ(model().gProjectName, "Project1");
    EXPECT_EQ(model().gNumClasses, 4);
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_TRUE(form->statusWindow()->window()->isVisible());
    WorkTheDiagram();

    host.messages.shown.clear();
    // Answering No discards the new project; exactly one save question shows the Modified mark was
    // still set.
    host.messages.answers = {mb::No};
    CloseProject();
    EXPECT_EQ(SaveQuestions(), 1) << Shown();
    OpenProject(QStringLiteral("Savanna"));
    // Savanna, stored before, comes back as it was.
    ExpectEnds(Ends::Before, "Savanna", 4);
}

// The file of transition multipliers the Modified rows import: three
// intervals and the limits of group 1.
const char* const kMultipliers = "-999 \r\n1 20 40 \r\n1 10 50 20 60 30 70 \r\n-9999 \r\nFIRE 1.5 \r\nGRAZ 0.5 \r\n";

// A refused import gives up no unsaved work. The pathway import and the
// project file import, each refused at every file it reads, leave the
// project open before as it was, unmodified or with unsaved work: on screen,
// in memory and in its mark. A save then stores what the project held, and
// the project opens again with it.
TEST_F(ProjectFileImport, ARefusedImportLeavesTheOpenProjectAsItWas) {
    OpenSavanna();
    const std::string mlt = (dir / "law.mlt").string();
    // Written once; both the priming save and each refusal of the second round import this same
    // file.
    WriteFileBytes(mlt, kMultipliers);
    using T = ProjectFileImport;
    using Files = std::vector<std::string>;
    // One refusal: the menu used and the files given to its dialogs.
    struct Refusal {
        const char* name;
        const char* menu;
        std::function<Files(T&)> files;  // chosen in the order asked
    };
    // noSuchClass makes the scenario edit the earlier case uses; noSuchCover replaces the first
    // "300" in the text with "999".
    const auto noSuchClass = [](std::string s) { return s.replace(s.find("3003 1"), 6, "3004 1"); };
    const auto noSuchCover = [](std::string s) { return s.replace(s.find("300"), 3, "999"); };
    const Refusal refusals[] = {
        {"PvtAtItsPathwayFile", "MenuFileImportPVT", [](T& t) { return Files{t.Copy("savanna.PVT", Damaged)}; }},
        {"PvtAtItsScenarioFile", "MenuFileImportPVT",
         [=](T& t) { return Files{t.Copy("savanna.PVT"), t.Copy("savanna.SCN", noSuchClass)}; }},
        {"PvtAtItsLocationFile", "MenuFileImportPVT",
         [=](T& t) {
             // All three files go in "located", so the pathway and scenario read are copies beside
             // the damaged location file.
             return Files{t.Copy("savanna.PVT", {}, "located"), t.Copy("savanna.SCN", {}, "located"),
                          t.Copy("savanna.LOC", noSuchCover, "located")};
         }},
        {"PvtCancelledAtItsScenarioDialog", "MenuFileImportPVT", [](T& t) { return Files{t.Copy("savanna.PVT"), ""}; }},
        {"PrjAtItsProjectFile", "MenuFileImportProjectPRJ",
         [](T& t) { return Files{t.Prj("NoColon", {{"MC", "MC 2"}})}; }},
        {"PrjAtItsDefinitionFiles", "MenuFileImportProjectPRJ",
         [](T& t) { return Files{t.Prj("NoStages", {{"Structure", "Structure: " + (t.dir / "none.txt").string()}})}; }},
        {"PrjAtItsPathwayFile", "MenuFileImportProjectPRJ",
         [](T& t) { return Files{t.Prj("BadPvt", {{"PVT", "PVT: " + t.Copy("savanna.PVT", Damaged)}})}; }},
        {"PrjAtItsScenarioFile", "MenuFileImportProjectPRJ",
         [=](T& t) { return Files{t.Prj("BadScn", {{"SCN", "SCN: " + t.Copy("savanna.SCN", noSuchClass)}})}; }},
        {"PrjAtItsLocationFile", "MenuFileImportProjectPRJ",
         [=](T& t) {
             // The damaged location copy goes in "prj"; the project file names only it, the other
             // keys still name the examples.
             return Files{t.Prj("BadLoc", {{"LOC", "LOC: " + t.Copy("savanna.LOC", noSuchCover, "prj")}})};
         }},
    };
    // The stored rows of Savanna unmodified, the rows each first-round save must give back.
    const std::string unmodifiedRows = stored::NaturalRows(dbPath);
    std::string modifiedRows;
    // Two rounds: Savanna unmodified, then Savanna holding imported multipliers not yet saved.
    for (const bool modified : {false, true}) {
        if (modified) {
            // What a save of the project with its unsaved work stores.
            host.files.answers = {mlt};
            Menu("MenuFileImportMultsTransition");
            Save();
            // The save changes what Savanna stores; modifiedRows is what every later save in this
            // round must match.
            modifiedRows = stored::NaturalRows(dbPath);
        }
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(std::string(r.name) + (modified ? " Modified" : " Unmodified"));
            // Each refusal starts from Savanna reopened, whatever the last one left.
            BackTo(QStringLiteral("Savanna"));
            if (modified) {
                host.files.answers = {mlt};
                // Importing again marks the project Modified, giving it unsaved work for the
                // refusal to keep.
                Menu("MenuFileImportMultsTransition");
            }
            // The later checks compare with this mark, so a wrong start stops the refusal here.
            ASSERT_EQ(statusStrip().Modified(), modified);
            // Cleared first, so no answer left over can answer a question asked here.
            host.messages.answers.clear();
            // The substantial change; the project file import asks the save
            // question, answered No: the work stays unsaved.
            if (std::string(r.menu) == "MenuFileImportPVT") host.messages.answers = {mb::OK};
            else if (modified) host.messages.answers = {mb::No};
            const Files files = r.files(*this);
            host.files.answers = {files.begin(), files.end()};
            Menu(r.menu);
            // Every file made must be asked for; an answer left means the command stopped before a
            // dialog the refusal needs.
            EXPECT_TRUE(host.files.answers.empty()) << "a file chosen was never asked for: " << Shown();
            // A cancelled last dialog needs no message; every other refusal must complain.
            if (files.back() != "") {
                EXPECT_NE(Complaints(), "") << "refused without a word";
            }

            const Model& m = model();
            EXPECT_TRUE(diagram().FormLoaded);
            EXPECT_EQ(m.gProjectID, stored);
            EXPECT_EQ(m.gProjectName, "Savanna");
            EXPECT_EQ(m.gNumClasses, 4);
            EXPECT_EQ(statusStrip().Modified(), modified);
            EXPECT_EQ(ModifiedLabel(), modified ? "Modified" : "Unmodified");
            EXPECT_EQ(statusStrip().PRJLabel(), "Project: Savanna");
            EXPECT_EQ(statusStrip().REGLabel(), "Region: Valley");
            EXPECT_EQ(statusStrip().PVTLabel(), "PVT: Savanna");
            // The interval count and the multiplier file name show the unsaved multipliers
            // survived the refusal.
            EXPECT_EQ(m.gNumIntervals, modified ? 2 : 0);
            EXPECT_EQ(m.gMultFileName, modified ? mlt : "");
            WorkTheDiagram();

            host.messages.shown.clear();
            Save();
            EXPECT_EQ(Complaints(), "");
            // The save after the refusal must store exactly what the matching earlier save stored,
            // so nothing half-imported stayed in memory.
            EXPECT_EQ(stored::NaturalRows(dbPath), modified ? modifiedRows : unmodifiedRows);
            CloseProject();
            // After that save, Close must ask nothing.
            EXPECT_EQ(SaveQuestions(), 0) << Shown();
            OpenProject(QStringLiteral("Savanna"));
            EXPECT_EQ(Complaints(), "");
            EXPECT_EQ(model().gNumClasses, 4);
            // The intervals come back from the stored rows, showing the save kept the multipliers.
            EXPECT_EQ(model().gNumIntervals, modified ? 2 : 0);
        }
    }
}

// A key of the project file: what a project holds of it, and what a
// project holds without it.
struct KeyCase {
    // Key as written in the project file, passed to Prj.
    const char* key;
    // What the project holds of the key.
    std::function<std::string()> held;
    // What a project holds that has none: File > New's start.
    const char* none;
};

std::string Joined(std::initializer_list<std::string> parts) {
    std::string s;
    // Adds "|" before every part but the first, found by comparing its address with begin():
    // Joined({"a", "1"}) is "a|1" and Joined({"", ""}) is "|".
    for (const std::string& p : parts) s += (&p == parts.begin() ? "" : "|") + p;
    return s;
}

// A numeric attribute and a calculated one.
const char* const kAttributes =
    " 1, 2,\"Vol\",\"Carbon\"\r\n 1, 2,\"Numerical\",\"Calculated\"\r\n 1, 2,\"m3\",\"kg\"\r\n"
    " 1, 1100,  12.5,\"\"\r\n 1, 1200,  3,\"\"\r\n 1, 2300,  40,\"\"\r\n 1, 3300,  250,\"\"\r\n"
    " 1, -9999, 1, 1, 100\r\n 1, -999, Carbon, 0, 5\r\n";

int TrendPoints() {
    const Model& m = model();
    int n = 0;
    // Counts the filled entries of row 1 from 1 to the upper bound; InRange is checked before each
    // read.
    for (int k = 1; k <= m.gTrendValues.UBound(2); ++k) n += m.gTrendValues.InRange(1, k) && !m.gTrendValues(1, k).isEmpty();
    return n;
}

// Each row reads the model after an import; none is File > New's start, e.g. "|0|0" for Atts: no
// file, no numeric and no calculated attribute.
const KeyCase kKeys[] = {
    {"Atts",
     [] {
         // The attribute file name, then the counts of numeric and calculated attributes.
         return Joined({model().gAttFileName, std::to_string(gProject()->AttrNumerics()->Count()),
                        std::to_string(gProject()->AttCalcs()->Count())});
     },
     "|0|0"},
    {"ICs",
     [] {
         // The initial conditions file, its set-up flag and region 1's area cut to an int.
         return Joined({textFiles().gICFileName, std::to_string(model().gICSetUp),
                        std::to_string(static_cast<int>(model().gRegionArea(1)))});
     },
     "|0|100"},
    {"Mults",
     [] {
         const Model& m = model();
         // The multiplier file, the interval count and group 1's first area limit, -1 in a project
         // without one.
         return Joined({m.gMultFileName, std::to_string(m.gNumIntervals),
                        std::to_string(static_cast<int>(m.gGroupAreaLimits(1, 1)))});
     },
     "|0|-1"},
    {"Trend", [] { return Joined({model().gProjectFiles(8), std::to_string(TrendPoints())}); }, "|0"},
    {"DistGroups", [] { return Joined({model().gDefinitionFiles(2), model().gTransGroupNames(1)}); }, "|"},
    {"ShortCover", [] { return Joined({model().gDefinitionFiles(4), model().gCoverTypeAbbrevs(1000)}); }, "|"},
    {"Times",
     [] {
         const Model& m = model();
         // Graph range and the first two bar time steps.
         return Joined({std::to_string(m.gLineGraphRange(0)), std::to_string(m.gLineGraphRange(1)),
                        std::to_string(m.gBarGraphTimesteps(1)), std::to_string(m.gBarGraphTimesteps(2))});
     },
     "1|100|10|50"},
    {"Options",
     [] {
         const Model& m = model();
         return Joined({std::to_string(m.gMultOptions(0)), std::to_string(m.gMultOptions(1)),
                        std::to_string(m.gMultOptions(2)), std::to_string(m.gMultOptions(3))});
     },
     "100|0|1|0"},
    {"MC", [] { return std::to_string(runSettings().gNumberMC); }, "1"},
    {"Size", [] { return std::to_string(runSettings().gNumCells); }, "100"},
    {"GOptions",
     [] { return Joined({std::to_string(model().gGraphOptions(5)), std::to_string(model().gGraphNumStd)}); }, "0|1"},
    {"PFormatOut", [] { return Joined({model().gOutputFiles(1), model().gOutputFiles(2)}); }, "|"},
    {"DisableDist", [] { return std::to_string(model().gDisabledTransGroups(3)); }, "0"},
    {"UseMult", [] { return std::to_string(runSettings().gUseMult); }, "0"},
};

// A project file makes its project from what it names and nothing else: a
// key the file does not hold leaves File > New's start, whatever the project
// open before held of it, its files, their contents and the calculated
// attributes included.
TEST_F(ProjectFileImport, AKeyMissingMeansNoneWhateverTheProjectBeforeHeld) {
    OpenSavanna();
    const std::string att = (dir / "vol.ATT").string(), mlt = (dir / "law.mlt").string(),
                      trd = (dir / "rise.TRD").string();
    WriteFileBytes(att, kAttributes);
    WriteFileBytes(mlt, kMultipliers);
    // The attribute, multiplier and trend files every key's project names in the full file.
    WriteFileBytes(trd, "FIRE 0 1 50 2\r\n");
    // Each key in kKeys has a value here or a default in Prj, unlike File > New's start.
    const std::vector<std::pair<std::string, std::string>> full = {
        {"Atts", "Atts: " + att},
        {"Mults", "Mults: " + mlt},
        {"Trend", "Trend: " + trd},
        {"Times", "Times: 150, 5, 150, 0, 20, 60, 150"},
        {"Options", "Options: 10, 1, 2, 1"},
        {"MC", "MC: 4"},
        {"Size", "Size: 500"},
        {"GOptions", "GOptions: FFFFFTFFF,2"},
        {"PFormatOut", "PFormatOut: a.csv,b.csv"},
        {"DisableDist", "DisableDist: TF"},
        {"UseMult", "UseMult: True"},
    };
    const std::string before = Prj("Before", full);
    host.files.answers = {before};
    // The first import of Before must complain of nothing.
    Menu("MenuFileImportProjectPRJ");
    ASSERT_EQ(Complaints(), "");
    // One numeric and one calculated attribute must come in, or their absence later would prove
    // nothing.
    ASSERT_EQ(gProject()->AttrNumerics()->Count(), 1);
    ASSERT_EQ(gProject()->AttCalcs()->Count(), 1);
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.key);
        host.messages.answers.clear();
        // After an import the project is Modified, so the save question comes and is answered No.
        if (statusStrip().Modified()) host.messages.answers = {mb::No};
        host.files.answers = {before};
        // Before is imported again for every key, so each starts from a project holding it.
        Menu("MenuFileImportProjectPRJ");
        ASSERT_EQ(model().gProjectName, "Before") << Shown();
        const std::string held = k.held();
        // held must differ from none, or the missing key's check below proves nothing.
        EXPECT_NE(held, k.none) << "the project before holds nothing of the key";

        std::vector<std::pair<std::string, std::string>> lacking = full;
        // Added after the key's own line, the empty line replaces it and the key is written
        // nowhere.
        lacking.emplace_back(k.key, "");
        const std::string prj = Prj(std::string("No") + k.key, lacking);
        host.messages.answers = {mb::No};
        host.files.answers = {prj};
        host.messages.shown.clear();
        Menu("MenuFileImportProjectPRJ");
        // The new project's name is the file's stem, so the import went through.
        ASSERT_EQ(model().gProjectName, std::string("No") + k.key) << Shown();
        EXPECT_EQ(model().gNumClasses, 4);
        // Whatever Before held, the key missing must give exactly File > New's start.
        EXPECT_EQ(k.held(), k.none) << Shown();
    }
}

// A file that a project file names, refused by its reader, is not the new
// project's: it names it no longer, so that neither the export of its file
// nor the next project file proposes it again. The rest of the project comes
// in. A stored project keeps naming a file refused at its Open.
TEST_F(ProjectFileImport, ARefusedNamedFileIsNotKept) {
    OpenSavanna();
    // One refused file: its key, the file name, and what it holds.
    struct Refused {
        const char* key;
        const char* file;
        const char* text;  // refused by its reader
        // Reads the file name the project holds for the key.
        std::function<std::string()> named;
        const char* exportMenu = nullptr;  // the export of the kind, which proposes the file named
    };
    // The ShortCover file is never written, so its reader finds nothing.
    const Refused refused[] = {
        {"Atts", "bad.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n", [] { return model().gAttFileName; }},
        {"ICs", "bad.ic", " 1 999 .5 \r\n-999  500 \r\n", [] { return textFiles().gICFileName; }},
        {"Mults", "bad.mlt", "-999 \r\n1 20 40 \r\n1 ten 50 \r\n", [] { return model().gMultFileName; },
         "MenuFileExportMultsTransition"},
        {"Trend", "bad.TRD", "FIRE 0 much\r\n", [] { return model().gProjectFiles(8); }},
        {"ShortCover", "none.txt", nullptr, [] { return model().gDefinitionFiles(4); }},
    };
    // Numbers the exported project files so each refusal writes its own folder.
    int exports = 0;
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.key);
        const std::string path = (dir / r.file).string();
        // With no text the file is not written and is missing.
        if (r.text) WriteFileBytes(path, r.text);
        const std::string prj = Prj(std::string("Bad") + r.key, {{r.key, std::string(r.key) + ": " + path}});
        host.messages.answers.clear();
        // An earlier import left the project Modified; No answers the save question.
        if (statusStrip().Modified()) host.messages.answers = {mb::No};
        host.files.answers = {prj};
        host.messages.shown.clear();
        Menu("MenuFileImportProjectPRJ");
        EXPECT_NE(Complaints(), "") << "refused without a word";
        // The import goes on: the new project is open, with its classes and the Modified mark.
        ASSERT_EQ(model().gProjectName, std::string("Bad") + r.key) << Shown();
        EXPECT_EQ(model().gNumClasses, 4);
        EXPECT_TRUE(statusStrip().Modified());
        // The refused file is not named by the new project.
        EXPECT_EQ(r.named(), "");
        if (r.exportMenu) {
            host.files.requests.clear();
            host.files.answers = {""};
            Menu(r.exportMenu);
            ASSERT_EQ(host.files.requests.size(), 1u);
            // The export's only dialog is cancelled with "", and the file name it proposes must be
            // empty.
            EXPECT_EQ(host.files.requests[0].fileName, "") << "the export proposes the file refused";
        }

        // The next project file names it no longer.
        const std::string out = "Out" + std::to_string(++exports);
        // The export writes into a folder named after the file's stem: Out1 gives
        // dir/Out1/Out1.PRJ.
        host.files.answers = {(dir / (out + ".PRJ")).string()};
        Menu("MenuFileExportProjectfiles");
        const std::string written = ReadFileBytes(dir / out / (out + ".PRJ"));
        // The refused path must not appear anywhere in the exported file.
        EXPECT_EQ(written.find(path), std::string::npos) << written;
        // Stored, it opens without a word: nothing names the file to refuse.
        SaveAs(QString::fromStdString(out));
        host.messages.shown.clear();
        Reopen();
        EXPECT_EQ(Complaints(), "");
        EXPECT_EQ(model().gNumClasses, 4);
        // After the reopen the project still does not name the file.
        EXPECT_NE(r.named(), path);
    }

    // A stored project whose attribute file is refused at Open still names
    // it, and so does the project file exported from it.
    const std::string att = (dir / "vol.ATT").string();
    WriteFileBytes(att, kAttributes);
    BackTo(QStringLiteral("Savanna"));
    host.files.answers = {att};
    Menu("MenuFileImportAttrs");
    // Imported through its menu, the attribute file is named by Savanna and saved with it.
    ASSERT_EQ(model().gAttFileName, att) << Shown();
    Save();
    // The file is replaced, after the save, with a text its reader refuses.
    WriteFileBytes(att, " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n");
    CloseProject();
    OpenProject(QStringLiteral("Savanna"));
    EXPECT_NE(Complaints(), "") << "refused without a word";
    // Open complains but keeps the name and does not mark the project Modified.
    EXPECT_EQ(model().gAttFileName, att);
    EXPECT_FALSE(statusStrip().Modified());
    host.files.answers = {(dir / "Opened.PRJ").string()};
    Menu("MenuFileExportProjectfiles");
    const std::string written = ReadFileBytes(dir / "Opened" / "Opened.PRJ");
    // The CR LF on both sides match the whole Atts line, so only the exact path passes.
    EXPECT_NE(written.find("\r\nAtts: " + att + "\r\n"), std::string::npos) << written;
}

}  // namespace
