#pragma once

#include <poll.h>
#include <wayland-client.h>

#include <cstddef>
#include <cstdint>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-output-power-management-unstable-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

// The connection to the compositor and the globals it offers: the interfaces the program binds
// and a table of the outputs, kept up to date as outputs come and go. One connection for the
// whole program, whatever the number of outputs.

constexpr int most_outputs = 16;

struct OutputRecord {
    bool present;        // offered by the registry and not removed since
    std::uint32_t name;  // the registry's name of the global: the same in every client's registry
    wl_output* output;
    zxdg_output_v1* layout;
    std::int32_t scale;  // as the output reports it; 1 until it does
    std::int32_t width;  // its current mode in pixels, as the output reports it; 0 until it does
    std::int32_t height;
    std::int32_t x;  // the output's place in the desktop's layout, in logical pixels, from
    std::int32_t y;  // xdg-output (0, 0 without it)
    char label[64];  // its connector's name, such as "HEADLESS-1", once known
};

struct WaylandGlobals {
    wl_display* display;
    wl_registry* registry;
    wl_compositor* compositor;
    wl_shm* shm;
    wl_seat* seat;
    std::uint32_t seat_capabilities;  // as the seat last said: keyboard, pointer
    void (*seat_changed)();           // called after each capabilities event, if set
    xdg_wm_base* window_manager;
    zwlr_layer_shell_v1* layer_shell;
    std::uint32_t layer_shell_version;
    zxdg_output_manager_v1* output_layout;
    zxdg_decoration_manager_v1* decorations;
    // The desktop's windows, where offered: bound only by the part that listens to it, since the
    // compositor lists every window as soon as it is bound.
    std::uint32_t window_list_name;
    std::uint32_t window_list_version;
    zwlr_output_power_manager_v1* output_power;  // the outputs' power modes, where offered
    OutputRecord outputs[most_outputs];
};

// The one set of globals of this process.
WaylandGlobals& wayland();

// Connects to the display that WAYLAND_SOCKET (a connection the compositor handed over) or
// WAYLAND_DISPLAY names (libwayland's default otherwise) and learns its globals and outputs. The
// round trips wait for the compositor's answers and for the ending signals alike: a compositor
// that never answers does not keep the program from ending. On failure returns false with one
// line, "PROGRAM: ...", in `message`; false with no line when an ending signal came.
bool connect_wayland(const char* program, char* message, std::size_t size);

// Sends what is queued and waits until the compositor has handled it and sent what it had to
// send, or an ending signal came. False when the connection broke or a signal came.
bool wayland_round_trip();

// The slot of the present output with this registry name; -1 if none.
int output_slot_of_name(std::uint32_t name);

// The slot of the output a wl_output proxy belongs to; -1 if none.
int output_slot_of(const wl_output* output);

// Sends what is queued, waits for the compositor's events, the descriptors in `extra`, the time
// given (never when negative) or a signal, and dispatches what came; it only looks, without
// waiting, when events that another reader had queued were handled first. Returns false once the
// connection is broken: the compositor went away or ended it.
bool wait_for_wayland(pollfd* extra, int extra_count, std::int64_t microseconds);

// Whether the connection has failed, and why, as one line "PROGRAM: ...".
bool wayland_connection_failed();
void describe_connection_failure(const char* program, char* message, std::size_t size);
