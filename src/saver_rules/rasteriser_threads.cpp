#include "saver_rules/rasteriser_threads.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>

int rasteriser_threads(int width, int height, std::int64_t delay_microseconds) {
    if (delay_microseconds <= 0) {
        return driver_rasteriser_threads;
    }
    if (width <= 0 || height <= 0) {
        return 1;
    }
    // Sides within 16 bits, as X has them: whole pixels a second are then far from
    // overflowing. No real picture is larger; should a compositor claim one, the driver's count.
    constexpr int longest_side = 65535;
    if (width > longest_side || height > longest_side) {
        return driver_rasteriser_threads;
    }
    return rasteriser_threads_for_pixels(static_cast<std::int64_t>(width) * height,
                                         delay_microseconds);
}

int rasteriser_threads_for_pixels(std::int64_t pixels, std::int64_t delay_microseconds) {
    if (delay_microseconds <= 0) {
        return driver_rasteriser_threads;
    }
    if (pixels <= 0) {
        return 1;
    }
    // Sixteen of the largest pictures at most: pixels a second then stay far from overflowing.
    constexpr std::int64_t most_pixels = std::int64_t{16} * 65535 * 65535;
    if (pixels > most_pixels) {
        return driver_rasteriser_threads;
    }
    const std::int64_t pixels_per_second = pixels * 1000000 / delay_microseconds;
    const std::int64_t threads =
        (pixels_per_second + pixels_per_rasteriser_thread - 1) / pixels_per_rasteriser_thread;
    if (threads > most_rasteriser_threads) {
        return driver_rasteriser_threads;
    }
    return threads < 1 ? 1 : static_cast<int>(threads);
}

void choose_rasteriser_threads(int width, int height, std::int64_t delay_microseconds) {
    if (getenv("LP_NUM_THREADS") != nullptr) {
        return;
    }
    const int threads = rasteriser_threads(width, height, delay_microseconds);
    if (threads != driver_rasteriser_threads) {
        set_rasteriser_threads(threads);
    }
}

void set_rasteriser_threads(int threads) {
    // putenv keeps the string itself, so it lives in static storage.
    static char setting[32];
    if (std::snprintf(setting, sizeof setting, "LP_NUM_THREADS=%d", threads) > 0) {
        putenv(setting);
    }
}
