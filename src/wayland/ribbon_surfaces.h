#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>

#include "wayland/surface_geometry.h"

// The surfaces the program draws its ribbons on, a table of them: the window (an xdg-shell
// toplevel, entry 0), or a layer surface on each output, in the background or the overlay layer,
// in the entry of the output's slot. Each has its own ribbon (its simulation's state), its EGL
// window on the one context, its size from the compositor's configure events, its scale and its
// frame callback: a surface is drawn only when the compositor has asked for a frame, so a hidden
// one costs nothing.

enum class SurfacePlace {
    window,
    background,  // under the windows, taking no input
    overlay,     // over everything, with the keyboard
};

constexpr int window_entry = 0;

// What every surface of the run is; set once, before the first opens.
void set_ribbon_surfaces(SurfacePlace place, bool fullscreen, bool show_frame_rate);

// Opens the surface of an entry and starts its ribbon, seeded from the clock's whole seconds plus
// `seed_offset`: the window, or the layer surface of the output in the slot `entry`. Makes the
// surface and its role, commits it for the first configure, and makes its EGL window (EGL must be
// started). False with one line, "PROGRAM: ...", in `message` on failure.
bool open_ribbon_surface(int entry, std::uint32_t seed_offset, const char* program, char* message,
                         std::size_t size);

// Destroys the entry's surface, if it is open, and everything of it.
void close_ribbon_surface(int entry);

bool ribbon_surface_open(int entry);

// The registry name of the output a layer surface covers.
std::uint32_t ribbon_surface_output(int entry);

// Configured, and the compositor wants a frame: the last one's callback has come.
bool ribbon_surface_wants_frame(int entry);

// The compositor closed the window (the user asked it to), or the layer surface.
bool ribbon_surface_closed(int entry);

// Draws and presents the entry's next frame at its current size and scale. False when EGL could
// not make it current or swap its buffers.
bool draw_ribbon_frame(int entry);

// The entry whose surface this is; -1 if none.
int ribbon_entry_of(const wl_surface* surface);

// The pixels of a frame of the entry's, for the rasteriser's threads: its buffers' size once
// drawn, before that the size expected.
std::int64_t ribbon_surface_pixels(int entry);

// Around a new EGL context: every EGL window closed, then made again on the new context at the
// size it had, the fixed render state set again on the first frame.
void close_ribbon_egl_windows();
bool reopen_ribbon_egl_windows(const char* program, char* message, std::size_t size);
