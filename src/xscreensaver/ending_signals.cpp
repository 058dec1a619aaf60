#include "xscreensaver/ending_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace {

sigset_t ending_set;
std::atomic<int> ending_signal{0};
// Written once by the watching thread when a signal arrives, so that every wait of the frame
// loop returns at once from then on; -1 when it could not be made.
int wake_pipe[2] = {-1, -1};

// The time the frame loop has to end cleanly before the watching thread ends the process: a
// frame takes a few milliseconds, its slowest start less than a tenth of a second.
constexpr long grace_nanoseconds = 500000000;  // half a second

[[noreturn]] void end_by_signal(int number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    static_cast<void>(raise(number));
    _exit(128 + number);  // not reached: the default action of both signals ends the process
}

void* watch_ending_signals(void* /*unused*/) {
    int number = 0;
    while (sigwait(&ending_set, &number) != 0) {
    }
    ending_signal.store(number);
    const char byte = 0;
    while (write(wake_pipe[1], &byte, 1) < 0 && errno == EINTR) {
    }
    // The frame loop cleans up and ends the process by the signal itself. Blocked in a call to
    // an X server that does not answer, it never comes back: the process ends here instead.
    timespec grace{0, grace_nanoseconds};
    while (nanosleep(&grace, &grace) != 0 && errno == EINTR) {
    }
    end_by_signal(number);
}

// Waits on the wake pipe and `descriptor` (not watched when negative) until one has input or
// the time passes (none: no limit); the number of descriptors ready, as poll gives it.
int wait_on(pollfd (&watched)[2], int descriptor, const timespec* timeout) {
    watched[0] = pollfd{wake_pipe[0], POLLIN, 0};
    watched[1] = pollfd{descriptor, POLLIN, 0};  // poll skips a negative descriptor
    return ppoll(watched, 2, timeout, nullptr);
}

}  // namespace

void start_ending_watch(bool under_daemon) {
    sigemptyset(&ending_set);
    sigaddset(&ending_set, SIGTERM);
    sigaddset(&ending_set, SIGINT);
    // Their default actions, even where the parent had one of them ignored (as a shell does
    // for SIGINT of a job in the background): the saver always ends on either.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    pthread_sigmask(SIG_BLOCK, &ending_set, nullptr);

    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wake_pipe[0] = wake_pipe[1] = -1;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t watcher{};
    if (wake_pipe[0] < 0 ||
        pthread_create(&watcher, &attributes, watch_ending_signals, nullptr) != 0) {
        // Nothing would take the signals: let them end the saver at once instead.
        pthread_sigmask(SIG_UNBLOCK, &ending_set, nullptr);
    }
    pthread_attr_destroy(&attributes);

#if defined(__linux__)
    // Started by the daemon's xscreensaver-gfx: when it goes, so does the saver, even one that
    // waits after a failed start with no window to lose.
    if (under_daemon) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    }
#else
    static_cast<void>(under_daemon);
#endif
}

bool ending_requested() {
    return ending_signal.load() != 0;
}

void wait_for_input(int descriptor, std::int64_t microseconds) {
    if (microseconds < 0) {
        microseconds = 0;
    }
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(microseconds / 1000000);
    timeout.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
    pollfd watched[2];
    wait_on(watched, descriptor, &timeout);
}

bool wait_for_ending_or_input(int descriptor) {
    for (;;) {
        pollfd watched[2];
        const int ready = wait_on(watched, descriptor, nullptr);
        if (ending_requested()) {
            return true;
        }
        if (ready > 0 && watched[1].revents != 0) {
            return false;
        }
    }
}

void end_by_ending_signal() {
    end_by_signal(ending_signal.load());
}
