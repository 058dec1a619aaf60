/*
 * Clamps the compositor's sizes, scales and pointer positions before they are used as int, keeping
 * no state between calls.
 */
#include "wayland/surface_geometry.h"

#include <cstdint>

namespace {

constexpr std::int64_t largest_layout_coordinate = std::int64_t{1} << 30;

int logical_extent(std::uint32_t configured, int fallback) {
    // Widened to 64 bits, so a configured value above the int range stays positive and is capped
    // below; the fallback is clamped too.
    const std::int64_t extent = configured != 0 ? std::int64_t{configured} : std::int64_t{fallback};
    if (extent < 1) {
        return 1;
    }
    return extent > largest_logical_extent ? largest_logical_extent : static_cast<int>(extent);
}

// Whole pixels of a 24.8 fixed-point value, rounded toward minus infinity.
std::int64_t fixed_floor(std::int32_t fixed) {
    const std::int64_t value = fixed;
    // Division truncates toward zero, so negatives are negated and rounded up: -1 gives -1, -256
    // gives -1, -257 gives -2.
    return value >= 0 ? value / 256 : -((-value + 255) / 256);
}

int layout_coordinate(std::int32_t output, std::int32_t fixed) {
    // Summed in 64 bits, so it cannot overflow before the clamp.
    std::int64_t coordinate = std::int64_t{output} + fixed_floor(fixed);
    if (coordinate > largest_layout_coordinate) {
        coordinate = largest_layout_coordinate;
    } else if (coordinate < -largest_layout_coordinate) {
        coordinate = -largest_layout_coordinate;
    }
    return static_cast<int>(coordinate);
}

}  // namespace

PixelSize configured_size(std::uint32_t width, std::uint32_t height, PixelSize fallback) {
    // Each extent falls back alone: 0 by 600 over 640 by 480 gives 640 by 600.
    return {logical_extent(width, fallback.width), logical_extent(height, fallback.height)};
}

int drawing_scale(std::int32_t reported_scale) {
    if (reported_scale < 1) {
        return 1;
    }
    return reported_scale > largest_scale ? largest_scale : static_cast<int>(reported_scale);
}

PixelSize buffer_size(PixelSize logical, int scale) {
    // In range only for arguments already bounded: at most 32767 * 16 = 524272.
    return {logical.width * scale, logical.height * scale};
}

LayoutPoint pointer_in_layout(std::int32_t output_x, std::int32_t output_y, std::int32_t fixed_x,
                              std::int32_t fixed_y) {
    return {layout_coordinate(output_x, fixed_x), layout_coordinate(output_y, fixed_y)};
}
