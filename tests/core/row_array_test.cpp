// RowArray against MArray: the same elements through every re-dimension and
// index move, while only written rows take memory.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "core/model/MArray.h"
#include "core/model/PathwaySlots.h"
#include "core/model/RowArray.h"
#include "core/model/Variant.h"

namespace {

using Bounds = std::array<int, 3>;

// A dense twin and a row array with the same values in rows (0, 1), (1, 0)
// and (2, 2) of bounds (2, 2, 3); every other row is never written.
struct Twins {
    MArray<int, 3> dense{2, 2, 3};
    RowArray<int, 3> rows{2, 2, 3};
    Twins() {
        for (auto [i, j] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{2, 2}})
            for (int k = 0; k <= 3; ++k) dense(i, j, k) = rows(i, j, k) = 100 * i + 10 * j + k + 1;
    }
};

void ExpectSame(const MArray<int, 3>& dense, const RowArray<int, 3>& rows) {
    for (int d = 1; d <= 3; ++d) ASSERT_EQ(rows.UBound(d), dense.UBound(d)) << "dimension " << d;
    for (int i = 0; i <= dense.UBound(1); ++i)
        for (int j = 0; j <= dense.UBound(2); ++j)
            for (int k = 0; k <= dense.UBound(3); ++k)
                EXPECT_EQ(rows(i, j, k), dense(i, j, k)) << i << ", " << j << ", " << k;
}

TEST(RowArray, PreserveKeepsWhatMArrayKeepsWhicheverDimensionChanges) {
    const Bounds cases[] = {
        {3, 2, 3},  // first grows
        {1, 2, 3},  // first shrinks, dropping row (2, 2)
        {2, 4, 3},  // middle grows
        {2, 0, 3},  // middle shrinks
        {2, 2, 6},  // rows grow
        {2, 2, 1},  // rows shrink
        {4, 1, 0},  // all at once
        {2, 2, -1}, // rows without elements
    };
    for (const Bounds& b : cases) {
        SCOPED_TRACE(testing::Message() << b[0] << ", " << b[1] << ", " << b[2]);
        Twins t;
        t.dense.RedimPreserve(b[0], b[1], b[2]);
        t.rows.RedimPreserve(b[0], b[1], b[2]);
        ExpectSame(t.dense, std::as_const(t.rows));
        // Rows that were never written are not made by the move.
        EXPECT_LE(t.rows.AllocatedRows(), 3u);
    }
}

TEST(RowArray, UnwrittenRowsReadAsDefaultWithoutMemory) {
    RowArray<Variant, 4> prob(5, 2, 480, 2000);
    RowArray<double, 4> propn(5, 2, 480, 2000);
    const auto& p = prob;
    EXPECT_TRUE(p(1, 2, 480, 2000).isEmpty());
    EXPECT_EQ(std::as_const(propn)(5, 0, 7, 3), 0.0);
    EXPECT_EQ(prob.AllocatedRows(), 0u);
    EXPECT_EQ(propn.AllocatedRows(), 0u);

    prob(1, 2, 7, 3) = Variant(0.25);
    EXPECT_EQ(prob.AllocatedRows(), 1u);
    EXPECT_EQ(p(1, 2, 7, 3), Variant(0.25));
    // The rest of a written row, and other rows, still read empty.
    EXPECT_TRUE(p(1, 2, 7, 4).isEmpty());
    EXPECT_TRUE(p(1, 1, 7, 3).isEmpty());
    EXPECT_EQ(prob.AllocatedRows(), 1u);

    // Afresh: nothing kept, nothing allocated.
    prob.Redim(5, 2, 480, 2000);
    EXPECT_TRUE(p(1, 2, 7, 3).isEmpty());
    EXPECT_EQ(prob.AllocatedRows(), 0u);
}

TEST(RowArray, CopiesAreIndependentAndEqualByValue) {
    Twins t;
    RowArray<int, 3> copy = t.rows;
    EXPECT_TRUE(copy == t.rows);
    EXPECT_EQ(copy.AllocatedRows(), 3u);
    copy(0, 1, 2) = -5;
    copy(2, 0, 0) = 9;  // a row the original never had
    EXPECT_FALSE(copy == t.rows);
    ExpectSame(t.dense, std::as_const(t.rows));

    // A row written with defaults equals a row never written.
    RowArray<int, 3> blank(2, 2, 3), touched(2, 2, 3);
    touched(1, 1, 1) = 0;
    EXPECT_TRUE(blank == touched);
    RowArray<int, 3> wider(2, 2, 4);
    EXPECT_FALSE(blank == wider);

    RowArray<int, 3> moved = std::move(copy);
    EXPECT_EQ(moved(0, 1, 2), -5);
    EXPECT_TRUE(copy.Empty());
}

TEST(RowArray, CheckedAccessOutsideAnyDimensionRaisesSubscriptOutOfRange) {
    RowArray<int, 3> a(2, 2, 3);
    const std::array<int, 3> outside[] = {{3, 0, 0}, {0, 3, 0}, {0, 0, 4}, {-1, 0, 0}, {0, 0, -1}};
    for (const auto& i : outside) {
        SCOPED_TRACE(testing::Message() << i[0] << ", " << i[1] << ", " << i[2]);
        EXPECT_FALSE(a.InRange(i[0], i[1], i[2]));
        try {
            a.at(i[0], i[1], i[2]);
            ADD_FAILURE() << "no error";
        } catch (const KelvoError& e) {
            EXPECT_EQ(e.number, kelvo_err::SubscriptOutOfRange);
        }
        EXPECT_THROW(std::as_const(a).at(i[0], i[1], i[2]), KelvoError);
    }
    EXPECT_EQ(a.AllocatedRows(), 0u);
    EXPECT_NO_THROW(a.at(2, 2, 3) = 1);
    EXPECT_EQ(std::as_const(a).at(2, 2, 3), 1);
}

TEST(RowArray, SwapAndRemoveIndexMoveTheSameElementsAsOnMArray) {
    for (int dim = 1; dim <= 3; ++dim) {
        SCOPED_TRACE(testing::Message() << "dimension " << dim);
        Twins t;
        SwapIndex(t.dense, dim, 0, 2);
        SwapIndex(t.rows, dim, 0, 2);
        ExpectSame(t.dense, std::as_const(t.rows));

        // Removing index 1: later entries move down one place.
        Twins r;
        RemoveIndex(r.rows, dim, 1);
        Bounds ub{2, 2, 3};
        --ub[dim - 1];
        MArray<int, 3> expected(ub[0], ub[1], ub[2]);
        for (int i = 0; i <= ub[0]; ++i)
            for (int j = 0; j <= ub[1]; ++j)
                for (int k = 0; k <= ub[2]; ++k) {
                    std::array<int, 3> from{i, j, k};
                    if (from[dim - 1] >= 1) ++from[dim - 1];
                    expected(i, j, k) = r.dense(from[0], from[1], from[2]);
                }
        ExpectSame(expected, std::as_const(r.rows));
    }
    // An index outside the dimension leaves the array as it was.
    Twins t;
    RemoveIndex(t.rows, 2, 3);
    ExpectSame(t.dense, std::as_const(t.rows));
}

}  // namespace
