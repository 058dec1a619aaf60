/*
 * Makes OpenGL display lists from the X server's "fixed" font, then draws the frame rate as text
 * with them. Preparing needs a current OpenGL context and comes first, since drawing uses the list
 * base and ascent it leaves behind.
 */
#include "xscreensaver/frame_rate_overlay.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdint>

#include "render/overlay_text.h"
#include "saver_rules/frame_rate_meter.h"

namespace {

GLuint list_base = 0;
int font_ascent = 0;
FrameRateMeter meter;

}  // namespace

bool prepare_frame_rate_overlay(Display* display) {
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (font == nullptr) {
        return false;
    }
    list_base = glGenLists(overlay_list_count);
    if (list_base != 0) {
        // Each glyph's list number is the base plus its character code, so with base 100 an 'A'
        // (65) is list 165.
        glXUseXFont(font->fid, overlay_first_character, overlay_character_count,
                    static_cast<int>(list_base) + overlay_first_character);
        // A null per_char means that all glyphs share max_bounds; otherwise the array starts at
        // min_char_or_byte2, hence the subtraction.
        const bool has_space = font->per_char != nullptr && font->min_char_or_byte2 <= ' ' &&
                               font->max_char_or_byte2 >= ' ';
        const short space_width = has_space ? font->per_char[' ' - font->min_char_or_byte2].width
                                            : font->max_bounds.width;
        make_space_glyph(list_base + ' ', static_cast<float>(space_width));
    }
    font_ascent = font->ascent;
    XFreeFont(display, font);
    return list_base != 0;
}

void draw_frame_rate_overlay(int width, int height, std::int64_t now) {
    char text[32];
    const int length = frame_rate_figure(&meter, now, text, sizeof text);
    if (length == 0 || width <= 0 || height <= 0) {
        return;
    }
    draw_overlay_lists(width, height, list_base, font_ascent, text, length);
}
