#pragma once

#include <cstddef>

// The one surface a process draws its ribbon on: a window (an xdg-shell toplevel) or a layer
// surface covering one output, in the background or the overlay layer. It is sized by the
// compositor's configure events and drawn at the pixels of the output it is on; a frame is drawn
// only when the compositor has asked for one with a frame callback, so a hidden surface costs
// nothing.

enum class SurfacePlace {
    window,
    background,  // under the windows, taking no input
    overlay,     // over everything, with the keyboard
};

struct RibbonSurfaceStart {
    SurfacePlace place;
    bool fullscreen;       // the window asks for full screen
    int output_slot;       // the layers: the output covered
    bool show_frame_rate;  // --fps
};

// Makes the surface and its role, commits it for the first configure, and makes the EGL window
// on it (EGL must be started). False with one line, "PROGRAM: ...", in `message` on failure.
bool open_ribbon_surface(const RibbonSurfaceStart& start, const char* program, char* message,
                         std::size_t size);

// Configured, and the compositor wants a frame: the last one's callback has come.
bool ribbon_surface_wants_frame();

// Draws and presents one frame at the surface's current size and scale. False when the buffer
// swap failed.
bool draw_ribbon_frame();

// The compositor closed the window (the user asked it to), or the layer surface (its output
// went away).
bool ribbon_surface_closed();
