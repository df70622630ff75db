// The in-memory attribute collections: temporary IDs, keys, Copy and Clone,
// Modified tracking and the small queries the editors and graphs rely on.
#include <gtest/gtest.h>

#include "attributes/CAttrs.h"
#include "platform/scripted_host.h"

namespace {

// Installs a scripted host for one test and puts the previous one back.
class HostScope {
public:
    // Copies the installed host, points only its message sink at this scope's ScriptedMessages and
    // installs the copy. The destructor installs the saved host again, so later tests get the
    // original message handling back.
    HostScope() : saved_(host()) {
        Host h = saved_;
        h.messages = &messages;
        InstallHost(h);
    }
    ~HostScope() { InstallHost(saved_); }
    ScriptedMessages messages;

private:
    Host saved_;
};

// Builds a value as a load would leave it. Modified is cleared last, after every setter, so the
// item starts unflagged.
std::shared_ptr<CAttValue> StoredValue(int32_t id, int32_t cls, int32_t type, double v,
                                       const std::string& text = "") {
    auto item = std::make_shared<CAttValue>();
    item->ID(id);
    item->StateClassID(cls);
    item->TransitionTypeID(type);
    item->value(v);
    item->Text(text);
    item->Modified(false);
    return item;
}

// Does the same as StoredValue for a limit span from s to e with the given minimum and maximum.
std::shared_ptr<CAttCalcLimit> StoredLimit(int32_t id, int16_t s, int16_t e, double mn,
                                           double mx) {
    auto item = std::make_shared<CAttCalcLimit>();
    item->ID(id);
    item->StepStart(s);
    item->StepEnd(e);
    item->Minimum(mn);
    item->Maximum(mx);
    item->Modified(false);
    return item;
}

// A set as a load leaves it: database IDs, every flag false.
CAttrs StoredSet() {
    // Builds two attributes with IDs 10 and 20. Values get IDs 101 to 104 and limits get 201 and
    // 202. Attribute a holds 1.5·a for class 1 and 2.5·a for class 2, both on type 1, plus one
    // span from 1 to 10.
    CAttrs set;
    int32_t valueId = 100, limitId = 200;
    for (int32_t a = 1; a <= 2; ++a) {
        auto attr = std::make_shared<CAttr>();
        attr->ID(10 * a);
        attr->Name("Attr" + std::to_string(a));
        attr->Units("t");
        attr->Values().Add(StoredValue(++valueId, 1, 1, 1.5 * a));
        attr->Values().Add(StoredValue(++valueId, 2, 1, 2.5 * a));
        attr->Limits().Add(StoredLimit(++limitId, 1, 10, 0, 5));
        // Cleared after both collections are filled, so the whole set starts unmodified, as the
        // Modified and Clone tests expect.
        attr->Modified(false);
        set.Add(attr);
    }
    return set;
}

TEST(AttrCollections, TemporaryIdsRunOnAcrossClear) {
    CAttValues values;
    // Temporary IDs count down from -1 within each collection. Clear empties the collection and
    // clears Modified but does not restart the count, so the next item gets -3 and the key "-3".
    EXPECT_EQ(values.MakeNew(1, 1, 1.0), -1);
    EXPECT_EQ(values.MakeNew(1, 2, 1.0), -2);
    values.Clear();
    EXPECT_EQ(values.Count(), 0);
    EXPECT_FALSE(values.Modified());
    EXPECT_EQ(values.MakeNew(1, 1, 1.0), -3);
    EXPECT_EQ(values.Item("-3")->ID(), -3);

    CAttCalcLimits limits;
    // Limits keep a countdown of their own, separate from values, and it also carries on across
    // Clear.
    EXPECT_EQ(limits.MakeNew(1, 10, 0, 1), -1);
    limits.Clear();
    EXPECT_EQ(limits.MakeNew(1, 10, 0, 1), -2);
}

// A set's MakeNew takes -(Count + 1) as the ID: -1 when empty, then -3 and -4 after the added
// item. Name, units and description are trimmed. With the extra true argument, the new item goes
// in name order by ordinal comparison, so "D" comes before "b" and "c" comes before "x".
TEST(AttrCollections, SetMakeNewTakesIdFromCountAndSortsByOrdinalName) {
    CAttrs set;
    EXPECT_EQ(set.MakeNew("b", "", ""), -1);
    auto added = std::make_shared<CAttr>();
    added->ID(77);
    added->Name("x");
    set.Add(added);
    EXPECT_EQ(set.MakeNew("  D  ", "kg ", " d", true), -3);   // "D" < "b": goes first
    EXPECT_EQ(set.MakeNew("c", "", "", true), -4);            // before "x"
    ASSERT_EQ(set.Count(), 4);
    EXPECT_EQ(set.Item(1)->Name(), "D");
    EXPECT_EQ(set.Item(1)->Units(), "kg");
    EXPECT_EQ(set.Item(1)->Description(), "d");
    EXPECT_EQ(set.Item(2)->Name(), "b");
    EXPECT_EQ(set.Item(3)->Name(), "c");
    EXPECT_EQ(set.Item(4)->Name(), "x");
}

// The added item holds -2 and Count is 1, so MakeNew picks the taken -(1 + 1). It returns 0, adds
// nothing and shows exactly one message whose prompt begins with the error text naming
// CAttrs.MakeNew.
TEST(AttrCollections, MakeNewOnATakenKeyIsReportedAndLeavesNothingBehind) {
    HostScope hs;
    CAttrs set;
    auto added = std::make_shared<CAttr>();
    added->ID(-2);
    set.Add(added);
    EXPECT_EQ(set.MakeNew("A", "", ""), 0);   // -(1 + 1) is taken
    EXPECT_EQ(set.Count(), 1);
    ASSERT_EQ(hs.messages.shown.size(), 1u);
    EXPECT_EQ(hs.messages.shown[0].prompt.rfind("Error (457) occurred in CAttrs.MakeNew():", 0), 0u);

    // The value countdown starts at -1, which is taken. The failed call returns 0, adds nothing,
    // counts nothing as new and leaves Modified false. The countdown has still moved, so the retry
    // gets -2.
    CAttValues values;
    values.Add(StoredValue(-1, 1, 1, 1));
    EXPECT_EQ(values.MakeNew(2, 2, 2), 0);
    EXPECT_EQ(values.Count(), 1);
    EXPECT_EQ(values.NewItemCount(), 0);
    EXPECT_FALSE(values.Modified());
    EXPECT_EQ(hs.messages.lastPrompt().rfind("Error (457) occurred in CAttValues.MakeNew():", 0), 0u);
    EXPECT_EQ(values.MakeNew(2, 2, 2), -2);
}

// Spans are kept in StepStart order: a new span goes before the first span that starts later, or
// at the end if none does. So 11–20 lands second, 31–40 lands fourth, and the starts read 1, 11,
// 21, 31.
TEST(AttrCollections, LimitsAreInsertedBeforeTheFirstLaterSpan) {
    CAttCalcLimits limits;
    limits.MakeNew(1, 10, 0, 1);
    limits.MakeNew(21, 30, 0, 1);
    const int32_t mid = limits.MakeNew(11, 20, 0, 1);
    const int32_t last = limits.MakeNew(31, 40, 0, 1);
    ASSERT_EQ(limits.Count(), 4);
    EXPECT_EQ(limits.Item(2)->ID(), mid);
    EXPECT_EQ(limits.Item(4)->ID(), last);
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(limits.Item(i)->StepStart(), 10 * (i - 1) + 1);
}

// Item hands out the shared item, so a change made through position 1 is seen through key "-1".
// The key stays the one used when the item was added, so "555" is not found. Position 2 of one
// item throws SubscriptOutOfRange, and removing an unknown key throws and keeps the count.
TEST(AttrCollections, ItemsAreSharedAndKeysStayWithTheirInsertion) {
    CAttValues values;
    const int32_t id = values.MakeNew(3, 4, 1.0);
    values.Item(1)->ID(555);   // as a save does
    EXPECT_EQ(values.Item("-1")->ID(), 555);
    EXPECT_THROW(values.Item("555"), KelvoError);
    EXPECT_EQ(id, -1);
    values.Item(1)->value(9.0);
    EXPECT_EQ(values.Item("-1")->value(), 9.0);
    try {
        values.Item(2);
        FAIL();
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, kelvo_err::SubscriptOutOfRange);
    }
    EXPECT_THROW(values.Remove("-7"), KelvoError);
    EXPECT_EQ(values.Count(), 1);
}

