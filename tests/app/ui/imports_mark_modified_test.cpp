// Every import of the File menu that changes the open project marks it
// "Modified", so that Close asks before the import is given up; an import
// cancelled at its file dialog, or refused for its file, changes nothing,
// its mark included: a save then stores what was stored before.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusPanels.h"
#include "core/StatusStrip.h"
#include "core/TextFileContext.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/ui/Status.h"
#include "diagram/DiagramState.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "run/ui/frmRunSettings.h"
#include "store/CProject.h"
#include "store/natural_rows.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";
const char* const kSaveQuestion = "Do you want to save changes you made to '";

const char* const kTemporalHeader = "\"ProbabilisticTransitionType_Name\",\"Simulation\",\"Timestep\",\"Multiplier\"\r\n";
const char* const kAttributeFile =
    " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n 1, 1100,  12.5\r\n 1, 1200,  3\r\n 1, 2300,  40\r\n"
    " 1, 3300,  250\r\n";

class ImportsMark : public KelvoApp {
public:
    using KelvoApp::dbPath;
    using KelvoApp::dir;
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::Shown;

    // The README's example with its initial conditions, stored as "Base",
    // and its project file, written into the folder the export names after it.
    ImportsMark() {
        NewExampleModel();
        host.files.answers = {(kExamples / "savanna.ic").string()};
        Menu("MenuFileImportIC");
        SaveAs(QStringLiteral("Base"));
        host.files.answers = {(dir / "Base.PRJ").string()};
        Menu("MenuFileExportProjectfiles");
        EXPECT_TRUE(fs::exists(ProjectFile())) << Shown();
    }
    fs::path ProjectFile() const { return dir / "Base" / "Base.PRJ"; }

    // A text attribute whose descriptor file names a class the project
    // lacks: refused after the file's header was read.
    fs::path BadAttributeFile() {
        const fs::path des = File("notes.DES", " 1, 9999 1 \r\n\"Nobody's class\"\r\n");
        return File("notes.ATT", " 1, 1,\"Notes\"\r\n 1, 1,\"Text filename\"\r\n 1, 1,\"none\"\r\n 1, 1100, \"" +
                                     des.string() + "\"\r\n");
    }
    fs::path File(const std::string& name, const std::string& text) {
        const fs::path path = dir / (std::to_string(++files) + "-" + name);
        WriteFileBytes(path, text);
        return path;
    }
    void Choose(std::initializer_list<fs::path> paths) {
        for (const fs::path& p : paths) host.files.answers.push_back(p.string());
    }

    QString ModifiedLabel() const { return form->statusWindow()->ModifyLabel->text(); }
    int SaveQuestions() const {
        int n = 0;
        for (const ShownMessage& m : host.messages.shown) n += m.prompt.rfind(kSaveQuestion, 0) == 0;
        return n;
    }
    // A message shown whose text or title holds text.
    bool Said(const std::string& text) const {
        for (const ShownMessage& m : host.messages.shown)
            if (m.prompt.find(text) != std::string::npos || m.title.find(text) != std::string::npos) return true;
        return false;
    }

    // The files the project names, which its next save or project file
    // export writes.
    static std::string NamedFiles() {
        const Model& m = model();
        std::string names = m.gAttFileName + "|" + m.gMultFileName + "|" + textFiles().gICFileName + "|" +
                            textFiles().gPRJFileName;
        for (const std::string& n : m.ScenarioHeader.FileNames) names += "|" + n;
        return names;
    }

    int files = 0;
};

// An import of the File menu: what the user chooses for a good file, how
// the model shows that it took it, what the user chooses for a bad file,
// and what the refusal says.
struct Import {
    const char* name;
    const char* menu;
    std::function<void(ImportsMark&)> good;
    std::function<bool(ImportsMark&)> took;
    std::function<void(ImportsMark&)> bad;
    const char* refusal;
};

