// A stored project keeps every file it names whatever a load finds there.
// Each file the project "Alpha" names, missing or refused by its reader (a
// descriptor file's locate dialog cancelled), is said so by File > Open, the
// real batch and Export > Project > MDB; the windows open the rest of the
// project, unmodified, and every save after stores the name as it was; the
// batch neither runs nor saves the project and exits 3; the copy in the
// other database names the file. Put back, the file is read at the next Open.
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusStrip.h"
#include "core/TextFileContext.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "run/ui/frmRunSettings.h"
#include "sim/ui/frmAreaLimit.h"
#include "platform/textio.h"
#include "store/CProject.h"
#include "store/stored_project.h"
#include "store/ui/frmOpenProject.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

class NamedFiles;

// A kind of file a project names.
struct Kind {
    const char* name;
    const char* file;     // the file the fault is made in, in dir/files
    const char* damaged;  // bytes its reader refuses
    const char* column;   // the Project column naming the file the project names
    const char* named;    // that file (the attribute file for a descriptor file)
    // The title of the dialog that asks for another file in place of a
    // missing or empty one at a load in the windows (cancelled); null for none.
    const char* locate;
    // A part of the message the load shows, the file's path given; "" for
    // none (a locate dialog asks without one).
    std::function<std::string(const std::string& path, bool missing)> says;
    // Writes the file whole (and the files it names) and names it in the
    // open project, which is then saved.
    std::function<void(NamedFiles&)> nameIt;
    // What the open project holds of the file; null where the database holds
    // the same (the transition multipliers).
    std::function<std::string()> held;
    std::string heldWhole;
    const char* heldWithout;  // after a load that could not read the file; null: not checked
};

enum class Fault { Missing, Refused };
enum class Road { OpenSave, OpenSaveAs, OpenEditSave, Batch, ExportMdb };

struct Case {
    const Kind* kind;
    Fault fault;
    Road road;
};

std::string NumericAttributes() {
    std::string s;
    if (!gProject()) return s;
    for (const auto& a : *gProject()->AttrNumerics()) s += a->Name() + " " + std::to_string(a->Values().Count()) + ";";
    return s;
}

// Each class's text and the descriptor file it names.
std::string Texts() {
    std::string s = NumericAttributes();
    if (!gProject()) return s;
    for (const auto& a : *gProject()->AttrText()) {
        s += " " + a->Name() + ":";
        for (const auto& v : a->Values())
            if (!v->DescriptorFile().empty())
                s += " '" + v->Text() + "' " + fs::path(v->DescriptorFile()).filename().string();
    }
    return s;
}

// The values of a row of a table of the model, each followed by a blank.
std::string Row(const MArray<Var, 2>& table, int row) {
    std::string s;
    for (int c = 1; c <= table.UBound(2); ++c)
        if (table.InRange(row, c) && !table(row, c).isEmpty()) s += table(row, c).toText() + " ";
    return s;
}

class NamedFiles : public KelvoApp, public ::testing::WithParamInterface<Case> {
public:
    using KelvoApp::dir;
    using KelvoApp::host;
    using KelvoApp::Menu;

    fs::path File(const char* name) const { return dir / "files" / name; }
    std::string Write(const char* name, const std::string& bytes) const {
        fs::create_directories(dir / "files");
        WriteFileBytes(File(name), bytes);
        return File(name).string();
    }
    // File > Import of a file of the kind, through its menu and dialog,
    // then File > Save.
    void Import(const char* menu, const std::string& path) {
        host.files.answers = {path};
        Menu(menu);
        ASSERT_TRUE(host.files.answers.empty()) << Shown();
        Save();
    }
    // The saved project names the file in the column, as the program's
    // earlier builds stored it.
    void NameInRow(const char* column, const std::string& path) {
        Save();
        DbExecute(std::string("UPDATE Project SET ") + column + " = ? WHERE Name = 'Alpha'", {path});
    }
    std::string Stored(const fs::path& db, const char* column) const {
        return stored::Select(db, std::string("SELECT ") + column + " FROM Project WHERE Name = 'Alpha'");
    }
    // File > Open of Alpha, any locate dialog cancelled.
    void OpenAlpha() {
        host.files.answers = {""};
        host.files.requests.clear();
        host.messages.shown.clear();
        OpenProject(QStringLiteral("Alpha"));
        host.files.answers.clear();
    }
};