// Names are trimmed before they are compared, so "  Attr1 " is no change. The comparison is
// case-sensitive, so "ATTR1" is a change. Setting value 1.5 or Minimum 0 again changes nothing
// either.
TEST(AttrCollections, ModifiedFollowsNewRemovedAndChangedItems) {
    CAttrs set = StoredSet();
    EXPECT_FALSE(set.Modified());
    CAttr& a = *set.Item(1);

    // Text is not tracked; other setters only on a change.
    a.Values().Item(1)->Text("Grass");
    a.Values().Item(1)->value(1.5);
    a.Limits().Item(1)->Minimum(0);
    a.Name("  Attr1 ");
    EXPECT_EQ(a.Name(), "Attr1");
    EXPECT_FALSE(set.Modified());
    a.Name("ATTR1");
    EXPECT_TRUE(a.Modified());
    set.Modified(false);
    EXPECT_FALSE(set.Modified());

    // Made and removed again: still a change.
    const int32_t id = a.Values().MakeNew(5, 5, 1);
    a.Values().Remove(IdKey(id));
    EXPECT_EQ(a.Values().Count(), 2);
    EXPECT_TRUE(a.Values().Modified());
    EXPECT_TRUE(set.Modified());
    set.Modified(false);   // own flags only: values keep theirs
    EXPECT_TRUE(set.Modified());

    // A changed limit marks its attribute.
    CAttr& b = *set.Item(2);
    // A changed Maximum on a limit flags the attribute that owns the limits.
    b.Limits().Item(1)->Maximum(6);
    EXPECT_TRUE(b.Modified());
}

