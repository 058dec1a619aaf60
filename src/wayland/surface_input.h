#pragma once

#include <wayland-client.h>

#include <cstdint>

// The keyboard and the pointer of the desktop's seat, and what in them ends the program.

enum class InputRule {
    window,  // a key that types a character ends it, as the GLUT program's keys do; the pointer
             // shows the desktop's arrow
    saver,   // any key, a button or the wheel ends it; the pointer is hidden, and its every
             // position is handed on, for the pointer rule over all outputs
};

// Where the saver's pointer positions go: the surface the pointer is on, and the position in it
// as wl_fixed_t.
using PointerSeen = void (*)(wl_surface* surface, std::int32_t fixed_x, std::int32_t fixed_y);

// Watches the seat's keyboard and pointer for the program's surfaces. Call once the globals are
// known; without a seat there is no input, and nothing ends the program but its signals.
void start_surface_input(InputRule rule, PointerSeen pointer_seen);

// Whether input has ended the program.
bool input_ended();
