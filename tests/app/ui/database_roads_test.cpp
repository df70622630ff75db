// The commands that move the program's one connection to another database
// file: File > Database, and File > Export and Import > Project > MDB. Each
// way out leaves one whole state: the database chosen with no project open,
// or the one open before with its project as it was (Database); the one open
// before with no project open (export and import). Never a project of one
// file open against the other, which a Save would write there.
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/CSession.h"
#include "core/SelectDatabase.h"
#include "core/StatusStrip.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/schema/SchemaCatalog.h"
#include "diagram/DiagramState.h"
#include "store/ui/frmOpenProject.h"
#include "store/ui/frmSaveAs.h"

namespace {

namespace fs = std::filesystem;

// Statements run on a database file other than the open one.
void OnFile(const std::string& path, const std::vector<std::string>& statements) {
    clsDBEngine db;
    db.OpenDB(path);
    for (const std::string& sql : statements) {
        db.SQLString(sql);
        db.Execute();
    }
    db.CloseDB();
}

// One column of one row of another database file.
std::string ValueIn(const std::string& path, const std::string& sql) {
    clsDBEngine db;
    db.OpenDB(path);
    db.SQLString(sql);
    Recordset rs = db.RetreiveRecords();
    const std::string v = rs.Eof() ? std::string("(none)") : rs.Raw(0).AsText();
    rs.Close();
    db.CloseDB();
    return v;
}

// The damage done to the other database before a command, as a user would
// meet it.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> apply;
};

const Damage kNoDamage{"none", [](const std::string&) {}};
const Damage kNotADatabase{"not a database file",
                           [](const std::string& p) { WriteFileBytes(p, "Notes for the field season.\r\n"); }};
const Damage kNewerVersion{"a newer schema version", [](const std::string& p) {
                               OnFile(p, {"INSERT INTO tblDBVersion (DateUpdated, DBVersion, Notes) VALUES ('2031-01-01', " +
                                          std::to_string(schema::DBSchemaVersion + 1) + ", 'newer')"});
                           }};
const Damage kOlderVersion{"an older schema version", [](const std::string& p) {
                               OnFile(p, {"DELETE FROM tblDBVersion WHERE DBVersion = " +
                                          std::to_string(schema::DBSchemaVersion)});
                           }};
const Damage kMaxGrpFraction{"MaxGrp 30.5", [](const std::string& p) {
                                 OnFile(p, {"PRAGMA ignore_check_constraints = 1",
                                            "UPDATE GlobalSettings SET MaxGrp = 30.5"});
                             }};
// Every page but the first overwritten: a damaged file, read as no database.
const Damage kUnreadable{"a file that cannot be read", [](const std::string& p) {
                             std::string bytes = ReadFileBytes(p);
                             for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
                             WriteFileBytes(p, bytes);
                         }};

const Damage kNoSettings{"no table GlobalSettings", [](const std::string& p) { OnFile(p, {"DROP TABLE GlobalSettings"}); }};

class DatabaseRoads : public KelvoApp {
public:
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::OnModal;

    // Database A (the fixture's) holds "Alpha", open; database B holds the
    // same project under the same key as "Other" with 77 timesteps, and a
    // MaxGrp of 40.
    DatabaseRoads() {
        NewProject({"North"});
        NewClass("GRS", "Seed");
        SaveAs("Alpha");
        alphaKey = model().gProjectID;
        pristineB = (dir / "pristine.mdb").string();
        fs::copy_file(dbPath, pristineB);
        OnFile(pristineB, {"UPDATE Project SET Name = 'Other', Years = 77", "UPDATE GlobalSettings SET MaxGrp = 40"});
        other = (dir / "Other.mdb").string();
    }

    // Back on A with Alpha open and a change to its description not saved;
    // B made again from its pristine copy and damaged.
    void Start(const Damage& damage) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.messages.answers.clear();
        host.files.answers.clear();
        if (gDB().Connection().Path() != dbPath) {
            host.files.answers = {dbPath};
            Menu("MenuFilePropDatabase");
        }
        if (!diagram().FormLoaded) OpenProject("Alpha");
        ASSERT_EQ(model().gProjectName, "Alpha") << Shown();
        ASSERT_EQ(gDB().Connection().Path(), dbPath);
        OnModal<frmSaveAs>([](frmSaveAs& d) {
            d.txtDescription->setFocus();
            d.txtDescription->moveCursor(QTextCursor::End);
            QTest::keyClicks(d.txtDescription, QStringLiteral(" edited"));
            Click(d.cmdOK);
        });
        Menu("MenuFilePropProject");
        ASSERT_TRUE(statusStrip().Modified());
        description = model().gProjectDesc;

