// The software rasteriser's threads for a paced front end: by the pixels it fills a second, at
// least one, the driver's own count when unpaced or beyond the most it asks for.
#include <gtest/gtest.h>

#include <cstdint>

#include "saver_rules/rasteriser_threads.h"

namespace {

TEST(RasteriserThreads, ByThePixelsFilledASecond) {
    struct Case {
        int width;
        int height;
        std::int64_t delay;
        int threads;
    };
    const int driver = driver_rasteriser_threads;
    const Case cases[] = {
        // At the default pace: one thread up to about 2560 x 1600, two at 3840 x 2160, the
        // sizes the benchmark measures.
        {640, 480, 30000, 1},
        {1280, 1024, 30000, 1},
        {1920, 1080, 30000, 1},
        {2560, 1600, 30000, 1},  // 136.5 million pixels a second
        {3440, 1440, 30000, 2},  // 165.1 million
        {3840, 2160, 30000, 2},  // 276.5 million
        {5120, 2880, 30000, 4},  // 491.5 million
        {7680, 4320, 30000, 8},  // 1106 million
        // One thread's share exactly, and one row of pixels more.
        {3000, 1500, 30000, 1},
        {3000, 1501, 30000, 2},
        // Faster paces need more, slower ones fewer.
        {1280, 1024, 10000, 1},  // 131 million
        {3840, 2160, 16667, 4},
        {3840, 2160, 10000, 6},
        {3840, 2160, 100000, 1},
        {7680, 4320, 10000000, 1},
        // Beyond eight threads, and without a delay, the driver's own count.
        {7680, 4320, 16667, driver},
        {32767, 32767, 1, driver},  // the largest X window, no overflow
        {65535, 65535, 10000000, 3},
        // Sides no picture has, as a compositor might claim them: no overflow either.
        {65536, 1, 10000000, driver},
        {2147483647, 2147483647, 10000000, driver},
        {1280, 1024, 0, driver},
        {640, 480, 0, driver},
        // A window not yet given a size still gets one.
        {0, 0, 30000, 1},
        {0, 480, 30000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " at " << c.delay << " us");
        EXPECT_EQ(rasteriser_threads(c.width, c.height, c.delay), c.threads);
    }
}

// Several outputs drawn by one context: their pixels together.
TEST(RasteriserThreads, BySeveralSurfacesTogether) {
    struct Case {
        std::int64_t pixels;
        std::int64_t delay;
        int threads;
    };
    const int driver = driver_rasteriser_threads;
    const std::int64_t largest = std::int64_t{65535} * 65535;
    const Case cases[] = {
        {2 * 1920 * 1080, 30000, 1},  // 138.2 million pixels a second
        {2 * 2560 * 1600, 30000, 2},  // 273.1 million
        {3 * 3840 * 2160, 30000, 6},
        {640 * 480 + 3840 * 2160, 30000, 2},
        {0, 30000, 1},
        {-5, 30000, 1},
        {largest, 10000000, 3},
        {16 * largest, 10000000, driver},
        {16 * largest + 1, 10000000, driver},
        {2 * 1920 * 1080, 0, driver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " pixels at " << c.delay << " us");
        EXPECT_EQ(rasteriser_threads_for_pixels(c.pixels, c.delay), c.threads);
    }
    // One surface alone counts as its own size does.
    EXPECT_EQ(rasteriser_threads_for_pixels(3840 * 2160, 30000),
              rasteriser_threads(3840, 2160, 30000));
}

}  // namespace
