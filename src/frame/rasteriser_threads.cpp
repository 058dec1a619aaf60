#include "frame/rasteriser_threads.h"

#include <cstdint>

int rasteriser_threads(int width, int height, std::int64_t delay_microseconds) {
    if (delay_microseconds <= 0) {
        return driver_rasteriser_threads;
    }
    if (width <= 0 || height <= 0) {
        return 1;
    }
    // Whole pixels a second; with the sides within 16 bits, as X has them, and the longest
    // delay this is far from overflowing.
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    const std::int64_t pixels_per_second = pixels * 1000000 / delay_microseconds;
    const std::int64_t threads =
        (pixels_per_second + pixels_per_rasteriser_thread - 1) / pixels_per_rasteriser_thread;
    if (threads > most_rasteriser_threads) {
        return driver_rasteriser_threads;
    }
    return threads < 1 ? 1 : static_cast<int>(threads);
}
