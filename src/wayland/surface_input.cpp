#include "wayland/surface_input.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "wayland/wayland_connection.h"

namespace {

InputRule input_rule = InputRule::window;
PointerSeen report_pointer = nullptr;
bool ended = false;

wl_keyboard* keyboard = nullptr;
wl_pointer* pointer = nullptr;
wl_surface* pointer_surface = nullptr;  // the surface the pointer entered last

// The keymap the compositor sends, for telling which keys type characters.
xkb_context* keymap_context = nullptr;
xkb_keymap* keymap = nullptr;
xkb_state* keymap_state = nullptr;

// The desktop's arrow over the window, from the cursor theme.
wl_cursor_theme* cursor_theme = nullptr;
wl_surface* cursor_surface = nullptr;
wl_cursor_image* cursor_image = nullptr;

// xkbcommon numbers keys as X does, 8 above the kernel's codes that Wayland sends.
constexpr std::uint32_t xkb_keycode_offset = 8;
constexpr int default_cursor_size = 24;

// --- the keyboard

void use_keymap(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t format, std::int32_t fd,
                std::uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || input_rule != InputRule::window) {
        close(fd);
        return;
    }
    if (size == 0) {
        close(fd);
        return;
    }
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) {
        return;
    }
    if (keymap_context == nullptr) {
        keymap_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    }
    xkb_keymap* fresh =
        keymap_context == nullptr
            ? nullptr
            // By its length: the text ends at its first NUL, usually the last byte, but nothing
            // says there is one, and the mapping ends where the size says.
            : xkb_keymap_new_from_buffer(keymap_context, static_cast<const char*>(mapped),
                                         strnlen(static_cast<const char*>(mapped), size),
                                         XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(mapped, size);
    if (fresh == nullptr) {
        return;
    }
    xkb_state_unref(keymap_state);
    xkb_keymap_unref(keymap);
    keymap = fresh;
    keymap_state = xkb_state_new(keymap);
}

// Keys held as the surface gets the keyboard are no presses of its own.
void note_keyboard_enter(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                         wl_surface* /*surface*/, wl_array* /*keys*/) {}
void note_keyboard_leave(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                         wl_surface* /*surface*/) {}

// A key types a character when the keymap gives it one in the current state of the modifiers:
// letters, digits, Return, Escape, Tab, the space; arrows, function keys and modifiers type none.
bool types_character(std::uint32_t key) {
    if (keymap_state == nullptr) {
        return false;
    }
    char typed[16];
    return xkb_state_key_get_utf8(keymap_state, key + xkb_keycode_offset, typed, sizeof typed) > 0;
}

void note_key(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
              std::uint32_t /*time*/, std::uint32_t key, std::uint32_t state) {
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
        return;
    }
    if (input_rule == InputRule::saver || types_character(key)) {
        ended = true;
    }
}

void note_modifiers(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                    std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group) {
    if (keymap_state != nullptr) {
        xkb_state_update_mask(keymap_state, depressed, latched, locked, 0, 0, group);
    }
}

void note_repeat(void* /*data*/, wl_keyboard* /*keyboard*/, std::int32_t /*rate*/,
                 std::int32_t /*delay*/) {}

const wl_keyboard_listener keyboard_listener = {
    use_keymap, note_keyboard_enter, note_keyboard_leave, note_key, note_modifiers, note_repeat};

// --- the pointer

// The arrow's size as XCURSOR_SIZE asks, in pixels, when it is a number of 1 to 256.
int cursor_size(const char* text) {
    if (text == nullptr) {
        return default_cursor_size;
    }
    char* end = nullptr;
    const long size = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && size >= 1 && size <= 256 ? static_cast<int>(size)
                                                                   : default_cursor_size;
}

