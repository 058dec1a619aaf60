#pragma once

#include <cstddef>
#include <cstdint>

#include "wayland/surface_input.h"
#include "wayland/wayland_options.h"

// One process's ribbon from start to end: its connection, EGL, its surface and input, and the
// frames, paced by the delay and by the compositor's frame callbacks. The window is the whole
// program; each output's surface of the background and the screensaver is a process of its own,
// forked by the supervisor (surface_processes.h).

struct SurfaceRun {
    WaylandRole role;
    bool fullscreen;
    std::int64_t delay_microseconds;
    bool show_frame_rate;
    std::uint32_t output_name;  // the layers: the registry name of the output to cover
    std::uint32_t seed_offset;  // the ribbon's, added to the clock's seconds
    PointerSeen pointer_seen;   // the screensaver: where the pointer's positions go
};

enum class SurfaceOutcome {
    ended,            // input, closing the window, or SIGTERM or SIGINT ended it
    failed,           // it could not start; `message` says why
    compositor_gone,  // `message` says how
    output_gone,      // the output it covered, or its surface, went away
};

// Connects, starts and draws until the end. The window's process is the program's; a layer
// surface's is forked, and first forgets its parent's connection.
SurfaceOutcome run_surface(const SurfaceRun& run, const char* program, char* message,
                           std::size_t size);
