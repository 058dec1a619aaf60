/*
 * Opens the process's Wayland connection, binds the globals the program can use and keeps a table
 * of outputs current. The registry listener hands each announced global to note_global, which
 * binds it and attaches its listener; later events write straight into the static `globals`, which
 * callers read through wayland(). Everything arrives by way of wait_for_wayland, which flushes,
 * polls, reads and dispatches, so the listeners run only while some caller waits. connect_wayland
 * must come first, since it clears the state and makes two round trips to fill it. When a wait
 * fails, describe_connection_failure turns libwayland's error into one line for the user.
 */
#include "wayland/wayland_connection.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "posix/ending_signals.h"
#include "saver_rules/message_line.h"

namespace {

// The listeners are given addresses of records inside `globals.outputs`, so the table must stay
// where it is for as long as the proxies live.
WaylandGlobals globals;
// libwayland's own complaints (it prints them on standard error otherwise): the last one is kept
// for the line that says why the connection failed.
char library_message[256];
// WAYLAND_SOCKET as the program found it: libwayland removes the variable once it takes the
// connection, and the line that says how the connection ended names it still.
char handed_socket[32];

// The versions the program knows of each interface; the compositor may offer less.
constexpr std::uint32_t compositor_version = 4;
constexpr std::uint32_t seat_version = 5;
// At version 3 an output can be released, but wl_output sends its name and description only from
// version 4. The connector's name therefore comes from xdg-output, through note_layout_name.
constexpr std::uint32_t output_version = 3;
constexpr std::uint32_t layer_shell_version = 4;
constexpr std::uint32_t output_layout_version = 3;
constexpr std::uint32_t window_list_version = 3;

// Binding above the offered version is a protocol error, and binding above the known one could
// bring events that the listeners have no entry for. With 4 known, an offer of 6 binds 4 and an
// offer of 3 binds 3.
std::uint32_t lower(std::uint32_t offered, std::uint32_t known) {
    return offered < known ? offered : known;
}

void keep_library_message(const char* form, va_list arguments) {
    if (std::vsnprintf(library_message, sizeof library_message, form, arguments) < 0) {
        library_message[0] = '\0';
    }
    const std::size_t length = std::strlen(library_message);
    if (length > 0 && library_message[length - 1] == '\n') {
        library_message[length - 1] = '\0';
    }
}

// --- the outputs

void copy_label(OutputRecord* record, const char* label) {
    // The label goes through "%s" because it is the compositor's text: a percent sign in it must
    // not be read as a format.
    write_message(record->label, sizeof record->label, "%s", label);
}

void note_layout_position(void* data, zxdg_output_v1* /*layout*/, std::int32_t x, std::int32_t y) {
    auto* record = static_cast<OutputRecord*>(data);
    record->x = x;
    record->y = y;
}
// The events that are not used still need a function, since libwayland aborts the program when an
// event meets a null listener entry.
void note_layout_size(void* /*data*/, zxdg_output_v1* /*layout*/, std::int32_t /*width*/,
                      std::int32_t /*height*/) {}
void note_layout_done(void* /*data*/, zxdg_output_v1* /*layout*/) {}
void note_layout_name(void* data, zxdg_output_v1* /*layout*/, const char* name) {
    copy_label(static_cast<OutputRecord*>(data), name);
}
void note_layout_description(void* /*data*/, zxdg_output_v1* /*layout*/,
                             const char* /*description*/) {}
// The entries stand in the order of the protocol's events, as the generated struct declares them.
// Two of the same signature, such as name and description, could be swapped without the compiler
// noticing.
const zxdg_output_v1_listener layout_listener = {note_layout_position, note_layout_size,
                                                 note_layout_done, note_layout_name,
                                                 note_layout_description};

void note_output_geometry(void* /*data*/, wl_output* /*output*/, std::int32_t /*x*/,
                          std::int32_t /*y*/, std::int32_t /*width_mm*/, std::int32_t /*height_mm*/,
                          std::int32_t /*subpixel*/, const char* /*make*/, const char* /*model*/,
                          std::int32_t /*transform*/) {}
void note_output_mode(void* data, wl_output* /*output*/, std::uint32_t flags, std::int32_t width,
                      std::int32_t height, std::int32_t /*refresh*/) {
    // An output may list several modes, and only the one flagged current counts. If 1280x720 comes
    // without the flag and 1920x1080 with it, the record holds 1920 and 1080 in whichever order
    // they came.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        auto* record = static_cast<OutputRecord*>(data);
        record->width = width;
        record->height = height;
    }
}
void note_output_done(void* /*data*/, wl_output* /*output*/) {}
void note_output_scale(void* data, wl_output* /*output*/, std::int32_t scale) {
    static_cast<OutputRecord*>(data)->scale = scale;
}
void note_output_name(void* data, wl_output* /*output*/, const char* name) {
    copy_label(static_cast<OutputRecord*>(data), name);
}
void note_output_description(void* /*data*/, wl_output* /*output*/, const char* /*description*/) {}
const wl_output_listener output_listener = {note_output_geometry, note_output_mode,
                                            note_output_done,     note_output_scale,
                                            note_output_name,     note_output_description};

