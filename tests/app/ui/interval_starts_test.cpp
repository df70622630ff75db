// Interval starts never fall: each interval's group limits are kept by its
// number, so a start below the one before it would move them to other
// timesteps. Every road that reads or takes starts refuses such a start,
// naming the file and line or the window's field, and leaves the project's
// multipliers, intervals and limits, and its Modified mark, as they were.
// (Starts that an earlier build stored falling are read in rising order:
// stored_starts_open_test.cpp.)
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "multipliers/landscape/ui/DistProb.h"
#include "run/ui/frmRunSettings.h"
#include "run/ui/frmTimeIntervals.h"
#include "sim/ui/frmAreaLimit.h"
#include "store/natural_rows.h"
#include "store/stored_project.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

// Two intervals (timesteps 1 to 20, 21 to 40), group 1 limited in both, and
// multipliers and area limits of fire and grazing.
const char* const kRising = "-999 \r\n1 20 40 \r\n1 10 50 20 60 \r\n-9999 \r\nFIRE 1.5 5 80 \r\nGRAZ 0.5 \r\n";
// The same with the starts 20, 1, 40 and other multipliers.
const char* const kFalling = "-999 \r\n20 1 40 \r\n1 10 50 20 60 \r\n-9999 \r\nFIRE 3 7 90 \r\nGRAZ 2 \r\n";
const char* const kFileRefusal = "The interval start 1 is lower than the one before it, 20";

// What the project holds of multipliers, intervals and limits, and the
// multiplier file it names.
std::string Limits() {
    const Model& m = model();
    const int R = m.gNumRegions;
    std::ostringstream out;
    out << "file '" << m.gMultFileName << "'\n";
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        if (m.gTransTypeInUse.at(t) == 0) continue;
        out << "type " << t << ":";
        for (int row = 1; row <= R + 2; ++row) out << " " << (m.gProbMult.InRange(row, t) ? m.gProbMult(row, t) : -99.0f);
        out << "\n";
    }
    out << "starts:";
    for (int i = 0; i <= m.gNumIntervals; ++i) out << " " << m.gIntervalStarts.at(i);
    out << "\n";
    for (int g = 1; g <= session().MaxDistGrps; ++g) {
        std::string limits;
        for (int col = 1; col <= 2 * m.gNumIntervals; ++col) {
            const float v = m.gGroupAreaLimits.InRange(g, col) ? m.gGroupAreaLimits(g, col) : -99.0f;
            if (v != -1.0f) limits += " " + std::to_string(col) + "=" + std::to_string(v);
        }
        if (!limits.empty()) out << "group " << g << ":" << limits << "\n";
    }
    return out.str();
}

class IntervalStarts : public KelvoApp {
public:
    using KelvoApp::BackTo;
    using KelvoApp::dir;
    using KelvoApp::form;
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::OnModal;
    using KelvoApp::Reopen;
    using KelvoApp::Showing;
    using KelvoApp::Shown;

    fs::path Db() const { return fs::path(gDB().Connection().Path()); }

    // The disturbance multipliers window, through its command (the
    // Variation menu keeps its entry hidden).
    DistProb* OpenMultiplierWindow() {
        MenuChProb_Click(*form);
        QApplication::processEvents();
        DistProb* w = Showing<DistProb>();
        EXPECT_NE(w, nullptr) << Shown();
        return w;
    }
    fs::path Named() const { return dir / "law.mlt"; }
    fs::path Falling() const { return dir / "fall.mlt"; }

    // The README's example with its initial conditions and the rising file
    // imported, saved as "Law" and opened again.
    void StoredExample() {
        NewExampleModel();
        host.files.answers = {(kExamples / "savanna.ic").string()};
        Menu("MenuFileImportIC");
        WriteFileBytes(Named(), kRising);
        WriteFileBytes(Falling(), kFalling);
        host.files.answers = {Named().string()};
        Menu("MenuFileImportMultsTransition");
        ASSERT_EQ(model().gNumIntervals, 2) << Shown();
        SaveAs(QStringLiteral("Law"));
        Reopen();
        ASSERT_EQ(model().gProjectName, "Law") << Shown();
        ASSERT_EQ(model().gNumIntervals, 2) << Shown();
        host.messages.shown.clear();
    }