// The example's pathway file under a title of its own, its first class of
// the cover type given (999 is none of the definitions').
std::string PathwayFile(const char* title, const char* firstCover) {
    return std::string(title) + "\r\n 1 Savanna 4 \r\n     1001  1 " + firstCover +
           " 0  4  2001  0  1 \r\n"
           "         GRAZ Grazing        1001  0  0 False\r\n"
           "     2001  1 200 5  19  3002  0  1 \r\n"
           "         FIRE Fire           1001  0  0 False\r\n"
           "     3002  2 300 20  79  3003  0  1 \r\n"
           "         FIRE Fire           1001  0  0 False\r\n"
           "     3003  3 300 80  999  3003  0  1 \r\n"
           "         FIRE Fire           1001  0  0 False\r\n";
}

// The example's scenario with a second region named as given, its classes
// named by the codes the project has once stored.
std::string StoredScenario(const char* second) {
    std::string text = TwoRegionExampleScenario();
    text.replace(text.find("Hills"), 5, second);
    for (const auto& [from, to] : {std::pair{"1001", "1100"}, std::pair{"2001", "1200"}, std::pair{"3002", "2300"},
                                   std::pair{"3003", "3300"}})
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) text.replace(at, 4, to);
    return text;
}

// The definition imports are reachable only without an open project, and
// the transition CSV and database imports give the open project up (after
// the save question) before they write the database: none of them has a row.
const Import kImports[] = {
    {"Pvt", "MenuFileImportPVT",
     [](ImportsMark& t) {
         // No location file beside it: none is asked for.
         t.Choose({t.File("savanna.PVT", PathwayFile("Moved savanna", "100")), kExamples / "savanna.SCN"});
     },
     [](ImportsMark&) { return textFiles().PVTTitle == "Moved savanna" && diagram().FormLoaded; },
     [](ImportsMark& t) { t.Choose({t.File("bad.PVT", PathwayFile("Bad savanna", "999"))}); },
     "An error occurred when reading the PVT input file."},
    {"Scenario", "MenuFileImportScen",
     [](ImportsMark& t) { t.Choose({t.File("two.SCN", StoredScenario("Hills"))}); },
     [](ImportsMark&) { return model().gNumRegions == 2; },
     [](ImportsMark& t) { t.Choose({t.File("twice.SCN", StoredScenario("Valley"))}); },
     "The following region is named twice in your scenario file."},
    {"InitialConditions", "MenuFileImportIC",
     [](ImportsMark& t) { t.Choose({t.File("areas.ic", " 1 100 30 0 4 0 \r\n 1 200 70 5 19 0 \r\n-999  500 \r\n")}); },
     [](ImportsMark&) { return model().gRegionArea(1) == 500; },
     [](ImportsMark& t) { t.Choose({t.File("bad.ic", " 1 999 .5 \r\n-999  500 \r\n")}); },
     "are not defined in this project."},
    {"Attributes", "MenuFileImportAttrs", [](ImportsMark& t) { t.Choose({t.File("vol.ATT", kAttributeFile)}); },
     [](ImportsMark&) { return gProject()->AttrNumerics()->Count() == 1; },
     [](ImportsMark& t) { t.Choose({t.BadAttributeFile()}); }, "is not defined."},
    {"TransitionMultipliers", "MenuFileImportMultsTransition",
     [](ImportsMark& t) {
         t.Choose({t.File("law.mlt",
                          "-999 \r\n1 20 20 40 \r\n1 10 50 20 60 30 70 \r\n-9999 \r\nFIRE 1.5 \r\nGRAZ 0.5 \r\n")});
     },
     [](ImportsMark&) { return model().gNumIntervals == 3; },
     [](ImportsMark& t) { t.Choose({t.File("bad.mlt", "-999 \r\n1 20 40 \r\n1 ten 50 \r\n")}); },
     "Error occurred while reading and processing line"},
    {"TemporalCsv", "MenuFileImportMultsTempCSV",
     [](ImportsMark& t) { t.Choose({t.File("temporal.csv", std::string(kTemporalHeader) + "\"Fire\",1,5,1.5\r\n")}); },
     [](ImportsMark& t) { return t.Said("Load Temporal Multipliers (CSV) Complete."); },
     [](ImportsMark& t) { t.Choose({t.File("bad.csv", "\"Type\",\"Run\"\r\n\"Fire\",1\r\n")}); },
     "Import Temporal Multipliers (CSV) Error"},
    {"TemporalMcm", "MenuFileImportMultsTempMCM",
     [](ImportsMark& t) {
         t.Choose({t.File("law.MCM", " 2  1 \r\n 1 \"Fires\"  1 \r\n 0       FIRE\r\n 1       1.5\r\n 2       .5\r\n-999\r\n")});
     },
     [](ImportsMark& t) { return t.Said("Successfully loaded 2 Temporal Multipliers."); },
     [](ImportsMark& t) {
         t.Choose({t.File("bad.MCM", " 2  1 \r\n 1 \"Fires\"  1 \r\n 0       FIRE\r\n 1       much\r\n")});
     },
     "The following error occurred while loading the Temporal Multipliers (MCM) file."},
    {"ProjectFile", "MenuFileImportProjectPRJ", [](ImportsMark& t) { t.Choose({t.ProjectFile()}); },
     [](ImportsMark&) { return model().gProjectID == 0 && model().gNumClasses == 4; },
     [](ImportsMark& t) { t.Choose({t.dir / "missing.PRJ"}); }, "Error opening the Project file: "},
};

