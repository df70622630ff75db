/*
 * Tests the converters that move project settings between a text and the model's arrays: called
 * with 4, each one reads the text into the model, and called with 2 it writes the model back into
 * the text. Each test starts from a reset session, run settings and model.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "store/ProjectSettingStrings.h"

class SettingStrings : public ::testing::Test {
protected:
    SettingStrings() {
        ResetSession();
        ResetRunSettings();
        ResetModel();
    }
    Model& m = model();
    // Returns the number of a thrown KelvoError, or 0 when f returns normally; any other exception
    // reaches the test itself.
    static long ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const KelvoError& e) {
            return e.number;
        }
        return 0;
    }
};

TEST_F(SettingStrings, TransTypeFlags) {
    std::string s;
    // An empty text with 30 groups leaves every group enabled, and the text itself is filled with
    // one F per group; the upper bound is the group count plus 2, so flag i lands at index i + 2.
    ConvertTransTypeFlags(s, 30, 4);
    EXPECT_EQ(s, std::string(30, 'F'));
    EXPECT_EQ(m.gDisabledTransGroups.UBound(1), 32);
    for (int i = 0; i <= 32; ++i) EXPECT_EQ(m.gDisabledTransGroups(i), 0);

    s = "FTt";
    ConvertTransTypeFlags(s, 3, 4);
    // Only an uppercase T disables, so the lowercase t in the third place reads as enabled.
    EXPECT_EQ(m.gDisabledTransGroups(3), 0);
    EXPECT_EQ(m.gDisabledTransGroups(4), 1);
    EXPECT_EQ(m.gDisabledTransGroups(5), 0);
    // The write takes its length from the array, not from the count passed, which is 0 here.
    ConvertTransTypeFlags(s, 0, 2);
    EXPECT_EQ(s, "FTF");

    s = "FFTFTT";  // characters beyond the group count are ignored
    ConvertTransTypeFlags(s, 4, 4);
    EXPECT_EQ(m.gDisabledTransGroups.UBound(1), 6);
    ConvertTransTypeFlags(s, 0, 2);
    EXPECT_EQ(s, "FFTF");
}

TEST_F(SettingStrings, GraphOptionFlags) {
    std::string s = "TT";
    // With every option true beforehand, the write below shows that the read turned off the seven
    // options the two-letter text does not reach.
    m.gGraphOptions.Fill(true);
    ConvertGraphOptionFlags(s, 4);
    EXPECT_EQ(s, "TT");
    ConvertGraphOptionFlags(s, 2);
    EXPECT_EQ(s, "TTFFFFFFF");
    s = "FTFFFTFFF";
    ConvertGraphOptionFlags(s, 4);
    std::string out;
    ConvertGraphOptionFlags(out, 2);
    EXPECT_EQ(out, "FTFFFTFFF");
    s = "";
    ConvertGraphOptionFlags(s, 4);
    ConvertGraphOptionFlags(out, 2);
    EXPECT_EQ(out, "FFFFFFFFF");
}

TEST_F(SettingStrings, RegionSequenceRoundTrips) {
    // Blanks around items are allowed: a count of entries comes first, then one pair per entry,
    // stored as gRegionSequence(1, k) and (2, k).
    for (const char* text : {"2,1,50,2,50", "2, 1, 50, 2, 50", " 2 ,  1 , 50 , 2 , 50 "}) {
        std::string s = text;
        ConvertRegionSequence(s, 4);
        ASSERT_EQ(m.gRegionSequence.UBound(2), 2) << text;
        EXPECT_EQ(m.gRegionSequence(1, 1), 1);
        EXPECT_EQ(m.gRegionSequence(2, 1), 50);
        EXPECT_EQ(m.gRegionSequence(1, 2), 2);
        EXPECT_EQ(m.gRegionSequence(2, 2), 50);
        EXPECT_EQ(s, "50");  // the decoder leaves the last item
        // Writing drops the blanks, so all three texts come back in the same compact form.
        ConvertRegionSequence(s, 2);
        EXPECT_EQ(s, "2,1,50,2,50");
    }
    std::string s = "0";
    ConvertRegionSequence(s, 4);
    EXPECT_EQ(m.gRegionSequence.UBound(2), 0);
    ConvertRegionSequence(s, 2);
    EXPECT_EQ(s, "0");
    s = "2,1,50";  // missing items give 0
    ConvertRegionSequence(s, 4);
    EXPECT_EQ(m.gRegionSequence(2, 1), 50);
    EXPECT_EQ(m.gRegionSequence(1, 2), 0);
}

TEST_F(SettingStrings, RegionSequenceRefusesMalformedTexts) {
    // Refused: too few items for a pair, more items than the count allows, a negative count, an
    // empty text, a non-number and an empty item.
    for (const char* text : {"1", "2,1", "1,1,50,2", "0,1", "-1,2,3", "", "x", "2,1,,2,50"}) {
        std::string s = text;
        EXPECT_NE(ErrorOf([&] { ConvertRegionSequence(s, 4); }), 0) << text;
    }
}

TEST_F(SettingStrings, MultOptions) {
    std::string s = "0, 0, 1, 0";
    m.gMultOptions.Fill(5);
    ConvertMultOptions(s, 4);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(m.gMultOptions(i), i == 2 ? 1 : 0);
    ConvertMultOptions(s, 2);
    EXPECT_EQ(s, "0,0,1,0");
    // A shorter text sets only the leading options; index 2 keeps the 1 read before.
    s = "5";
    ConvertMultOptions(s, 4);
    EXPECT_EQ(m.gMultOptions(0), 5);
    EXPECT_EQ(m.gMultOptions(2), 1);
    s = "";
    EXPECT_EQ(ErrorOf([&] { ConvertMultOptions(s, 4); }), kelvo_err::TypeMismatch);
    s = "1,2,3,4,5";
    EXPECT_NE(ErrorOf([&] { ConvertMultOptions(s, 4); }), 0);
    Variant v("2.5,3.5,-2.5,1");  // half to even
    ConvertMultOptions(v, 4);
    EXPECT_EQ(m.gMultOptions(0), 2);
    EXPECT_EQ(m.gMultOptions(1), 4);
    EXPECT_EQ(m.gMultOptions(2), -2);
    ConvertMultOptions(v, 2);
    EXPECT_EQ(v, Variant("2,4,-2,1"));
    // A value too large for an option raises Overflow.
    s = "40000";
    EXPECT_EQ(ErrorOf([&] { ConvertMultOptions(s, 4); }), kelvo_err::Overflow);
}

TEST_F(SettingStrings, GraphMeanTimeInts) {
    struct Case {
        const char* text;
        std::vector<int> ends;
        int count;
    };
    // The interval count is the number of commas, while the ends keep only the non-empty items, so
    // 1,5, gives two ends and 2 intervals; the 9 fill shows the array is resized to the items.
    const Case cases[] = {{"1,5,10", {1, 5, 10}, 2}, {"1,100", {1, 100}, 1}, {"1,5,", {1, 5}, 2}, {"7", {7}, 0}};
    for (const auto& c : cases) {
        m.gGraphIntervalEnds.Redim(6);
        m.gGraphIntervalEnds.Fill(9);
        std::string s = c.text;
        ConvertGraphMeanTimeInts(s, 4);
        std::vector<int> got(m.gGraphIntervalEnds.begin(), m.gGraphIntervalEnds.end());
        EXPECT_EQ(got, c.ends) << c.text;
        EXPECT_EQ(m.gNumGraphIntervals, c.count) << c.text;
    }
    std::string s = "1,5,10";
    ConvertGraphMeanTimeInts(s, 4);
    ConvertGraphMeanTimeInts(s, 2);
    EXPECT_EQ(s, "1,5,10");
    // An empty text zeroes the count but keeps the three ends read just above.
    s = "";
    ConvertGraphMeanTimeInts(s, 4);
    EXPECT_EQ(m.gGraphIntervalEnds.UBound(1), 2);
    EXPECT_EQ(m.gNumGraphIntervals, 0);
    s = "1,x";
    EXPECT_EQ(ErrorOf([&] { ConvertGraphMeanTimeInts(s, 4); }), kelvo_err::TypeMismatch);
    // Without an interval, whatever ends are left, the text is empty.
    for (const char* held : {"0", "1,5,10"}) {
        s = held;
        ConvertGraphMeanTimeInts(s, 4);
        m.gNumGraphIntervals = 0;
        ConvertGraphMeanTimeInts(s, 2);
        EXPECT_EQ(s, "") << held;
    }
}

TEST_F(SettingStrings, GraphTimesteps) {
    // The first two items are the line graph's range, the other four the bar graph's timesteps.
    std::string s = "1,100,0,10,50,100";
    ConvertGraphTimesteps(s, 4);
    EXPECT_EQ(m.gLineGraphRange(0), 1);
    EXPECT_EQ(m.gLineGraphRange(1), 100);
    const int bars[] = {0, 10, 50, 100};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.gBarGraphTimesteps(i), bars[i]);
    ConvertGraphTimesteps(s, 2);
    EXPECT_EQ(s, "1,100,0,10,50,100");

    // Given only the range, every bar timestep is set to 0.
    s = "1,100";
    ConvertGraphTimesteps(s, 4);
    EXPECT_EQ(m.gLineGraphRange(1), 100);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.gBarGraphTimesteps(i), 0);

    s = " 5 ,\t20x, abc,2.5,3.5,1e2";  // leading numbers; 0 where none
    ConvertGraphTimesteps(s, 4);
    EXPECT_EQ(m.gLineGraphRange(0), 5);
    EXPECT_EQ(m.gLineGraphRange(1), 20);
    // abc gives 0, 2.5 reads as 2 and 3.5 as 4, rounding half to even, and 1e2 reads as 100.
    EXPECT_EQ(m.gBarGraphTimesteps(0), 0);
    EXPECT_EQ(m.gBarGraphTimesteps(1), 2);
    EXPECT_EQ(m.gBarGraphTimesteps(2), 4);
    EXPECT_EQ(m.gBarGraphTimesteps(3), 100);
    // The read consumes the whole text.
    EXPECT_TRUE(s.empty());
}