    // File > Export > Project > PRJ of the open project, and its project
    // file written again naming the multiplier file given.
    fs::path ExportedProjectFile(const std::string& mults) {
        const fs::path prj = dir / "Law" / "Law.PRJ";
        if (!fs::exists(prj)) {
            host.files.answers = {(dir / "Law.PRJ").string()};
            Menu("MenuFileExportProjectfiles");
        }
        std::string text = ReadFileBytes(prj);
        const std::size_t at = text.find("\r\nMults: ") + 2;
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << text;
        if (end != std::string::npos) text.replace(at, end - at, "Mults: " + mults);
        const fs::path to = dir / "Law" / (mults.empty() ? "plain.PRJ" : "fall.PRJ");
        WriteFileBytes(to, text);
        return to;
    }

    // The interval editor, once it came up: the boxes typed, OK refused
    // (the editor stays open), Cancel.
    void BreakpointsRefused(const std::vector<QString>& boxes) {
        OnModal<frmTimeInts>([this, boxes](frmTimeInts& d) {
            for (std::size_t i = 0; i < boxes.size(); ++i) TypeIntoBox(d.YearInt[i + 1], boxes[i]);
            Click(d.OKBut);
            EXPECT_TRUE(d.isVisible()) << "OK closed the editor: " << Shown();
            Click(d.CancelBut);
        });
    }

    // The windows' project after the road, when one stays open: what it
    // holds must be this.
    std::string expected;
    // The real program's batch, when the road ran it.
    std::optional<stored::Batch> batch;
    fs::path batchCopy;

    void RunBatch() {
        batchCopy = dir / "batch.mdb";
        fs::copy_file(Db(), batchCopy, fs::copy_options::overwrite_existing);
        batch = stored::RunBatch(dir, batchCopy);
    }
};

// What the road leaves open in the windows.
enum class Open {
    Same,      // the project as it was, unmodified: a save writes the rows stored
    Imported,  // a new project from a project file, modified
    Batch,     // the batch ran on a copy: the windows' project untouched
};

struct Road {
    const char* name;
    // Starts made to fall where the road will find them (none: the road
    // brings its own).
    std::function<void(IntervalStarts&)> damage;
    std::function<void(IntervalStarts&)> take;
    std::vector<std::string> said;  // parts of the refusal, with the file and line or the field
    Open open;
};

void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

// The project names its multiplier file, as an earlier build stored it (a
// save of this build stores the file's rows instead), opened with that file;
// then the file's starts are made to fall.
void FileFalls(IntervalStarts& t) {
    stored::Exec(t.Db(), "UPDATE Project SET PTMultiplierFilename = '" + t.Named().string() + "'");
    t.Reopen();
    ASSERT_EQ(model().gMultFileName, t.Named().string()) << t.Shown();
    WriteFileBytes(t.Named(), kFalling);
}