// Remove(1) records ID 5 as removed. A second item with the same ID 5 then cannot be removed:
// Remove throws, the item stays and RemovedCount stays 1.
TEST(AttrCollections, RemoveOfARemovedIdFailsAndKeepsTheItem) {
    CAttValues values;
    values.Add(StoredValue(5, 1, 1, 1));
    values.Remove(1);
    values.Add(StoredValue(5, 2, 2, 2));
    EXPECT_THROW(values.Remove(1), KelvoError);
    EXPECT_EQ(values.Count(), 1);
    EXPECT_EQ(values.RemovedCount(), 1);
}

// StateClassDeleted removes every value of that class and returns how many it removed. An unused
// class returns 0 and leaves Modified false. Removed items add to RemovedCount, and the other
// items keep their order. TransitionTypeDeleted works the same way for types.
TEST(AttrCollections, DeletedClassesAndTypesTakeTheirValuesAlong) {
    CAttValues values;
    values.Add(StoredValue(1, 1, 1, 1));
    values.Add(StoredValue(2, 2, 1, 1));
    values.Add(StoredValue(3, 1, 2, 1));
    values.Add(StoredValue(4, 3, 2, 1));
    EXPECT_EQ(values.StateClassDeleted(9), 0);
    EXPECT_FALSE(values.Modified());
    EXPECT_EQ(values.StateClassDeleted(1), 2);
    EXPECT_EQ(values.Count(), 2);
    EXPECT_EQ(values.Item(1)->ID(), 2);
    EXPECT_EQ(values.RemovedCount(), 2);
    EXPECT_TRUE(values.Modified());
    EXPECT_EQ(values.TransitionTypeDeleted(2), 1);
    EXPECT_EQ(values.Item(1)->ID(), 2);
}

// Texts come back once each in first-seen order. The comparison is case-sensitive, so "B" and "b"
// are both kept, and the empty text is kept too. An empty collection gives an empty vector.
TEST(AttrCollections, DistinctValuesInFirstSeenOrder) {
    CAttValues values;
    int32_t id = 0;
    for (const char* t : {"A", "B", "A", "", "b"}) {
        ++id;
        values.Add(StoredValue(id, id, 1, 0, t));
    }
    EXPECT_EQ(values.GetDistinctValues(), (std::vector<std::string>{"A", "B", "", "b"}));
    EXPECT_TRUE(CAttValues().GetDistinctValues().empty());
}

