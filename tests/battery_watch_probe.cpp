// The battery watch as a program's loop uses it: waits on its descriptor and prints "on battery"
// or "not on battery" at the start and at every change, until SIGTERM or SIGINT.
#include <poll.h>

#include <cstdio>

#include "posix/battery_watch.h"
#include "posix/ending_signals.h"

int main() {
    start_ending_watch({EndingWay::with_status, 0, default_ending_grace, false});
    const bool connected = start_battery_watch();
    std::printf("%s\n", connected ? "connected" : "no bus");
    bool last = on_battery();
    std::printf("%s\n", last ? "on battery" : "not on battery");
    std::fflush(stdout);
    while (!ending_requested()) {
        pollfd watched{battery_watch_descriptor(), POLLIN, 0};
        wait_for_events(&watched, 1, -1);
        battery_watch_update();
        if (on_battery() != last) {
            last = on_battery();
            std::printf("%s\n", last ? "on battery" : "not on battery");
            std::fflush(stdout);
        }
    }
    end_battery_watch();
    return 0;
}