        fs::remove(other);
        fs::copy_file(pristineB, other);
        damage.apply(other);
        bytesA = ReadFileBytes(dbPath);
        bytesB = ReadFileBytes(other);
        recent = Recent();
        host.messages.shown.clear();
    }

    std::vector<std::string> Recent() {
        std::vector<std::string> list;
        for (int i = 0; i < 3; ++i)
            list.push_back(host.settings.GetSetting("Kelvo", "Settings", "LastDB" + std::to_string(i), ""));
        return list;
    }

    bool Enabled(const char* name) {
        QAction* a = form->Menu(QString::fromLatin1(name));
        return a && a->isEnabled();
    }

    // The menus that act on a project, all as a project being open says.
    std::string MenusDisagreeWith(bool open) {
        std::string wrong;
        for (const char* name : {"MenuSave", "MenuSaveAs", "MenuFileCloseProject", "MenuRunStartModel"})
            if (Enabled(name) != open) wrong += std::string(name) + " ";
        return wrong;
    }

    // The messages shown after the save question.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const ShownMessage& m : shown())
            if (m.prompt != "Do you want to save changes you made to 'Alpha'? ") texts.push_back(m.prompt);
        return texts;
    }

    // Chooses the project named in the list (Export or Import) or closes it.
    void InList(std::optional<QString> name) {
        OnModal<frmOpenProject>([name](frmOpenProject& d) {
            if (!name) {
                Click(d.cmdCancel);
                return;
            }
            const auto found = d.vsFlex->findItems(*name, Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty()) << name->toStdString();
            // The list of several choices starts with the open project chosen.
            if (!found.front()->isSelected()) ClickCell(d.vsFlex, found.front()->row(), found.front()->column());
            Click(d.cmdOpen);
        });
    }

    int32_t alphaKey = 0;
    std::string pristineB;
    std::string other;
    std::string description;
    std::string bytesA;
    std::string bytesB;
    std::vector<std::string> recent;
};

std::string NotValid(const std::string& p) {
    return "The database '" + p + "' is not a valid Kelvo database.\r\n\r\nPlease select a valid Kelvo database.";
}
std::string Newer(const std::string& p) {
    return "The database '" + p + "' was made by a newer version of Kelvo.\r\n\r\nPlease select a different Kelvo database.";
}
std::string NotUpToDate(const std::string& p) {
    return "The database '" + p + "' is not up-to-date.\r\n\r\nDo you want to update it now?";
}
const std::string kMaxGrpRefused =
    "The global settings (table GlobalSettings, field MaxGrp) holds 30.5, which is not a whole number from -32768 to "
    "32767.";

// --- File > Database ---------------------------------------------------------------------------

struct DatabaseCase {
    const char* name;
    const Damage& damage;
    std::vector<int> answers;  // after No to the save question
    bool pick;                 // B is chosen in the Open dialog
    bool switched;             // B is open afterwards, no project
    // The messages shown, B's path given; null for the report of an error
    // the database engine words.
    std::function<std::vector<std::string>(const std::string&)> messages;
};

