/*
 * Keeps one program-wide SimState in a function-local static, built on first use; ResetSimState
 * swaps in a fresh one.
 */
#include "sim/sim_state.h"

#include <memory>

namespace sim {

namespace {
std::unique_ptr<SimState>& holder() {
    static std::unique_ptr<SimState> s = std::make_unique<SimState>();
    return s;
}
}  // namespace

SimState& simState() { return *holder(); }
void ResetSimState() { holder() = std::make_unique<SimState>(); }

}  // namespace sim