const char* const kVol = " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n"
                         " 1, 1100,  12.5\r\n 1, 1200,  3\r\n 1, 2300,  40\r\n 1, 3300,  250\r\n";

const Kind kKinds[] = {
    {"AttributeFile", "vol.ATT", " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n", "AttributesFilename", "vol.ATT", nullptr,
     [](const std::string& path, bool missing) {
         return missing ? "Attribute file not found: " + path
                        : std::string("Error reading initial section of attributes file.");
     },
     [](NamedFiles& t) { t.Import("MenuFileImportAttrs", t.Write("vol.ATT", kVol)); },
     NumericAttributes, "Vol 4;", ""},
    // A value no attribute can hold is refused on its line.
    {"AttributeValue", "vol.ATT",
     " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n 1, 1100,  1e999 m3\r\n", "AttributesFilename",
     "vol.ATT", nullptr,
     [](const std::string& path, bool missing) {
         return missing ? "Attribute file not found: " + path
                        : std::string("\"1e999 m3\" of \"Vol\" is beyond the range of numbers.");
     },
     [](NamedFiles& t) { t.Import("MenuFileImportAttrs", t.Write("vol.ATT", kVol)); },
     NumericAttributes, "Vol 4;", ""},
    // The attribute file's other attribute and its other descriptor file's
    // texts are read without it.
    {"DescriptorFile", "notes.DES", "", "AttributesFilename", "notes.ATT", "Open Description or Text File",
     [](const std::string&, bool) { return std::string("Attribute description file does not exist."); },
     [](NamedFiles& t) {
         const std::string notes = t.Write("notes.DES", " 1, 1100 1 \r\n\"grass text\"\r\n");
         const std::string other = t.Write("other.DES", " 1, 3300 1 \r\n\"pine text\"\r\n");
         t.Import("MenuFileImportAttrs",
                  t.Write("notes.ATT", " 1, 2,\"Vol\",\"Notes\"\r\n 1, 2,\"Numerical\",\"Text filename\"\r\n"
                                       " 1, 2,\"m3\",\"\"\r\n 1, 1100,  12.5,\"" + notes + "\"\r\n"
                                       " 1, 1200,  3,\"\"\r\n 1, 2300,  40,\"\"\r\n 1, 3300,  250,\"" + other +
                                           "\"\r\n"));
     },
     Texts, "Vol 4; Notes: 'grass text' notes.DES 'pine text' other.DES",
     "Vol 4; Notes: '' notes.DES 'pine text' other.DES"},
    {"TransitionMultiplierFile", "fire.mlt", "FIRE 1.5 \r\nGRAZ much \r\n", "PTMultiplierFilename", "fire.mlt", nullptr,
     [](const std::string& path, bool) { return " of the file: " + path; },
     // Its multipliers are in the file only, as a project not saved since
     // they were read from it holds them.
     [](NamedFiles& t) {
         t.NameInRow("PTMultiplierFilename", t.Write("fire.mlt", "FIRE 1.5 \r\nGRAZ 0.5 \r\n"));
         DbExecute("DELETE FROM ProbabilisticTransitionMultipliers");
         DbExecute("DELETE FROM AreaLimitByType");
     },
     [] {
         std::string s;
         for (int t = 1; t <= model().gNumTransTypes; ++t) s += textio::SingleText(model().gProbMult.at(1, t)) + " ";
         return s;
     },
     "1.5 .5 ", nullptr},
    {"TrendFile", "fire.TRD", "FIRE 0 much\r\n", "TrendRuleFilename", "fire.TRD", nullptr,
     [](const std::string& path, bool missing) {
         return missing ? "Error opening the trend information file: " + path : "Error reading file " + path;
     },
     [](NamedFiles& t) { t.NameInRow("TrendRuleFilename", t.Write("fire.TRD", "FIRE 0 1 100 0.5\r\n")); },
     [] { return Row(model().gTrendValues, 1); }, "1 0.5 ", ""},
    // A missing definition file is said missing (the batch cannot open it),
    // then asked for in its dialog.
    {"FeedbackDefinitionFile", "fire.LCF", "1\r\n\"Open\",\"Vol\",1,10,30,60,90,1\r\nNOPE\r\n",
     "LandscapeDefinitionFilename", "fire.LCF", "Load LCF Information As",
     [](const std::string& path, bool missing) {
         return missing ? "file " + path : "The following disturbance found in " + path;
     },
     [](NamedFiles& t) {
         t.NameInRow("LandscapeDefinitionFilename", t.Write("fire.LCF", "1\r\n\"Open\",\"Vol\",1,10,30,60,90,1\r\nFIRE\r\n"));
     },
     [] { return Row(model().gLCFDefs, 1); }, "Open Vol 1 10 30 60 90 1 ", ""},
    {"LandscapeMultiplierFile", "fire.LFM", "FIRE 1 1.5 2\r\nNOPE 1 2\r\n", "LandscapeMultiplierFilename", "fire.LFM",
     nullptr,
     [](const std::string& path, bool missing) {
         return missing ? "while loading the landscape feedback multiplier file: " + path
                        : "The following disturbance found in " + path;
     },
     [](NamedFiles& t) { t.NameInRow("LandscapeMultiplierFilename", t.Write("fire.LFM", "FIRE 1 1.5 2\r\n")); },
     [] { return Row(model().gLFMults, 1); }, "1 1.5 2 ", ""},
    // (A group read before a damaged line stays: its count is damaged here.)
    {"AnnualMultiplierFile", "dry.YSG", " one \r\n\"Dry\" 10 20 40 20 10 1\r\nFIRE\r\n", "YearSequenceFilename",
     "dry.YSG", nullptr, [](const std::string& path, bool) { return "Error occurred in file '" + path + "'"; },
     [](NamedFiles& t) {
         t.NameInRow("YearSequenceFilename", t.Write("dry.YSG", " 1 \r\n\"Dry\" 10 20 40 20 10 1\r\nFIRE\r\n"));
     },
     [] { return model().gYSGNames.UBound() >= 1 ? model().gYSGNames(1) : std::string(); }, "Dry", ""},
};

