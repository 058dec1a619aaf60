#include "wayland/ribbon_surface.h"

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/monotonic_clock.h"
#include "frame/frame_sequence.h"
#include "render/frame_surface.h"
#include "wayland/egl_surface.h"
#include "wayland/frame_rate_text.h"
#include "wayland/message_line.h"
#include "wayland/surface_geometry.h"
#include "wayland/wayland_connection.h"

namespace {

SurfacePlace place = SurfacePlace::window;
int output_slot = -1;
bool show_frame_rate = false;

wl_surface* surface = nullptr;
xdg_surface* window_surface = nullptr;
xdg_toplevel* toplevel = nullptr;
zwlr_layer_surface_v1* layer_surface = nullptr;

bool configured = false;
bool closed = false;
bool frame_requested = false;  // a frame is presented and its callback has not come yet
bool swap_failed = false;

// The window's size as its last toplevel configure asked for it, until the xdg_surface
// configure that completes it.
std::uint32_t asked_width = 0;
std::uint32_t asked_height = 0;

PixelSize logical = default_window_size;  // as configured, in logical pixels
PixelSize drawn = {0, 0};                 // the buffers' size in pixels
int drawn_scale = 0;                      // the buffer scale they are drawn at
std::uint32_t entered_outputs = 0;        // the window: slots of the outputs it is on

constexpr std::uint32_t all_edges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

// The scale to draw at: a layer surface's output's; the window's, the largest of the outputs it
// is on, so it is sharp on the sharpest.
int current_scale() {
    const WaylandGlobals& globals = wayland();
    if (place != SurfacePlace::window) {
        return drawing_scale(globals.outputs[output_slot].scale);
    }
    std::int32_t largest = 1;
    for (int slot = 0; slot < most_outputs; ++slot) {
        const OutputRecord& record = globals.outputs[slot];
        if ((entered_outputs & (1u << slot)) != 0 && record.present && record.scale > largest) {
            largest = record.scale;
        }
    }
    return drawing_scale(largest);
}

// The whole surface is opaque: the compositor need draw nothing under it.
void mark_opaque() {
    wl_region* region = wl_compositor_create_region(wayland().compositor);
    wl_region_add(region, 0, 0, logical.width, logical.height);
    wl_surface_set_opaque_region(surface, region);
    wl_region_destroy(region);
}

// --- the surface and its frames

void note_frame_done(void* /*data*/, wl_callback* callback, std::uint32_t /*time*/) {
    wl_callback_destroy(callback);
    frame_requested = false;
}
const wl_callback_listener frame_listener = {note_frame_done};

void note_enter(void* /*data*/, wl_surface* /*surface*/, wl_output* output) {
    const int slot = output_slot_of(output);
    if (slot >= 0) {
        entered_outputs |= 1u << slot;
    }
}
void note_leave(void* /*data*/, wl_surface* /*surface*/, wl_output* output) {
    const int slot = output_slot_of(output);
    if (slot >= 0) {
        entered_outputs &= ~(1u << slot);
    }
}
const wl_surface_listener surface_listener = {note_enter, note_leave};

int buffer_width() {
    return drawn.width;
}
int buffer_height() {
    return drawn.height;
}

// The frame is presented by the swap, with the frame rate drawn over it first under --fps, and
// the callback that says when the compositor wants the next one asked for with it.
void present() {
    if (show_frame_rate) {
        draw_frame_rate_text(drawn.width, drawn.height, drawn_scale, monotonic_microseconds());
    }
    wl_callback* callback = wl_surface_frame(surface);
    wl_callback_add_listener(callback, &frame_listener, nullptr);
    frame_requested = true;
    if (!swap_egl_buffers()) {
        swap_failed = true;
    }
}

const FrameSurface ribbon_frame_surface = {buffer_width, buffer_height, present};

// --- the window

void note_toplevel_configure(void* /*data*/, xdg_toplevel* /*toplevel*/, std::int32_t width,
                             std::int32_t height, wl_array* /*states*/) {
    asked_width = width > 0 ? static_cast<std::uint32_t>(width) : 0;
    asked_height = height > 0 ? static_cast<std::uint32_t>(height) : 0;
}
void note_toplevel_close(void* /*data*/, xdg_toplevel* /*toplevel*/) {
    closed = true;
}
void note_toplevel_bounds(void* /*data*/, xdg_toplevel* /*toplevel*/, std::int32_t /*width*/,
                          std::int32_t /*height*/) {}
void note_toplevel_capabilities(void* /*data*/, xdg_toplevel* /*toplevel*/,
                                wl_array* /*capabilities*/) {}
const xdg_toplevel_listener toplevel_listener = {note_toplevel_configure, note_toplevel_close,
                                                 note_toplevel_bounds, note_toplevel_capabilities};

void note_window_configure(void* /*data*/, xdg_surface* configured_surface, std::uint32_t serial) {
    // A size of 0 leaves it to the program: the one it has.
    logical = configured_size(asked_width, asked_height, logical);
    xdg_surface_ack_configure(configured_surface, serial);
    configured = true;
}
const xdg_surface_listener window_surface_listener = {note_window_configure};

void make_window(bool fullscreen) {
    const WaylandGlobals& globals = wayland();
    window_surface = xdg_wm_base_get_xdg_surface(globals.window_manager, surface);
    xdg_surface_add_listener(window_surface, &window_surface_listener, nullptr);
    toplevel = xdg_surface_get_toplevel(window_surface);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, nullptr);
    xdg_toplevel_set_title(toplevel, "Vorlin");
    xdg_toplevel_set_app_id(toplevel, "vorlin");
    if (fullscreen) {
        xdg_toplevel_set_fullscreen(toplevel, nullptr);
    }
    // The compositor's title bar and borders where it offers them (KDE Plasma, sway); the
    // program draws none of its own.
    if (globals.decorations != nullptr) {
        zxdg_toplevel_decoration_v1* decoration =
            zxdg_decoration_manager_v1_get_toplevel_decoration(globals.decorations, toplevel);
        zxdg_toplevel_decoration_v1_set_mode(decoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
}

// --- the layers

void note_layer_configure(void* /*data*/, zwlr_layer_surface_v1* configured_surface,
                          std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
    logical = configured_size(width, height, logical);
    zwlr_layer_surface_v1_ack_configure(configured_surface, serial);
    configured = true;
}
void note_layer_closed(void* /*data*/, zwlr_layer_surface_v1* /*closed_surface*/) {
    closed = true;
}
const zwlr_layer_surface_v1_listener layer_listener = {note_layer_configure, note_layer_closed};

void make_layer_surface() {
    const WaylandGlobals& globals = wayland();
    const bool background = place == SurfacePlace::background;
    layer_surface = zwlr_layer_shell_v1_get_layer_surface(
        globals.layer_shell, surface, globals.outputs[output_slot].output,
        background ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
        background ? "wallpaper" : "vorlin");
    zwlr_layer_surface_v1_add_listener(layer_surface, &layer_listener, nullptr);
    // The whole output, panels' zones included.
    zwlr_layer_surface_v1_set_anchor(layer_surface, all_edges);
    zwlr_layer_surface_v1_set_size(layer_surface, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(layer_surface, -1);
    if (background) {
        // No keyboard, and an empty input region: clicks fall through to the desktop.
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer_surface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
        wl_region* nowhere = wl_compositor_create_region(globals.compositor);
        wl_surface_set_input_region(surface, nowhere);
        wl_region_destroy(nowhere);
    } else {
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer_surface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    }
}

}  // namespace

bool open_ribbon_surface(const RibbonSurfaceStart& start, const char* program, char* message,
                         std::size_t size) {
    place = start.place;
    output_slot = start.output_slot;
    show_frame_rate = start.show_frame_rate;
    const WaylandGlobals& globals = wayland();
    surface = wl_compositor_create_surface(globals.compositor);
    wl_surface_add_listener(surface, &surface_listener, nullptr);
    if (place == SurfacePlace::window) {
        make_window(start.fullscreen);
    } else {
        make_layer_surface();
    }
    // No buffer until the first configure says the size.
    wl_surface_commit(surface);

    char reason[160];
    if (!start_egl_window(surface, buffer_size(logical, 1), reason, sizeof reason)) {
        write_message(message, size, "%s: EGL cannot draw on the Wayland surface: %s", program,
                      reason);
        return false;
    }
    return true;
}

bool ribbon_surface_wants_frame() {
    return configured && !frame_requested && !closed;
}

bool draw_ribbon_frame() {
    const int scale = current_scale();
    const PixelSize buffer = buffer_size(logical, scale);
    if (scale != drawn_scale || buffer.width != drawn.width || buffer.height != drawn.height) {
        // Both apply with the commit of the first buffer of the new size. A compositor too old
        // to know buffer scales reports none either, so the scale is 1 there.
        if (wl_surface_get_version(surface) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
            wl_surface_set_buffer_scale(surface, scale);
        }
        resize_egl_window(buffer);
        mark_opaque();
        drawn = buffer;
        drawn_scale = scale;
    }
    draw_next_frame(ribbon_frame_surface);
    return !swap_failed;
}

bool ribbon_surface_closed() {
    return closed;
}
