#include "windows_saver/frame_rate_overlay.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>

#include "render/overlay_text.h"
#include "saver_rules/frame_rate_meter.h"
#include "windows_saver/wgl_surface.h"

namespace {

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
    const GLuint base = glGenLists(overlay_list_count);
    if (base == 0 || GetTextMetricsA(device, &metrics) == 0 ||
        GetTextExtentPoint32A(device, " ", 1, &space) == 0 ||
        wglUseFontBitmapsA(device, overlay_first_character, overlay_character_count,
                           base + overlay_first_character) == 0) {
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
    draw_overlay_lists(width, height, overlay.list_base, overlay.ascent, text, length);
}
