#pragma once
// Year types, the generated year-type table and the two ways of filling it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rng.h"

namespace seqforge {

enum YearType : int16_t { VeryLow = 1, Low = 2, Normal = 3, High = 4, Severe = 5 };
inline constexpr int kNumYearTypes = 5;

// Outbreak parameters of one YSG column (grid rows 2 to 7), each within
// -32768..32767.
struct OutbreakParams {
    int32_t minOutbreak = 0;   // P2
    int32_t maxOutbreak = 0;   // P3
    int32_t minInterval = 0;   // P4
    int32_t maxInterval = 0;   // P5
    int32_t lastOutbreak = 0;  // P6
    int32_t prePost = 0;       // P7
};

// YearTypeSeq(y, s, t): YSG 1..ysgs, sequence 1..sequences, year 1..years;
// index 0 of each dimension is not used.
class YearTypeTable {
public:
    YearTypeTable() = default;
    // Throws std::bad_alloc when the table does not fit in memory.
    YearTypeTable(int ysgs, int sequences, int years);

    bool empty() const { return ysgs_ == 0; }
    int ysgs() const { return ysgs_; }
    int sequences() const { return sequences_; }
    int years() const { return years_; }

    int16_t operator()(int y, int s, int t) const { return cells_[index(y, s, t)]; }
    int16_t& operator()(int y, int s, int t) { return cells_[index(y, s, t)]; }
    // Years 1..years of (y, s), contiguous.
    int16_t* row(int y, int s) { return &cells_[index(y, s, 1)]; }

private:
    size_t index(int y, int s, int t) const {
        return (static_cast<size_t>(y - 1) * sequences_ + (s - 1)) * years_ + (t - 1);
    }
    int ysgs_ = 0, sequences_ = 0, years_ = 0;
    std::vector<int16_t> cells_;
};

// The year type of one draw in random mode.
int16_t RandomYearType(const float shares[kNumYearTypes + 1], float r);

// Random mode: one draw per year; the first type whose running sum of shares
// reaches the draw, type 5 when the draw exceeds them all.
void GenerateRandomYears(const float shares[kNumYearTypes + 1], Rng& rng, int16_t* years,
                         int count);

// Outbreak mode: the quiet, pre, outbreak and post cycle of one sequence.
void GenerateOutbreakYears(const OutbreakParams& p, Rng& rng, int16_t* years, int count);

}  // namespace seqforge