void show_arrow(std::uint32_t serial) {
    if (cursor_theme == nullptr && wayland().shm != nullptr) {
        const int size = cursor_size(std::getenv("XCURSOR_SIZE"));
        cursor_theme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), size, wayland().shm);
        wl_cursor* arrow = cursor_theme != nullptr
                               ? wl_cursor_theme_get_cursor(cursor_theme, "left_ptr")
                               : nullptr;
        if (arrow != nullptr && arrow->image_count > 0) {
            cursor_image = arrow->images[0];
            cursor_surface = wl_compositor_create_surface(wayland().compositor);
            wl_surface_attach(cursor_surface, wl_cursor_image_get_buffer(cursor_image), 0, 0);
            wl_surface_damage(cursor_surface, 0, 0, static_cast<std::int32_t>(cursor_image->width),
                              static_cast<std::int32_t>(cursor_image->height));
            wl_surface_commit(cursor_surface);
        }
    }
    // Without a theme the compositor keeps whatever it shows.
    if (cursor_image != nullptr) {
        wl_pointer_set_cursor(pointer, serial, cursor_surface,
                              static_cast<std::int32_t>(cursor_image->hotspot_x),
                              static_cast<std::int32_t>(cursor_image->hotspot_y));
    }
}

void note_pointer_enter(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t serial,
                        wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    pointer_surface = surface;
    if (input_rule == InputRule::window) {
        show_arrow(serial);
        return;
    }
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);  // hidden
    if (report_pointer != nullptr) {
        report_pointer(surface, x, y);
    }
}

void note_pointer_leave(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                        wl_surface* /*surface*/) {
    pointer_surface = nullptr;
}

void note_motion(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/, wl_fixed_t x,
                 wl_fixed_t y) {
    if (input_rule == InputRule::saver && report_pointer != nullptr && pointer_surface != nullptr) {
        report_pointer(pointer_surface, x, y);
    }
}

void note_button(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                 std::uint32_t /*time*/, std::uint32_t /*button*/, std::uint32_t state) {
    if (input_rule == InputRule::saver && state == WL_POINTER_BUTTON_STATE_PRESSED) {
        ended = true;
    }
}

void note_axis(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
               std::uint32_t /*axis*/, wl_fixed_t /*value*/) {
    if (input_rule == InputRule::saver) {
        ended = true;
    }
}

void note_pointer_frame(void* /*data*/, wl_pointer* /*pointer*/) {}
void note_axis_source(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*source*/) {}
void note_axis_stop(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                    std::uint32_t /*axis*/) {}
void note_axis_discrete(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                        std::int32_t /*discrete*/) {}
void note_axis_value120(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                        std::int32_t /*value120*/) {}

const wl_pointer_listener pointer_listener = {
    note_pointer_enter, note_pointer_leave, note_motion,    note_button,        note_axis,
    note_pointer_frame, note_axis_source,   note_axis_stop, note_axis_discrete, note_axis_value120};

// --- the seat

void release_keyboard() {
    if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
        wl_keyboard_release(keyboard);
    } else {
        wl_keyboard_destroy(keyboard);
    }
    keyboard = nullptr;
}

void release_pointer() {
    if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
        wl_pointer_release(pointer);
    } else {
        wl_pointer_destroy(pointer);
    }
    pointer = nullptr;
}

// Takes the keyboard and the pointer as the seat has them, and lets them go as it loses them.
void follow_seat() {
    wl_seat* seat = wayland().seat;
    const std::uint32_t capabilities = wayland().seat_capabilities;
    const bool has_keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool has_pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (has_keyboard && keyboard == nullptr) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &keyboard_listener, nullptr);
    } else if (!has_keyboard && keyboard != nullptr) {
        release_keyboard();
    }
    if (has_pointer && pointer == nullptr) {
        pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer, &pointer_listener, nullptr);
    } else if (!has_pointer && pointer != nullptr) {
        release_pointer();
    }
}

}  // namespace

void start_surface_input(InputRule rule, PointerSeen pointer_seen) {
    input_rule = rule;
    report_pointer = pointer_seen;
    if (wayland().seat != nullptr) {
        wayland().seat_changed = follow_seat;
        follow_seat();
    }
}

bool input_ended() {
    return ended;
}
