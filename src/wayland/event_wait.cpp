#include "wayland/event_wait.h"

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <csignal>
#include <cstdint>

namespace {

volatile std::sig_atomic_t ending_signal = 0;
// The mask while waiting: the one the program started with, without the three signals.
sigset_t waiting_mask;

void note_ending_signal(int number) {
    ending_signal = number;
}

// SIGCHLD needs a handler of its own to wake the wait at all (by default it is ignored); the
// supervisor then looks at all its processes, so nothing need be noted.
void wake_on_child_signal(int /*number*/) {}

void handle(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(number, &action, nullptr);
}

}  // namespace

void block_program_signals() {
    sigset_t watched;
    sigemptyset(&watched);
    sigaddset(&watched, SIGTERM);
    sigaddset(&watched, SIGINT);
    sigaddset(&watched, SIGCHLD);
    sigprocmask(SIG_BLOCK, &watched, &waiting_mask);
    sigdelset(&waiting_mask, SIGTERM);
    sigdelset(&waiting_mask, SIGINT);
    sigdelset(&waiting_mask, SIGCHLD);
    handle(SIGTERM, note_ending_signal);
    handle(SIGINT, note_ending_signal);
    handle(SIGCHLD, wake_on_child_signal);
}

void reset_signals_after_fork() {
    handle(SIGCHLD, SIG_DFL);
    ending_signal = 0;
}

bool ending_requested() {
    return ending_signal != 0;
}

void wait_for_events(pollfd* descriptors, int count, std::int64_t microseconds) {
    timespec timeout{};
    if (microseconds >= 0) {
        timeout.tv_sec = static_cast<time_t>(microseconds / 1000000);
        timeout.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
    }
    // The signals are let through only inside ppoll, so one that arrives just before it is not
    // lost: it is pending, and ppoll returns at once.
    if (ppoll(descriptors, static_cast<nfds_t>(count), microseconds >= 0 ? &timeout : nullptr,
              &waiting_mask) <= 0) {
        for (int index = 0; index < count; ++index) {
            descriptors[index].revents = 0;
        }
    }
}
