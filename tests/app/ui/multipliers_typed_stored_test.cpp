// Whatever the user sets of the transition multipliers and area limits is
// stored by the next save, also after an Open that could not read the
// transition multiplier file (.mlt) the project names: the file stays named,
// and once it is back the next Open gives the user's values over the file's
// and the file's where nothing was edited.
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "multipliers/landscape/ui/DistProb.h"
#include "multipliers/landscape/ui/frmTransMult.h"
#include "platform/textio.h"
#include "run/ui/frmRunSettings.h"
#include "sim/ui/frmAreaLimit.h"
#include "store/stored_project.h"

namespace {

namespace fs = std::filesystem;

// The example's Fire and Grazing in its one region, Valley: the file gives
// Fire a multiplier and limits, Grazing a multiplier only.
const char* const kWhole = "FIRE 1.5 100 900 \r\nGRAZ 0.5 \r\n";
const char* const kDamaged = "FIRE 1.5 100 900 \r\nGRAZ much \r\n";

enum class Fault { Missing, Refused };
// The rows the project has beside the file: none, or Grazing's multiplier
// and limits (which stand over the file's).
enum class Rows { None, Stored };
enum class Edit { TransMultOK, UpdateProbabilities, DistProbOK, AreaLimits, Import, Export, NoEdit };

struct Case {
    Fault fault;
    Rows rows;
    Edit edit;
};

const char* const kEdits[] = {"TransMultOK", "UpdateProbabilities", "DistProbOK", "AreaLimits",
                               "Import",      "Export",              "NoEdit"};

std::string CaseName(const Case& c) {
    return std::string(c.fault == Fault::Missing ? "Missing" : "Refused") +
           (c.rows == Rows::None ? "NoRows" : "RowsStored") + kEdits[static_cast<int>(c.edit)];
}

void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (Fault f : {Fault::Missing, Fault::Refused})
        for (Rows r : {Rows::None, Rows::Stored})
            for (Edit e : {Edit::TransMultOK, Edit::UpdateProbabilities, Edit::DistProbOK, Edit::AreaLimits,
                           Edit::Import, Edit::Export, Edit::NoEdit})
                cases.push_back({f, r, e});
    return cases;
}

int TypeIndex(const char* code) { return model().gTransTypeIndex(GetTransTypeNumber(code)); }

// Each type's multiplier in Valley, minimum and maximum area.
std::string Held() {
    const Model& m = model();
    const int R = m.gNumRegions;
    std::string s;
    for (const char* code : {"FIRE", "GRAZ"}) {
        const int t = TypeIndex(code);
        s += std::string(code) + " " + textio::SingleText(m.gProbMult.at(1, t)) + " " +
             textio::SingleText(m.gProbMult.at(R + 1, t)) + " " + textio::SingleText(m.gProbMult.at(R + 2, t)) + "; ";
    }
    return s;
}

// What the project holds once the file is back: the file's values, under
// the stored rows and the user's edits.
std::string Expected(const Case& c) {
    std::string fire = "1.5 100 900", grazing = c.rows == Rows::Stored ? ".75 20 80" : ".5 -1 -1";
    if (c.edit == Edit::TransMultOK || c.edit == Edit::UpdateProbabilities || c.edit == Edit::DistProbOK)
        fire = "2.5 100 900";
    if (c.edit == Edit::AreaLimits) fire = "1.5 10 50";
    if (c.edit == Edit::Import) fire = "3 -1 -1", grazing = "4 -1 -1";
    return "FIRE " + fire + "; GRAZ " + grazing + "; ";
}

// The blank-separated items of each line of a file, lines joined by "|".
std::string Items(const fs::path& file) {
    std::istringstream lines(ReadFileBytes(file));
    std::string line, all;
    while (std::getline(lines, line)) {
        std::istringstream items(line);
        std::string item, joined;
        while (items >> item) joined += (joined.empty() ? "" : " ") + item;
        if (!joined.empty()) all += joined + "|";
    }
    return all;
}

