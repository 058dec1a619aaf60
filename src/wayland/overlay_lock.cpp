#include "wayland/overlay_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Held for the program's whole run.
int lock_descriptor = -1;

}  // namespace

bool take_overlay_lock() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (std::getenv("WAYLAND_SOCKET") != nullptr || runtime == nullptr || runtime[0] != '/') {
        return true;  // a connection handed over has no name; no folder, no display
    }
    if (display == nullptr || display[0] == '\0') {
        display = "wayland-0";
    }
    // An absolute display path is named by its last part, as sockets in the runtime folder are.
    const char* slash = std::strrchr(display, '/');
    const char* name = slash != nullptr ? slash + 1 : display;
    char path[4096];
    const int length =
        std::snprintf(path, sizeof path, "%s/vorlin-wayland-overlay.%s.lock", runtime, name);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
        return true;
    }
    lock_descriptor = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_descriptor < 0) {
        return true;  // a folder the program cannot write to: no lock, no refusal either
    }
    while (flock(lock_descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EINTR) {
            close(lock_descriptor);
            lock_descriptor = -1;
            return error != EWOULDBLOCK;
        }
    }
    return true;
}