// Clone returns the count and builds new objects that keep the source IDs and keys. Attributes and
// values are flagged Modified, but limits and their collections are not, and no value counts as
// new. Changing the clone leaves the source value and flags as they were.
TEST(AttrCollections, CloneKeepsIdsAndFlagsLimitsAsTheyWere) {
    const CAttrs source = StoredSet();
    CAttrs clone;
    EXPECT_EQ(clone.Clone(&source), 2);
    ASSERT_EQ(clone.Count(), 2);
    for (int32_t i = 1; i <= 2; ++i) {
        const CAttr& a = *clone.Item(i);
        const CAttr& s = *source.Item(i);
        EXPECT_NE(&a, &s);
        EXPECT_EQ(a.ID(), s.ID());
        EXPECT_EQ(clone.Item(IdKey(s.ID())).get(), &a);
        EXPECT_TRUE(a.Modified());
        EXPECT_EQ(a.Values().Item(1)->ID(), s.Values().Item(1)->ID());
        EXPECT_TRUE(a.Values().Item(1)->Modified());
        EXPECT_FALSE(a.Limits().Item(1)->Modified());
        EXPECT_FALSE(a.Limits().Modified());
        EXPECT_EQ(a.Values().NewItemCount(), 0);
    }
    // The clone is independent of its source.
    clone.Item(1)->Values().Item(1)->value(42);
    EXPECT_EQ(source.Item(1)->Values().Item(1)->value(), 1.5);
    EXPECT_FALSE(source.Modified());
}

// Copy replaces what was there, so "old" is gone. Every attribute, value and limit gets a fresh
// temporary ID from -1 within its own collection and is flagged, and copied values count as new
// items.
TEST(AttrCollections, CopyHandsOutTemporaryIdsEverywhere) {
    const CAttrs source = StoredSet();
    CAttrs copy;
    copy.MakeNew("old", "", "");
    EXPECT_EQ(copy.Copy(&source), 2);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Item(1)->ID(), -1);
    EXPECT_EQ(copy.Item(2)->ID(), -2);
    EXPECT_EQ(copy.Item("-2")->Name(), "Attr2");
    const CAttr& a = *copy.Item(2);
    EXPECT_EQ(a.Values().Item(1)->ID(), -1);
    EXPECT_EQ(a.Values().Item(2)->ID(), -2);
    EXPECT_EQ(a.Values().Item(2)->value(), 5.0);
    EXPECT_EQ(a.Limits().Item(1)->ID(), -1);
    EXPECT_TRUE(a.Limits().Item(1)->Modified());
    EXPECT_EQ(a.Values().NewItemCount(), 2);
    EXPECT_TRUE(copy.Modified());
}

// A null source returns -1 from Copy and Clone on both sets and values, leaves the contents as
// they were and flags nothing.
TEST(AttrCollections, CopyOrCloneWithoutSourceChangesNothing) {
    CAttrs set = StoredSet();
    EXPECT_EQ(set.Copy(nullptr), -1);
    EXPECT_EQ(set.Clone(nullptr), -1);
    EXPECT_EQ(set.Count(), 2);
    CAttValues& values = set.Item(1)->Values();
    EXPECT_EQ(values.Copy(nullptr), -1);
    EXPECT_EQ(values.Clone(nullptr), -1);
    EXPECT_EQ(values.Count(), 2);
    EXPECT_FALSE(set.Modified());
}

// The setter stores the given collection itself, at the same address. Passing null leaves an empty
// collection that is made on the next access, and neither call flags the attribute.
TEST(AttrCollections, ValuesAndLimitsSettersReplaceTheOwnedCollection) {
    CAttr a;
    auto values = std::make_shared<CAttValues>();
    values->MakeNew(1, 1, 1);
    a.Modified(false);
    a.Values(values);
    EXPECT_EQ(&a.Values(), values.get());
    a.Values(nullptr);
    EXPECT_EQ(a.Values().Count(), 0);   // made afresh on demand
    EXPECT_FALSE(a.Modified());
}

}  // namespace
