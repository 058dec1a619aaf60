#pragma once

#include <cstdint>

#include "path/path_segments.h"
#include "trail/trail_ring.h"

// Several ribbons in one process, one per screen of a front end that covers every monitor or
// output with a window of its own. The simulation keeps its state in the layers' static
// variables, one ribbon's worth; a front end with several keeps each ribbon's copy in a
// SimulationState of its own and brings it into those variables for that ribbon's frame. Each
// ribbon then runs exactly as it would alone in a process of its own, from its own seed. Its
// members are grouped by layer; the 8 bytes of padding that this order costs on Windows, of
// about 100 KB, are left.
struct SimulationState {  // NOLINT(clang-analyzer-optin.performance.Padding)
    // The clock's reading and its wraps.
    double now;
    std::uint32_t last_counter_reading;
    std::uint32_t counter_wraps;
    // The random source.
    std::uint32_t random_state;
    // The path.
    PathChannel x_channel;
    PathChannel y_channel;
    PathChannel z_channel;
    PathChannel twist_channel;
    double segment_start;
    double segment_end;
    double segment_t;
    // The ring and its arrays; the current sample as its slot, -1 before the first frame.
    TrailSample trail[trail_size];
    std::int32_t trail_tail;
    std::int32_t trail_head;
    std::int32_t current_slot;
    double ribbon_vertices[2 * trail_size][3];
    double ribbon_normals[2 * trail_size][3];
};

// Copies the ribbon now in the static variables into `state`.
void save_simulation(SimulationState* state);

// Makes `state` the ribbon the static variables hold, for its next frame.
void restore_simulation(const SimulationState& state);

// Starts a new ribbon in `state` as a process that has just begun would (its variables all zero,
// then the simulation's start, seeded from the clock's whole seconds plus `seed_offset`), and
// leaves it in the static variables too.
void start_simulation_in(SimulationState* state, std::uint32_t seed_offset);
