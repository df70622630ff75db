// Calculated attributes saved to and loaded from a database made from the
// current schema.
#include <gtest/gtest.h>

#include "attr_model_fixture.h"
#include "core/clsDBEngine.h"
#include "core/schema/SchemaCatalog.h"
#include "platform/scripted_host.h"
#include "store/CProject.h"
#include "support/test_support.h"

namespace {

// Each test gets a database built fresh from the schema with one project, cover types PP, GR and
// 2GR, stages 1, 12 and 2, a look-alike state class, classes 1 to 3, and the transition types FIRE
// and GRAZE plus a second FIRE row. Host messages go into `messages` so that tests can read the
// warnings that saving and loading show.
class AttrStorage : public ::testing::Test {
protected:
    // The attribute model is built before any row is written, and the host is saved before a
    // changed copy is installed, so that TearDown can put the original back.
    void SetUp() override {
        MakeAttrModel();
        saved_ = host();
        Host h = saved_;
        // Only the message sink is swapped; the rest of the host copy stays as it was.
        h.messages = &messages;
        InstallHost(h);
        schema::CreateBlankDatabase(dir / "k.mdb");
        db.OpenDB((dir / "k.mdb").string());
        SqliteDb& c = db.Connection();
        c.Exec("INSERT INTO Project (Name) VALUES ('P')");
        // Key reads the last inserted row id, so each helper below calls it right after its own
        // insert.
        project = Key();
        auto cover = [&](const char* code) {
            // The code fills both the CoverType column and Name, so PP, GR and 2GR are also the
            // names.
            c.Exec("INSERT INTO CoverType (ProjectID, CoverType, Name) VALUES (?, ?, ?)",
                   {project, code, code});
            return Key();
        };
        auto stage = [&](int code) {
            c.Exec("INSERT INTO StructuralStage (ProjectID, StructuralStage, Name) VALUES (?, ?, ?)",
                   {project, code, "S"});
            return Key();
        };
        auto cls = [&](int64_t cov, int64_t stg) {
            c.Exec("INSERT INTO StateClass (ProjectID, CoverTypeID, StructuralStageID) "
                   "VALUES (?, ?, ?)",
                   {project, cov, stg});
            return Key();
        };
        // The cover types go in as PP, GR, 2GR and the stages as 1, 12, 2, each getting the next
        // row key.
        const int64_t pp = cover("PP"), gr = cover("GR"), twoGr = cover("2GR");
        const int64_t s1 = stage(1), s12 = stage(12), s2 = stage(2);
        // Stage 1 with cover "2GR" joins to the same text "12GR" as class 2
        // (stage 12, cover GR) and stands first in key order.
        decoyKey = cls(twoGr, s1);
        // classKey is indexed by the in-memory class number 1 to 3; element 0 stays 0.
        classKey[1] = cls(pp, s1);
        classKey[2] = cls(gr, s12);
        classKey[3] = cls(pp, s2);
        auto type = [&](const char* code) {
            c.Exec("INSERT INTO ProbabilisticTransitionType (ProjectID, ProbabilisticTransitionType, "
                   "Name) VALUES (?, ?, ?)",
                   {project, code, code});
            return Key();
        };
        // typeKey[1] is FIRE and typeKey[2] is GRAZE; element 0 is unused.
        typeKey[1] = type("FIRE");
        typeKey[2] = type("GRAZE");
        // Its key is ignored, and the RoundTrip test checks that a FIRE value still points at
        // typeKey[1].
        type("FIRE");   // a second row with the code: the lowest key counts
    }
    void TearDown() override {
        InstallHost(saved_);
        ResetModel();
    }

    // This is valid only straight after an insert on the same connection.
    int64_t Key() { return db.Connection().LastInsertRowId(); }
    // This returns the first cell of the first row as an integer, or -1 when the query gives no
    // row; tests use it for counts and single key lookups.
    int64_t Scalar(const std::string& sql, const std::vector<DbValue>& params = {}) {
        const SqliteRows r = db.Connection().Query(sql, params);
        return r.rows ? r.cells[0].AsInt64() : -1;
    }

    // "B", "a" and a name with a quote, in that order, with values and limits.
    static void Fill(CAttrs& set) {
        // The arguments are name, units and description, as the loaded Units and Description
        // checks show.
        set.MakeNew("B", "t", "second");
        set.MakeNew("a", "", "");
        set.MakeNew("Ann's", "kg/ha", "with \"quotes\", too");
        // Item is 1-based in the order the items were made, so item 1 is "B".
        CAttr& b = *set.Item(1);
        // The arguments are state class, transition type and value. They are made in class order
        // 3, 1, 2 so that loading must sort them.
        b.Values().MakeNew(3, 1, 0.1);
        b.Values().MakeNew(1, 2, 2.5);
        b.Values().MakeNew(2, 1, -7);
        // The arguments are step start, step end, minimum and maximum. The limit starting at 11
        // comes first so that loading must reorder by StepStart, and 1e300 tests a large double.
        b.Limits().MakeNew(11, 20, 0.1, 1e300);
        b.Limits().MakeNew(1, 10, -1, 5);
        // This gives "Ann's" one value of 1/3, which is later compared exactly to show no
        // precision is lost.
        set.Item(3)->Values().MakeNew(2, 2, 1.0 / 3.0);
    }