TEST_F(DatabaseRoads, DatabaseEndsOnTheNewDatabaseWithNoProjectOrOnTheOldWithItsProject) {
    const DatabaseCase cases[] = {
        {"Accepted", kNoDamage, {}, true, true, [](const std::string&) { return std::vector<std::string>{}; }},
        {"DialogCancelled", kNoDamage, {}, false, false, [](const std::string&) { return std::vector<std::string>{}; }},
        {"NotADatabase", kNotADatabase, {mb::OK}, true, false,
         [](const std::string& p) { return std::vector<std::string>{NotValid(p)}; }},
        {"NotADatabaseCancelled", kNotADatabase, {mb::Cancel}, true, false,
         [](const std::string& p) { return std::vector<std::string>{NotValid(p)}; }},
        {"NewerVersion", kNewerVersion, {mb::OK}, true, false,
         [](const std::string& p) { return std::vector<std::string>{Newer(p)}; }},
        {"UpgradeRefusedNo", kOlderVersion, {mb::No}, true, false,
         [](const std::string& p) { return std::vector<std::string>{NotUpToDate(p)}; }},
        {"UpgradeRefusedCancel", kOlderVersion, {mb::Cancel}, true, false,
         [](const std::string& p) { return std::vector<std::string>{NotUpToDate(p)}; }},
        // The reported case: B holds a project under Alpha's key.
        {"MaxGrpFraction", kMaxGrpFraction, {}, true, false,
         [](const std::string&) {
             return std::vector<std::string>{"Cannot open the Kelvo Database\r\n\r\n" + kMaxGrpRefused};
         }},
        {"Unreadable", kUnreadable, {mb::OK}, true, false,
         [](const std::string& p) { return std::vector<std::string>{NotValid(p)}; }},
        {"SettingsUnreadable", kNoSettings, {}, true, false, nullptr},
    };
    for (const DatabaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.damage);
        host.messages.answers = {mb::No};
        for (int a : c.answers) host.messages.answers.push_back(a);
        if (c.pick) host.files.answers = {other};
        Menu("MenuFilePropDatabase");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();

        const std::vector<std::string> messages = Messages();
        if (c.messages) {
            EXPECT_EQ(messages, c.messages(other)) << Shown();
        } else {
            ASSERT_EQ(messages.size(), 1u) << Shown();
            EXPECT_EQ(messages.front().rfind("Cannot open the Kelvo Database\r\n\r\n", 0), 0u) << Shown();
        }
        // Nothing was written to either file.
        EXPECT_TRUE(ReadFileBytes(dbPath) == bytesA);
        EXPECT_TRUE(ReadFileBytes(other) == bytesB);

        const std::string open = c.switched ? other : dbPath;
        EXPECT_EQ(gDB().Connection().Path(), open);
        EXPECT_EQ(form->windowTitle().toStdString(), MainWindowCaption(open));
        EXPECT_EQ(MenusDisagreeWith(!c.switched), "");
        if (c.switched) {
            EXPECT_FALSE(diagram().FormLoaded);
            EXPECT_EQ(model().gProjectID, 0);
            EXPECT_FALSE(statusStrip().Modified());
            EXPECT_EQ(Recent(), (std::vector<std::string>{other, dbPath, ""}));
            EXPECT_EQ(session().MaxDistGrps, 40);
            continue;
        }
        // Alpha as it was, still changed, and saved where it came from.
        EXPECT_TRUE(diagram().FormLoaded);
        EXPECT_EQ(model().gProjectID, alphaKey);
        EXPECT_EQ(model().gProjectName, "Alpha");
        EXPECT_TRUE(statusStrip().Modified());
        EXPECT_EQ(statusStrip().PRJLabel(), "Project: Alpha");
        EXPECT_EQ(Recent(), recent);
        EXPECT_EQ(session().MaxDistGrps, 30);
        const size_t before = shown().size();
        Menu("MenuSave");
        EXPECT_EQ(shown().size(), before) << Shown();
        EXPECT_FALSE(statusStrip().Modified()) << Shown();
        EXPECT_TRUE(ReadFileBytes(other) == bytesB);
        EXPECT_EQ(DbQuery("SELECT Description FROM Project WHERE ProjectID = ?", {alphaKey}).Fields(0).AsText(),
                  description);
        if (&c.damage == &kMaxGrpFraction) {
            EXPECT_EQ(ValueIn(other, "SELECT Name || ' ' || Years FROM Project WHERE ProjectID = " +
                                         std::to_string(alphaKey)),
                      "Other 77");
        }
    }
}

// --- File > Export and Import > Project > MDB ---------------------------------------------------

struct BetweenCase {
    const char* name;
    const char* menu;
    const Damage& damage;
    // Works the command's dialogs after No to the save question.
    std::function<void(DatabaseRoads&)> work;
    // The last message shown, B's path given; "" for none; null for the
    // report of an error the database engine or the load words.
    std::function<std::string(const std::string&)> last;
    bool aChanged;  // a project arrived in A
    bool bChanged;  // a project arrived in B
};