enum class Way { Done, Cancelled, Refused };

TEST_F(ImportsMark, AnImportThatChangesTheProjectMarksItOneCancelledOrRefusedChangesNothing) {
    for (const Import& import : kImports) {
        for (const auto& [way, wayName] : {std::pair{Way::Done, "done"}, std::pair{Way::Cancelled, "cancelled"},
                                           std::pair{Way::Refused, "refused"}}) {
            SCOPED_TRACE(std::string(import.name) + " " + wayName);
            BackTo(QStringLiteral("Base"));
            ASSERT_EQ(ModifiedLabel(), "Unmodified");
            const std::string stored = stored::NaturalRows(dbPath);
            const std::string named = NamedFiles();
            host.messages.answers.clear();
            host.files.answers.clear();
            if (way == Way::Done) import.good(*this);
            if (way == Way::Refused) import.bad(*this);
            Menu(import.menu);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            EXPECT_TRUE(host.files.answers.empty()) << "a file chosen was never asked for: " << Shown();

            if (way == Way::Done) {
                EXPECT_TRUE(import.took(*this)) << Shown();
                EXPECT_TRUE(statusStrip().Modified());
                EXPECT_EQ(ModifiedLabel(), "Modified") << Shown();
                host.messages.shown.clear();
                host.messages.answers = {mb::Cancel};
                Menu("MenuFileCloseProject");
                EXPECT_EQ(SaveQuestions(), 1) << Shown();
                EXPECT_TRUE(diagram().FormLoaded);
                continue;
            }
            if (way == Way::Refused) {
                EXPECT_TRUE(Said(import.refusal)) << Shown();
            }
            EXPECT_FALSE(statusStrip().Modified()) << Shown();
            EXPECT_EQ(ModifiedLabel(), "Unmodified");
            ASSERT_TRUE(diagram().FormLoaded) << Shown();
            EXPECT_EQ(NamedFiles(), named);
            // What memory holds is what was stored: a save writes the same rows.
            Menu("MenuSave");
            EXPECT_EQ(stored::NaturalRows(dbPath), stored);
            host.messages.shown.clear();
            Menu("MenuFileCloseProject");
            EXPECT_EQ(SaveQuestions(), 0) << Shown();
        }
    }
}

// Whether any region of the project has initial conditions: a record with
// a share (the class check gives every class an empty one).
bool HoldsInitialConditions() {
    const Model& m = model();
    for (int r = 1; r <= std::min<int>(m.gNumRegions, m.gICCount.UBound(1)); ++r)
        for (int c = 1; c <= m.gICCount.UBound(2); ++c)
            for (int k = 1; k <= std::min<int>(m.gICCount(r, c), m.gICProportion.UBound(3)); ++k)
                if (m.gICProportion(r, c, k) > 0) return true;
    return false;
}

