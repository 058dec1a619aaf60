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

// A pointer into the ring as its slot, -1 for none, and back.
std::int32_t slot_of(const TrailSample* sample) {
    return sample != nullptr ? static_cast<std::int32_t>(sample - trail) : -1;
}
TrailSample* sample_in_slot(std::int32_t slot) {
    return slot >= 0 ? &trail[slot] : nullptr;
}

}  // namespace

// The macros' arguments are names, of a variable and of a member: no parentheses can go round
// them.
// NOLINTBEGIN(bugprone-macro-parentheses)
void save_simulation(SimulationState* state) {
#define VORLIN_SAVE_VARIABLE(name) copy_variable(&state->name, name);
#define VORLIN_SAVE_SLOT(name, member) state->member = slot_of(name);
    VORLIN_SIMULATION_VARIABLES(VORLIN_SAVE_VARIABLE, VORLIN_SAVE_SLOT)
#undef VORLIN_SAVE_VARIABLE
#undef VORLIN_SAVE_SLOT
}

void restore_simulation(const SimulationState& state) {
#define VORLIN_RESTORE_VARIABLE(name) copy_variable(&name, state.name);
#define VORLIN_RESTORE_SLOT(name, member) name = sample_in_slot(state.member);
    VORLIN_SIMULATION_VARIABLES(VORLIN_RESTORE_VARIABLE, VORLIN_RESTORE_SLOT)
#undef VORLIN_RESTORE_VARIABLE
#undef VORLIN_RESTORE_SLOT
}
// NOLINTEND(bugprone-macro-parentheses)

void start_simulation_in(SimulationState* state, std::uint32_t seed_offset) {
    // All zero, as the program's state is when a process starts: the start-up sets only part of
    // it and relies on the rest being zero (the first slot's vertices, for one).
    *state = SimulationState{};
    // Zero would name slot 0 as the current sample; -1 restores to null.
    state->current_slot = -1;
    // Must come before the start, which would otherwise build on what another ribbon left in the
    // static variables.
    restore_simulation(*state);
    start_simulation(seed_offset);
    save_simulation(state);
}