TEST_F(DatabaseRoads, ExportAndImportEndOnTheDatabaseOpenBeforeWithNoProject) {
    const auto none = [](const std::string&) { return std::string(); };
    const auto failure = [](const std::string& description) {
        return [description](const std::string&) { return "The following error occured: \r\n" + description; };
    };
    // The list, then B chosen as the other side.
    const auto exportTo = [](std::vector<int> answers) {
        return [answers](DatabaseRoads& t) {
            t.InList(QStringLiteral("Alpha"));
            t.host.files.answers = {t.other};
            for (int a : answers) t.host.messages.answers.push_back(a);
        };
    };
    // B chosen, then the list.
    const auto importFrom = [](std::vector<int> answers, std::optional<QString> project) {
        return [answers, project](DatabaseRoads& t) {
            t.host.files.answers = {t.other};
            for (int a : answers) t.host.messages.answers.push_back(a);
            if (project) t.InList(*project);
        };
    };
    const Damage saveRefused{"B refuses every new project", [](const std::string& p) {
                                 OnFile(p, {"CREATE TRIGGER NoMore BEFORE INSERT ON Project BEGIN "
                                            "SELECT RAISE(ABORT, 'no more projects'); END"});
                             }};
    const Damage otherRefused{"Other's simulations a fraction",
                                 [](const std::string& p) { OnFile(p, {"UPDATE Project SET NumberMC = 2.5"}); }};
    const BetweenCase cases[] = {
        {"ExportSucceeds", "MenuFileExportProjectMDB", kNoDamage, exportTo({}), none, false, true},
        {"ExportListClosed", "MenuFileExportProjectMDB", kNoDamage,
         [](DatabaseRoads& t) { t.InList(std::nullopt); }, none, false, false},
        {"ExportDestinationCancelled", "MenuFileExportProjectMDB", kNoDamage,
         [](DatabaseRoads& t) { t.InList(QStringLiteral("Alpha")); }, none, false, false},
        {"ExportNotADatabase", "MenuFileExportProjectMDB", kNotADatabase, exportTo({mb::OK}), NotValid, false, false},
        {"ExportNewerVersion", "MenuFileExportProjectMDB", kNewerVersion, exportTo({mb::Cancel}), Newer, false, false},
        {"ExportUpgradeRefused", "MenuFileExportProjectMDB", kOlderVersion, exportTo({mb::No}), NotUpToDate, false,
         false},
        {"ExportMaxGrpFraction", "MenuFileExportProjectMDB", kMaxGrpFraction, exportTo({}), failure(kMaxGrpRefused),
         false, false},
        {"ExportUnreadable", "MenuFileExportProjectMDB", kUnreadable, exportTo({mb::OK}), NotValid, false, false},
        {"ExportSettingsUnreadable", "MenuFileExportProjectMDB", kNoSettings, exportTo({}), nullptr, false, false},
        {"ExportSaveRefused", "MenuFileExportProjectMDB", saveRefused, exportTo({}), nullptr, false, false},
        {"ImportSucceeds", "MenuFileImportProjectMDB", kNoDamage, importFrom({}, QStringLiteral("Other")), none, true,
         false},
        {"ImportDialogCancelled", "MenuFileImportProjectMDB", kNoDamage, [](DatabaseRoads&) {}, none, false, false},
        {"ImportListClosed", "MenuFileImportProjectMDB", kNoDamage,
         [](DatabaseRoads& t) {
             t.host.files.answers = {t.other};
             t.InList(std::nullopt);
         },
         none, false, false},
        {"ImportNotADatabase", "MenuFileImportProjectMDB", kNotADatabase, importFrom({mb::OK}, std::nullopt), NotValid,
         false, false},
        {"ImportNewerVersion", "MenuFileImportProjectMDB", kNewerVersion, importFrom({mb::Cancel}, std::nullopt),
         Newer, false, false},
        {"ImportUpgradeRefused", "MenuFileImportProjectMDB", kOlderVersion, importFrom({mb::Cancel}, std::nullopt),
         NotUpToDate, false, false},
        {"ImportUnreadable", "MenuFileImportProjectMDB", kUnreadable, importFrom({mb::OK}, std::nullopt), NotValid,
         false, false},
        {"ImportLoadRefused", "MenuFileImportProjectMDB", otherRefused, importFrom({}, QStringLiteral("Other")),
         nullptr, false, false},
    };
    for (const BetweenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.damage);
        host.messages.answers = {mb::No};
        c.work(*this);
        Menu(c.menu);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();

        const std::vector<std::string> messages = Messages();
        if (c.last) {
            const std::string want = c.last(other);
            if (want.empty()) {
                EXPECT_EQ(messages, std::vector<std::string>{}) << Shown();
            } else {
                EXPECT_EQ(messages.empty() ? "" : messages.back(), want) << Shown();
            }
        } else {
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back().rfind("The following error occured: \r\n", 0), 0u) << Shown();
        }
        // Back where it began, no project open, nothing to save.
        EXPECT_EQ(gDB().Connection().Path(), dbPath) << Shown();
        EXPECT_EQ(form->windowTitle().toStdString(), MainWindowCaption(dbPath));
        EXPECT_EQ(Recent(), recent);
        EXPECT_FALSE(diagram().FormLoaded);
        EXPECT_EQ(model().gProjectID, 0);
        EXPECT_FALSE(statusStrip().Modified());
        EXPECT_EQ(MenusDisagreeWith(false), "");
        EXPECT_EQ(session().MaxDistGrps, 30);
        EXPECT_EQ(ReadFileBytes(dbPath) == bytesA, !c.aChanged);
        EXPECT_EQ(ReadFileBytes(other) == bytesB, !c.bChanged);
        if (c.aChanged) {
            EXPECT_EQ(DbQuery("SELECT COUNT(*) FROM Project WHERE Name = 'Other' AND Years = 77").Fields(0).AsLong(),
                      1);
        }
        if (c.bChanged) {
            EXPECT_EQ(ValueIn(other, "SELECT COUNT(*) FROM Project WHERE Name = 'Alpha'"), "1");
        }
    }
}

}  // namespace