const char* const kRoads[] = {"OpenSave", "OpenSaveAs", "OpenEditSave", "Batch", "ExportMdb"};

std::string CaseName(const Case& c) {
    return std::string(c.kind->name) + (c.fault == Fault::Missing ? "Missing" : "Refused") +
           kRoads[static_cast<int>(c.road)];
}

void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Kind& k : kKinds)
        for (Fault f : {Fault::Missing, Fault::Refused})
            for (Road r : {Road::OpenSave, Road::OpenSaveAs, Road::OpenEditSave, Road::Batch, Road::ExportMdb})
                cases.push_back({&k, f, r});
    return cases;
}

TEST_P(NamedFiles, AreKeptByEveryLoadAndReadOnceBack) {
    const Case& c = GetParam();
    const Kind& k = *c.kind;
    const bool missing = c.fault == Fault::Missing;
    NewExampleModel();
    host.files.answers = {(kExamples / "savanna.ic").string()};
    Menu("MenuFileImportIC");
    SaveAs("Alpha");
    k.nameIt(*this);
    if (HasFatalFailure()) return;
    const std::string path = File(k.file).string(), named = File(k.named).string();
    const std::string whole = ReadFileBytes(File(k.file)), attributeFile = ReadFileBytes(File(k.named));
    ASSERT_EQ(Stored(dbPath, k.column), named + "|\n") << Shown();
    const int32_t id = model().gProjectID;
    // Read whole, it is the project's.
    host.messages.shown.clear();
    Reopen();
    ASSERT_EQ(Complaints(), "");
    if (k.held) {
        ASSERT_EQ(k.held(), k.heldWhole);
    }
    CloseProject();

    if (missing) fs::remove(path);
    else WriteFileBytes(path, k.damaged);
    const std::string said = k.says(path, missing);
    fs::path db = dbPath;

    if (c.road == Road::Batch) {
        const std::string before = stored::DumpProject(dbPath, id, false);
        const stored::Batch batch = stored::RunBatch(dir, dbPath);
        EXPECT_EQ(batch.exitCode, 3) << batch.said;
        EXPECT_NE(batch.said.find("The project 'Alpha' (key " + std::to_string(id) + ") was not run."),
                  std::string::npos)
            << batch.said;
        EXPECT_NE(batch.said.find(path), std::string::npos) << batch.said;
        if (!said.empty()) {
            EXPECT_NE(batch.said.find(said), std::string::npos) << batch.said;
        }
        EXPECT_EQ(stored::DumpProject(dbPath, id, false), before) << "neither run nor saved";
    } else if (c.road == Road::ExportMdb) {
        db = dir / "other.mdb";
        OnModal<frmOpenProject>([](frmOpenProject& d) {
            const auto found = d.vsFlex->findItems(QStringLiteral("Alpha"), Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty());
            if (!found.front()->isSelected()) ClickCell(d.vsFlex, found.front()->row(), found.front()->column());
            Click(d.cmdOpen);
        });
        host.files.answers = {db.string(), ""};
        host.files.requests.clear();
        host.messages.shown.clear();
        Menu("MenuFileExportProjectMDB");
        if (!said.empty()) {
            EXPECT_NE(Complaints().find(said), std::string::npos) << Shown();
        }
        ASSERT_TRUE(fs::exists(db)) << Shown();
    } else {
        OpenAlpha();
        ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
        if (said.empty()) {
            EXPECT_EQ(Complaints(), "");
        } else {
            EXPECT_NE(Complaints().find(said), std::string::npos) << Shown();
        }
        if (k.locate && (missing || ReadFileBytes(path).empty())) {
            ASSERT_EQ(host.files.requests.size(), 1u) << "no dialog asked for the file";
            EXPECT_EQ(host.files.requests.back().title, k.locate);
            if (std::string(k.locate) == "Open Description or Text File") {
                EXPECT_EQ(host.files.requests.back().fileName, path);
            }
        } else {
            EXPECT_TRUE(host.files.requests.empty()) << host.files.requests.front().title;
        }
        // The rest of the project is there, as stored.
        EXPECT_EQ(model().gNumClasses, 4);
        EXPECT_FALSE(statusStrip().Modified());
        EXPECT_FALSE(textFiles().gAttributesChanged);
        if (k.heldWithout) {
            EXPECT_EQ(k.held(), k.heldWithout);
        }
        host.messages.shown.clear();
        if (c.road == Road::OpenSave) {
            Save();
        } else if (c.road == Road::OpenSaveAs) {
            host.messages.answers = {mb::Yes};   // overwriting Alpha
            SaveAs("Alpha");
        } else {
            OnModal<frmRunSettings>([](frmRunSettings& d) {
                TypeIntoBox(d.txtGeneral[0], "50");
                Click(d.cmdOK);
            });
            Menu("MenuRunSettings");
            ASSERT_TRUE(statusStrip().Modified()) << Shown();
            Save();
        }
        EXPECT_EQ(Complaints(), c.road == Road::OpenSaveAs ? "[Are you sure you want to overwrite the project?] " : "");
        EXPECT_FALSE(statusStrip().Modified());
        CloseProject();
    }
    EXPECT_EQ(Stored(db, k.column), named + "|\n") << Shown();
    // A save wrote no attribute file in place of the one it could not read.
    if (fs::exists(named) && named != path) {
        EXPECT_EQ(ReadFileBytes(named), attributeFile);
    }

    // Put back, the file is read at the next Open, there too.
    WriteFileBytes(path, whole);
    if (db != fs::path(dbPath)) {
        host.files.answers = {db.string()};
        Menu("MenuFilePropDatabase");
    }
    OpenAlpha();
    ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
    EXPECT_EQ(Complaints(), "");
    EXPECT_TRUE(host.files.requests.empty()) << host.files.requests.front().title;
    if (k.held) {
        EXPECT_EQ(k.held(), k.heldWhole);
    }
    EXPECT_FALSE(statusStrip().Modified());
}

