#include "windows_saver/frame_rate_overlay.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>

#include "frame/frame_rate_meter.h"
#include "windows_saver/wgl_surface.h"

namespace {

// Lists for codes 0 to 127, of which those from the space to '~' hold the font's characters,
// so each character's list is the list base plus its code.
constexpr int list_count = 128;
constexpr int first_character = 32;  // space
constexpr int character_count = 95;  // up to '~'
constexpr int margin = 8;            // pixels from the window's edges
constexpr int font_points = 10;

struct WindowOverlay {
    bool prepared = false;
    GLuint list_base = 0;  // 0 when the lists could not be made: nothing is drawn
    int ascent = 0;
    bool meter_started = false;
    FrameRateMeter meter;
};

WindowOverlay overlays[most_gl_windows];
HFONT font = nullptr;

// A bold fixed-pitch font of ten points at the device's resolution, so the figure keeps its size
// on a monitor at a raised DPI setting.
HFONT figure_font(HDC device) {
    if (font == nullptr) {
        const int height = -MulDiv(font_points, GetDeviceCaps(device, LOGPIXELSY), 72);
        font = CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                           FIXED_PITCH | FF_MODERN, "Consolas");
    }
    return font;
}

void prepare(WindowOverlay& overlay, HDC device) {
    overlay.prepared = true;
    HFONT chosen = figure_font(device);
    if (chosen == nullptr) {
        return;
    }
    SelectObject(device, chosen);  // the window's own device context keeps it
    TEXTMETRICA metrics{};
    SIZE space{};
    const GLuint base = glGenLists(list_count);
    if (base == 0 || GetTextMetricsA(device, &metrics) == 0 ||
        GetTextExtentPoint32A(device, " ", 1, &space) == 0 ||
        wglUseFontBitmapsA(device, first_character, character_count, base + first_character) == 0) {
        return;
    }
    // Mesa's list for a glyph without pixels, the space, does not move the raster position: it
    // is made again as one blank pixel that advances by the space's width.
    static const GLubyte blank_row[4] = {0, 0, 0, 0};  // one row, padded to 4 bytes
    glNewList(base + ' ', GL_COMPILE);
    glBitmap(1, 1, 0.0f, 0.0f, static_cast<float>(space.cx), 0.0f, blank_row);
    glEndList();
    overlay.list_base = base;
    overlay.ascent = static_cast<int>(metrics.tmAscent);
}

}  // namespace

void draw_frame_rate_overlay(int number, HDC device, int width, int height, std::int64_t now) {
    WindowOverlay& overlay = overlays[number];
    if (!overlay.prepared) {
        prepare(overlay, device);
    }
    if (!overlay.meter_started) {
        start_frame_rate(&overlay.meter, now);
        overlay.meter_started = true;
        return;
    }
    count_frame(&overlay.meter, now);
    if (overlay.list_base == 0 || !overlay.meter.measured || width <= 0 || height <= 0) {
        return;
    }
    char text[32];
    const int length =
        std::snprintf(text, sizeof text, "%.1f fps", overlay.meter.frames_per_second);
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
    glRasterPos2i(margin, height - margin - overlay.ascent);
    glListBase(overlay.list_base);
    glCallLists(length, GL_UNSIGNED_BYTE, text);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}
