#pragma once

#include <cstdint>

// Sizes and positions as the compositor gives them and as the program draws them, as pure
// arithmetic. A surface's size and the pointer's position are in logical pixels; a buffer is
// drawn at the output's own pixels, the logical size times the output's scale, so the picture
// is sharp at scale 2.

struct PixelSize {
    int width;
    int height;
};

// The window's size when the compositor leaves it to the program (a configure of 0 by 0), as the
// X saver's own window opens.
constexpr PixelSize default_window_size = {640, 480};

// Bounds that keep every product below in range whatever the compositor sends.
constexpr int largest_logical_extent = 32767;
constexpr int largest_scale = 16;

// The logical size to use for a configure of `width` by `height`: a 0 takes the fallback's
// extent (the window's last size, or the default), and sizes are kept to 1 ...
// largest_logical_extent.
PixelSize configured_size(std::uint32_t width, std::uint32_t height, PixelSize fallback);

// The scale to draw at from what the compositor reports (wl_output's scale): 1 ... largest_scale.
int drawing_scale(std::int32_t reported_scale);

// The buffer's size in pixels for a logical size at a scale: both times the scale, so it is a
// whole multiple of the scale, as the compositor requires.
PixelSize buffer_size(PixelSize logical, int scale);

// A pointer position given in a surface as wl_fixed_t (24.8 fixed point, as the compositor sends
// it), on an output at (output_x, output_y) in the desktop's layout, as a whole pixel in the
// layout: the fixed value rounded toward minus infinity, then offset by the output's place, and
// kept within +-2^30 so that the pointer rule's distances stay in range. The saver's pointer rule
// compares such positions across outputs.
struct LayoutPoint {
    int x;
    int y;
};
LayoutPoint pointer_in_layout(std::int32_t output_x, std::int32_t output_y, std::int32_t fixed_x,
                              std::int32_t fixed_y);