class MultiplierFileUnread : public KelvoApp {
protected:
    fs::path File(const char* name) const { return dir / "files" / name; }
    std::string Stored(const char* what) const {
        return stored::Select(dbPath, std::string("SELECT ") + what + " FROM Project WHERE Name = 'Alpha'");
    }
    // File > Open of Alpha, any locate dialog cancelled.
    void OpenAlpha() {
        host.files.answers = {""};
        host.messages.shown.clear();
        OpenProject(QStringLiteral("Alpha"));
        host.files.answers.clear();
    }
    // The example stored as "Alpha", naming fire.mlt, with the rows given.
    void NameTheFile(Rows rows) {
        NewExampleModel();
        SaveAs(QStringLiteral("Alpha"));
        fs::create_directories(dir / "files");
        WriteFileBytes(File("fire.mlt"), kWhole);
        DbExecute("UPDATE Project SET PTMultiplierFilename = ? WHERE Name = 'Alpha'", {File("fire.mlt").string()});
        DbExecute("DELETE FROM AreaLimitByType");
        const std::string ofType = "ProbabilisticTransitionTypeID IN (SELECT ProbabilisticTransitionTypeID"
                                   " FROM ProbabilisticTransitionType WHERE ProbabilisticTransitionType = ?)";
        if (rows == Rows::None) {
            DbExecute("DELETE FROM ProbabilisticTransitionMultipliers");
        } else {
            DbExecute("DELETE FROM ProbabilisticTransitionMultipliers WHERE " + ofType, {std::string("FIRE")});
            DbExecute("UPDATE ProbabilisticTransitionMultipliers SET Multiplier = ?", {0.75});
            DbExecute("INSERT INTO AreaLimitByType (ProbabilisticTransitionTypeID, AreaMin, AreaMax)"
                      " SELECT ProbabilisticTransitionTypeID, ?, ? FROM ProbabilisticTransitionType"
                      " WHERE ProbabilisticTransitionType = ?",
                      {20.0, 80.0, std::string("GRAZ")});
        }
        CloseProject();
    }
    // Run > Settings..., Options: work in the window that the button opens
    // (after the box, when given, is ticked), then OK.
    template <class W>
    void FromRunSettings(bool tickTransition, QPushButton* frmRunSettings::*button, std::function<void(W&)> act) {
        OnModal<frmRunSettings>([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            if (tickTransition && !d.chkMult[0]->isChecked()) Tick(d.chkMult[0]);
            OnModal<W>(act);
            Click(d.*button);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
    }
    // Types the multiplier of Fire into the Transition Probability
    // Multipliers window.
    static void TypeFireMultiplier(frmTransMult& w, const QString& typed) {
        int row = -1;
        for (int i = 0; i < w.vsfTransMult->rowCount(); ++i)
            if (w.vsfTransMult->item(i, 4)->text() == "Fire") row = i;
        ASSERT_GE(row, 0);
        TypeIntoCell(w.vsfTransMult, row, 5, typed);
    }

    void DoEdit(Edit edit) {
        switch (edit) {
        case Edit::TransMultOK:
            FromRunSettings<frmTransMult>(true, &frmRunSettings::cmdTransMult,
                                          [](frmTransMult& w) {
                                              TypeFireMultiplier(w, QStringLiteral("2.5"));
                                              Click(w.cmdOK);
                                          });
            break;
        case Edit::UpdateProbabilities:
            FromRunSettings<frmTransMult>(true, &frmRunSettings::cmdTransMult,
                                          [this](frmTransMult& w) {
                                              TypeFireMultiplier(w, QStringLiteral("2.5"));
                                              host.messages.answers = {mb::Yes};
                                              Click(w.cmdUpdate);
                                          });
            break;
        case Edit::DistProbOK: {
            // Through its command: the Variation menu keeps its entry hidden.
            MenuChProb_Click(*form);
            QApplication::processEvents();
            DistProb* w = Showing<DistProb>();
            ASSERT_NE(w, nullptr) << Shown();
            const auto found = w->gridDist->findItems(QStringLiteral("Fire"), Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty());
            TypeIntoCell(w->gridDist, found.front()->row(), 3, QStringLiteral("2.5"));
            Click(w->OKBut);
            QApplication::processEvents();
            EXPECT_EQ(Showing<DistProb>(), nullptr) << Shown();
            break;
        }
        case Edit::AreaLimits:
            FromRunSettings<frmAreaLimit>(false, &frmRunSettings::cmdAreaLim, [](frmAreaLimit& w) {
                TypeAreaLimits(w, QStringLiteral("Fire"), QStringLiteral("10"), QStringLiteral("50"));
            });
            break;
        case Edit::Import:
            WriteFileBytes(File("other.mlt"), "FIRE 3 \r\nGRAZ 4 \r\n");
            host.files.answers = {File("other.mlt").string()};
            Menu("MenuFileImportMultsTransition");
            break;
        case Edit::Export:
            host.files.answers = {File("copy.mlt").string()};
            Menu("MenuFileExportMultsTransition");
            break;
        case Edit::NoEdit:
            break;
        }
        host.messages.answers.clear();
        ASSERT_TRUE(host.files.answers.empty()) << Shown();
    }
};

class MultipliersTyped : public MultiplierFileUnread, public ::testing::WithParamInterface<Case> {};

TEST_P(MultipliersTyped, AreStoredBesideTheFileNotReadAndStandOverItOnceBack) {
    const Case& c = GetParam();
    NameTheFile(c.rows);
    // Read whole: the stored rows stand over the file's values for their own
    // type, the file's stand for the rest.
    OpenAlpha();
    ASSERT_EQ(Complaints(), "");
    const std::string loaded = Expected({c.fault, c.rows, Edit::NoEdit});
    ASSERT_EQ(Held(), loaded);
    CloseProject();

    const fs::path file = File("fire.mlt");
    if (c.fault == Fault::Missing) fs::remove(file);
    else WriteFileBytes(file, kDamaged);
    OpenAlpha();
    ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
    EXPECT_NE(Complaints().find(" of the file: " + file.string()), std::string::npos) << Shown();
    const std::string withoutFile = c.rows == Rows::Stored ? "FIRE 1 -1 -1; GRAZ .75 20 80; " : "FIRE 1 -1 -1; GRAZ 1 -1 -1; ";
    EXPECT_EQ(Held(), withoutFile);
    EXPECT_FALSE(statusStrip().Modified());

    DoEdit(c.edit);
    if (HasFatalFailure()) return;
    // (The disturbance multipliers window's OK leaves the mark as it was.)
    const bool changes = c.edit != Edit::Export && c.edit != Edit::NoEdit && c.edit != Edit::DistProbOK;
    EXPECT_EQ(statusStrip().Modified(), changes) << Shown();
    if (c.edit == Edit::Export) {
        // The copy holds what the project holds; the project goes on naming
        // the file it could not read.
        const std::string grazing = c.rows == Rows::Stored ? "GRAZ .75 20 80|" : "GRAZ 1 -1 -1|";
        EXPECT_EQ(Items(File("copy.mlt")), "FIRE 1 -1 -1|" + grazing);
        EXPECT_EQ(model().gMultFileName, file.string());
    }
    Save();
    EXPECT_FALSE(statusStrip().Modified()) << Shown();
    // An imported file is read: its values are the project's rows, which
    // stand for it from then on.
    EXPECT_EQ(Stored("PTMultiplierFilename"), (c.edit == Edit::Import ? "" : file.string()) + "|\n");
    CloseProject();

    WriteFileBytes(file, kWhole);
    OpenAlpha();
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(Held(), Expected(c));
    EXPECT_FALSE(statusStrip().Modified());
    // Saved again with the file read, the rows stand for it.
    Save();
    CloseProject();
    fs::remove(file);
    OpenAlpha();
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(Held(), Expected(c));
}

// A value typed back after a save is the user's as well: the next save
// stores it over the file's, also where it is what the load had given.
TEST_F(MultiplierFileUnread, AValueTypedBackAfterASaveIsStoredToo) {
    NameTheFile(Rows::None);
    fs::remove(File("fire.mlt"));
    OpenAlpha();
    for (const char* typed : {"2.5", "1"}) {
        FromRunSettings<frmTransMult>(true, &frmRunSettings::cmdTransMult, [typed](frmTransMult& w) {
            TypeFireMultiplier(w, QString::fromLatin1(typed));
            Click(w.cmdOK);
        });
        Save();
        EXPECT_FALSE(statusStrip().Modified()) << Shown();
    }
    CloseProject();
    WriteFileBytes(File("fire.mlt"), kWhole);
    OpenAlpha();
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(Held(), "FIRE 1 100 900; GRAZ .5 -1 -1; ");
}

// A new project names no multiplier file: the one an earlier project could
// not read is neither stored with it nor held back from its save.
TEST_F(MultiplierFileUnread, ANewProjectAfterOneWhoseFileWasNotReadNamesNone) {
    NameTheFile(Rows::None);
    fs::remove(File("fire.mlt"));
    OpenAlpha();
    CloseProject();
    NewExampleModel();
    SaveAs(QStringLiteral("Beta"));
    EXPECT_EQ(stored::Select(dbPath, "SELECT PTMultiplierFilename FROM Project WHERE Name = 'Beta'"), "|\n");
    EXPECT_NE(stored::Select(dbPath, "SELECT COUNT(*) FROM ProbabilisticTransitionMultipliers ml"
                                     " INNER JOIN ProbabilisticTransitionType pt"
                                     " ON ml.ProbabilisticTransitionTypeID = pt.ProbabilisticTransitionTypeID"
                                     " INNER JOIN Project p ON pt.ProjectID = p.ProjectID WHERE p.Name = 'Beta'"),
              "0\n");
}

INSTANTIATE_TEST_SUITE_P(Edits, MultipliersTyped, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

}  // namespace