// After every import, done, cancelled or refused, the run panels say what
// the project then holds: "Init. Conds." whether it has initial conditions,
// "Trans. Mult." whether the transition multipliers are on. A scenario read,
// on its own or with the pathways, empties the one and switches the other
// off.
TEST_F(ImportsMark, TheRunPanelsSayWhatTheProjectHoldsAfterAnImport) {
    OnModal<frmRunSettings>([](frmRunSettings& d) {
        ClickTab(d.tabOptions, 2);
        if (!d.chkMult[0]->isChecked()) Tick(d.chkMult[0]);
        Click(d.cmdOK);
    });
    Menu("MenuRunSettings");
    Save();
    const RunStatusBar& bar = runStatusBar();
    for (const Import& import : kImports) {
        for (const auto& [way, wayName] : {std::pair{Way::Done, "done"}, std::pair{Way::Cancelled, "cancelled"},
                                           std::pair{Way::Refused, "refused"}}) {
            SCOPED_TRACE(std::string(import.name) + " " + wayName);
            BackTo(QStringLiteral("Base"));
            ASSERT_TRUE(HoldsInitialConditions() && bar.Panel(RunStatusBar::InitConds).Enabled);
            ASSERT_TRUE(runSettings().gUseMult && bar.Panel(RunStatusBar::TransMult).Enabled) << Shown();
            host.messages.answers.clear();
            host.files.answers.clear();
            if (way == Way::Done) import.good(*this);
            if (way == Way::Refused) import.bad(*this);
            Menu(import.menu);
            QApplication::processEvents();

            EXPECT_EQ(bar.Panel(RunStatusBar::InitConds).Enabled, HoldsInitialConditions());
            EXPECT_EQ(bar.Panel(RunStatusBar::TransMult).Enabled, runSettings().gUseMult);
            const std::string name = import.name;
            if (way == Way::Done && (name == "Scenario" || name == "Pvt")) {
                EXPECT_FALSE(HoldsInitialConditions());
                EXPECT_FALSE(runSettings().gUseMult);
            }
        }
    }
}

// An attribute file refused after its header was read leaves the project's
// calculated attributes, which the reader takes from the header first.
TEST_F(ImportsMark, ARefusedAttributeFileKeepsTheCalculatedAttributes) {
    OnModal<frmRunSettings>([this](frmRunSettings& d) {
        ClickTab(d.tabOptions, 2);
        OnModal<frmAttCalc2>([](frmAttCalc2& w) {
            Click(w.cmdDefinitionsNew);
            TypeIntoCell(w.vsfDefinitions, w.vsfDefinitions->rowCount() - 1, 0, QStringLiteral("Carbon"));
            Click(w.cmdOK);
        });
        Click(d.cmdCalculated);
        Click(d.cmdOK);
    });
    Menu("MenuRunSettings");
    ASSERT_EQ(gProject()->AttCalcs()->Count(), 1) << Shown();
    const std::string named = model().gAttFileName;

    Choose({BadAttributeFile()});
    Menu("MenuFileImportAttrs");
    EXPECT_TRUE(Said("is not defined.")) << Shown();
    ASSERT_EQ(gProject()->AttCalcs()->Count(), 1);
    EXPECT_EQ(gProject()->AttCalcs()->Item(1)->Name(), "Carbon");
    EXPECT_EQ(model().gAttFileName, named);
}

// The project imported in this session names the scenario file it read:
// a scenario import cancelled or refused leaves that name.
TEST_F(ImportsMark, AScenarioNotReadLeavesTheNameOfTheOneRead) {
    ASSERT_FALSE(model().ScenarioHeader.FileNames[2].empty());
    const std::string named = NamedFiles();
    Menu("MenuFileImportScen");
    EXPECT_EQ(NamedFiles(), named);
    Choose({dir / "missing.SCN"});
    Menu("MenuFileImportScen");
    EXPECT_TRUE(Said("Scenario file not found: ")) << Shown();
    EXPECT_EQ(NamedFiles(), named);
}

}  // namespace
