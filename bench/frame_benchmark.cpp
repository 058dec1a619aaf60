// Frame cost in a real window: the program's real start-up and frames, timed against a frame
// that only clears and swaps, in the same run and the same window.
//
// The program starts as usual, and the timing takes over where the toolkit's main loop would
// begin. The clock is scripted, so the ring reaches its steady state (about 500 live slots) in a
// fraction of a second instead of 30.
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/clock.h"
#include "frame/simulation.h"
#include "path/path_segments.h"
#include "support/live_slots.h"
#include "support/scripted_clock.h"
#include "support/window_main_loop.h"
#include "trail/sample_geometry.h"
#include "trail/trail_ring.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int frames_per_block = 100;
constexpr int blocks = 15;

void clear_and_swap_frame() {
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
    glFlush();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds per frame over one block of frames.
template <typename Frame>
double time_block(Frame frame, int count) {
    glFinish();
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        frame();
    }
    glFinish();
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    return elapsed.count() / count;
}

// Runs where the toolkit's main loop would: the window exists and the start-up state is set.
int time_frames() {
    run_toolkit_events(50);  // let the window be mapped and exposed
    glutIdleFunc(nullptr);   // frames come only from the loops below
    for (int i = 0; i < 2000; ++i) {
        scripted_milliseconds += scripted_frame_milliseconds;
        advance_simulation();
    }
    for (int i = 0; i < 200; ++i) {
        draw_scripted_frame();
    }

    std::vector<double> full, clear_swap, stages;
    for (int block = 0; block < blocks; ++block) {
        full.push_back(time_block(draw_scripted_frame, frames_per_block));
        clear_swap.push_back(time_block(clear_and_swap_frame, frames_per_block));
        stages.push_back(time_block(
            [] {
                scripted_milliseconds += scripted_frame_milliseconds;
                advance_simulation();
            },
            20000));
    }
    const double full_ms = median(full);
    const double clear_swap_ms = median(clear_swap);
    const double stages_ms = median(stages);

    std::printf("window %dx%d, %d live slots\n", glutGet(GLUT_WINDOW_WIDTH),
                glutGet(GLUT_WINDOW_HEIGHT), live_slots());
    std::printf("full frame:          %.4f ms\n", full_ms);
    std::printf("clear and swap only: %.4f ms\n", clear_swap_ms);
    std::printf("ratio full / clear:  %.2f\n", full_ms / clear_swap_ms);
    std::printf("simulation stages:   %.6f ms (%.4f%% of a full frame)\n", stages_ms,
                100.0 * stages_ms / full_ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return run_vorlin_then(1000000, time_frames, argc, argv);
}
