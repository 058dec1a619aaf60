#include "windows_saver/frame_rate_overlay.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>

#include "frame/frame_rate_meter.h"
#include "render/overlay_text.h"
#include "windows_saver/wgl_surface.h"

namespace {

// Lists for codes 0 to 127, of which those from the space to '~' hold the font's characters,
// so each character's list is the list base plus its code.
constexpr int list_count = 128;
constexpr int first_character = 32;  // space
constexpr int character_count = 95;  // up to '~'
constexpr int font_points = 10;

struct WindowOverlay {
    bool prepared = false;
    GLuint list_base = 0;  // 0 when the lists could not be made: nothing is drawn
    int ascent = 0;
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
    make_space_glyph(base + ' ', static_cast<float>(space.cx));
    overlay.list_base = base;
    overlay.ascent = static_cast<int>(metrics.tmAscent);
}

}  // namespace

void draw_frame_rate_overlay(int number, HDC device, int width, int height, std::int64_t now) {
    WindowOverlay& overlay = overlays[number];
    if (!overlay.prepared) {
        prepare(overlay, device);
    }
    char text[32];
    const int length = frame_rate_figure(&overlay.meter, now, text, sizeof text);
    if (overlay.list_base == 0 || length == 0 || width <= 0 || height <= 0) {
        return;
    }
    begin_overlay_text(width, height);
    glRasterPos2i(overlay_text_margin, height - overlay_text_margin - overlay.ascent);
    glListBase(overlay.list_base);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    end_overlay_text();
}
