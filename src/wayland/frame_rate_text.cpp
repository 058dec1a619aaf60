#include "wayland/frame_rate_text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "render/overlay_text.h"
#include "saver_rules/frame_rate_meter.h"

namespace {

// Glyphs of 5 by 7 pixels, a row a byte with the leftmost pixel in bit 4, top row first.
constexpr int glyph_width = 5;
constexpr int glyph_height = 7;
constexpr int glyph_advance = 6;
// Each glyph pixel is this many logical pixels square: about the X saver's 6 by 13 font.
constexpr int pixel_size = 2;

struct Glyph {
    char character;
    std::uint8_t rows[glyph_height];
};

constexpr Glyph glyphs[] = {
    {'0', {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}},
    {'1', {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}},
    {'3', {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e}},
    {'4', {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}},
    {'5', {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e}},
    {'6', {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}},
    {'7', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}},
    {'9', {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c}},
    {'f', {0x06, 0x09, 0x08, 0x1c, 0x08, 0x08, 0x08}},
    {'p', {0x00, 0x00, 0x1e, 0x11, 0x1e, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0f, 0x10, 0x0e, 0x01, 0x1e}},
};

// The space, and anything without a glyph, is left blank: nullptr.
const Glyph* glyph_of(char character) {
    const Glyph* glyph =
        std::find_if(std::begin(glyphs), std::end(glyphs),
                     [character](const Glyph& g) { return g.character == character; });
    return glyph != std::end(glyphs) ? glyph : nullptr;
}

// The text's lit pixels as squares of `block` buffer pixels, its top left corner at (left, top)
// with y growing downward, in a projection of the buffer's pixels with y growing upward.
void draw_text(const char* text, int left, int top, int block, int height) {
    glBegin(GL_QUADS);
    for (int index = 0; text[index] != '\0'; ++index) {
        const Glyph* glyph = glyph_of(text[index]);
        if (glyph == nullptr) {
            continue;
        }
        const int glyph_left = left + index * glyph_advance * block;
        for (int row = 0; row < glyph_height; ++row) {
            for (int column = 0; column < glyph_width; ++column) {
                if ((glyph->rows[row] & (0x10 >> column)) == 0) {
                    continue;
                }
                const int x = glyph_left + column * block;
                const int y = height - (top + row * block);  // the square's top edge
                glVertex2i(x, y);
                glVertex2i(x + block, y);
                glVertex2i(x + block, y - block);
                glVertex2i(x, y - block);
            }
        }
    }
    glEnd();
}

}  // namespace

void draw_frame_rate_text(FrameRateMeter* meter, int width, int height, int scale,
                          std::int64_t now) {
    char text[32];
    if (frame_rate_figure(meter, now, text, sizeof text) == 0 || width <= 0 || height <= 0) {
        return;
    }
    begin_overlay_text(width, height);
    draw_text(text, overlay_text_margin * scale, overlay_text_margin * scale, pixel_size * scale,
              height);
    end_overlay_text();
}
