#include "posix/ending_signals.h"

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

EndingRule ending_rule{EndingWay::with_status, 0, default_ending_grace, false};
sigset_t ending_set;
std::atomic<int> ending_signal{0};
// Written once by the watching thread when a signal arrives and never read, so that every wait
// returns at once from then on; -1 when it could not be made.
int wake_pipe[2] = {-1, -1};

constexpr int most_waited = 8;

timespec as_timespec(std::int64_t microseconds) {
    timespec time{};
    time.tv_sec = static_cast<time_t>(microseconds / 1000000);
    time.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
    return time;
}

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

[[noreturn]] void end_by_rule(int number) {
    if (ending_rule.way == EndingWay::by_signal) {
        end_by_signal(number);
    }
    _exit(ending_rule.status);
}

void* watch_ending_signals(void* /*unused*/) {
    int number = 0;
    while (sigwait(&ending_set, &number) != 0) {
    }
    ending_signal.store(number);
    const char byte = 0;
    while (write(wake_pipe[1], &byte, 1) < 0 && errno == EINTR) {
    }
    // The loop cleans up and ends the process itself. Blocked in a call that never returns, it
    // never comes back: the process ends here instead.
    timespec grace = as_timespec(ending_rule.grace_microseconds);
    while (nanosleep(&grace, &grace) != 0 && errno == EINTR) {
    }
    end_by_rule(number);
}

}  // namespace

void start_ending_watch(const EndingRule& rule) {
    ending_rule = rule;
    if (ending_rule.grace_microseconds < 0) {
        ending_rule.grace_microseconds = 0;
    }
    sigemptyset(&ending_set);
    sigaddset(&ending_set, SIGTERM);
    sigaddset(&ending_set, SIGINT);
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
        // Nothing would take the signals: let them end the program at once instead.
        pthread_sigmask(SIG_UNBLOCK, &ending_set, nullptr);
    }
    pthread_attr_destroy(&attributes);

#if defined(__linux__)
    // A program started by a daemon goes when the daemon goes, even one that waits after a
    // failed start with no window to lose.
    if (rule.end_with_parent) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    }
#endif
}

bool ending_requested() {
    return ending_signal.load() != 0;
}

int ending_descriptor() {
    return wake_pipe[0];
}

void wait_for_events(pollfd* descriptors, int count, std::int64_t microseconds) {
    pollfd watched[1 + most_waited];
    const int own = count < most_waited ? count : most_waited;
    watched[0] = pollfd{wake_pipe[0], POLLIN, 0};
    for (int index = 0; index < own; ++index) {
        watched[1 + index] = descriptors[index];
        watched[1 + index].revents = 0;
    }
    const timespec timeout = as_timespec(microseconds);
    const int ready = ppoll(watched, static_cast<nfds_t>(own) + 1,
                            microseconds >= 0 ? &timeout : nullptr, nullptr);
    const bool told = ready > 0 && !ending_requested();
    for (int index = 0; index < count; ++index) {
        descriptors[index].revents = 0;
        if (told && index < own) {
            descriptors[index].revents = watched[1 + index].revents;
        }
    }
}

void wait_for_input(int descriptor, std::int64_t microseconds) {
    pollfd watched{descriptor, POLLIN, 0};
    wait_for_events(&watched, 1, microseconds);
}

bool wait_for_ending_or_input(int descriptor) {
    for (;;) {
        pollfd watched{descriptor, POLLIN, 0};
        wait_for_events(&watched, 1, -1);
        if (ending_requested()) {
            return true;
        }
        if (watched.revents != 0) {
            return false;
        }
    }
}

void end_as_requested() {
    end_by_rule(ending_signal.load());
}
