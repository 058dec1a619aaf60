#pragma once

#include <cstdint>

#include "frame/simulation_variables.h"

// Several ribbons in one process, one per screen of a front end that covers every monitor or
// output with a window of its own. The simulation keeps its state in the layers' static
// variables, one ribbon's worth; a front end with several keeps each ribbon's copy in a
// SimulationState of its own and brings it into those variables for that ribbon's frame. Each
// ribbon then runs exactly as it would alone in a process of its own, from its own seed. Its
// members are the variables of simulation_variables.h, of the same names and types, in that
// list's order; the 8 bytes of padding that this order costs on Windows, of
// about 100 KB, are left.
struct SimulationState {  // NOLINT(clang-analyzer-optin.performance.Padding)
// A name, declared as a member: no parentheses can go round it.
#define VORLIN_KEEP_VARIABLE(name) decltype(::name) name;  // NOLINT(bugprone-macro-parentheses)
#define VORLIN_KEEP_SLOT(name, member) std::int32_t member;
    VORLIN_SIMULATION_VARIABLES(VORLIN_KEEP_VARIABLE, VORLIN_KEEP_SLOT)
#undef VORLIN_KEEP_VARIABLE
#undef VORLIN_KEEP_SLOT
};

// Copies the ribbon now in the static variables into `state`.
void save_simulation(SimulationState* state);

// Makes `state` the ribbon the static variables hold, for its next frame.
void restore_simulation(const SimulationState& state);

// Starts a new ribbon in `state` as a process that has just begun would (its variables all zero,
// then the simulation's start, seeded from the clock's whole seconds plus `seed_offset`), and
// leaves it in the static variables too.
void start_simulation_in(SimulationState* state, std::uint32_t seed_offset);
