// The roads by which a project's diagram goes away, and what the next
// command finds after each: a New or an Open draws and checks only its own
// project. Then a New that stops, a new project's description, and the
// scenario named by the strip, the Results window and the probabilities
// file after an Open.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "diagram/Diagram.h"
#include "diagram/ui/NewBox.h"
#include "graphs/ui/GraphCommands.h"
#include "graphs/ui/GraphFrm.h"
#include "graphs/ui/frmGraphOpt.h"
#include "run/ui/frmBatchRun.h"
#include "store/ui/frmSaveAs.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

// What the diagram shows against what the project in memory holds: one
// line per visible box, and one per class of the model at its slot.
struct Drawing {
    std::set<std::string> boxes;
    std::set<std::string> classes;
};

std::string BoxText(const std::string& letters, const std::string& cover) { return letters + " " + cover; }

Drawing Drawn() {
    const Model& m = model();
    Drawing d;
    for (const ClassBoxControl& b : diagram().Boxes)
        if (b.Loaded && b.Visible) d.boxes.insert(BoxText(b.Class.Caption, b.CoverType.Caption));
    for (int c = 1; c <= m.gNumClasses; ++c)
        if (m.gClassCover(m.gCurPVT, c) > 0)
            d.classes.insert(BoxText(NumberToLetters(static_cast<int16_t>(c)), GetCoverTypeAbbrev(m.gClassCover(m.gCurPVT, c))));
    return d;
}

class ProjectRoads : public KelvoApp {
public:
    using KelvoApp::CloseProject;
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::OnModal;
    using KelvoApp::OpenProject;
    using KelvoApp::form;

    // "Other" (one grassland class) and "Main" (two classes and a fire
    // pathway, in two regions), both stored; "Main" stays open.
    void TwoProjects() {
        NewProject({"North"});
        NewClass("GRS", "Seed");
        SaveAs("Other");
        CloseProject();
        NewProject({"North", "South"});
        NewClass("GRS", "Seed");
        NewClass("FOR", "Pole");
        TypeFirePathway();
        SaveAs("Main");
        ASSERT_NE(model().gProjectID, 0);
        copyDb = (dir / "Copy.mdb").string();
        fs::copy_file(dbPath, copyDb);
    }

    // A folder of definition files: name and contents of each.
    fs::path Definitions(const char* folder, const std::vector<std::pair<const char*, const char*>>& files) {
        const fs::path defs = dir / folder;
        fs::create_directories(defs);
        for (const auto& [name, text] : files) WriteFileBytes(defs / name, text);
        return defs;
    }

    // File > New on definition files that know wind only (no fire) and a
    // shrub cover type, one region; its first class a shrub seedling.
    void NewWindProject() {
        const fs::path defs = Definitions("wind", {{"distcode.txt", "WIND 2 0 0 Wind\r\n"},
                                                   {"distgrp.txt", " 2 Winds\r\n"},
                                                   {"cover.txt", "430 Shrubland\r\n"},
                                                   {"coverc.txt", "430 SHR\r\n"},
                                                   {"structur.txt", "1 Seed Seedling\r\n"}});
        host.files.answers.push_back((defs / "distcode.txt").string());
        host.messages.inputs = {"1", "Hill"};
        OnModal<NewBox>([](NewBox& b) {
            const auto found = b.NewCTList->findItems(QStringLiteral("SHR"), Qt::MatchStartsWith);
            ASSERT_FALSE(found.isEmpty());
            QTest::mouseClick(b.NewCTList->viewport(), Qt::LeftButton, {},
                              b.NewCTList->visualItemRect(found.front()).center());
            QTest::mouseClick(b.NewSSList->viewport(), Qt::LeftButton, {},
                              b.NewSSList->visualItemRect(b.NewSSList->item(0)).center());
            Click(b.OKBut);
        });
        Menu("MenuFileNew");
    }

