// Sizes and pointer positions of the Wayland front end: the logical size a configure gives, the
// scale and the buffer's pixels, and where the pointer is in the desktop's layout.
#include <gtest/gtest.h>

#include <cstdint>

#include "wayland/surface_geometry.h"

namespace {

struct SizeCase {
    std::uint32_t width;
    std::uint32_t height;
    PixelSize fallback;
    PixelSize expected;
};

// A 0 leaves that extent to the program (the one it has); sizes stay within 1 to 32767 whatever
// the compositor sends.
TEST(SurfaceGeometry, ConfiguredSizeTakesTheFallbackForZeroAndStaysInRange) {
    const SizeCase cases[] = {
        {1280, 1024, {640, 480}, {1280, 1024}},
        {0, 0, {640, 480}, {640, 480}},
        {0, 300, {640, 480}, {640, 300}},
        {800, 0, {640, 480}, {800, 480}},
        {1, 1, {640, 480}, {1, 1}},
        {32767, 32767, {1, 1}, {32767, 32767}},
        {32768, 4000000000u, {1, 1}, {32767, 32767}},
        {0, 0, {0, -5}, {1, 1}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const PixelSize size = configured_size(c.width, c.height, c.fallback);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
    }
}

// The buffer is the logical size times the output's scale, at least 1 and at most 16; the
// largest logical size at the largest scale still fits an int.
TEST(SurfaceGeometry, BufferIsTheLogicalSizeTimesTheScale) {
    EXPECT_EQ(drawing_scale(1), 1);
    EXPECT_EQ(drawing_scale(2), 2);
    EXPECT_EQ(drawing_scale(3), 3);
    EXPECT_EQ(drawing_scale(0), 1);
    EXPECT_EQ(drawing_scale(-2), 1);
    EXPECT_EQ(drawing_scale(16), 16);
    EXPECT_EQ(drawing_scale(1000), 16);

    const PixelSize at_two = buffer_size({640, 480}, 2);
    EXPECT_EQ(at_two.width, 1280);
    EXPECT_EQ(at_two.height, 960);
    const PixelSize at_one = buffer_size({1280, 1024}, 1);
    EXPECT_EQ(at_one.width, 1280);
    EXPECT_EQ(at_one.height, 1024);
    const PixelSize largest =
        buffer_size(configured_size(4000000000u, 4000000000u, {1, 1}), drawing_scale(1 << 30));
    EXPECT_EQ(largest.width, 32767 * 16);
    EXPECT_EQ(largest.height, 32767 * 16);
}

struct PointCase {
    std::int32_t output_x;
    std::int32_t output_y;
    std::int32_t fixed_x;  // 24.8 fixed point, as wl_fixed_t
    std::int32_t fixed_y;
    int x;
    int y;
};

// Whole pixels toward minus infinity, moved by the output's place: the same physical move reads
// the same on any output, and positions on two outputs side by side are comparable.
TEST(SurfaceGeometry, PointerPositionsAreWholePixelsInTheLayout) {
    const PointCase cases[] = {
        {0, 0, 0, 0, 0, 0},
        {0, 0, 100 * 256, 50 * 256, 100, 50},
        {0, 0, 100 * 256 + 255, 50 * 256 + 128, 100, 50},  // fractions drop
        {640, 0, 3 * 256, 10 * 256, 643, 10},              // the second of two outputs
        {-1920, 0, 256, 0, -1919, 0},                      // an output left of the first
        {0, 0, -1, -256, -1, -1},                          // toward minus infinity
        {0, 0, -257, -512, -2, -2},
        {0, 1024, 0, 5 * 256 + 1, 0, 1029},
        // Far places are kept within +-2^30, so distances between them stay in range.
        {2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1, 1 << 30, -(1 << 30)},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "output at " << c.output_x << "," << c.output_y
                                        << ", fixed " << c.fixed_x << "," << c.fixed_y);
        const LayoutPoint point = pointer_in_layout(c.output_x, c.output_y, c.fixed_x, c.fixed_y);
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
    }
}

}  // namespace
