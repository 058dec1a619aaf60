// A Wayland compositor with nothing but wl_compositor and one wl_output, for the bad-input test:
// it stands for a desktop without the layer shell (GNOME's has none) and without xdg-shell, where
// the program must say what is missing and end. It serves the registry and binds, nothing else:
// the program ends before it asks for more.
// Usage: bare_compositor SOCKET_NAME (in XDG_RUNTIME_DIR); says "ready" once it listens, ends on
// SIGTERM.
#include <signal.h>
#include <wayland-server.h>

#include <cstdint>
#include <cstdio>

namespace {

void bind_without_requests(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    const auto* interface = static_cast<const wl_interface*>(data);
    wl_resource* resource = wl_resource_create(client, interface, static_cast<int>(version), id);
    if (resource == nullptr) {
        wl_client_post_no_memory(client);
    }
}

int stop(int /*signal*/, void* data) {
    wl_display_terminate(static_cast<wl_display*>(data));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_compositor SOCKET_NAME\n");
        return 2;
    }
    wl_display* display = wl_display_create();
    if (display == nullptr || wl_display_add_socket(display, argv[1]) != 0) {
        std::fprintf(stderr, "bare_compositor: cannot listen on %s\n", argv[1]);
        return 1;
    }
    wl_global_create(display, &wl_compositor_interface, 4,
                     const_cast<wl_interface*>(&wl_compositor_interface), bind_without_requests);
    wl_global_create(display, &wl_output_interface, 3,
                     const_cast<wl_interface*>(&wl_output_interface), bind_without_requests);
    wl_event_loop* loop = wl_display_get_event_loop(display);
    wl_event_loop_add_signal(loop, SIGTERM, stop, display);
    std::printf("ready\n");
    std::fflush(stdout);
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