const Road kRoads[] = {
    // --- the files read ---
    {"TransitionImport", nullptr,
     [](IntervalStarts& t) {
         t.host.files.answers = {t.Falling().string()};
         t.Menu("MenuFileImportMultsTransition");
     },
     {"line 2\n", "fall.mlt", kFileRefusal},
     Open::Same},
    {"MultiplierWindowLoad", nullptr,
     [](IntervalStarts& t) {
         DistProb* w = t.OpenMultiplierWindow();
         ASSERT_NE(w, nullptr);
         t.host.files.answers = {t.Falling().string()};
         w->MenuFileLoad->trigger();
         QApplication::processEvents();
         Click(w->CancelBut);
     },
     {"line 2\n", "fall.mlt", kFileRefusal},
     Open::Same},
    {"ProjectFileImport", nullptr,
     [](IntervalStarts& t) {
         const fs::path falling = t.ExportedProjectFile(t.Falling().string());
         // What the same project file gives without a multiplier file: the
         // file refused is not the new project's.
         t.host.files.answers = {t.ExportedProjectFile("").string()};
         t.Menu("MenuFileImportProjectPRJ");
         ASSERT_EQ(model().gNumClasses, 4) << t.Shown();
         EXPECT_EQ(model().gNumIntervals, 0) << "the intervals of the project given up";
         t.expected = Limits();
         t.BackTo(QStringLiteral("Law"));

         t.host.files.answers = {falling.string()};
         t.Menu("MenuFileImportProjectPRJ");
         ASSERT_EQ(model().gNumClasses, 4) << t.Shown();
     },
     {"line 2\n", "fall.mlt", kFileRefusal},
     Open::Imported},
    // --- the windows that take break points ---
    {"AreaLimitBreakpoints", nullptr,
     [](IntervalStarts& t) {
         t.OnModal<frmRunSettings>([&t](frmRunSettings& d) {
             ClickTab(d.tabOptions, 2);
             t.OnModal<frmAreaLimit>([&t](frmAreaLimit& w) {
                 ClickTab(w.tabAreaLim, 1);
                 t.BreakpointsRefused({QStringLiteral("30"), QStringLiteral("10")});
                 Click(w.cmdEditIntervals);
                 Click(w.cmdCancel);
             });
             Click(d.cmdAreaLim);
             Click(d.cmdCancel);
         });
         t.Menu("MenuRunSettings");
     },
     {"'Interval 2 ends at timestep:' 10 is lower than the end of interval 1, 30.",
      "Time steps must be greater than or equal to the Start Step and the time step before them, "
      "and less than or equal to the End Step."},
     Open::Same},
    {"MultiplierWindowIntervals", nullptr,
     [](IntervalStarts& t) {
         DistProb* w = t.OpenMultiplierWindow();
         ASSERT_NE(w, nullptr);
         t.BreakpointsRefused({QStringLiteral("150")});
         w->MenuSetInt->trigger();
         QApplication::processEvents();
         Click(w->CancelBut);
     },
     {"'Interval 1 ends at timestep:' 150 is higher than the end timestep, 100."},
     Open::Same},
    // --- the loads of a stored project ---
    {"OpenNamingTheFile", FileFalls,
     [](IntervalStarts& t) {
         const std::string named = model().gMultFileName;
         t.Reopen();
         ASSERT_EQ(model().gProjectName, "Law") << t.Shown();
         // Refused, the file is still the project's, as all else.
         EXPECT_EQ(model().gMultFileName, named);
     },
     {"line 2\n", "law.mlt", kFileRefusal},
     Open::Same},
    {"BatchNamingTheFile", FileFalls, [](IntervalStarts& t) { t.RunBatch(); },
     {"line 2", "law.mlt", kFileRefusal},
     Open::Batch},
};

class IntervalStartsLaw : public IntervalStarts, public ::testing::WithParamInterface<Road> {};

TEST_P(IntervalStartsLaw, AFallingStartIsRefusedByNameAndChangesNothing) {
    const Road& road = GetParam();
    StoredExample();
    if (HasFatalFailure()) return;
    if (road.damage) road.damage(*this);
    if (HasFatalFailure()) return;
    expected = Limits();
    const std::string stored = stored::NaturalRows(Db());

    road.take(*this);
    if (HasFatalFailure()) return;

    const std::string said = batch ? batch->said : Shown();
    for (const std::string& part : road.said) EXPECT_NE(said.find(part), std::string::npos) << part << " in:\n" << said;
    if (batch) {
        EXPECT_NE(batch->exitCode, 0) << batch->said;
        EXPECT_EQ(stored::NaturalRows(batchCopy), stored) << "the batch saved the project";
    }
    EXPECT_EQ(stored::NaturalRows(Db()), stored);
    EXPECT_EQ(statusStrip().Modified(), road.open == Open::Imported);
    EXPECT_EQ(Limits(), expected);
    // A save writes what was stored (a project that names its multiplier
    // file stores the file's rows in its place).
    if (road.open == Open::Same && !road.damage) {
        Menu("MenuSave");
        EXPECT_EQ(stored::NaturalRows(Db()), stored) << "after File > Save: " << Shown();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, IntervalStartsLaw, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