// Outputs and the xdg-output manager may be announced in either order, so this is called both for
// a new output and, when the manager appears, for the outputs already in the table. The two null
// tests make the call harmless while the manager is missing and keep a record from getting a
// second layout object.
void describe_layout(OutputRecord* record) {
    if (globals.output_layout != nullptr && record->layout == nullptr) {
        record->layout =
            zxdg_output_manager_v1_get_xdg_output(globals.output_layout, record->output);
        zxdg_output_v1_add_listener(record->layout, &layout_listener, record);
    }
}

// Takes the first free slot and never moves a record, so slot numbers held elsewhere and the
// listeners' pointers stay valid. If slot 1 of 0, 1 and 2 is unplugged, the next output goes into
// slot 1 and slot 2 is untouched.
void add_output(std::uint32_t name, std::uint32_t version) {
    for (OutputRecord& record : globals.outputs) {
        if (record.present) {
            continue;
        }
        record = OutputRecord{};
        record.present = true;
        record.name = name;
        record.scale = 1;
        write_message(record.label, sizeof record.label, "output %u", name);
        record.output = static_cast<wl_output*>(wl_registry_bind(
            globals.registry, name, &wl_output_interface, lower(version, output_version)));
        wl_output_add_listener(record.output, &output_listener, &record);
        describe_layout(&record);
        return;
    }
    // More outputs than the table holds: the rest get no ribbon.
}

