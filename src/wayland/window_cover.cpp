/*
 * Follows the compositor's windows in a fixed table and folds them into a mask of covered outputs.
 * start_window_cover binds the list, note_window gives a new window an entry, and that window's
 * events then collect in the entry's pending fields until note_done makes them current.
 * covered_outputs reads only the current fields. The table has no lock, so event dispatch and the
 * public functions belong on one thread.
 */
#include "wayland/window_cover.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "saver_rules/standing_still.h"
#include "wayland/wayland_connection.h"

namespace {

// More windows than this are not followed: each one beyond is forgotten at once.
constexpr int most_windows = 128;

// Holds the state twice, because a change arrives as several events closed by a done: a window
// moving between outputs would otherwise be seen halfway, on both or on neither.
struct ListedWindow {
    zwlr_foreign_toplevel_handle_v1* handle;  // nullptr: a free entry
    std::uint32_t outputs;                    // slots, as of the last done
    std::uint32_t pending_outputs;
    bool fullscreen;
    bool maximized;
    bool minimized;
    bool pending_fullscreen;
    bool pending_maximized;
    bool pending_minimized;
};

// Static storage starts zeroed, so every entry is free at first. Listeners keep the address of
// their entry, so entries must not be moved to close gaps.
ListedWindow windows[most_windows];
zwlr_foreign_toplevel_manager_v1* window_list = nullptr;
bool listening = false;

// Titles do not matter here, but libwayland aborts on an event whose listener function is null, so
// the empty functions must stay.
void note_title(void* /*data*/, zwlr_foreign_toplevel_handle_v1* /*handle*/,
                const char* /*title*/) {}
void note_app_id(void* /*data*/, zwlr_foreign_toplevel_handle_v1* /*handle*/,
                 const char* /*app_id*/) {}

void note_output_enter(void* data, zwlr_foreign_toplevel_handle_v1* /*handle*/, wl_output* output) {
    const int slot = output_slot_of(output);
    if (slot >= 0) {
        // One bit for each slot: slots 0 and 2 together give 5. A negative slot is an output the
        // table does not know, and is skipped.
        static_cast<ListedWindow*>(data)->pending_outputs |= 1u << slot;
    }
}

void note_output_leave(void* data, zwlr_foreign_toplevel_handle_v1* /*handle*/, wl_output* output) {
    const int slot = output_slot_of(output);
    if (slot >= 0) {
        static_cast<ListedWindow*>(data)->pending_outputs &= ~(1u << slot);
    }
}

// Every state the window has, as an array of 32-bit values.
void note_state(void* data, zwlr_foreign_toplevel_handle_v1* /*handle*/, wl_array* states) {
    auto* window = static_cast<ListedWindow*>(data);
    // The array replaces the earlier states, so a window that left full screen is known only by
    // the value's absence; without the reset the flag would stick.
    window->pending_fullscreen = false;
    window->pending_maximized = false;
    window->pending_minimized = false;
    const std::size_t count = states->size / sizeof(std::uint32_t);
    const auto* values = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t index = 0; index < count; ++index) {
        switch (values[index]) {
            case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_FULLSCREEN:
                window->pending_fullscreen = true;
                break;
            case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED:
                window->pending_maximized = true;
                break;
            case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED:
                window->pending_minimized = true;
                break;
            default:
                break;
        }
    }
}

void note_done(void* data, zwlr_foreign_toplevel_handle_v1* /*handle*/) {
    auto* window = static_cast<ListedWindow*>(data);
    // The pending fields are copied, not cleared, since the next batch may tell only what changed.
    window->outputs = window->pending_outputs;
    window->fullscreen = window->pending_fullscreen;
    window->maximized = window->pending_maximized;
    window->minimized = window->pending_minimized;
}

void note_closed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    *static_cast<ListedWindow*>(data) = ListedWindow{};
}

void note_parent(void* /*data*/, zwlr_foreign_toplevel_handle_v1* /*handle*/,
                 zwlr_foreign_toplevel_handle_v1* /*parent*/) {}

const zwlr_foreign_toplevel_handle_v1_listener window_listener = {
    note_title, note_app_id, note_output_enter, note_output_leave,
    note_state, note_done,   note_closed,       note_parent};

void note_window(void* /*data*/, zwlr_foreign_toplevel_manager_v1* /*manager*/,
                 zwlr_foreign_toplevel_handle_v1* handle) {
    ListedWindow* free_entry =
        std::find_if(std::begin(windows), std::end(windows),
                     [](const ListedWindow& window) { return window.handle == nullptr; });
    // With the table full the window gets no listener and never counts as covering an output.
    if (free_entry == std::end(windows)) {
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
        return;
    }
    *free_entry = ListedWindow{};
    free_entry->handle = handle;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &window_listener, free_entry);
}

// The compositor ends the list: the emptied table makes covered_outputs return 0, and clearing
// `listening` lets start_window_cover bind again.
void note_list_finished(void* /*data*/, zwlr_foreign_toplevel_manager_v1* manager) {
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    window_list = nullptr;
    listening = false;
    for (ListedWindow& window : windows) {
        if (window.handle != nullptr) {
            zwlr_foreign_toplevel_handle_v1_destroy(window.handle);
        }
        window = ListedWindow{};
    }
}

const zwlr_foreign_toplevel_manager_v1_listener list_listener = {note_window, note_list_finished};

}  // namespace

void start_window_cover() {
    const WaylandGlobals& globals = wayland();
    if (globals.window_list_name == 0 || listening) {
        return;
    }
    window_list = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        wl_registry_bind(globals.registry, globals.window_list_name,
                         &zwlr_foreign_toplevel_manager_v1_interface, globals.window_list_version));
    // Added straight after the bind, before any event of the list can be dispatched.
    zwlr_foreign_toplevel_manager_v1_add_listener(window_list, &list_listener, nullptr);
    listening = true;
}

std::uint32_t covered_outputs() {
    std::uint32_t covered = 0;
    for (const ListedWindow& window : windows) {
        if (window.handle == nullptr) {
            continue;
        }
        for (int slot = 0; slot < most_outputs; ++slot) {
            const WindowOnOutput seen{(window.outputs & (1u << slot)) != 0, window.fullscreen,
                                      window.maximized, window.minimized};
            // covers_output decides from one window on one output; the bits are joined by OR, so
            // one covering window is enough. If it accepts a window on slots 0 and 1, the mask
            // gains 3.
            if (covers_output(seen)) {
                covered |= 1u << slot;
            }
        }
    }
    return covered;
}

void forget_output_of_windows(int slot) {
    for (ListedWindow& window : windows) {
        window.outputs &= ~(1u << slot);
        // Cleared in the pending mask too, or the window's next done would bring the old bit back
        // and mark a new output in this slot as covered.
        window.pending_outputs &= ~(1u << slot);
    }
}