// Limits the user types after an Open that could not read the project's
// multiplier file are the user's own act: the save stores them in place of
// the file's; the file stays named for its multipliers.
TEST_F(NamedFiles, LimitsTypedAfterAMultiplierFileWasNotReadAreStored) {
    NewExampleModel();
    SaveAs("Alpha");
    std::find_if(std::begin(kKinds), std::end(kKinds), [](const Kind& k) {
        return std::string(k.name) == "TransitionMultiplierFile";
    })->nameIt(*this);
    CloseProject();
    WriteFileBytes(File("fire.mlt"), "FIRE 1.5 \r\nGRAZ much \r\n");
    OpenAlpha();
    ASSERT_NE(Complaints().find(" of the file: " + File("fire.mlt").string()), std::string::npos) << Shown();
    OnModal<frmRunSettings>([this](frmRunSettings& d) {
        OnModal<frmAreaLimit>([](frmAreaLimit& w) {
            TypeAreaLimits(w, QStringLiteral("Fire"), QStringLiteral("10"), QStringLiteral("50"));
        });
        ClickTab(d.tabOptions, 2);
        Click(d.cmdAreaLim);
        Click(d.cmdOK);
    });
    Menu("MenuRunSettings");
    ASSERT_TRUE(statusStrip().Modified()) << Shown();
    Save();
    EXPECT_EQ(stored::Select(dbPath, "SELECT AreaMin, AreaMax FROM AreaLimitByType"), "10.0|50.0|\n");
    EXPECT_EQ(stored::Select(dbPath, "SELECT count(*) FROM ProbabilisticTransitionMultipliers"), "0|\n");
    EXPECT_EQ(Stored(dbPath, "PTMultiplierFilename"), File("fire.mlt").string() + "|\n");
    // Put back, the file gives its multipliers and the typed limits stand.
    CloseProject();
    WriteFileBytes(File("fire.mlt"), "FIRE 1.5 \r\nGRAZ 0.5 \r\n");
    OpenAlpha();
    EXPECT_EQ(Complaints(), "");
    const int R = model().gNumRegions, fire = model().gTransTypeIndex(GetTransTypeNumber("FIRE"));
    EXPECT_EQ(model().gProbMult.at(1, fire), 1.5f);
    EXPECT_EQ(model().gProbMult.at(R + 1, fire), 10.0f);
    EXPECT_EQ(model().gProbMult.at(R + 2, fire), 50.0f);
}

