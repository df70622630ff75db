#pragma once
// Storing new start and end ages of a class, offering to move the age
// windows of the class's own probabilistic transitions along.
#include <cstdint>
#include <string>

// The question of the deterministic grid for the class named by letters.
std::string DetermAgeQuestion(const std::string& letters);

// Asks prompt (Yes, No, Cancel; titled "Warning"). Yes: in every region,
// the class's transitions whose minimum age equals the old start age take
// the new start, and those whose maximum age equals the old end age take
// the new end. Yes or No then store the class's ages and set its box's age
// caption. Cancel changes nothing and, when given, puts the old ages back
// into the caller's cells. Returns false on Cancel.
bool UpdateClassAgeBoundaries(int16_t cls, int16_t newStart, int16_t newEnd, const std::string& prompt,
                              std::string* startCell = nullptr, std::string* endCell = nullptr);
