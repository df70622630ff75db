#pragma once
// What the Seqforge window holds: the loaded YSGs, their member codes and
// year-type multipliers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "seqforge/year_types.h"

namespace seqforge {

inline constexpr int kMinCode = 1000;
inline constexpr int kMaxCode = 9999;

struct Ysg {
    std::string name;
    std::array<float, kNumYearTypes + 1> shares{};   // YsgShares, types 1..5
    std::vector<int> members;                        // rows of MemberCodes, in file order
};

struct SeqforgeData {
    std::string FilePrefix;
    std::vector<Ysg> ysgs = std::vector<Ysg>(1);                 // 1..YsgCount
    std::vector<int16_t> MemberCodes = std::vector<int16_t>(1);  // row 0 unused
    std::vector<int> CodeRow = std::vector<int>(kMaxCode + 1, 0);
    // YtmMults per member row, year types 1..5; 0 until a YTM file gives them.
    std::vector<std::array<float, kNumYearTypes + 1>> YtmMults =
        std::vector<std::array<float, kNumYearTypes + 1>>(1);

    int YsgCount() const { return static_cast<int>(ysgs.size()) - 1; }

    // The row of a code, given the next row when first met.
    int RowOfCode(int code);
    // Load New YSG: forgets the YSGs and every multiplier; code rows stay.
    void ForgetYsgs();
};

}  // namespace seqforge
