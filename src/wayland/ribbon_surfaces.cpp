#include "wayland/ribbon_surfaces.h"

#include <GL/gl.h>
#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/monotonic_clock.h"
#include "frame/several_ribbons.h"
#include "frame/simulation_state.h"
#include "render/fixed_render_state.h"
#include "render/frame_surface.h"
#include "saver_rules/frame_rate_meter.h"
#include "saver_rules/message_line.h"
#include "wayland/egl_surface.h"
#include "wayland/frame_rate_text.h"
#include "wayland/surface_geometry.h"
#include "wayland/wayland_connection.h"

namespace {

struct RibbonSurface {
    SimulationState ribbon{};
    FrameRateMeter meter{};

    wl_surface* surface = nullptr;
    xdg_surface* window_surface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    zwlr_layer_surface_v1* layer_surface = nullptr;
    // A frame is presented and its callback has not come yet.
    wl_callback* frame_callback = nullptr;
    EglWindow egl{nullptr, nullptr};

    PixelSize logical = default_window_size;  // as configured, in logical pixels
    PixelSize drawn = {0, 0};                 // the buffers' size in pixels
    int drawn_scale = 0;                      // the buffer scale they are drawn at
    int output_slot = -1;                     // the layers: the output's slot; -1 for the window
    std::uint32_t output_name = 0;            // the layers: the output covered
    std::uint32_t entered_outputs = 0;        // the window: slots of the outputs it is on

    // The window's size as its last toplevel configure asked for it, until the xdg_surface
    // configure that completes it.
    std::uint32_t asked_width = 0;
    std::uint32_t asked_height = 0;

