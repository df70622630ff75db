#pragma once
// The annual multiplier generator: the working state of the View and
// Generate Multipliers window and its Generate, Normalize, Remove and OK
// operations, plus the options record's dialog rules.
#include <functional>
#include <string>
#include <vector>

#include "core/model/Model.h"

namespace annual {

// gMultOptions positions.
inline constexpr int OptYears = 0, OptScope = 1, OptCriterion = 2, OptNormalization = 3;

class AnnualMultGenerator {
public:
    // Uniform draws in [0, 1); the program-wide generator unless replaced.
    explicit AnnualMultGenerator(std::function<float()> uniform = {});

    // Form_Load: working state from gAnnualMults.
    void Load();

    // What the window tells the generator.
    int selectedGroup = 0;  // dcYSG entry's group index, 0 none
    struct TypeEntry {
        int type;
        bool selected;
    };
    std::vector<TypeEntry> listType;
    bool normEnabled = true;
    bool redrawEnabled = true;
    bool turnOff = false;  // MenuMultOff checked

    // Working state.
    MArray<Var, 2> MultSequence, NormSequence;  // (year 0..1000, t)
    MArray<I16, 2> YearTypeSequence;            // (group, year)
    MArray<I16, 2> YearTypeCounts;              // (group, 0..5)
    MArray<Flag, 1> YTSRead, MultsRead, NormsRead;
    bool HasYearTypes = false;
    bool MCRunning = false;
    I16 MCIteration = 0;

    // The dcYSG entries: group names 1..G.
    std::vector<std::string> GroupNames() const;
    // The member entries of a group (dcYSG_Click).
    std::vector<int> GroupMembers(int y) const;

    // False when Generate was refused or cancelled.
    bool Generate();
    void Normalize();
    void Remove();
    // True when the window closes.
    bool OK();

    double GenRandom();
    std::string GetDeviation();
    int NormalizationPeriod() const;
    int Years() const;

private:
    int DrawYearType(int y);
    std::function<float()> uniform_;
};

// The "Multiplier Options" dialog's choices and their rules.
struct MultOptionsChoice {
    int scope = 0, criterion = 0, norm = 0;
    bool baseOnTarget = false;
    std::string years;
    static MultOptionsChoice Load();
    // Stores into gMultOptions; returns the Generate caption, and sets
    // disableNorm when normalization is exactly 2.
    std::string Store(bool& disableNorm) const;
};

std::string GenerateCaption(int scope);

}  // namespace annual
