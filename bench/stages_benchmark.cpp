// The four CPU stages of a frame (clock, path, trail, sample) at the ring's steady state, with
// the clock scripted so that 30 s of history builds up in a moment. This binary counts every
// call of operator new; a benchmark whose timed loop allocates reports an error.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "app/simulation.h"
#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"
#include "path/path_segments.h"
#include "support/scripted_clock.h"
#include "support/simulation_start.h"
#include "trail/sample_geometry.h"
#include "trail/trail_ring.h"

namespace {
std::uint64_t allocations = 0;

void* counted_allocation(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return counted_allocation(size);
}
void* operator new[](std::size_t size) {
    return counted_allocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

int live_slots() {
    return ((trail_head - trail_tail) & trail_index_mask) + 1;
}

// Start-up as the program does it, then 40 s of frames of the given length: past the 30 s
// lifetime, so slots expire at the tail as fast as they open at the head.
void reach_steady_state(std::uint32_t frame_milliseconds) {
    start_simulation_at(1000000);
    for (std::uint32_t elapsed = 0; elapsed < 40000; elapsed += frame_milliseconds) {
        scripted_milliseconds += frame_milliseconds;
        advance_simulation();
    }
}

void report(benchmark::State& state, std::uint64_t allocations_before) {
    const std::uint64_t allocated = allocations - allocations_before;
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
    reach_steady_state(frame_milliseconds);
    const std::uint64_t allocations_before = allocations;
    for (auto _ : state) {
        scripted_milliseconds += frame_milliseconds;
        advance_simulation();
    }
    report(state, allocations_before);
}
BENCHMARK(BM_CpuStagesOfAFrame)->Arg(1)->Arg(16);

// The stages one at a time, at 1 ms frames. Where a stage needs time to move on without the
// clock stage, `now` is stepped directly.
void BM_UpdateNow(benchmark::State& state) {
    reach_steady_state(1);
    const std::uint64_t allocations_before = allocations;
    for (auto _ : state) {
        scripted_milliseconds += 1;
        update_now();
    }
    report(state, allocations_before);
}
BENCHMARK(BM_UpdateNow);

void BM_AdvancePath(benchmark::State& state) {
    reach_steady_state(1);
    const std::uint64_t allocations_before = allocations;
    for (auto _ : state) {
        now += 0.001;
        advance_path();
    }
    report(state, allocations_before);
}
BENCHMARK(BM_AdvancePath);

void BM_UpdateTrail(benchmark::State& state) {
    reach_steady_state(1);
    const std::uint64_t allocations_before = allocations;
    for (auto _ : state) {
        now += 0.001;
        update_trail();
    }
    report(state, allocations_before);
}
BENCHMARK(BM_UpdateTrail);

void BM_ComputeSample(benchmark::State& state) {
    reach_steady_state(1);
    const std::uint64_t allocations_before = allocations;
    for (auto _ : state) {
        compute_sample();
    }
    report(state, allocations_before);
}
BENCHMARK(BM_ComputeSample);

}  // namespace

BENCHMARK_MAIN();
