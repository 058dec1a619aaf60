#pragma once

#include <cstdint>

// The background and the screensaver draw a ribbon on every output, each its own. The
// simulation is one set of static state per process, so each output's surface is drawn by a
// process of its own, forked from the one that watches the outputs (the supervisor), as the
// XScreenSaver daemon runs one saver per screen. These are the rules between the two, as pure
// functions.

// The seed offset of the ribbon that the supervisor starts after `started_before` others: the
// count itself. Each ribbon is seeded from the clock's whole seconds at its start plus this
// offset; a later ribbon starts at the same second or later and has a greater offset, so no two
// ribbons of one run share a seed, however outputs come and go (an output unplugged and plugged
// in again within a second gets a new ribbon too). The first output's ribbon is seeded as the
// program's.
std::uint32_t ribbon_seed_offset(std::uint32_t started_before);

// The exit statuses by which a surface's process tells the supervisor how it ended.
constexpr int surface_status_ended = 0;   // input ended it (the screensaver), or a signal
constexpr int surface_status_failed = 1;  // it could not start; it reported the line first
constexpr int surface_status_compositor_gone = 3;
constexpr int surface_status_output_gone = 4;  // its output or its surface went away

// How a surface's process ended, as waitpid tells it.
struct SurfaceEnd {
    bool exited;  // false: a signal killed it
    int code;     // the exit status, or the signal's number
};

enum class SupervisorStep {
    carry_on,             // the output stays without a ribbon until it comes again
    end_all,              // end every ribbon and exit with 0
    end_failed,           // end every ribbon, print the line the process reported, exit with 1
    end_lost_compositor,  // end every ribbon, say the compositor went away, exit with 1
    end_crashed,          // end every ribbon, say that the process ended unexpectedly, exit with 1
};

// What the supervisor does when a surface's process ends. One that it asked to end (its output
// went away, or the program is ending) is done with, however it ended.
SupervisorStep after_surface_end(SurfaceEnd end, bool asked_to_end);
