/*
 * Drives the annual multipliers window, opened through the main form's MenuVarAnnual action,
 * through one session. The session loads a year-type sequence, generates, charts, and saves the
 * raw, year-type and normalized sequences. It then writes an MCM file of Monte Carlo iterations,
 * reloads files, and finally presses OK to store the multipliers in the run's table. The scripted
 * host h hands out queued file paths, message answers and input text in order as each command
 * asks. The fixture gives year type k the multiplier k, so most expected values can be read
 * straight off the year types.
 */
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "core/ui/MainForm.h"
#include "sim/AnnualMultFile.h"
#include "graphs/ui/GraphChart.h"
#include "multipliers/annual/AnnualMultFiles.h"
#include "multipliers/annual/TemporalSequencing.h"
#include "multipliers/annual/ui/AnnualCommands.h"
#include "multipliers/annual/ui/frmAnnMult.h"
#include "multipliers/annual_fixture.h"
#include "platform/textio.h"
#include "sim/sim_state.h"
#include "support/mouse_input.h"

namespace {

class AnnualFilesWindowTest : public AnnualTest {
protected:
    AnnualFilesWindowTest() {
        m.gTransGroupNames(1) = "Fires";
        fire = AddType("1001", "Fire", {1});
        wind = AddType("1002", "Wind", {1});
        // Dry spreads its five year-type probabilities evenly and contains fire; Wet always draws
        // year type 3 and contains wind.
        SetGroups({"Dry", "Wet"}, {{.2f, .2f, .2f, .2f, .2f}, {0, 0, 1, 0, 0}}, {{fire}, {wind}});
        // Year type k gives both types the multiplier k, so a generated 5 means year type 5 was
        // drawn.
        for (int k = 1; k <= 5; ++k) m.gYearTypeMults(k, fire) = m.gYearTypeMults(k, wind) = static_cast<float>(k);
        m.gAnnualMults.Redim(MaxTimesteps, 2);
        // Four years match the four rows of the year-type file loaded in the test.
        m.gMultOptions(annual::OptYears) = 4;
        m.gMultOptions(annual::OptCriterion) = 1;
        m.gMultOptions(annual::OptNormalization) = 1;
        textFiles().gFileBaseName = "Proj";
        m.gDiagramLoaded = 1;   // the project is open
        form = new MainForm(nullptr);
        ConnectAnnualMultiplierCommands(*form);
        form->show();
    }
    // Restores the random generator, which the test reseeds before making the MC file, then
    // deletes the form and flushes pending events.
    ~AnnualFilesWindowTest() override {
        sim::simState().rng = savedRng;
        delete form;
        QApplication::processEvents();
    }
    frmAnnMult* Open() {
        QAction* open = form->Menu(QStringLiteral("MenuVarAnnual"));
        // The action is enabled by hand before triggering; the window is then looked up as a child
        // of the main form, and the lookup gives null if none exists.
        open->setEnabled(true);
        open->trigger();
        QApplication::processEvents();
        return form->findChild<frmAnnMult*>();
    }
    std::string Path(const char* name) { return (dir / name).string(); }

    int fire = 0, wind = 0;
    MainForm* form = nullptr;
    Rng savedRng = sim::simState().rng;
};

TEST_F(AnnualFilesWindowTest, LoadGenerateSaveAndMakeMCFileThroughTheMenus) {
    frmAnnMult* w = Open();
    ASSERT_NE(w, nullptr);
    annual::AnnualMultGenerator& gen = w->generator();

    // Load a year-type sequence for Dry; Generate asks whether to use it.
    WriteFileBytes(Path("in.TSE"), " 4 \r\n 1 Dry\r\n 1 5 \r\n 2 1 \r\n 3 5 \r\n 4 2 \r\n");
    h.files.answers = {Path("in.TSE")};
    w->MenuFileLoadYTS->trigger();
    EXPECT_EQ(h.files.requests.back().title, "Open Year-Type Sequence");
    // Loading alone raises no message; the question comes when Generate runs.
    ASSERT_TRUE(h.messages.shown.empty()) << h.messages.lastPrompt();
    h.messages.answers = {mb::Yes};
    MouseClick(w->GenButton);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.lastPrompt(), "A Year-Type Sequence file was read. Do you wish to use this information?");
    const double expect[] = {5, 1, 5, 2};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(gen.MultSequence(i, fire).number(), expect[i - 1]);
    EXPECT_TRUE(w->NormButton->isEnabled());

