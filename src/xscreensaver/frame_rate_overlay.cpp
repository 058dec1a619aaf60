#include "xscreensaver/frame_rate_overlay.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>

#include "frame/frame_rate_meter.h"

namespace {

// Lists for codes 0 to 127, of which those from the space to '~' hold the font's characters,
// so each character's list is the list base plus its code.
constexpr int list_count = 128;
constexpr int first_character = 32;  // space
constexpr int character_count = 95;  // up to '~'
constexpr int margin = 8;            // pixels from the window's edges

GLuint list_base = 0;
int font_ascent = 0;
FrameRateMeter meter;
bool meter_started = false;

}  // namespace

bool prepare_frame_rate_overlay(Display* display) {
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (font == nullptr) {
        return false;
    }
    list_base = glGenLists(list_count);
    if (list_base != 0) {
        glXUseXFont(font->fid, first_character, character_count,
                    static_cast<int>(list_base) + first_character);
        // Mesa's list for a glyph without pixels, the space, does not move the raster
        // position (nor does an empty bitmap in a list): it is made again as one blank pixel
        // that advances by the space's width.
        const bool has_space = font->per_char != nullptr && font->min_char_or_byte2 <= ' ' &&
                               font->max_char_or_byte2 >= ' ';
        const short space_width = has_space ? font->per_char[' ' - font->min_char_or_byte2].width
                                            : font->max_bounds.width;
        static const GLubyte blank_row[4] = {0, 0, 0, 0};  // one row, padded to 4 bytes
        glNewList(list_base + ' ', GL_COMPILE);
        glBitmap(1, 1, 0.0f, 0.0f, static_cast<float>(space_width), 0.0f, blank_row);
        glEndList();
    }
    font_ascent = font->ascent;
    XFreeFont(display, font);
    return list_base != 0;
}

void draw_frame_rate_overlay(int width, int height, std::int64_t now) {
    if (!meter_started) {
        start_frame_rate(&meter, now);
        meter_started = true;
        return;
    }
    count_frame(&meter, now);
    if (!meter.measured || width <= 0 || height <= 0) {
        return;
    }
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%.1f fps", meter.frames_per_second);
    if (length <= 0) {
        return;
    }

    // Pixel coordinates with the origin at the bottom left, unlit, opaque white; the ribbon's
    // own state comes back with the pops, and the next frame sets its matrices afresh anyway.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIST_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2i(margin, height - margin - font_ascent);
    glListBase(list_base);
    glCallLists(length, GL_UNSIGNED_BYTE, text);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}
