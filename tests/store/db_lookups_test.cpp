// The database-backed code lookups and dictionaries of the open project.
#include "core/SharedRoutines.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "store_fixture.h"

namespace {

class Lookups : public StoreTest {
protected:
    // Each test starts from the sample built and saved, so every lookup below reads stored rows
    // rather than memory.
    void SetUp() override {
        BuildSample();
        SaveAll(true);
    }
    // Runs fn and returns the KelvoError it throws; other exceptions pass through. When fn throws
    // nothing, a non-fatal failure is recorded and an error with number 0 and empty texts is
    // returned, so the caller's checks fail too.
    static KelvoError ErrorOf(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const KelvoError& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return KelvoError(0, "", "");
    }
};

TEST_F(Lookups, DictionariesMapCodesToTheStoredKeys) {
    // The getters return false when the code or key is found, filling the out argument, as the
    // expectations below show.
    const CodeIDDictionary types = BuildCodeIDDictionary(ckTransType, projectID);
    ASSERT_EQ(types.Count(), 3u);
    int32_t key = 0;
    EXPECT_FALSE(GetTransTypeByCode("HX", key));
    EXPECT_EQ(types.Item("HX"), key);
    std::string code;
    EXPECT_FALSE(GetTransTypeByID(key, code));
    EXPECT_EQ(code, "HX");

    const CodeIDDictionary stages = BuildCodeIDDictionary(ckStage, projectID);
    EXPECT_TRUE(stages.Exists("12"));
    const CodeIDDictionary classes = BuildCodeIDDictionary(ckStateClass, projectID);
    EXPECT_EQ(classes.Count(), 4u);  // 12 + PP and 1 + 2PP stay apart
    EXPECT_TRUE(classes.Exists(StateClassKey(1, "2PP")));
    // A kind the dictionary builder has no query for surfaces the database layer's own message,
    // not a lookup error.
    EXPECT_EQ(ErrorOf([&] { BuildCodeIDDictionary(5, projectID); }).description,
              "Command text was not set for the command object.");
}

TEST_F(Lookups, DuplicateCodesAreReportedInTheUsersWords) {
    // A second cover type reuses code 'DF' and carries abbreviation 'PP': the code dictionary
    // reports the code in the user's words, while the name dictionary, which also keys
    // abbreviations, reports 'PP'.
    DbExecute("INSERT INTO CoverType (ProjectID, CoverType, Name, Abbreviation) VALUES (?, 'DF', 'Again', 'PP')",
              {projectID});
    KelvoError e = ErrorOf([&] { BuildCodeIDDictionary(ckCoverType, projectID); });
    EXPECT_EQ(e.number, kelvo_err::KeyAlreadyExists);
    EXPECT_EQ(e.description, "You have specified the same code 'DF' for more than one cover type in your model.");
    e = ErrorOf([&] { BuildCodeNameDictionary(ckCoverType, projectID); });
    EXPECT_EQ(e.description, "Duplicated code 'PP' was found in database.");

    DbExecute("INSERT INTO ProbabilisticTransitionGroup (ProjectID, ProbabilisticTransitionGroup, Name)"
              " VALUES (?, 5, 'Twice')",
              {projectID});
    e = ErrorOf([] { BuildGroupDictionary(); });
    EXPECT_EQ(e.description,
              "Duplicated Probabilistic Transition Group '5' was found. Please fix your definition file and import "
              "the project again.");
}

TEST_F(Lookups, NameDictionaryGivesCodesByNameOrAbbreviation) {
    const CodeNameDictionary types = BuildCodeNameDictionary(ckTransType, projectID);
    EXPECT_EQ(types.Find("Beetle").value_or(""), "7");
    const CodeNameDictionary stages = BuildCodeNameDictionary(ckStage, projectID);
    EXPECT_EQ(stages.Find("M").value_or(""), "12");
}

TEST_F(Lookups, SingleLookups) {
    EXPECT_EQ(GetGroupIDByCode(5), model().gGroupIDDict.Item("5"));
    // An unknown group code gives -1 rather than an error.
    EXPECT_EQ(GetGroupIDByCode(3), -1);

    int32_t sc = 7, st = 7, ct = 7;
    // An unknown class code returns true and leaves all three outputs as they were, here 7.
    EXPECT_TRUE(GetStateClassIDs("99XX", sc, st, ct));
    EXPECT_EQ(sc, 7);
    // "12PP" names two classes; the lowest key is the one of 12 + PP.
    EXPECT_FALSE(GetStateClassIDs("12PP", sc, st, ct));
    EXPECT_EQ(sc, model().gStateClassIDDict.Item(StateClassKey(12, "PP")));
    EXPECT_EQ(st, model().gStageIDDict.Item("12"));
    EXPECT_EQ(ct, model().gCoverTypeIDDict.Item("PP"));

    std::string code = "x";
    EXPECT_FALSE(GetStateClassCodes(sc, code));
    EXPECT_EQ(code, "12PP");
    // Keys are looked up within the current project, so the same key now returns true and an empty
    // code.
    model().gProjectID = projectID + 1;  // the key belongs to another project
    EXPECT_TRUE(GetStateClassCodes(sc, code));
    EXPECT_EQ(code, "");
}

TEST_F(Lookups, LookupIDTakesValuesAsTextAndNamesAsNames) {
    // The value is bound as text, so an apostrophe matches literally and quoted SQL inside the
    // value matches no row, giving -1; an unknown table throws with a nonzero number.
    EXPECT_EQ(LookupID("Region", "Name", "O'Brien"), model().gRegionIDs(2));
    EXPECT_EQ(LookupID("Region", "Name", "x' OR '1'='1"), -1);
    EXPECT_NE(ErrorOf([] { LookupID("No Such Table", "Name", "a"); }).number, 0);
}

// Records each added item with its data in order; AddItem returns the new item's index, and
// selection is ignored.
struct FakeList : IListControl {
    std::vector<std::pair<std::string, long>> items;
    int ListCount() const override { return static_cast<int>(items.size()); }
    long ItemData(int i) const override { return items[static_cast<size_t>(i)].second; }
    void Clear() override { items.clear(); }
    int AddItem(const std::string& text, long data) override {
        items.emplace_back(text, data);
        return ListCount() - 1;
    }
    void SetListIndex(int) override {}
};

// The recordset is opened and a stale item added before the rename; the expected list shows
// FillListFromRecordset clears the list and requeries, so only the current two rows appear.
TEST_F(Lookups, FillListFromRecordsetRequeries) {
    Recordset rs = DbQuery("SELECT RegionNumber, Name FROM Region ORDER BY RegionNumber");
    FakeList list;
    list.AddItem("stale", 0);
    DbExecute("UPDATE Region SET Name = 'Renamed' WHERE RegionNumber = 1");
    FillListFromRecordset(rs, list);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0], (std::pair<std::string, long>{"Renamed", 1}));
    EXPECT_EQ(list.items[1], (std::pair<std::string, long>{"O'Brien", 2}));
}

}  // namespace
