#pragma once
// The order in which the file writers list a class's probabilistic
// transitions: by destination class, then internal type number, then
// minimum age in region 1; ties keep their entered order. The pathway
// arrays are not moved.
#include <cstdint>
#include <vector>

// Order must have elements 1..gClassPathCount(PVT, ClassIndex) (and element
// 1 in any case); it is grown when shorter. gCurPathToClass must be current.
void OrderPathways(int16_t PVT, int16_t ClassIndex, std::vector<int16_t>& Order);