    TempDir dir;
    ScriptedMessages messages;
    clsDBEngine db;
    // project is the key of the single Project row; decoyKey is the look-alike class that must
    // receive no value.
    int64_t project = 0, decoyKey = 0;
    int64_t classKey[4] = {}, typeKey[3] = {};

private:
    // This is the host that was active before SetUp, and TearDown installs it again.
    Host saved_;
};

TEST_F(AttrStorage, RoundTrip) {
    CAttrs set;
    Fill(set);
    // A Save result of 0 means success; the project key is narrowed to the int32 that Save takes.
    ASSERT_EQ(set.Save(static_cast<int32_t>(project), &db), 0);
    // No warning appears because every value's class and type exists in the project.
    EXPECT_TRUE(messages.shown.empty());
    for (const auto& a : set) {
        EXPECT_GT(a->ID(), 0);
        for (const auto& v : a->Values()) {
            EXPECT_GT(v->ID(), 0);
            EXPECT_FALSE(v->Modified());
        }
    }
    // Keys stay as inserted: the new database ID is no key.
    EXPECT_EQ(set.Item("-1")->Name(), "B");
    // Looking up an ID-based key throws KelvoError, because saving leaves the keys unchanged.
    EXPECT_THROW(set.Item(IdKey(set.Item(1)->ID())), KelvoError);
    // Made since the last Clear: still a change.
    EXPECT_TRUE(set.Modified());

    // The value of class 2 went under class 2's key, not the look-alike's.
    const CAttValue& v2 = *set.Item(1)->Values().Item(3);
    // v2 is the third value made, class 2 with type 1. Its stored class must be classKey[2] even
    // though the decoy class also matches "12GR" and has the lower key.
    EXPECT_EQ(Scalar("SELECT StateClassID FROM CalculatedAttributeValue "
                     "WHERE CalculatedAttributeValueID = ?",
                     {v2.ID()}),
              classKey[2]);
    EXPECT_EQ(Scalar("SELECT count(*) FROM CalculatedAttributeValue WHERE StateClassID = ?",
                     {decoyKey}),
              0);
    // FIRE has two rows, and the value points at the lower key, typeKey[1].
    EXPECT_EQ(Scalar("SELECT ProbabilisticTransitionTypeID FROM CalculatedAttributeValue "
                     "WHERE CalculatedAttributeValueID = ?",
                     {v2.ID()}),
              typeKey[1]);

    CAttrs loaded;
    // Load returns the number of attributes read, and a freshly loaded set counts as unchanged.
    EXPECT_EQ(loaded.Load(static_cast<int32_t>(project), &db), 3);
    EXPECT_FALSE(loaded.Modified());
    ASSERT_EQ(loaded.Count(), 3);
    // Ignoring case, the order is "a" before "ann's" before "b", so "B" ends up third.
    EXPECT_EQ(loaded.Item(1)->Name(), "a");   // names without regard to case
    EXPECT_EQ(loaded.Item(2)->Name(), "Ann's");
    EXPECT_EQ(loaded.Item(2)->Units(), "kg/ha");
    EXPECT_EQ(loaded.Item(2)->Description(), "with \"quotes\", too");
    EXPECT_EQ(loaded.Item(2)->Values().Item(1)->value(), 1.0 / 3.0);
    const CAttr& b = *loaded.Item(3);
    EXPECT_EQ(b.Name(), "B");
    // After a load, items can be found by a key made from their database ID, unlike items that
    // were saved.
    EXPECT_EQ(loaded.Item(IdKey(b.ID())).get(), &b);
    // Values by their class's database key: classes 1, 2, 3.
    ASSERT_EQ(b.Values().Count(), 3);
    // Expected order: class 1 (type 2, value 2.5), class 2 (value -7), class 3 (value 0.1), though
    // they were made as 3, 1, 2.
    EXPECT_EQ(b.Values().Item(1)->StateClassID(), 1);
    EXPECT_EQ(b.Values().Item(1)->TransitionTypeID(), 2);
    EXPECT_EQ(b.Values().Item(1)->value(), 2.5);
    EXPECT_EQ(b.Values().Item(2)->StateClassID(), 2);
    EXPECT_EQ(b.Values().Item(3)->StateClassID(), 3);
    EXPECT_EQ(b.Values().Item(3)->value(), 0.1);
    // Limits by StepStart, exactly.
    ASSERT_EQ(b.Limits().Count(), 2);
    // The limit made second (start 1) now comes first, and the limit from 11 to 20 keeps 0.1 and
    // 1e300 exactly.
    EXPECT_EQ(b.Limits().Item(1)->StepStart(), 1);
    EXPECT_EQ(b.Limits().Item(2)->StepStart(), 11);
    EXPECT_EQ(b.Limits().Item(2)->StepEnd(), 20);
    EXPECT_EQ(b.Limits().Item(2)->Minimum(), 0.1);
    EXPECT_EQ(b.Limits().Item(2)->Maximum(), 1e300);
    for (const auto& a : loaded) {
        EXPECT_FALSE(a->Values().Modified());
        EXPECT_FALSE(a->Limits().Modified());
    }
}

TEST_F(AttrStorage, SavingAgainReplacesEveryRow) {
    CAttrs set;
    Fill(set);
    const int32_t p = static_cast<int32_t>(project);
    set.Save(p, &db);
    const int32_t firstKey = set.Item(1)->ID();
    const int32_t firstValue = set.Item(1)->Values().Item(1)->ID();
    // Saving the same set a second time gives new IDs while the row counts stay at one save's
    // worth: 3 attributes, 4 values (3 on "B", 1 on "Ann's") and 2 limits.
    set.Save(p, &db);
    EXPECT_NE(set.Item(1)->ID(), firstKey);
    EXPECT_NE(set.Item(1)->Values().Item(1)->ID(), firstValue);
    EXPECT_EQ(Scalar("SELECT count(*) FROM CalculatedAttribute"), 3);
    EXPECT_EQ(Scalar("SELECT count(*) FROM CalculatedAttributeValue"), 4);
    EXPECT_EQ(Scalar("SELECT count(*) FROM CalculatedAttributeLimit"), 2);

    // An empty set clears the project's rows; loading it changes nothing.
    CAttrs empty;
    // Saving an empty set still returns 0 and deletes the value rows.
    EXPECT_EQ(empty.Save(p, &db), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM CalculatedAttributeValue"), 0);
    CAttrs kept;
    kept.MakeNew("kept", "", "");
    // With no stored rows, Load returns the count already in memory (1) and keeps the existing
    // item.
    EXPECT_EQ(kept.Load(p, &db), 1);
    EXPECT_EQ(kept.Item(1)->Name(), "kept");
}

TEST_F(AttrStorage, WithoutConnectionOrAttributeNothingHappens) {
    CAttrs set;
    Fill(set);
    // With a null connection both calls return -1 before touching the set.
    EXPECT_EQ(set.Save(1, nullptr), -1);
    EXPECT_EQ(set.Load(1, nullptr), -1);
    CAttValues& values = set.Item(1)->Values();
    // A first argument of 0 makes Load return -1 and keep the values and limits already held.
    EXPECT_EQ(values.Load(0, &db), -1);
    EXPECT_EQ(values.Count(), 3);
    EXPECT_EQ(set.Item(1)->Limits().Load(0, &db), -1);
    EXPECT_EQ(set.Item(1)->Limits().Count(), 2);
    EXPECT_EQ(set.Load(0, &db), 3);   // no project 0: nothing found, nothing changed
    EXPECT_EQ(set.Count(), 3);
}

TEST_F(AttrStorage, ValuesWithoutCounterpartAreLeftOutAndReported) {
    CAttrs set;
    set.MakeNew("Smoke", "", "");
    CAttValues& values = set.Item(1)->Values();
    // Only (1,1) and (3,2) have both a class and a type in the project. The other two are left
    // out, so one warning counts 2 values in the plural wording.
    values.MakeNew(1, 1, 1.0);
    values.MakeNew(2, 3, 2.0);    // WIND: no row in the project
    values.MakeNew(9, 1, 3.0);    // no class 9 in memory
    values.MakeNew(3, 2, 4.0);
    // Leaving out values is not a failure, so Save still returns 0.
    ASSERT_EQ(set.Save(static_cast<int32_t>(project), &db), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM CalculatedAttributeValue"), 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].prompt,
              "2 values of the calculated attribute \"Smoke\" refer to a state class or "
              "transition type that the project does not have and were not saved.");
    EXPECT_EQ(messages.shown[0].title, "Warning");

    // On load, a stored class the model no longer has is left out too.
    model().gStateClassParts(2, 3) = 5;   // class 3 is now stage 5
    CAttrs loaded;
    // After the change, stored class 3 no longer matches the model, so only the class 1 value
    // (1.0) loads, and the warning uses the singular wording.
    loaded.Load(static_cast<int32_t>(project), &db);
    ASSERT_EQ(loaded.Item(1)->Values().Count(), 1);
    EXPECT_EQ(loaded.Item(1)->Values().Item(1)->value(), 1.0);
    EXPECT_EQ(messages.shown.back().prompt,
              "1 value of the calculated attribute \"Smoke\" refers to a state class or "
              "transition type that the project does not have and was not loaded.");
}

TEST_F(AttrStorage, ProjectSaveAndLoadClearModified) {
    CProject p;
    // The project's key must be set before Save so that rows go under it.
    p.ID(static_cast<int32_t>(project));
    Fill(*p.AttCalcs());
    EXPECT_EQ(p.Save(&db), 0);
    CProject fresh;
    fresh.ID(static_cast<int32_t>(project));
    // A new CProject counts as modified until a Load succeeds.
    EXPECT_TRUE(fresh.Modified());
    // Load returns 3 here, the same count CAttrs::Load gave for these three attributes.
    EXPECT_EQ(fresh.Load(&db), 3);
    EXPECT_FALSE(fresh.Modified());
}

}  // namespace
