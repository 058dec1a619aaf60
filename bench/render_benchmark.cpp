// The render stage's own work per frame, with a graphics layer that does nothing: what the
// program itself spends on drawing, apart from the graphics library.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/clock.h"
#include "core/constants.h"
#include "render/ribbon_renderer.h"
#include "trail/trail_ring.h"

namespace {

// A 300 x 300 window whose swap does nothing.
int null_window_size() {
    return 300;
}
void null_swap() {}
const FrameSurface null_surface = {null_window_size, null_window_size, null_swap};

void BM_RenderStageOwnWork(benchmark::State& state) {
    pi = std::atan2(0.0, -1.0);
    now = 1000.0;
    trail_tail = 3;
    trail_head = (trail_tail + 500) & trail_index_mask;  // the steady state: 500 slots drawn
    for (auto _ : state) {
        render_ribbon(null_surface);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderStageOwnWork);

}  // namespace

BENCHMARK_MAIN();
