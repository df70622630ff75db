/*
 * Implements the KelvoApp fixture helpers, which drive the whole program through its menus and
 * modal dialogs. The constructor and Restart reset every program-wide object, then build, wire and
 * load a MainForm on the fixture's database copy. The destructor tears these down in the reverse
 * order. Each helper first queues answers on the scripted host, or registers a handler with
 * OnModal, and only then calls Menu, because the triggered command opens the dialogs those answers
 * must meet. FileAttributes, Shown and Complaints flatten project and message state into strings
 * that tests can compare.
 */
#include "app_fixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>

#include "app/MainWindowWiring.h"
#include "attributes/CAttrs.h"
#include "core/CSession.h"
#include "core/CommandGate.h"
#include "core/ProjectWindowRegistry.h"
#include "core/TextFileContext.h"
#include "core/SelectDatabase.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "diagram/ClassCommands.h"
#include "diagram/DiagramState.h"
#include "diagram/ui/NewBox.h"
#include "diagram/ui/SPD.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/attributes/ui/frmAttrCategorical.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "graphs/IntervalMeans.h"
#include "sim/landscape_multipliers.h"
#include "sim/sim_state.h"
#include "store/CProject.h"
#include "store/StoredOutput.h"
#include "run/ui/frmBatchRun.h"
#include "sim/ui/frmAreaLimit.h"
#include "store/ui/frmOpenProject.h"
#include "store/ui/frmSaveAs.h"
#include "support/mouse_input.h"
#include "platform/ui/modal_helper.h"
#include "run/ui/frmBatchRun.h"

// Every program-wide object back to what a fresh start of the program finds.
void ResetProgram() {
    // Called by the constructor, the destructor and Restart, so no test starts from or leaves
    // behind another test's program-wide state.
    ResetModel();
    ResetRunSettings();
    ResetSession();
    ResetStatusStrip();
    ResetDBSelection();
    ResetDiagram();
    ResetClassCommands();
    ResetAnnualMultipliers();
    ResetGraphState();
    sim::ResetLandscapeState();
    sim::ResetSimState();
    ResetDBOutput();
    ResetTextFiles();
    ResetProjectWindows();
    ResetCommandGate();
}

KelvoApp::KelvoApp() {
    ResetProgram();
    dbPath = (dir / "Kelvo.mdb").string();
    // A fresh TempDir holds no Kelvo.mdb yet, so the copy starts every test from the unchanged
    // template.
    std::filesystem::copy_file(KELVO_BIN_DIR "/Kelvo_Blank.mdb", dbPath);
    // Saved before the form exists, because the load below runs with an empty argument and this
    // setting names the copy.
    host.settings.SaveSetting("Kelvo", "Settings", "LastDB0", dbPath);
    form = std::make_unique<MainForm>(nullptr);
    ConnectMainWindow(*form);
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a constructor; a load that
    // ends the program fails the test, which still runs.
    const LoadOutcome o = form->MDIForm_Load("");
    EXPECT_FALSE(o.endProgram);
    form->resize(1100, 760);
    form->show();
    form->activateWindow();
    // Lets the show and activate take effect before the first click of the test.
    QApplication::processEvents();
}

KelvoApp::~KelvoApp() {
    // Cleared first because Close asks about a Modified project, and no answer is queued during
    // teardown.
    statusStrip().SetModified(false);
    form.reset();
    // Delivers the events posted by the form's destruction while the database is still open.
    QApplication::processEvents();
    gDB().CloseDB();
    ResetProgram();
}

void KelvoApp::Menu(const char* name) {
    QAction* a = form->Menu(QString::fromLatin1(name));
    // A failed ASSERT returns only from Menu, so the test goes on and reports which entry was
    // missing or disabled.
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name << " is disabled";
    // Windows closed before are gone, as between two clicks of a user.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The action's slots run inside this call, so any OnModal handler or queued host answer must
    // already be in place.
    a->trigger();
    QApplication::processEvents();
}

// Static, so the OnModal template can reach it from any derived fixture.
void KelvoApp::OnAnyModal(std::function<void(QWidget*)> act) { WhenModal(std::move(act)); }

std::string KelvoApp::Shown() const {
    std::string all;
    // Two prompts "a" and "b" give "[a] [b] ".
    for (const ShownMessage& m : host.messages.shown) all += "[" + m.prompt + "] ";
    return all;
}

