#include "xscreensaver/ending_signals.h"

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <csignal>
#include <cstdint>

namespace {

volatile std::sig_atomic_t ending_signal = 0;
// The mask while waiting: the one the saver started with, without the two signals.
sigset_t waiting_mask;

void note_ending_signal(int number) {
    ending_signal = number;
}

}  // namespace

void block_ending_signals() {
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigprocmask(SIG_BLOCK, &ending, &waiting_mask);
    sigdelset(&waiting_mask, SIGTERM);
    sigdelset(&waiting_mask, SIGINT);

    struct sigaction action {};
    action.sa_handler = note_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool ending_requested() {
    return ending_signal != 0;
}

void wait_for_input(int descriptor, std::int64_t microseconds) {
    if (microseconds < 0) {
        microseconds = 0;
    }
    pollfd watched{};
    watched.fd = descriptor;
    watched.events = POLLIN;
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(microseconds / 1000000);
    timeout.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
    // The signals are let through only inside ppoll, so one that arrives just before it is not
    // lost: it is pending, and ppoll returns at once.
    ppoll(&watched, descriptor >= 0 ? 1 : 0, &timeout, &waiting_mask);
}

void wait_for_ending_signal() {
    while (ending_signal == 0) {
        sigsuspend(&waiting_mask);
    }
}