void remove_output(OutputRecord* record) {
    if (record->layout != nullptr) {
        zxdg_output_v1_destroy(record->layout);
    }
    // The release request exists only from version 3 of the bound object, and sending it to an
    // older one would be a protocol error. An output bound at 2 is therefore only destroyed on
    // this side. Clearing the record afterwards frees the slot for add_output.
    if (wl_output_get_version(record->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(record->output);
    } else {
        wl_output_destroy(record->output);
    }
    *record = OutputRecord{};
}

// --- the seat, whose capabilities come at once when it is bound

void note_seat_capabilities(void* /*data*/, wl_seat* /*seat*/, std::uint32_t capabilities) {
    // Stored before the call, so that the handler can read the new value. connect_wayland clears
    // `seat_changed`, so a handler set after connecting has missed the events of the round trips
    // and must look at `seat_capabilities` itself first.
    globals.seat_capabilities = capabilities;
    if (globals.seat_changed != nullptr) {
        globals.seat_changed();
    }
}
void note_seat_name(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}
const wl_seat_listener seat_listener = {note_seat_capabilities, note_seat_name};

// --- the registry

void answer_ping(void* /*data*/, xdg_wm_base* window_manager, std::uint32_t serial) {
    // The compositor may treat a window as hung if its ping goes unanswered. The answer is queued
    // here during dispatch and sent by a later flush, so a program with a window has to keep
    // calling wait_for_wayland.
    xdg_wm_base_pong(window_manager, serial);
}
const xdg_wm_base_listener window_manager_listener = {answer_ping};

template <typename Proxy>
Proxy* bind(std::uint32_t name, const wl_interface* interface, std::uint32_t version) {
    // The cast is unchecked: `Proxy` and `interface` must name the same protocol type.
    return static_cast<Proxy*>(wl_registry_bind(globals.registry, name, interface, version));
}

bool is(const char* interface, const wl_interface& known) {
    return std::strcmp(interface, known.name) == 0;
}

// Runs for every global at connection and again for those that appear later. The null tests keep
// the first of each interface; a second one matches no branch and is ignored. Outputs alone are
// taken each time.
void note_global(void* /*data*/, wl_registry* /*registry*/, std::uint32_t name,
                 const char* interface, std::uint32_t version) {
    if (is(interface, wl_compositor_interface) && globals.compositor == nullptr) {
        globals.compositor =
            bind<wl_compositor>(name, &wl_compositor_interface, lower(version, compositor_version));
    } else if (is(interface, wl_shm_interface) && globals.shm == nullptr) {
        globals.shm = bind<wl_shm>(name, &wl_shm_interface, 1);
    } else if (is(interface, wl_seat_interface) && globals.seat == nullptr) {
        // The first seat is the one a desktop has.
        globals.seat = bind<wl_seat>(name, &wl_seat_interface, lower(version, seat_version));
        // The listener is added in the same dispatch as the bind, before the seat's first
        // capabilities event can be read, so that event is not lost.
        wl_seat_add_listener(globals.seat, &seat_listener, nullptr);
    } else if (is(interface, xdg_wm_base_interface) && globals.window_manager == nullptr) {
        globals.window_manager = bind<xdg_wm_base>(name, &xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(globals.window_manager, &window_manager_listener, nullptr);
    } else if (is(interface, zwlr_layer_shell_v1_interface) && globals.layer_shell == nullptr) {
        globals.layer_shell_version = lower(version, layer_shell_version);
        globals.layer_shell = bind<zwlr_layer_shell_v1>(name, &zwlr_layer_shell_v1_interface,
                                                        globals.layer_shell_version);
    } else if (is(interface, zxdg_output_manager_v1_interface) &&
               globals.output_layout == nullptr) {
        globals.output_layout = bind<zxdg_output_manager_v1>(
            name, &zxdg_output_manager_v1_interface, lower(version, output_layout_version));
        // Outputs announced before the manager had no layout object made for them in add_output;
        // they get it now.
        for (OutputRecord& record : globals.outputs) {
            if (record.present) {
                describe_layout(&record);
            }
        }
    } else if (is(interface, zxdg_decoration_manager_v1_interface) &&
               globals.decorations == nullptr) {
        globals.decorations =
            bind<zxdg_decoration_manager_v1>(name, &zxdg_decoration_manager_v1_interface, 1);
    } else if (is(interface, zwlr_foreign_toplevel_manager_v1_interface) &&
               globals.window_list_name == 0) {
        // Zero stands for no window list seen yet, so the first one offered is kept. Only its name
        // and usable version are noted, for a later bind.
        globals.window_list_name = name;
        globals.window_list_version = lower(version, window_list_version);
    } else if (is(interface, zwlr_output_power_manager_v1_interface) &&
               globals.output_power == nullptr) {
        globals.output_power =
            bind<zwlr_output_power_manager_v1>(name, &zwlr_output_power_manager_v1_interface, 1);
    } else if (is(interface, wl_output_interface)) {
        add_output(name, version);
    }
}

void note_global_removed(void* /*data*/, wl_registry* /*registry*/, std::uint32_t name) {
    // The event gives only a name, which may belong to any kind of global. One that is not in the
    // output table gives -1 and is ignored; the other bound globals stay as they are.
    const int slot = output_slot_of_name(name);
    if (slot >= 0) {
        remove_output(&globals.outputs[slot]);
    }
}

const wl_registry_listener registry_listener = {note_global, note_global_removed};

// The connection that could not be made, as one line.
void describe_missing_display(const char* program, char* message, std::size_t size) {
    if (handed_socket[0] != '\0') {
        write_message(message, size,
                      "%s: cannot use the Wayland connection handed over in WAYLAND_SOCKET ('%s')",
                      program, handed_socket);
        return;
    }
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool absolute = name != nullptr && name[0] == '/';
    // A display name that is an absolute path needs no runtime directory; any other is looked up
    // inside it. A relative XDG_RUNTIME_DIR counts as missing, since it cannot be used. With the
    // name "/tmp/wl" and no directory, the last message is chosen.
    if (!absolute && (runtime == nullptr || runtime[0] != '/')) {
        write_message(message, size,
                      "%s: no Wayland display (XDG_RUNTIME_DIR is not set); under X, run "
                      "vorlin instead",
                      program);
    } else if (name == nullptr || name[0] == '\0') {
        write_message(message, size,
                      "%s: no Wayland display (WAYLAND_DISPLAY is not set, and there is no "
                      "wayland-0); under X, run vorlin instead",
                      program);
    } else {
        write_message(message, size,
                      "%s: cannot connect to the Wayland display '%s'; under X, run vorlin "
                      "instead",
                      program, name);
    }
}

void note_round_trip_done(void* data, wl_callback* callback, std::uint32_t /*time*/) {
    wl_callback_destroy(callback);
    *static_cast<bool*>(data) = true;
}
const wl_callback_listener round_trip_listener = {note_round_trip_done};

}  // namespace

bool wayland_round_trip() {
    // Static because a signal can end the wait while the callback is still pending: if it is
    // dispatched later, it must still write to valid memory. It is initialised only once, hence
    // the reset on each call.
    static bool done = false;
    done = false;
    // The compositor handles requests in order, so this callback's event arrives after the events
    // caused by the requests before it. The request is only queued here; wait_for_wayland sends
    // it.
    wl_callback* callback = wl_display_sync(globals.display);
    wl_callback_add_listener(callback, &round_trip_listener, &done);
    while (!done) {
        // One wait may return with other events or none, so the flag is tested again after each,
        // and the signals before each.
        if (ending_requested() || !wait_for_wayland(nullptr, 0, -1)) {
            return false;
        }
    }
    return true;
}

WaylandGlobals& wayland() {
    return globals;
}

bool connect_wayland(const char* program, char* message, std::size_t size) {
    wl_log_set_handler_client(keep_library_message);
    // Whatever an earlier connection held is forgotten, not destroyed or closed. A forked process
    // shares its parent's socket, and requests sent from here would get mixed into the parent's.
    globals = WaylandGlobals{};
    message[0] = '\0';
    const char* handed = std::getenv("WAYLAND_SOCKET");
    copy_text(handed_socket, sizeof handed_socket, handed != nullptr ? handed : "");
    globals.display = wl_display_connect(nullptr);
    if (globals.display == nullptr) {
        describe_missing_display(program, message, size);
        return false;
    }
    globals.registry = wl_display_get_registry(globals.display);
    wl_registry_add_listener(globals.registry, &registry_listener, nullptr);
    // The globals; then what the outputs and their places say about themselves, which the
    // compositor sends once they are bound.
    const bool globals_known = wayland_round_trip();
    // The binds made while the first round trip is dispatched are sent with the second, which is
    // why one would leave the output sizes at 0. The second is not tried if the first failed.
    if (!globals_known || !wayland_round_trip()) {
        if (!ending_requested()) {
            describe_connection_failure(program, message, size);
        }
        return false;
    }
    // Only wl_compositor is required here. The other globals may be null, and the code that needs
    // one must test it, as run_surface does for the window manager and the layer shell.
    if (globals.compositor == nullptr) {
        write_message(message, size, "%s: the Wayland display offers no wl_compositor", program);
        return false;
    }
    return true;
}

int output_slot_of_name(std::uint32_t name) {
    for (int slot = 0; slot < most_outputs; ++slot) {
        if (globals.outputs[slot].present && globals.outputs[slot].name == name) {
            return slot;
        }
    }
    return -1;
}

int output_slot_of(const wl_output* output) {
    for (int slot = 0; slot < most_outputs; ++slot) {
        // An empty slot holds a null proxy, so without the test of `present` a null `output` would
        // match it.
        if (globals.outputs[slot].present && globals.outputs[slot].output == output) {
            return slot;
        }
    }
    return -1;
}

bool wait_for_wayland(pollfd* extra, int extra_count, std::int64_t microseconds) {
    wl_display* display = globals.display;
    // Events another reader queued already (EGL's own round trips read the socket too, when a
    // context is made again or a buffer presented) are handled first. They may be what the
    // caller waits for, a frame callback done, and nothing more need come from the socket: the
    // wait is then only a look, so the caller sees what they changed.
    bool handled_queued = false;
    // libwayland refuses to prepare a read while events are queued, so they are dispatched until
    // it agrees. From then on each path must either read or cancel exactly once, or other readers
    // of this display could block.
    for (;;) {
        if (wl_display_prepare_read(display) == 0) {
            break;
        }
        const int handled = wl_display_dispatch_pending(display);
        if (handled < 0) {
            return false;
        }
        handled_queued = handled_queued || handled > 0;
    }
    // Suppose the caller waits with -1 for a frame callback that was just dispatched from the
    // queue: the socket may stay silent, and the poll would never return.
    if (handled_queued) {
        microseconds = 0;
    }
    // A full socket takes the rest once the compositor has read: wait until it can be written.
    short wanted = POLLIN;
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        // When the socket becomes writable with nothing to read, the wait ends, the read is
        // cancelled and the call returns true. The rest of the requests goes out with the next
        // call's flush.
        wanted = POLLIN | POLLOUT;
    }
    constexpr int most_extra = 4;
    pollfd descriptors[1 + most_extra];
    descriptors[0] = pollfd{wl_display_get_fd(display), wanted, 0};
    // At most four extra descriptors are watched; any beyond them are left out and their `revents`
    // stay unchanged.
    const int count = extra_count < most_extra ? extra_count : most_extra;
    for (int index = 0; index < count; ++index) {
        descriptors[1 + index] = extra[index];
    }
    wait_for_events(descriptors, 1 + count, microseconds);
    // The poll worked on copies, so the results are carried back to the caller's array.
    for (int index = 0; index < count; ++index) {
        extra[index].revents = descriptors[1 + index].revents;
    }
    if ((descriptors[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        // A hang-up still has the compositor's last words (an error) to read first.
        if (wl_display_read_events(display) < 0) {
            return false;
        }
    } else {
        wl_display_cancel_read(display);
    }
    // True means only that the connection holds, even if nothing was dispatched. The caller has to
    // check again for what it was waiting for.
    return wl_display_dispatch_pending(display) >= 0;
}

bool wayland_connection_failed() {
    return globals.display != nullptr && wl_display_get_error(globals.display) != 0;
}

void describe_connection_failure(const char* program, char* message, std::size_t size) {
    const int error = globals.display != nullptr ? wl_display_get_error(globals.display) : 0;
    // EPROTO means the compositor rejected a request, and only then are an error code and an
    // interface available. The interface can be null, hence the fallback text.
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(globals.display, &interface, &id);
        write_message(message, size,
                      "%s: the compositor ended the connection: protocol error %u on %s", program,
                      code, interface != nullptr ? interface->name : "an unknown interface");
        return;
    }
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // The display's error is an errno value, so EPIPE reads as "Broken pipe". Zero means
    // libwayland recorded none, and strerror would then report success.
    const char* reason = error != 0 ? std::strerror(error) : "the connection was closed";
    if (handed_socket[0] != '\0') {
        write_message(message, size,
                      "%s: the Wayland compositor went away (the connection handed over in "
                      "WAYLAND_SOCKET: %s)",
                      program, reason);
        return;
    }
    write_message(message, size, "%s: the Wayland compositor went away (display '%s': %s)", program,
                  name != nullptr && name[0] != '\0' ? name : "wayland-0", reason);
}