std::string KelvoApp::Complaints() const {
    std::string all;
    for (const ShownMessage& m : host.messages.shown)
        if (m.title != "Kelvo Information" && m.style != -1) all += "[" + m.prompt + "] ";
    return all;
}

AttributeEditorParts AttributeEditorOf(QWidget* window) {
    // Each editor's own widget names are mapped onto one struct, so tests work either editor the
    // same way.
    if (auto* cat = qobject_cast<frmAttrCategorical*>(window))
        return {cat->vsfDefinitions, cat->cmdDefNew, cat->cmdOK, cat->cmdCancel};
    if (auto* num = qobject_cast<frmAttCalc2*>(window))
        return {num->vsfDefinitions, num->cmdDefinitionsNew, num->cmdOK, num->cmdCancel};
    // Any other window yields the all-null default.
    return {};
}

void TypeAreaLimits(frmAreaLimit& w, const QString& type, const QString& min, const QString& max) {
    // The limits-by-type grid is on tab 0; the rows are looked up by exact type text.
    ClickTab(w.tabAreaLim, 0);
    const auto found = w.vsfTypeLim->findItems(type, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << type.toStdString();
    // Column 1 takes the minimum and column 2 the maximum, both in the first matching row.
    TypeIntoCell(w.vsfTypeLim, found.front()->row(), 1, min);
    TypeIntoCell(w.vsfTypeLim, found.front()->row(), 2, max);
    Click(w.cmdOK);
}

std::string TwoRegionExampleScenario() {
    const std::string block =
        "     1 Savanna              1001 1 \r\n"
        "       GRAZ Grazing          .1            0  4  0 \r\n"
        "     1 Savanna              2001 1 \r\n"
        "       FIRE Fire             .04           5  19  0 \r\n"
        "     1 Savanna              3002 1 \r\n"
        "       FIRE Fire             .02           20  79  0 \r\n"
        "     1 Savanna              3003 1 \r\n"
        "       FIRE Fire             .005          80  999  0 \r\n";
    // The same block follows each region line, so Valley and Hills get identical entries.
    return "Pine savanna example\r\n 1 Savanna 0  100  2 \r\n  1 Valley     4 \r\n" + block + "  2 Hills     4 \r\n" +
           block;
}

void KelvoApp::NewExampleModel() {
    const std::filesystem::path examples = std::filesystem::path(KELVO_BIN_DIR) / "examples";
    // Answers are consumed in order: the first file dialog gets distcode.txt, and the inputs give
    // the region count and then its name.
    host.files.answers = {(examples / "distcode.txt").string()};
    host.messages.inputs = {"1", "Valley"};
    OnModal<NewBox>([](NewBox& b) { Click(b.CancelBut); });
    Menu("MenuFileNew");
    // Queued only after New returns; the import's three dialogs then take the pathway, scenario
    // and location files in that order.
    host.files.answers = {(examples / "savanna.PVT").string(), (examples / "savanna.SCN").string(),
                          (examples / "savanna.LOC").string()};
    Menu("MenuFileImportPVT");
}

void KelvoApp::NewProject(const std::vector<std::string>& regions) {
    const std::filesystem::path defs = dir / "defs";
    std::filesystem::create_directories(defs);
    WriteFileBytes(defs / "distcode.txt", "FIRE 1 0 0 Fire\r\nWIND 2 0 0 Wind\r\n");
    WriteFileBytes(defs / "distgrp.txt", " 1 Fires\r\n 2 Winds\r\n");
    WriteFileBytes(defs / "cover.txt", "410 Forest\r\n420 Grassland\r\n");
    WriteFileBytes(defs / "coverc.txt", "410 FOR\r\n420 GRS\r\n");
    WriteFileBytes(defs / "structur.txt", "1 Seed Seedling\r\n2 Pole Pole_timber\r\n");
    host.files.answers.push_back((defs / "distcode.txt").string());
    // The count comes before the names; for example, {"North"} queues "1" and then "North".
    host.messages.inputs.push_back(std::to_string(regions.size()));
    for (const std::string& r : regions) host.messages.inputs.push_back(r);
    // The new project comes up with the class dialog for its first class.
    OnModal<NewBox>([](NewBox& b) { Click(b.CancelBut); });
    Menu("MenuFileNew");
    // An unconsumed input would mean New asked fewer questions than expected.
    ASSERT_TRUE(host.messages.inputs.empty()) << Shown();
}

void KelvoApp::PickCoverAndStage(NewBox& box, const QString& cover, const QString& stage) {
    for (QListWidget* list : {box.NewCTList, box.NewSSList}) {
        const QString want = list == box.NewCTList ? cover : stage;
        // StartsWith matching lets a caller pass only the leading text of an entry, such as "SHR".
        const auto found = list->findItems(want, Qt::MatchStartsWith);
        ASSERT_FALSE(found.isEmpty()) << want.toStdString();
        // The item is scrolled into view first, so that the click point from visualItemRect lies
        // inside the viewport.
        list->scrollToItem(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    }
}

void KelvoApp::NewClass(const QString& cover, const QString& stage, const char* menu) {
    OnModal<NewBox>([cover, stage](NewBox& box) {
        PickCoverAndStage(box, cover, stage);
        Click(box.OKBut);
    });
    Menu(menu);
}

void KelvoApp::EditClass(const QString& letter, const QString& cover, const QString& stage) {
    OnModal<NewBox>([this, letter, cover, stage](NewBox& box) {
        TypeIntoBox(box.NewLetter, letter, Qt::Key_unknown);
        PickCoverAndStage(box, cover, stage);
        // Answers the notice shown by OK, and is cleared after Menu so a leftover answer cannot
        // reply to a later message.
        host.messages.answers = {mb::OK};
        Click(box.OKBut);
    });
    Menu("MenuEdit");
    host.messages.answers.clear();
}

void KelvoApp::TypeFirePathway() {
    // The count is taken before the edit, so the final check proves that exactly one pathway was
    // added.
    const int before = model().gClassPathCount(1, 1);
    OnModal<frmProbabilistic>([](frmProbabilistic& w) {
        Click(w.cmdNewDist);
        // Counts gNumRegions rows up from the end; with one region and five rows, this is row 4.
        const int row = w.grid->rowCount() - model().gNumRegions;
        for (const auto& [col, text] : std::vector<std::pair<int, const char*>>{
                 {pcFromBox, "A"}, {pcType, "F"}, {pcProb, "0.1"}, {pcToBox, "B"}})
            TypeIntoCell(w.grid, row, col, QString::fromLatin1(text), Qt::Key_Tab);
        Click(w.cmdOK);
    });
    Menu("MenuDiagramEditPathwaysProb");
    ASSERT_EQ(model().gClassPathCount(1, 1), before + 1) << Shown();
}

SourceFrm* KelvoApp::OpenClassProperties(const std::string& code) {
    int cls = 0;
    // There is no break, so if two classes share a code the last one wins.
    for (int c = 1; c <= model().gNumClasses; ++c)
        if (model().gStateClassCodes(0, c).toText() == code) cls = c;
    auto* spd = dynamic_cast<SPD*>(diagram().window);
    if (cls == 0 || !spd) {
        ADD_FAILURE() << "no class box " << code;
        return nullptr;
    }
    // Boxes is indexed by the class's slot, not by its number.
    const ClassBoxControl& box = diagram().Boxes.at(static_cast<std::size_t>(model().gClassSlot(cls)));
    const double s = spd->PixelsPerTwip();
    // The box position is in twips; the +40 offset keeps the click inside the box, and
    // PixelsPerTwip converts it to viewport pixels.
    MouseClick(spd->viewport(), QPoint(static_cast<int>((box.Left + 40) * s), static_cast<int>((box.Top + 40) * s)),
               Qt::NoModifier, true);
    QApplication::processEvents();
    SourceFrm* w = Showing<SourceFrm>();
    EXPECT_NE(w, nullptr) << Shown();
    return w;
}

void KelvoApp::ClassProperties(const std::string& code, const std::function<void(SourceFrm&)>& work) {
    SourceFrm* w = OpenClassProperties(code);
    if (!w) return;
    work(*w);
    Click(w->cmdOK);
    // Flushes the deleted window so that a later Showing<SourceFrm> cannot find the closed one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void KelvoApp::SaveAs(const QString& name) {
    // Kept even if the save fails, because Reopen and tests use it as the expected name.
    projectName = name;
    OnModal<frmSaveAs>([name](frmSaveAs& d) {
        TypeIntoBox(d.txtName, name, Qt::Key_unknown);
        Click(d.cmdOK);
    });
    Menu("MenuSaveAs");
}

void KelvoApp::Save() { Menu("MenuSave"); }

void KelvoApp::ImportAttributes(const char* name, const std::string& text, int answer) {
    const std::filesystem::path att = dir / name;
    WriteFileBytes(att, text);
    host.files.answers = {att.string()};
    // This answer is consumed only if the import asks about the attributes already held.
    host.messages.answers = {answer};
    Menu("MenuFileImportAttrs");
    host.messages.answers.clear();
    // A leftover file answer would mean the import never opened its dialog.
    ASSERT_TRUE(host.files.answers.empty()) << Shown();
}

std::string FileAttributes() {
    std::string all;
    const CProject& p = *gProject();
    for (const auto* set :
         {p.AttrCategoricals().get(), p.AttrNumerics().get(), p.AttrText().get(), p.AttrPictures().get()}) {
        const bool numbers = set == p.AttrNumerics().get();
        for (const auto& a : *set) {
            all += a->Name() + " (" + a->Units() + "):";
            for (const auto& v : a->Values()) {
                // Numeric values are formatted by QString::number, so 12.5 gives "12.5"; a value
                // of 0 or empty is skipped, and "Vol (m3): 1=12.5\n" results.
                const std::string value = numbers ? QString::number(v->value()).toStdString() : v->Text();
                if (!value.empty() && value != "0") all += " " + std::to_string(v->StateClassID()) + "=" + value;
            }
            all += "\n";
        }
    }
    return all;
}

void KelvoApp::CloseProject() { Menu("MenuFileCloseProject"); }

void KelvoApp::OpenProject(const QString& name) {
    OnModal<frmOpenProject>([name](frmOpenProject& d) {
        const auto found = d.vsFlex->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        // Clicks the cell of the first exact match; the ASSERT above rules out an empty list.
        ClickCell(d.vsFlex, found.front()->row(), found.front()->column());
        Click(d.cmdOpen);
    });
    Menu("MenuFileOpenProject");
}

void KelvoApp::Reopen() {
    CloseProject();
    OpenProject(projectName);
}

void KelvoApp::Restart() {
    // Mirrors the destructor, then the constructor, except that the database copy and the LastDB0
    // setting are kept.
    statusStrip().SetModified(false);
    form.reset();
    QApplication::processEvents();
    gDB().CloseDB();
    ResetProgram();
    form = std::make_unique<MainForm>(nullptr);
    ConnectMainWindow(*form);
    ASSERT_FALSE(form->MDIForm_Load("").endProgram);
    form->resize(1100, 760);
    form->show();
    form->activateWindow();
    QApplication::processEvents();
}

void KelvoApp::BackTo(const QString& name) {
    // Clears deferred deletions and stale queued answers, so that only the answers queued below
    // meet the commands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host.messages.answers.clear();
    host.files.answers.clear();
    if (gDB().Connection().Path() != dbPath) {
        // No to the save question gives up unsaved changes before the database is switched back.
        if (statusStrip().Modified()) host.messages.answers.push_back(mb::No);
        host.files.answers.push_back(dbPath);
        Menu("MenuFilePropDatabase");
    }
    if (diagram().FormLoaded) {
        if (statusStrip().Modified()) host.messages.answers.push_back(mb::No);
        CloseProject();
    }
    OpenProject(name);
    ASSERT_EQ(model().gProjectName, name.toStdString()) << Shown();
    // Cleared so that later checks see only messages from after the return.
    host.messages.shown.clear();
}

void KelvoApp::ChooseInBatch(const char* project) {
    OnModal<frmBatchRun>([project](frmBatchRun& d) {
        if (project) {
            const auto found = d.lstAvailable->findItems(QString::fromLatin1(project), Qt::MatchExactly);
            // Exactly one match is required, so the click cannot pick a similarly named project.
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(d.lstAvailable->viewport(), Qt::LeftButton, {},
                              d.lstAvailable->visualItemRect(found.front()).center());
            Click(d.cmdRight[0]);
            Click(d.OKcmd);
        } else {
            // A null project cancels the dialog without choosing anything.
            Click(d.Cancelcmd);
        }
    });
    Menu("MenuRunBatchRun");
}
