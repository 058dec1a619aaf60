// The Wayland tests' own client:
//   wayland_test_client pointer
//     A pointer device for the tests' headless sway, which has no input devices of its own and
//     so offers clients no pointer: while this runs, the seat has one, and
//     `swaymsg seat - cursor ...` moves and clicks it. Says "ready" once the compositor has the
//     device, and ends when its standard input does. WAYLAND_DISPLAY and XDG_RUNTIME_DIR name
//     the compositor.
//   wayland_test_client next-second
//     Returns just after the monotonic clock's next whole second, so that programs started next
//     read the same whole second for their seed.
#include <poll.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* manager = nullptr;

void note_global(void* /*data*/, wl_registry* registry, std::uint32_t name, const char* interface,
                 std::uint32_t /*version*/) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr) {
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void note_global_removed(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registry_listener = {note_global, note_global_removed};

}  // namespace

int hold_pointer() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_test_client: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    if (seat == nullptr || manager == nullptr) {
        std::fprintf(stderr,
                     "wayland_test_client: the compositor has no seat or no virtual pointer\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "wayland_test_client: the compositor refused the device\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    // Until standard input ends, or the compositor does.
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
    for (;;) {
        wl_display_flush(display);
        if (poll(watched, 2, -1) < 0) {
            continue;
        }
        if (watched[0].revents != 0) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                break;
            }
        }
        if (watched[1].revents != 0 && wl_display_dispatch(display) < 0) {
            return 1;
        }
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}

int wait_for_next_second() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 20 ms past the second, so that no rounding puts the programs before it.
    timespec pause{0, 1000000000L - now.tv_nsec + 20000000L};
    if (pause.tv_nsec >= 1000000000L) {
        pause.tv_sec = 1;
        pause.tv_nsec -= 1000000000L;
    }
    return nanosleep(&pause, nullptr) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "pointer") == 0) {
        return hold_pointer();
    }
    if (argc == 2 && std::strcmp(argv[1], "next-second") == 0) {
        return wait_for_next_second();
    }
    std::fprintf(stderr, "usage: wayland_test_client pointer | next-second\n");
    return 2;
}