    bool open = false;
    bool configured = false;
    bool closed = false;
};

SurfacePlace place = SurfacePlace::window;
bool fullscreen_window = false;
bool show_frame_rate = false;
RibbonSurface entries[most_outputs];
// The entry whose frame is drawn now, for the render stage's calls.
RibbonSurface* drawing = nullptr;
// The fixed render state is the context's: set on its first frame.
bool render_state_set = false;
bool swap_failed = false;

constexpr std::uint32_t all_edges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

// The scale to draw at: a layer surface's output's; the window's, the largest of the outputs it
// is on, so it is sharp on the sharpest.
int current_scale(const RibbonSurface& entry) {
    const WaylandGlobals& globals = wayland();
    if (entry.output_slot >= 0) {
        return drawing_scale(globals.outputs[entry.output_slot].scale);
    }
    std::int32_t largest = 1;
    for (int slot = 0; slot < most_outputs; ++slot) {
        const OutputRecord& record = globals.outputs[slot];
        if ((entry.entered_outputs & (1u << slot)) != 0 && record.present &&
            record.scale > largest) {
            largest = record.scale;
        }
    }
    return drawing_scale(largest);
}

// The whole surface is opaque: the compositor need draw nothing under it.
void mark_opaque(const RibbonSurface& entry) {
    wl_region* region = wl_compositor_create_region(wayland().compositor);
    wl_region_add(region, 0, 0, entry.logical.width, entry.logical.height);
    wl_surface_set_opaque_region(entry.surface, region);
    wl_region_destroy(region);
}

// --- the surface and its frames

void note_frame_done(void* data, wl_callback* callback, std::uint32_t /*time*/) {
    wl_callback_destroy(callback);
    static_cast<RibbonSurface*>(data)->frame_callback = nullptr;
}
const wl_callback_listener frame_listener = {note_frame_done};

void note_enter(void* data, wl_surface* /*surface*/, wl_output* output) {
    const int slot = output_slot_of(output);
    if (slot >= 0) {
        static_cast<RibbonSurface*>(data)->entered_outputs |= 1u << slot;
    }
}
void note_leave(void* data, wl_surface* /*surface*/, wl_output* output) {
    const int slot = output_slot_of(output);
    if (slot >= 0) {
        static_cast<RibbonSurface*>(data)->entered_outputs &= ~(1u << slot);
    }
}
const wl_surface_listener surface_listener = {note_enter, note_leave};

int buffer_width() {
    return drawing->drawn.width;
}
int buffer_height() {
    return drawing->drawn.height;
}

// The frame is presented by the swap, with the frame rate drawn over it first under --fps, and
// the callback that says when the compositor wants the next one asked for with it.
void present() {
    RibbonSurface& entry = *drawing;
    if (show_frame_rate) {
        draw_frame_rate_text(&entry.meter, entry.drawn.width, entry.drawn.height, entry.drawn_scale,
                             monotonic_microseconds());
    }
    entry.frame_callback = wl_surface_frame(entry.surface);
    wl_callback_add_listener(entry.frame_callback, &frame_listener, &entry);
    if (!swap_egl_window(entry.egl)) {
        swap_failed = true;
    }
}

const FrameSurface ribbon_frame_surface = {buffer_width, buffer_height, present};

// --- the window

void note_toplevel_configure(void* data, xdg_toplevel* /*toplevel*/, std::int32_t width,
                             std::int32_t height, wl_array* /*states*/) {
    auto* entry = static_cast<RibbonSurface*>(data);
    entry->asked_width = width > 0 ? static_cast<std::uint32_t>(width) : 0;
    entry->asked_height = height > 0 ? static_cast<std::uint32_t>(height) : 0;
}
void note_toplevel_close(void* data, xdg_toplevel* /*toplevel*/) {
    static_cast<RibbonSurface*>(data)->closed = true;
}
void note_toplevel_bounds(void* /*data*/, xdg_toplevel* /*toplevel*/, std::int32_t /*width*/,
                          std::int32_t /*height*/) {}
void note_toplevel_capabilities(void* /*data*/, xdg_toplevel* /*toplevel*/,
                                wl_array* /*capabilities*/) {}
const xdg_toplevel_listener toplevel_listener = {note_toplevel_configure, note_toplevel_close,
                                                 note_toplevel_bounds, note_toplevel_capabilities};

void note_window_configure(void* data, xdg_surface* configured_surface, std::uint32_t serial) {
    auto* entry = static_cast<RibbonSurface*>(data);
    // A size of 0 leaves it to the program: the one it has.
    entry->logical = configured_size(entry->asked_width, entry->asked_height, entry->logical);
    xdg_surface_ack_configure(configured_surface, serial);
    entry->configured = true;
}
const xdg_surface_listener window_surface_listener = {note_window_configure};

void make_window(RibbonSurface* entry) {
    const WaylandGlobals& globals = wayland();
    entry->window_surface = xdg_wm_base_get_xdg_surface(globals.window_manager, entry->surface);
    xdg_surface_add_listener(entry->window_surface, &window_surface_listener, entry);
    entry->toplevel = xdg_surface_get_toplevel(entry->window_surface);
    xdg_toplevel_add_listener(entry->toplevel, &toplevel_listener, entry);
    xdg_toplevel_set_title(entry->toplevel, "Vorlin");
    xdg_toplevel_set_app_id(entry->toplevel, "vorlin");
    if (fullscreen_window) {
        xdg_toplevel_set_fullscreen(entry->toplevel, nullptr);
    }
    // The compositor's title bar and borders where it offers them (KDE Plasma, sway); the
    // program draws none of its own.
    if (globals.decorations != nullptr) {
        zxdg_toplevel_decoration_v1* decoration =
            zxdg_decoration_manager_v1_get_toplevel_decoration(globals.decorations,
                                                               entry->toplevel);
        zxdg_toplevel_decoration_v1_set_mode(decoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
}

// --- the layers

void note_layer_configure(void* data, zwlr_layer_surface_v1* configured_surface,
                          std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
    auto* entry = static_cast<RibbonSurface*>(data);
    entry->logical = configured_size(width, height, entry->logical);
    zwlr_layer_surface_v1_ack_configure(configured_surface, serial);
    entry->configured = true;
}
void note_layer_closed(void* data, zwlr_layer_surface_v1* /*closed_surface*/) {
    static_cast<RibbonSurface*>(data)->closed = true;
}
const zwlr_layer_surface_v1_listener layer_listener = {note_layer_configure, note_layer_closed};

void make_layer_surface(RibbonSurface* entry) {
    const WaylandGlobals& globals = wayland();
    const bool background = place == SurfacePlace::background;
    entry->layer_surface = zwlr_layer_shell_v1_get_layer_surface(
        globals.layer_shell, entry->surface, globals.outputs[entry->output_slot].output,
        background ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
        background ? "wallpaper" : "vorlin");
    zwlr_layer_surface_v1_add_listener(entry->layer_surface, &layer_listener, entry);
    // The whole output, panels' zones included.
    zwlr_layer_surface_v1_set_anchor(entry->layer_surface, all_edges);
    zwlr_layer_surface_v1_set_size(entry->layer_surface, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(entry->layer_surface, -1);
    if (background) {
        // No keyboard, and an empty input region: clicks fall through to the desktop.
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            entry->layer_surface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
        wl_region* nowhere = wl_compositor_create_region(globals.compositor);
        wl_surface_set_input_region(entry->surface, nowhere);
        wl_region_destroy(nowhere);
    } else {
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            entry->layer_surface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    }
}

bool make_egl_window(RibbonSurface* entry, PixelSize buffer, const char* program, char* message,
                     std::size_t size) {
    char reason[160];
    if (!open_egl_window(&entry->egl, entry->surface, buffer, reason, sizeof reason)) {
        write_message(message, size, "%s: EGL cannot draw on the Wayland surface: %s", program,
                      reason);
        return false;
    }
    return true;
}

}  // namespace

void set_ribbon_surfaces(SurfacePlace chosen_place, bool fullscreen, bool frame_rate) {
    place = chosen_place;
    fullscreen_window = fullscreen;
    show_frame_rate = frame_rate;
}

bool open_ribbon_surface(int index, std::uint32_t seed_offset, const char* program, char* message,
                         std::size_t size) {
    RibbonSurface& entry = entries[index];
    close_ribbon_surface(index);
    entry.open = true;
    entry.logical = default_window_size;
    entry.output_slot = place == SurfacePlace::window ? -1 : index;
    entry.output_name = entry.output_slot >= 0 ? wayland().outputs[index].name : 0;
    entry.surface = wl_compositor_create_surface(wayland().compositor);
    wl_surface_add_listener(entry.surface, &surface_listener, &entry);
    if (place == SurfacePlace::window) {
        make_window(&entry);
    } else {
        make_layer_surface(&entry);
    }
    // No buffer until the first configure says the size.
    wl_surface_commit(entry.surface);
    start_simulation_in(&entry.ribbon, seed_offset);
    return make_egl_window(&entry, buffer_size(entry.logical, 1), program, message, size);
}

void close_ribbon_surface(int index) {
    RibbonSurface& entry = entries[index];
    if (!entry.open) {
        return;
    }
    if (entry.frame_callback != nullptr) {
        wl_callback_destroy(entry.frame_callback);
    }
    close_egl_window(&entry.egl);
    if (entry.layer_surface != nullptr) {
        zwlr_layer_surface_v1_destroy(entry.layer_surface);
    }
    if (entry.toplevel != nullptr) {
        xdg_toplevel_destroy(entry.toplevel);
    }
    if (entry.window_surface != nullptr) {
        xdg_surface_destroy(entry.window_surface);
    }
    wl_surface_destroy(entry.surface);
    entry = RibbonSurface{};
}

bool ribbon_surface_open(int index) {
    return entries[index].open;
}

std::uint32_t ribbon_surface_output(int index) {
    return entries[index].output_name;
}

bool ribbon_surface_wants_frame(int index) {
    const RibbonSurface& entry = entries[index];
    return entry.open && entry.configured && entry.frame_callback == nullptr && !entry.closed;
}

bool ribbon_surface_closed(int index) {
    return entries[index].open && entries[index].closed;
}

bool draw_ribbon_frame(int index) {
    RibbonSurface& entry = entries[index];
    if (!make_egl_window_current(entry.egl)) {
        return false;
    }
    if (!render_state_set) {
        set_fixed_render_state();
        // Black, and opaque: the buffers carry the picture's alpha (egl_surface.h), and the
        // additive blend keeps an alpha of 1 at 1. The red, green and blue the ribbon adds up do
        // not depend on it.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        render_state_set = true;
    }
    const int scale = current_scale(entry);
    const PixelSize buffer = buffer_size(entry.logical, scale);
    if (scale != entry.drawn_scale || buffer.width != entry.drawn.width ||
        buffer.height != entry.drawn.height) {
        // Both apply with the commit of the first buffer of the new size. A compositor too old
        // to know buffer scales reports none either, so the scale is 1 there.
        if (wl_surface_get_version(entry.surface) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
            wl_surface_set_buffer_scale(entry.surface, scale);
        }
        resize_egl_window(entry.egl, buffer);
        mark_opaque(entry);
        entry.drawn = buffer;
        entry.drawn_scale = scale;
    }
    drawing = &entry;
    swap_failed = false;
    draw_next_frame_of(&entry.ribbon, ribbon_frame_surface);
    drawing = nullptr;
    return !swap_failed;
}

int ribbon_entry_of(const wl_surface* surface) {
    for (int index = 0; index < most_outputs; ++index) {
        if (entries[index].open && entries[index].surface == surface) {
            return index;
        }
    }
    return -1;
}

std::int64_t ribbon_surface_pixels(int index) {
    const RibbonSurface& entry = entries[index];
    if (!entry.open) {
        return 0;
    }
    if (entry.drawn.width > 0) {
        return static_cast<std::int64_t>(entry.drawn.width) * entry.drawn.height;
    }
    if (entry.output_slot >= 0) {
        const OutputRecord& output = wayland().outputs[entry.output_slot];
        return static_cast<std::int64_t>(output.width) * output.height;
    }
    const PixelSize expected = buffer_size(entry.logical, current_scale(entry));
    return static_cast<std::int64_t>(expected.width) * expected.height;
}

void close_ribbon_egl_windows() {
    for (RibbonSurface& entry : entries) {
        if (entry.open) {
            close_egl_window(&entry.egl);
        }
    }
    render_state_set = false;
}

bool reopen_ribbon_egl_windows(const char* program, char* message, std::size_t size) {
    for (RibbonSurface& entry : entries) {
        if (!entry.open) {
            continue;
        }
        const PixelSize buffer =
            entry.drawn.width > 0 ? entry.drawn : buffer_size(entry.logical, 1);
        if (!make_egl_window(&entry, buffer, program, message, size)) {
            return false;
        }
    }
    return true;
}
