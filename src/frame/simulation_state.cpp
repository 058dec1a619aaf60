#include "frame/simulation_state.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "frame/simulation.h"
#include "frame/simulation_variables.h"
#include "trail/trail_ring.h"

namespace {

// Bytes as they are: the ribbon comes back bit for bit, arrays as well as single values.
template <typename Variable>
void copy_variable(Variable* to, const Variable& from) {
    static_assert(std::is_trivially_copyable_v<Variable>, "a simulation variable is plain data");
    std::memcpy(to, &from, sizeof from);
}

}  // namespace

void save_simulation(SimulationState* state) {
#define VORLIN_SAVE_VARIABLE(name) copy_variable(&state->name, name);
#define VORLIN_SAVE_SLOT(name, member) \
    state->member = name != nullptr ? static_cast<std::int32_t>(name - trail) : -1;
    VORLIN_SIMULATION_VARIABLES(VORLIN_SAVE_VARIABLE, VORLIN_SAVE_SLOT)
#undef VORLIN_SAVE_VARIABLE
#undef VORLIN_SAVE_SLOT
}

void restore_simulation(const SimulationState& state) {
#define VORLIN_RESTORE_VARIABLE(name) copy_variable(&name, state.name);
#define VORLIN_RESTORE_SLOT(name, member) name = state.member >= 0 ? &trail[state.member] : nullptr;
    VORLIN_SIMULATION_VARIABLES(VORLIN_RESTORE_VARIABLE, VORLIN_RESTORE_SLOT)
#undef VORLIN_RESTORE_VARIABLE
#undef VORLIN_RESTORE_SLOT
}

void start_simulation_in(SimulationState* state, std::uint32_t seed_offset) {
    // All zero, as the program's state is when a process starts: the start-up sets only part of
    // it and relies on the rest being zero (the first slot's vertices, for one).
    *state = SimulationState{};
    state->current_slot = -1;
    restore_simulation(*state);
    start_simulation(seed_offset);
    save_simulation(state);
}