    void BatchRunMain() {
        OnModal<frmBatchRun>([](frmBatchRun& d) {
            const auto found = d.lstAvailable->findItems(QStringLiteral("Main"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(d.lstAvailable->viewport(), Qt::LeftButton, {},
                              d.lstAvailable->visualItemRect(found.front()).center());
            Click(d.cmdRight[0]);
            Click(d.OKcmd);
        });
        Menu("MenuRunBatchRun");
    }

    // Back to "Main" open and unmodified on the first database.
    void BackToMain() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (statusStrip().Modified()) host.messages.answers.push_back(mb::No);
        if (gDB().Connection().Path() != dbPath) {
            host.files.answers.push_back(dbPath);
            Menu("MenuFilePropDatabase");
        }
        if (diagram().FormLoaded) CloseProject();
        OpenProject("Main");
        ASSERT_EQ(model().gProjectName, "Main") << Shown();
        host.messages.shown.clear();
    }

    // Every message box shown but those named (questions typed into input
    // boxes are no message boxes).
    std::string Unexpected(const std::set<std::string>& expected) const {
        std::string all;
        for (const ShownMessage& m : shown())
            if (m.style != -1 && !expected.count(m.prompt)) all += "[" + m.title + ": " + m.prompt + "] ";
        return all;
    }

    std::string copyDb;
};

const std::set<std::string> kNewNotes = {
    "To start a new project you must first select your definition files.",
    "To use this option, all your definition files must have the same extension and be in the same "
    "directory.\nIn the next window, select one of the files. Kelvo will use the directory and extension "
    "of this file for finding and loading the remaining files.",
};

// --- the roads x the next command ----------------------------------------------------------

TEST_F(ProjectRoads, AfterEveryRoadTheNextProjectDrawsAndChecksOnlyItself) {
    TwoProjects();
    const std::pair<const char*, std::function<void(ProjectRoads&)>> roads[] = {
        {"FileClose", [](ProjectRoads& t) { t.CloseProject(); }},
        {"DiagramCloseBox", [](ProjectRoads& t) { t.form->diagramWindow()->close(); }},
        {"FileDatabase",
         [](ProjectRoads& t) {
             t.host.files.answers.push_back(t.copyDb);
             t.Menu("MenuFilePropDatabase");
         }},
        {"BatchRunEnd", [](ProjectRoads& t) { t.BatchRunMain(); }},
        // A refused import keeps the project; its half-read model must not
        // reach the next one either.
        {"FailedPvtImportThenClose",
         [](ProjectRoads& t) {
             t.host.files.answers = {(kExamples / "savanna.PVT").string(), (kExamples / "savanna.SCN").string(),
                                     (kExamples / "savanna.LOC").string()};
             t.Menu("MenuFileImportPVT");
             t.host.files.answers.clear();
             ASSERT_TRUE(diagram().FormLoaded);
             t.CloseProject();
         }},
    };
    const std::pair<const char*, std::function<void(ProjectRoads&)>> next[] = {
        {"New", [](ProjectRoads& t) { t.NewWindProject(); }},
        {"Open", [](ProjectRoads& t) { t.OpenProject("Other"); }},
    };
    for (const auto& [road, leave] : roads) {
        for (const auto& [command, act] : next) {
            SCOPED_TRACE(std::string(road) + " then " + command);
            leave(*this);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(diagram().FormLoaded) << Shown();
            host.messages.shown.clear();
            act(*this);
            EXPECT_EQ(Unexpected(std::string(command) == "New" ? kNewNotes : std::set<std::string>{}), "");
            ASSERT_TRUE(diagram().FormLoaded) << Shown();
            EXPECT_EQ(model().gDiagramLoaded, 1);
            const Drawing d = Drawn();
            EXPECT_FALSE(d.classes.empty());
            EXPECT_EQ(d.boxes, d.classes);
            // One row of boxes holds either project's classes.
            EXPECT_EQ(model().gMaxSlot, 7);
            BackToMain();
        }
    }
}

// --- Batch Run complete ------------------------------------------------------------------------

// Notes which diagram windows are on screen when the batch's closing
// message comes up.
class DiagramsAtMessage : public ScriptedMessages {
public:
    explicit DiagramsAtMessage(QMdiArea* area) : area_(area) {}
    int MsgBox(const std::string& prompt, int style, const std::string& title) override {
        if (prompt == "Batch Run complete.") {
            visible = 0;
            for (QMdiSubWindow* w : area_->subWindowList())
                if (w->isVisible()) {
                    ++visible;
                    titles += w->windowTitle().toStdString() + (w->isEnabled() ? " enabled" : " disabled") +
                              (w->widget() && w->widget()->isVisible() ? " inner" : " empty") + "; ";
                }
        }
        return ScriptedMessages::MsgBox(prompt, style, title);
    }
    int visible = -1;
    std::string titles;

private:
    QMdiArea* area_;
};

TEST_F(ProjectRoads, BatchRunCompleteComesAfterTheDiagramIsGone) {
    TwoProjects();
    DiagramsAtMessage messages(form->mdiArea());
    IMessages* const before = ::host().messages;
    ::host().messages = &messages;
    BatchRunMain();
    ::host().messages = before;
    EXPECT_EQ(messages.visible, 0) << "on screen with the message: " << messages.titles;
}

// --- a New that stops ----------------------------------------------------------------------------

TEST_F(ProjectRoads, NewThatStopsLeavesTheOpenProjectAsItWas) {
    TwoProjects();
    // As the scenario and pathway imports of the open project left them.
    statusStrip().SetSCNLabel("SCN: main.SCN");
    const StatusStrip labels = statusStrip();
    const Drawing drawn = Drawn();
    ASSERT_EQ(drawn.boxes, (std::set<std::string>{"A GRS", "B FOR"}));

    // Cover types of other abbreviations, but no stage file.
    const fs::path defs = Definitions("halfway", {{"distcode.txt", "FIRE 1 0 0 Fire\r\nWIND 2 0 0 Wind\r\n"},
                                                  {"distgrp.txt", " 1 Fires\r\n 2 Winds\r\n"},
                                                  {"cover.txt", "410 Forest\r\n420 Grassland\r\n"},
                                                  {"coverc.txt", "410 XFO\r\n420 XGR\r\n"}});
    host.messages.shown.clear();
    host.files.answers.push_back((defs / "distcode.txt").string());
    Menu("MenuFileNew");
    EXPECT_EQ(host.messages.lastPrompt(), "File '" + (defs / "structur.txt").string() + "' does not exist!");

    EXPECT_EQ(Drawn().boxes, drawn.boxes);
    EXPECT_EQ(Drawn().classes, drawn.classes);
    for (const auto& [now, was] : {std::pair{statusStrip().PRJLabel(), labels.PRJLabel()},
                                   {statusStrip().REGLabel(), labels.REGLabel()},
                                   {statusStrip().SCNLabel(), labels.SCNLabel()},
                                   {statusStrip().PVTLabel(), labels.PVTLabel()}})
        EXPECT_EQ(now, was);
    EXPECT_EQ(model().gProjectName, "Main");
    EXPECT_EQ(model().gNumRegions, 2);
    EXPECT_EQ(model().gClassPathCount(1, 1), 1);

    // Saved and opened again, the project is the one stored before.
    Save();
    Reopen();
    EXPECT_EQ(Drawn().boxes, drawn.boxes);
    EXPECT_EQ(model().gClassPathCount(1, 1), 1);
}

// --- a new project's description -----------------------------------------------------------------

TEST_F(ProjectRoads, NewProjectStartsWithoutTheDescriptionOfTheOneBefore) {
    NewProject({"North"});
    NewClass("GRS", "Seed");
    OnModal<frmSaveAs>([](frmSaveAs& d) {
        TypeIntoBox(d.txtName, QStringLiteral("Described"), Qt::Key_unknown);
        d.txtDescription->setFocus();
        QTest::keyClicks(d.txtDescription, QStringLiteral("Upland grasses"));
        Click(d.cmdOK);
    });
    Menu("MenuSaveAs");
    ASSERT_EQ(model().gProjectDesc, "Upland grasses");

    NewProject({"East"});
    NewClass("FOR", "Pole");
    QString offered = QStringLiteral("not shown");
    OnModal<frmSaveAs>([&offered](frmSaveAs& d) {
        offered = d.txtDescription->toPlainText();
        TypeIntoBox(d.txtName, QStringLiteral("Fresh"), Qt::Key_unknown);
        Click(d.cmdOK);
    });
    Menu("MenuSaveAs");
    EXPECT_EQ(offered, QString());
    Recordset rows = DbQuery("SELECT Name, Description FROM Project ORDER BY Name");
    std::map<std::string, std::string> stored;
    for (; !rows.Eof(); rows.MoveNext()) stored[rows.Fields(0).AsText()] = rows.Fields(1).AsText();
    EXPECT_EQ(stored["Described"], "Upland grasses");
    EXPECT_EQ(stored["Fresh"], "");
}

// --- the scenario named after an Open --------------------------------------------------------------

TEST_F(ProjectRoads, OpenNamesOnlyTheOpenedProjectsScenario) {
    TwoProjects();
    CloseProject();
    // The example model read from its pathway, scenario and location files.
    NewExampleModel();
    ASSERT_EQ(statusStrip().SCNLabel(), "SCN: savanna.SCN") << Shown();
    if (statusStrip().Modified()) host.messages.answers = {mb::No};   // the imported model is not kept

    OpenProject("Main");
    ASSERT_EQ(model().gProjectName, "Main") << Shown();
    EXPECT_EQ(statusStrip().PRJLabel(), "Project: Main");
    EXPECT_EQ(statusStrip().SCNLabel(), "SCN:");
    EXPECT_EQ(statusStrip().PVTLabel(), "PVT: Main");
    EXPECT_EQ(statusStrip().REGLabel(), "Region: North");

    Menu("MenuRunStartModel");
    ASSERT_TRUE(model().gResultsValid) << Shown();
    OnModal<frmGraphOpt>([](frmGraphOpt& opt) { Click(opt.cmdOK); });
    Menu("MenuRunGraphResults");
    GraphFrm* results = ResultsWindowHost() ? ResultsWindowHost()->window() : nullptr;
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->Ident[1]->text().trimmed(), QStringLiteral("SCN:"));

    const fs::path prb = dir / "main.PRB";
    host.files.answers = {prb.string()};
    Menu("MenuFileExportProb");
    const std::string text = ReadFileBytes(prb);
    EXPECT_EQ(text.substr(0, text.find('\r')), "SCN:");
}

}  // namespace
