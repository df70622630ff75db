// The run's temporal multipliers when the project has none: the table keeps
// no elements, and a simulation reads what a table of ones would give it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted_host.h"
#include "sim/annual_multipliers.h"
#include "sim/sim_state.h"
#include "sim/sim_test_model.h"
#include "store/TemporalMultiplierTable.h"

using namespace simtest;

namespace {

// The simulation's multipliers (timestep 0..years by type 0..types) after
// the temporal sequencing read them.
std::vector<float> SimulationMultipliers(int16_t s) {
    ScriptedHost host;
    sim::SimState st;
    st.annualTypes = model().gNumTransTypes + 1;
    st.SimulationAnnualMults.assign(1001 * size_t(st.annualTypes), 7.0f);
    sim::AnnualMultipliers annual;
    annual.LoadAnnualMultipliers(model(), runSettings(), st, s);
    return {st.SimulationAnnualMults.begin(),
            st.SimulationAnnualMults.begin() + (runSettings().gYears + 1) * st.annualTypes};
}

TEST(TemporalTable, WithoutElementsTheRunReadsATableOfOnes) {
    FreshModel(3);
    SetRun(6, 4, 10, 3.0f);
    runSettings().gMCSequence = 3;
    RedimTemporalMultipliers(4, 6, 3, 0);
    ASSERT_TRUE(model().gTemporalMults.Empty());
    const std::vector<float> without = SimulationMultipliers(4);

    RedimTemporalMultipliers(0, 0, 0, 1);  // the same ones, with elements
    ASSERT_FALSE(model().gTemporalMults.Empty());
    EXPECT_EQ(SimulationMultipliers(4), without);
    EXPECT_EQ(without[size_t(6 * 4 + 3)], 1.0f);
    EXPECT_EQ(without[0], 0.0f);
}

}  // namespace
