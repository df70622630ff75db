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
#include "core/StatusStrip.h"
#include "core/ui/Status.h"
#include "core/model/Model.h"
#include "diagram/DiagramState.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

// What a command ends in.
enum class Ends {
    Before,      // the stored project, as it was
    NewProject,  // a new project, not stored, Modified
    NoProject,   // nothing open
};

class ProjectFileImport : public KelvoApp {
public:
    using KelvoApp::dir;

    // The example model stored as "Savanna" and open, unmodified.
    void OpenSavanna() {
        NewExampleModel();
        SaveAs("Savanna");
        ASSERT_NE(model().gProjectID, 0) << Shown();
        stored = model().gProjectID;
        host.messages.shown.clear();
    }

    std::string Copy(const char* name, const std::function<std::string(std::string)>& damage = {}) {
        std::string text = ReadFileBytes(kExamples / name);
        if (damage) text = damage(text);
        const fs::path to = dir / "files" / name;
        fs::create_directories(to.parent_path());
        WriteFileBytes(to, text);
        return to.string();
    }

    // A project file naming the example's files, with lines replaced
    // ("Key" -> whole line, "" drops it).
    std::string Prj(const std::string& name, const std::vector<std::pair<std::string, std::string>>& change = {}) {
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
        for (const auto& [key, line] : change) {
            bool found = false;
            for (auto& l : lines)
                if (l.first == key) {
                    l.second = line;
                    found = true;
                }
            if (!found) lines.emplace_back(key, line);
        }
        std::string text;
        for (const auto& l : lines)
            if (!l.second.empty()) text += l.second + "\r\n";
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

    static std::string Reported(int number, const char* proc, const std::string& description) {
        return "Error (" + std::to_string(number) + ") occurred in MainForm." + proc + "():\r\n" + description;
    }
    static std::string ProjectFileFailed(const std::string& prj) {
        return "Error opening the Project file: " + prj + ".";
    }

    bool MenuEnabled(const char* name) const { return form->Menu(QString::fromLatin1(name))->isEnabled(); }

    // What is open after the command, and that the menus and the strip say so.
    void ExpectEnds(Ends ends, const std::string& name, int classes) {
        const Model& m = model();
        const bool open = ends != Ends::NoProject;
        EXPECT_EQ(diagram().FormLoaded, open);
        EXPECT_EQ(m.gDiagramLoaded, open ? 1 : 0);
        EXPECT_EQ(m.gDiagramDrawFailed, 0);
        EXPECT_EQ(MenuEnabled("MenuFileCloseProject"), open);
        EXPECT_EQ(MenuEnabled("MenuSave"), open);
        EXPECT_EQ(MenuEnabled("MenuFileImportPVT"), open);
        EXPECT_TRUE(MenuEnabled("MenuFileNew"));
        EXPECT_TRUE(MenuEnabled("MenuFileOpenProject"));
        EXPECT_FALSE(m.gBulkLoad);
        // The strip's window stays on show whatever the import left.
        EXPECT_TRUE(form->statusWindow()->window()->isVisible());
        if (ends == Ends::Before) {
            EXPECT_EQ(m.gProjectID, stored);
            EXPECT_EQ(m.gProjectName, "Savanna");
            EXPECT_FALSE(statusStrip().Modified());
            EXPECT_EQ(statusStrip().PRJLabel(), "Project: Savanna");
            EXPECT_EQ(statusStrip().PVTLabel(), "PVT: Savanna");
        } else {
            EXPECT_EQ(m.gProjectID, 0);
            EXPECT_FALSE(m.gResultsValid);
            EXPECT_EQ(statusStrip().Modified(), open);
        }
        if (ends == Ends::NewProject) {
            EXPECT_EQ(m.gProjectName, name);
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
            EXPECT_EQ(form->statusWindow()->REGLabel->text().trimmed().toStdString(), "Region:");
        }
        if (open) {
            EXPECT_EQ(m.gNumClasses, classes);
            int drawn = 0;
            for (const ClassBoxControl& b : diagram().Boxes) drawn += b.Loaded && b.Visible ? 1 : 0;
            EXPECT_EQ(drawn, classes);
        }
    }

    // The user resizes the diagram, maximizes it and puts it back: it
    // redraws and says nothing.
    void WorkTheDiagram() {
        QMdiSubWindow* w = form->diagramWindow();
        if (!w || !diagram().FormLoaded) return;
        const size_t before = shown().size();
        w->resize(w->width() - 40, w->height() - 30);
        QApplication::processEvents();
        w->showMaximized();
        QApplication::processEvents();
        w->showNormal();
        w->repaint();
        QApplication::processEvents();
        EXPECT_EQ(shown().size(), before) << Shown();
    }

    int stored = 0;
};

struct PrjCase {
    const char* name;
    // The project file to choose ("" cancels the dialog); the messages expected.
    std::function<std::string(ProjectFileImport&, std::vector<std::string>&)> make;
    Ends ends;
    int classes;
};

const std::string kAfterReading =
    "An error occurred after reading the input files.\nIf an error also occurred when reading the scenario "
    "file,\nthen fix the file and try re-reading it.\r\n";

// A pathway to no class, and a class line cut off inside.
std::string Damaged(std::string pvt) {
    pvt.replace(pvt.find("Grazing        1001"), 19, "Grazing        xyz ");
    return pvt.substr(0, pvt.find(" 5  19"));
}

TEST_F(ProjectFileImport, EveryWayOutOfAProjectFileImportLeavesOneWholeState) {
    OpenSavanna();
    using T = ProjectFileImport;
    using Msgs = std::vector<std::string>;
    const PrjCase cases[] = {
        {"Complete", [](T& t, Msgs&) { return t.Prj("Complete"); }, Ends::NewProject, 4},
        {"DialogCancelled", [](T&, Msgs&) { return std::string(); }, Ends::Before, 4},
        {"PrjMissing",
         [](T& t, Msgs& said) {
             const std::string prj = (t.dir / "Gone.PRJ").string();
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"PrjEmpty",
         [](T& t, Msgs& said) {
             const std::string prj = t.Prj("Empty", {{"Dists", "Dists: x"}});
             WriteFileBytes(prj, "");
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"PrjLineWithoutColon",
         [](T& t, Msgs& said) {
             const std::string prj = t.Prj("NoColon", {{"MC", "MC 2"}});
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"PrjCutShortInATimesValue",
         [](T& t, Msgs& said) {
             const std::string prj = t.Prj("Cut", {{"Batch", ""}, {"MC", ""}, {"Times", "Times: 100, 1, 1x"}});
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::Before, 4},
        {"PvtDamaged",
         [](T& t, Msgs& said) {
             const std::string pvt = t.Copy("savanna.PVT", Damaged);
             const std::string prj = t.Prj("Damaged", {{"PVT", "PVT: " + pvt}});
             said = {Reported(13, "ImportPVT",
                              "An error occurred when reading the PVT input file." + pvt +
                                  "\r\nError importing PVT file.Type mismatch"),
                     ProjectFileFailed(prj)};
             return prj;
         },
         Ends::NewProject, 0},
        {"PvtMissing",
         [](T& t, Msgs& said) {
             const std::string pvt = (t.dir / "files" / "none.PVT").string();
             const std::string prj = t.Prj("NoPvt", {{"PVT", "PVT: " + pvt}});
             said = {Reported(53, "ImportPVT", "PVT file not found: " + pvt + "\r\nFile not found"),
                     ProjectFileFailed(prj)};
             return prj;
         },
         Ends::NewProject, 0},
        {"ScenarioMissing",
         [](T& t, Msgs& said) {
             const std::string scn = (t.dir / "files" / "none.SCN").string();
             const std::string prj = t.Prj("NoScn", {{"SCN", "SCN: " + scn}});
             said = {Reported(53, "ImportPVT", kAfterReading + "Scenario file not found: " + scn),
                     ProjectFileFailed(prj)};
             return prj;
         },
         Ends::NewProject, 0},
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
         Ends::NewProject, 0},
        {"LocationMissing",
         [](T& t, Msgs& said) {
             const std::string loc = (t.dir / "files" / "none.LOC").string();
             const std::string prj = t.Prj("NoLoc", {{"LOC", "LOC: " + loc}});
             said = {Reported(53, "ImportPVT", kAfterReading + "The following error occurred:\r\n\r\nFile not found: " + loc),
                     ProjectFileFailed(prj)};
             return prj;
         },
         Ends::NewProject, 0},
        {"InitialConditionsMissing",
         [](T& t, Msgs& said) {
             const std::string ic = (t.dir / "files" / "none.ic").string();
             const std::string prj = t.Prj("NoIC", {{"ICs", "ICs: " + ic}});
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
             said = {"Attribute file not found: " + att};
             return prj;
         },
         Ends::NewProject, 4},
        {"StageFileMissing",
         [](T& t, Msgs& said) {
             const std::string stages = (t.dir / "files" / "none.txt").string();
             const std::string prj = t.Prj("NoStages", {{"Structure", "Structure: " + stages}});
             said = {"File '" + stages + "' does not exist!"};
             return prj;
         },
         // The stage names held stay; the example's are the same.
         Ends::NewProject, 4},
        {"RegionAboveTheScenariosRegions",
         [](T& t, Msgs& said) {
             const std::string prj = t.Prj("Region", {{"Region", "Region: 4"}});
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::NewProject, 4},
        {"BatchNamesARegionThatIsNot",
         [](T& t, Msgs& said) {
             const std::string prj = t.Prj("Batch", {{"Batch", "Batch:  1 , 3, 100"}});
             said = {ProjectFileFailed(prj)};
             return prj;
         },
         Ends::NewProject, 4},
    };
    for (const PrjCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected;
        const std::string prj = c.make(*this, expected);
        host.messages.shown.clear();
        host.files.answers = {prj};
        Menu("MenuFileImportProjectPRJ");
        EXPECT_EQ(Prompts(), expected) << Shown();
        ExpectEnds(c.ends, fs::path(prj).stem().string(), c.classes);
        WorkTheDiagram();
        // The program goes on: the stored project opens again.
        BackTo(QStringLiteral("Savanna"));
        EXPECT_EQ(model().gNumClasses, 4);
        EXPECT_EQ(model().gDiagramDrawFailed, 0);
    }
}

// File > Import > PVT in the open project: a cancel before anything is read
// leaves it; a failure after the model was reset leaves no project open
// (the project was given up with the reset).
TEST_F(ProjectFileImport, EveryWayOutOfAPathwayImportLeavesOneWholeState) {
    OpenSavanna();
    struct Case {
        const char* name;
        std::function<std::vector<std::string>(ProjectFileImport&, std::vector<std::string>&)> make;
        Ends ends;
    };
    using T = ProjectFileImport;
    using Msgs = std::vector<std::string>;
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
         Ends::NoProject},
        {"ScenarioDialogCancelled",
         [](T& t, Msgs&) { return std::vector<std::string>{t.Copy("savanna.PVT"), ""}; }, Ends::NoProject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected;
        const std::vector<std::string> files = c.make(*this, expected);
        host.messages.shown.clear();
        host.messages.answers = {mb::OK};  // the substantial change
        host.files.answers = {files.begin(), files.end()};
        Menu("MenuFileImportPVT");
        std::vector<std::string> said = Prompts();
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.front(), "You are about to make a substantial change to the components of your project.");
        said.erase(said.begin());
        EXPECT_EQ(said, expected) << Shown();
        ExpectEnds(c.ends, "Savanna", 4);
        WorkTheDiagram();
        BackTo(QStringLiteral("Savanna"));
        EXPECT_EQ(model().gNumClasses, 4);
    }
}

// File > Import > PVT of a scenario file in a new project never saved: the
// failure is said once, no project is left open (the new one was given up
// with the reset), the strip's window stays, and File > New and File > Open
// go on from there.
TEST_F(ProjectFileImport, APathwayImportFailingInANewProjectLeavesAUsableProgram) {
    OpenSavanna();
    CloseProject();
    NewExampleModel();
    ASSERT_EQ(model().gProjectID, 0);
    ASSERT_TRUE(statusStrip().Modified());
    const std::string scn = Copy("savanna.SCN");
    host.messages.shown.clear();
    host.messages.answers = {mb::OK};  // the substantial change
    host.files.answers = {scn};
    Menu("MenuFileImportPVT");
    std::vector<std::string> said = Prompts();
    ASSERT_EQ(said.size(), 2u) << Shown();
    EXPECT_EQ(said[1].rfind("Error (13) occurred in MainForm.ImportPVT():\r\n", 0), 0u) << said[1];
    EXPECT_NE(said[1].find("Type mismatch"), std::string::npos) << said[1];
    ExpectEnds(Ends::NoProject, "", 0);

    NewProject();
    EXPECT_TRUE(diagram().FormLoaded) << Shown();
    EXPECT_TRUE(form->statusWindow()->window()->isVisible());
    CloseProject();
    OpenProject(QStringLiteral("Savanna"));
    ExpectEnds(Ends::Before, "Savanna", 4);
}

// The project a stopped import leaves is one of its own: it saves as a new
// project beside the one it replaced, which keeps its rows.
TEST_F(ProjectFileImport, TheProjectAStoppedImportLeavesSavesAsANewProject) {
    OpenSavanna();
    const std::string prj = Prj("NoPvt", {{"PVT", "PVT: " + (dir / "none.PVT").string()}});
    host.files.answers = {prj};
    Menu("MenuFileImportProjectPRJ");
    ASSERT_EQ(model().gProjectName, "NoPvt") << Shown();
    host.messages.shown.clear();
    SaveAs("Stopped");
    EXPECT_EQ(Complaints(), "");
    EXPECT_NE(model().gProjectID, 0);
    EXPECT_NE(model().gProjectID, stored);
    EXPECT_FALSE(statusStrip().Modified());
    BackTo(QStringLiteral("Savanna"));
    EXPECT_EQ(model().gNumClasses, 4);
}

}  // namespace
