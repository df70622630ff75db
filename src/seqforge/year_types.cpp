/*
 * Fills rows of year types, 1 to 5, either by independent weighted draws or by a quiet, pre,
 * outbreak, post cycle. Both ways take one row of years and one shared Rng, and each call consumes
 * draws in order. The cycle is a small state machine whose counters persist from year to year
 * within one row.
 */
#include "seqforge/year_types.h"

#include "platform/textio.h"

namespace seqforge {

// Holds exactly ysgs × sequences × years cells, all 0. The header's index() shifts each index down
// by one, so no slots are spent on index 0.
YearTypeTable::YearTypeTable(int ysgs, int sequences, int years)
    : ysgs_(ysgs), sequences_(sequences), years_(years),
      cells_(static_cast<size_t>(ysgs) * sequences * years, int16_t{0}) {}

// Only shares[1..5] are read. With shares 0.1, 0.2, 0.4, 0.2, 0.1 and r = 0.35, the running sums
// are 0.1, 0.3, 0.7, and the result is 3 (Normal). A draw above the total of the shares yields
// Severe.
int16_t RandomYearType(const float shares[kNumYearTypes + 1], float r) {
    float sum = 0.0f;
    for (int k = 1; k <= kNumYearTypes; ++k) {
        sum += shares[k];
        if (sum >= r) return static_cast<int16_t>(k);
    }
    return Severe;
}

void GenerateRandomYears(const float shares[kNumYearTypes + 1], Rng& rng, int16_t* years,
                         int count) {
    for (int t = 0; t < count; ++t) years[t] = RandomYearType(shares, rng.Next());
}

namespace {

enum class Phase { Quiet, Pre, Outbreak, Post };

// The parameters lie within 16 bits, so the rounded draws do too. Counters
// are 32-bit: in 16 bits a long quiet run after a large Last outbreak
// value would overflow, and the comparisons give the same answers either way.
struct OutbreakCycle {
    const OutbreakParams& p;
    Rng& rng;
    Phase phase = Phase::Quiet;
    int32_t sinceLast = 0;
    int32_t interval = 0;
    int32_t outbreakLength = 0;
    int32_t outbreakYears = 0;
    int32_t phaseYears = 0;

    // The draw is min + (max - min) × r, rounded by CInt; for example min 5, max 9, r 0.5 gives 7.
    // When max is below min, max is used and no draw is taken.
    void DrawInterval() {
        if (p.maxInterval >= p.minInterval)
            interval = textio::CInt(static_cast<float>(p.maxInterval - p.minInterval) * rng.Next() +
                                    static_cast<float>(p.minInterval));
        else
            interval = p.maxInterval;
    }
    void DrawOutbreakLength() {
        if (p.maxOutbreak >= p.minOutbreak)
            outbreakLength =
                textio::CInt(static_cast<float>(p.maxOutbreak - p.minOutbreak) * rng.Next() +
                             static_cast<float>(p.minOutbreak));
        else
            outbreakLength = p.maxOutbreak;
    }

    // First decides whether the current phase ends, then returns this year's type and advances
    // that phase's counter. Quiet years give Normal, pre and post years give High, and outbreak
    // years give Severe.
    int16_t NextYear() {
        switch (phase) {
        case Phase::Pre:
            // Pre begins with phaseYears = 1 and counts up each year, so prePost = 2 gives two
            // High years before the outbreak.
            if (phaseYears > p.prePost) {
                phase = Phase::Outbreak;
                outbreakYears = 0;
                phaseYears = 0;
            }
            break;
        case Phase::Post:
            if (phaseYears > p.prePost) {
                phase = Phase::Quiet;
                phaseYears = 0;
            }
            break;
        case Phase::Outbreak:
            if (p.minOutbreak <= outbreakYears && outbreakYears <= p.maxOutbreak &&
                outbreakYears >= outbreakLength) {
                phase = Phase::Post;
                phaseYears = 1;
                // The quiet count restarts above zero; for example 5 outbreak years with prePost 2
                // give 5/2 + 1 + 4 = 7.
                sinceLast = outbreakYears / 2 + 1 + 2 * p.prePost;
                DrawInterval();
            }
            break;
        case Phase::Quiet:
            // Quiet ends only when the years since the last outbreak lie within the interval
            // bounds and reach the drawn interval.
            if (p.minInterval <= sinceLast && sinceLast <= p.maxInterval && sinceLast >= interval) {
                phase = Phase::Pre;
                outbreakYears = 0;
                phaseYears = 1;
                DrawOutbreakLength();
            }
            break;
        }
        // A Pre or Post phase just begun ends at once when there are no such years.
        if (phase == Phase::Pre && phaseYears > p.prePost) {
            phase = Phase::Outbreak;
            outbreakYears = 0;
            phaseYears = 0;
        } else if (phase == Phase::Post && phaseYears > p.prePost) {
            phase = Phase::Quiet;
            outbreakYears = 0;
            phaseYears = 0;
        }
        switch (phase) {
        case Phase::Pre:
        case Phase::Post:
            ++phaseYears;
            return High;
        case Phase::Outbreak:
            ++outbreakYears;
            return Severe;
        case Phase::Quiet:
            break;
        }
        // Only quiet years advance the count since the last outbreak.
        ++sinceLast;
        return Normal;
    }
};

}  // namespace

// The row starts quiet, with sinceLast set to the Last outbreak value. For example, Last 3 with
// both interval bounds 5 gives two Normal years, and the third call starts Pre.
void GenerateOutbreakYears(const OutbreakParams& p, Rng& rng, int16_t* years, int count) {
    OutbreakCycle cycle{p, rng};
    cycle.sinceLast = p.lastOutbreak;
    cycle.DrawInterval();
    for (int t = 0; t < count; ++t) years[t] = cycle.NextYear();
}

}  // namespace seqforge