// Stored multiplier rows stand for a multiplier file at every load: an Open
// that cannot read the file keeps them through the next save, beside the
// file's name.
TEST_F(NamedFiles, StoredMultipliersBesideAFileNotReadAreSavedAsTheyWere) {
    NewExampleModel();
    SaveAs("Alpha");
    NameInRow("PTMultiplierFilename", File("gone.mlt").string());
    DbExecute("UPDATE ProbabilisticTransitionMultipliers SET Multiplier = 2");
    DbExecute("INSERT INTO AreaLimitByType (ProbabilisticTransitionTypeID, AreaMin, AreaMax)"
              " SELECT ProbabilisticTransitionTypeID, 10, 50 FROM ProbabilisticTransitionType"
              " WHERE ProbabilisticTransitionType = 'FIRE'");
    CloseProject();
    const auto rows = [this] {
        return stored::Select(dbPath,
                              "SELECT (SELECT group_concat(pt.ProbabilisticTransitionType || '=' || ml.Multiplier)"
                              "          FROM ProbabilisticTransitionMultipliers ml JOIN ProbabilisticTransitionType pt"
                              "            ON pt.ProbabilisticTransitionTypeID = ml.ProbabilisticTransitionTypeID),"
                              " (SELECT group_concat(pt.ProbabilisticTransitionType || '=' || al.AreaMin || '-' ||"
                              "                      al.AreaMax)"
                              "    FROM AreaLimitByType al JOIN ProbabilisticTransitionType pt"
                              "      ON pt.ProbabilisticTransitionTypeID = al.ProbabilisticTransitionTypeID)");
    };
    const std::string before = rows();
    ASSERT_EQ(before, "FIRE=2.0,GRAZ=2.0|FIRE=10.0-50.0|\n");
    OpenAlpha();
    ASSERT_NE(Complaints().find(File("gone.mlt").string()), std::string::npos) << Shown();
    Save();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(Stored(dbPath, "PTMultiplierFilename"), File("gone.mlt").string() + "|\n");
}

INSTANTIATE_TEST_SUITE_P(Loads, NamedFiles, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

}  // namespace
