/*
 * Wraps the single-ribbon frame in a restore and a save, so several ribbons take turns in the same
 * static variables without mixing their paths.
 */
#include "frame/several_ribbons.h"

#include <cstdint>

#include "frame/frame_sequence.h"
#include "frame/simulation_state.h"
#include "render/fixed_render_state.h"

void start_frames_in(SimulationState* ribbon, std::uint32_t seed_offset) {
    set_fixed_render_state();
    start_simulation_in(ribbon, seed_offset);
}

void draw_next_frame_of(SimulationState* ribbon, const FrameSurface& surface) {
    restore_simulation(*ribbon);
    draw_next_frame(surface);
    save_simulation(ribbon);
}
