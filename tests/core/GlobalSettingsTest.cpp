/*
 * These tests cover how the GlobalSettings row of a blank schema database reaches the session
 * through ReadGlobalSettings, and how UpdateGlobalSettings stores the hide flag for the variation
 * menu. The session is reset before and after each test so that no values leak between tests. Run
 * executes a statement with its parameters, and StoredHide reads the stored flag straight from the
 * table.
 */
#include <gtest/gtest.h>

#include "core/CSession.h"
#include "core/GlobalSettings.h"
#include "core/clsDBEngine.h"
#include "core/schema/SchemaCatalog.h"
#include "support/test_support.h"

namespace {

class GlobalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSession();
        schema::CreateBlankDatabase(dir / "g.mdb");
        db.OpenDB((dir / "g.mdb").string());
    }
    void TearDown() override { ResetSession(); }
    // SQLString sets the statement and its parameters, and Execute runs them.
    void Run(const std::string& sql, std::vector<DbValue> params = {}) {
        db.SQLString(sql, std::move(params));
        db.Execute();
    }
    // This reads the flag from the first row of GlobalSettings.
    bool StoredHide() {
        db.SQLString("select HideVariationMenu from GlobalSettings");
        return db.RetreiveRecords().Fields(0).AsBool();
    }
    TempDir dir;
    clsDBEngine db;
};

}  // namespace

TEST_F(GlobalSettingsTest, NewDatabaseKeepsTheDefaults) {
    EXPECT_TRUE(UpdateGlobalSettings(db));
    EXPECT_TRUE(ReadGlobalSettings(db));
    EXPECT_TRUE(session().HideVariationMenu);
    EXPECT_EQ(session().MaxDistGrps, 30);
    // NumTTypes is MaxDistGrps plus 2 here: 30 gives 32, and 50 gives 52 below.
    EXPECT_EQ(session().NumTTypes(), 32);
}

TEST_F(GlobalSettingsTest, TableValuesReachTheSession) {
    Run("update GlobalSettings set MaxGrp = 50, HideVariationMenu = 0");
    ReadGlobalSettings(db);
    EXPECT_EQ(session().MaxDistGrps, 50);
    EXPECT_EQ(session().NumTTypes(), 52);
    EXPECT_FALSE(session().HideVariationMenu);

    // Without a row the session keeps what it has.
    Run("delete from GlobalSettings");
    // 77 is set after the row is deleted, so reading it back shows the read wrote nothing.
    session().MaxDistGrps = 77;
    ReadGlobalSettings(db);
    EXPECT_EQ(session().MaxDistGrps, 77);
}

TEST_F(GlobalSettingsTest, AVariationFileShowsTheMenuForGood) {
    // Names of blanks only do not count.
    Run("insert into Project (Name, TrendRuleFilename, YearMultiplierFilename) values (?, ?, ?)",
        {"Blank", "   ", DbValue::Null()});
    // A name made only of blanks and a null name both leave the flag set.
    UpdateGlobalSettings(db);
    EXPECT_TRUE(StoredHide());

    Run("insert into Project (Name, TrendRuleFilename) values (?, ?)", {"Trend", "trend.txt"});
    UpdateGlobalSettings(db);
    ReadGlobalSettings(db);
    // One project with a trend file name clears the flag in the table and, after a read, in the
    // session.
    EXPECT_FALSE(StoredHide());
    EXPECT_FALSE(session().HideVariationMenu);

    Run("update Project set TrendRuleFilename = null");
    UpdateGlobalSettings(db);
    EXPECT_FALSE(StoredHide());  // never set back
}

// A value the session cannot take, a fraction of a whole number included,
// is refused as a project load refuses it, naming the table and the field;
// the session keeps what it had.
TEST_F(GlobalSettingsTest, BadValueIsRefusedByName) {
    // This lets the bad values below be stored despite the schema's checks.
    Run("PRAGMA ignore_check_constraints = 1");
    const struct {
        const char* sql;
        const char* description;
    } cases[] = {
        {"update GlobalSettings set MaxGrp = 30.5",
         "The global settings (table GlobalSettings, field MaxGrp) holds 30.5, which is not a whole number from "
         "-32768 to 32767."},
        {"update GlobalSettings set MaxGrp = 70000",
         "The global settings (table GlobalSettings, field MaxGrp) holds 70000, which is not a whole number from "
         "-32768 to 32767."},
        {"update GlobalSettings set MaxGrp = 'many'",
         "The global settings (table GlobalSettings, field MaxGrp) holds the text 'many' where a whole number from "
         "-32768 to 32767 belongs."},
        {"update GlobalSettings set MaxGrp = null",
         "The global settings (table GlobalSettings, field MaxGrp) has no value."},
        {"update GlobalSettings set HideVariationMenu = 'perhaps'",
         "The global settings (table GlobalSettings, field HideVariationMenu) holds the text 'perhaps' where true or "
         "false belongs."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case starts from valid values. The session flag is then set to false against a
        // stored 1, so a partly applied read would show up.
        Run("update GlobalSettings set MaxGrp = 30, HideVariationMenu = 1");
        Run(c.sql);
        session().HideVariationMenu = false;
        try {
            ReadGlobalSettings(db);
            ADD_FAILURE() << "read";
        } catch (const KelvoError& e) {
            // The description names the table, the field and the value, and it differs for a
            // fraction, an out-of-range number, text and null.
            EXPECT_EQ(e.description, c.description);
        }
        EXPECT_EQ(session().MaxDistGrps, 30);
        EXPECT_FALSE(session().HideVariationMenu);
    }
    // A whole number stored with a point is whole.
    Run("update GlobalSettings set MaxGrp = 40.0, HideVariationMenu = 1");
    ReadGlobalSettings(db);
    EXPECT_EQ(session().MaxDistGrps, 40);
}

TEST_F(GlobalSettingsTest, ErrorsReachTheCaller) {
    // A null flag throws, and so does a missing table.
    Run("update GlobalSettings set HideVariationMenu = null");
    EXPECT_THROW(ReadGlobalSettings(db), KelvoError);
    Run("drop table GlobalSettings");
    EXPECT_THROW(ReadGlobalSettings(db), KelvoError);
}
