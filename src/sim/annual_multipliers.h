#pragma once
// Annual multipliers during a run: at the start of every simulation the
// run's table SimulationAnnualMults (timestep 0..gYears by type index) is
// filled as the project's sequencing option gMCSequence says:
//   0 gAnnualMults in its stored order, the same in every simulation;
//   1 the years of gAnnualMults shuffled anew for every simulation;
//   2 the next section of the MCM file (gProjectFiles slot 7), which stays
//     open from simulation 1 to the last; a file with fewer sections than
//     simulations is read again from its start;
//   3 the simulation's temporal multipliers (gTemporalMults).
// Modes 2 and 3 leave the simulation's multipliers in gAnnualMults.
#include <cstdint>
#include <memory>
#include <vector>

struct Model;
struct RunSettings;

namespace textio {
class TextReader;
}

namespace sim {

struct SimState;

// Sorts keys(1..n) ascending by heapsort, moving years(1..n) with them.
void HeapSortKeys(int n, std::vector<float>& keys, std::vector<int16_t>& years);

class AnnualMultipliers {
public:
    AnnualMultipliers();
    ~AnnualMultipliers();

    // LoadAnnualMultipliers for simulation s (1-based). Errors are raised
    // with their own number and a description that says where the MCM file
    // was looked for when it is missing.
    void LoadAnnualMultipliers(Model& m, const RunSettings& rs, SimState& st, int16_t s);

    // The MCM file is open (between simulation 1 and the last).
    bool mcmOpen() const { return mcm_ != nullptr; }

private:
    void Load(Model& m, const RunSettings& rs, SimState& st, int16_t s);
    void ReadMCMSection(Model& m, const RunSettings& rs, int16_t s);

    std::unique_ptr<textio::TextReader> mcm_;
};

}  // namespace sim