    // The year-type chart shows the loaded counts for the chosen group.
    w->dcYSG->setCurrentIndex(0);
    w->dcYSG_Click();
    // Only fire belongs to Dry, so the type list holds one entry.
    ASSERT_EQ(w->listType->count(), 1);
    ASSERT_TRUE(ClickItem(w->listType, QStringLiteral("Fire")));
    ASSERT_TRUE(w->listType->item(0)->isSelected());
    MouseClick(w->RedrawButton);
    EXPECT_TRUE(w->graphMult->isVisible());
    EXPECT_TRUE(w->graphProp->isVisible());

    // Save the raw multipliers and the year types.
    h.files.answers = {Path("out.MSE")};
    w->MenuFileSaveMults->trigger();
    // Saving records the path in the project's MSE slot, and the file must equal
    // WriteMultSequence's output for the same sequence.
    EXPECT_EQ(m.gProjectFiles(annual::kMseFileSlot), Path("out.MSE"));
    textio::TextWriter expected;
    annual::WriteMultSequence(expected, gen.MultSequence, 4, 0);
    EXPECT_EQ(ReadFileBytes(Path("out.MSE")), expected.Take());
    h.files.answers = {Path("out.TSE")};
    w->MenuFileSaveYTS->trigger();
    annual::WriteYearTypeSequence(expected, gen, 4);
    EXPECT_EQ(ReadFileBytes(Path("out.TSE")), expected.Take());

    // Make MC file: two iterations, the read sequence kept in each.
    h.messages.shown.clear();
    // Shown messages are cleared so index 0 is the count prompt; the input 2 sets the number of
    // iterations, and two Yes answers are queued for the questions that follow.
    h.messages.inputs = {std::string("2")};
    h.messages.answers = {mb::Yes, mb::Yes};
    h.files.answers = {Path("runs.MCM")};
    // Reseeding makes the Monte Carlo draws repeatable.
    sim::simState().rng.Reseed(3.f);
    w->MenuMultMC->trigger();
    EXPECT_EQ(w->GenButton->text(), "&Generate All");
    EXPECT_EQ(h.messages.shown[0].prompt, "Enter the number of MC to generate");
    EXPECT_EQ(m.gProjectFiles(kMCMFileSlot), Path("runs.MCM"));
    textio::TextReader mcm = textio::TextReader::FromFile(Path("runs.MCM"));
    for (int s = 1; s <= 2; ++s) {
        ASSERT_TRUE(ReadAnnualMults(mcm, 1));
        // Dry's years follow the read types: 5 and 5 are the high ones.
        EXPECT_GT(m.gAnnualMults(1, fire), m.gAnnualMults(2, fire));
        EXPECT_FLOAT_EQ(m.gAnnualMults(1, fire), m.gAnnualMults(3, fire));
    }
    // Reaching end of file after two reads shows that exactly two iterations were written.
    EXPECT_TRUE(mcm.Eof());

    // Load the normalized sequence back: Normalize goes off, Redraw plots it.
    h.files.answers = {Path("out.NSE")};
    w->MenuFileSaveNormal->trigger();
    // Zeroing one normalized value lets the reload be seen by its return to nonzero.
    gen.NormSequence(1, fire) = Var(0);
    h.files.answers = {Path("out.NSE")};
    w->MenuFileLoadNormal->trigger();
    EXPECT_NE(gen.NormSequence(1, fire).number(), 0);
    EXPECT_TRUE(gen.NormsRead(0));
    // With normalized values read, Normalize is disabled, and reloading the raw multipliers
    // enables it again.
    EXPECT_FALSE(w->NormButton->isEnabled());
    h.files.answers = {Path("out.MSE")};
    w->MenuFileLoadMults->trigger();
    EXPECT_TRUE(gen.MultsRead(fire));
    EXPECT_TRUE(w->NormButton->isEnabled());

    // OK puts the loaded multipliers into the run's table.
    ASSERT_TRUE(w->MenuMultOff->isChecked());  // multipliers were off
    // Triggering the checked Off item turns the multipliers on, which OK carries into
    // gDoVariations.
    w->MenuMultOff->trigger();
    QPointer<frmAnnMult> window(w);
    h.messages.answers = {mb::OK};
    MouseClick(w->OKButton);
    // Deferred deletes are flushed so the QPointer shows whether OK destroyed the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(runSettings().gDoVariations);
    // The stored year-1 and year-2 values come from the reloaded sequence's types 5 and 1, so
    // their ratio is 5.
    EXPECT_FLOAT_EQ(m.gAnnualMults(1, fire) / m.gAnnualMults(2, fire), 5.f);
}

}  // namespace
