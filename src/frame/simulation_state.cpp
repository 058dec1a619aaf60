/*
 * Moves one ribbon's whole simulation between the static variables and a SimulationState, field by
 * field in both directions. The save and the restore mirror each other: a variable added to one
 * belongs in the other and in the struct, or one ribbon's value would carry over into the next.
 */
#include "frame/simulation_state.h"

#include <cstdint>
#include <cstring>

#include "core/clock.h"
#include "core/random.h"
#include "frame/simulation.h"
#include "path/path_segments.h"
#include "trail/trail_ring.h"

void save_simulation(SimulationState* state) {
    state->now = now;
    state->last_counter_reading = last_counter_reading;
    state->counter_wraps = counter_wraps;
    state->random_state = random_state;
    state->x_channel = x_channel;
    state->y_channel = y_channel;
    state->z_channel = z_channel;
    state->twist_channel = twist_channel;
    state->segment_start = segment_start;
    state->segment_end = segment_end;
    state->segment_t = segment_t;
    std::memcpy(state->trail, trail, sizeof trail);
    state->trail_tail = trail_tail;
    state->trail_head = trail_head;
    // The pointer becomes a slot number: &trail[5] is stored as 5 and null as -1, so the state
    // holds no address.
    state->current_slot =
        current_sample != nullptr ? static_cast<std::int32_t>(current_sample - trail) : -1;
    std::memcpy(state->ribbon_vertices, ribbon_vertices, sizeof ribbon_vertices);
    std::memcpy(state->ribbon_normals, ribbon_normals, sizeof ribbon_normals);
}

void restore_simulation(const SimulationState& state) {
    now = state.now;
    last_counter_reading = state.last_counter_reading;
    counter_wraps = state.counter_wraps;
    random_state = state.random_state;
    x_channel = state.x_channel;
    y_channel = state.y_channel;
    z_channel = state.z_channel;
    twist_channel = state.twist_channel;
    segment_start = state.segment_start;
    segment_end = state.segment_end;
    segment_t = state.segment_t;
    std::memcpy(trail, state.trail, sizeof trail);
    trail_tail = state.trail_tail;
    trail_head = state.trail_head;
    // Slot 0 is a real sample, so only a negative slot gives null.
    current_sample = state.current_slot >= 0 ? &trail[state.current_slot] : nullptr;
    std::memcpy(ribbon_vertices, state.ribbon_vertices, sizeof ribbon_vertices);
    std::memcpy(ribbon_normals, state.ribbon_normals, sizeof ribbon_normals);
}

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
