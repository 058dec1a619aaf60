#include "frame/frame_sequence.h"

#include <cstdint>

#include "frame/simulation.h"
#include "render/fixed_render_state.h"
#include "render/ribbon_renderer.h"

void start_frames(std::uint32_t seed_offset) {
    set_fixed_render_state();
    // Also fixes pi and epsilon, which nothing reads before it.
    start_simulation(seed_offset);
}

void draw_next_frame(const FrameSurface& surface) {
    advance_simulation();
    render_ribbon(surface);
}
