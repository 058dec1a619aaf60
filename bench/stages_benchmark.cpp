// The four CPU stages of a frame (clock, path, trail, sample) at the ring's steady state, with
// the clock scripted so that 30 s of history builds up in a moment. Every heap allocation is
// counted; a benchmark whose timed loop allocates reports an error.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"
#include "frame/simulation.h"
#include "path/path_segments.h"
#include "support/allocation_counter.h"
#include "support/live_slots.h"
#include "support/scripted_clock.h"
#include "support/simulation_start.h"
#include "trail/sample_geometry.h"
#include "trail/trail_ring.h"

namespace {

// Start-up as the program does it, then 40 s of frames of the given length: past the 30 s
// lifetime, so slots expire at the tail as fast as they open at the head.
void reach_steady_state(std::uint32_t frame_milliseconds) {
    start_simulation_at(1000000);
    for (std::uint32_t elapsed = 0; elapsed < 40000; elapsed += frame_milliseconds) {
        scripted_milliseconds += frame_milliseconds;
        advance_simulation();
    }
}

// Times `step` at the ring's steady state for frames of this length, with the live slots and
// the timed loop's allocations reported.
template <typename Step>
void time_at_steady_state(benchmark::State& state, std::uint32_t frame_milliseconds, Step step) {
    reach_steady_state(frame_milliseconds);
    start_counting_allocations();
    for (auto _ : state) {
        step();
    }
    const long allocated = stop_counting_allocations();
    state.counters["live_slots"] = live_slots();
    state.counters["allocations"] = static_cast<double>(allocated);
    if (allocated != 0) {
        state.SkipWithError("the stages allocated on the heap");
    }
}

// One whole frame's CPU work. The argument is the frame length in scripted milliseconds; 1 ms
// frames keep about 500 slots live, 16 ms frames (60 Hz) about 470.
void BM_CpuStagesOfAFrame(benchmark::State& state) {
    const auto frame_milliseconds = static_cast<std::uint32_t>(state.range(0));
    time_at_steady_state(state, frame_milliseconds, [frame_milliseconds] {
        scripted_milliseconds += frame_milliseconds;
        advance_simulation();
    });
}
BENCHMARK(BM_CpuStagesOfAFrame)->Arg(1)->Arg(16);

// The stages one at a time, at 1 ms frames. Where a stage needs time to move on without the
// clock stage, `now` is stepped directly.
void BM_UpdateNow(benchmark::State& state) {
    time_at_steady_state(state, 1, [] {
        scripted_milliseconds += 1;
        update_now();
    });
}
BENCHMARK(BM_UpdateNow);

void BM_AdvancePath(benchmark::State& state) {
    time_at_steady_state(state, 1, [] {
        now += 0.001;
        advance_path();
    });
}
BENCHMARK(BM_AdvancePath);

void BM_UpdateTrail(benchmark::State& state) {
    time_at_steady_state(state, 1, [] {
        now += 0.001;
        update_trail();
    });
}
BENCHMARK(BM_UpdateTrail);

void BM_ComputeSample(benchmark::State& state) {
    time_at_steady_state(state, 1, [] { compute_sample(); });
}
BENCHMARK(BM_ComputeSample);

}  // namespace

BENCHMARK_MAIN();
