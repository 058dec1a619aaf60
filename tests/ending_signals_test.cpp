// The ending signals in processes of their own, as a program meets them: blocked in a call that
// never returns (the watchdog ends it, in the program's way), waiting in its loop (the loop sees
// the signal at once and ends as the program does), and with the signal ignored by its parent.
#include "posix/ending_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

namespace {

std::int64_t now_microseconds() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::int64_t>(time.tv_sec) * 1000000 + time.tv_nsec / 1000;
}

// What the child does once its watch runs.
enum class Activity {
    stuck,               // blocked for ever in a read that never gets data
    waiting_in_loop,     // wait_for_events without a limit, then exits 7 when asked to end
    waiting_for_ending,  // wait_for_ending_or_input, then end_as_requested
};

struct EndingCase {
    const char* name;
    EndingRule rule;
    Activity activity;
    bool parent_ignored_sigint;  // as a shell leaves SIGINT of a job in the background
    int signal;
    bool expect_signalled;  // else an exit with expect_code
    int expect_code;
    std::int64_t least_microseconds;  // the end comes no sooner after the signal
    std::int64_t most_microseconds;   // and no later (generous: the machine is loaded)
};

struct ChildEnd {
    int status;
    std::int64_t microseconds;  // from the signal to the end
};

[[noreturn]] void run_child(const EndingCase& entry, int ready_descriptor) {
    if (entry.parent_ignored_sigint) {
        signal(SIGINT, SIG_IGN);
    }
    start_ending_watch(entry.rule);
    int never[2];
    if (pipe(never) != 0) {
        _exit(90);
    }
    const char byte = 1;
    if (write(ready_descriptor, &byte, 1) != 1) {
        _exit(91);
    }
    switch (entry.activity) {
        case Activity::stuck: {
            char nothing = 0;
            for (;;) {
                if (read(never[0], &nothing, 1) > 0) {
                    _exit(94);  // nobody writes to it
                }
            }
        }
        case Activity::waiting_in_loop:
            for (;;) {
                pollfd watched{never[0], POLLIN, 0};
                wait_for_events(&watched, 1, -1);
                if (ending_requested()) {
                    _exit(7);
                }
            }
        case Activity::waiting_for_ending:
            if (wait_for_ending_or_input(never[0])) {
                end_as_requested();
            }
            _exit(92);
    }
    _exit(93);
}

ChildEnd run_case(const EndingCase& entry) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        run_child(entry, ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    const std::int64_t sent = now_microseconds();
    kill(child, entry.signal);
    int status = 0;
    // The limit guards the test itself: a child that never ends is killed.
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            break;
        }
        if (now_microseconds() - sent > 10000000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        timespec pause{0, 2000000};
        nanosleep(&pause, nullptr);
    }
    return {status, now_microseconds() - sent};
}

constexpr EndingRule saver_rule{EndingWay::by_signal, 0, default_ending_grace, false};
constexpr EndingRule status_rule{EndingWay::with_status, 0, default_ending_grace, false};
constexpr EndingRule patient_rule{EndingWay::with_status, 5, 5000000, false};

const EndingCase ending_cases[] = {
    {"stuck, ended by the signal after the grace", saver_rule, Activity::stuck, false, SIGTERM,
     true, SIGTERM, 450000, 4000000},
    {"stuck, ended with the program's status", status_rule, Activity::stuck, false, SIGTERM, false,
     0, 450000, 4000000},
    {"stuck, SIGINT though the parent ignored it", status_rule, Activity::stuck, true, SIGINT,
     false, 0, 450000, 4000000},
    {"the loop sees the signal at once, long before the grace", patient_rule,
     Activity::waiting_in_loop, false, SIGTERM, false, 7, 0, 3000000},
    {"the loop ends by the signal itself", saver_rule, Activity::waiting_for_ending, true, SIGINT,
     true, SIGINT, 0, 400000 + 3000000},
    {"the loop ends with the status", patient_rule, Activity::waiting_for_ending, false, SIGTERM,
     false, 5, 0, 3000000},
};

TEST(EndingSignals, EndTheProgramInItsOwnWay) {
    for (const EndingCase& entry : ending_cases) {
        SCOPED_TRACE(entry.name);
        const ChildEnd end = run_case(entry);
        if (entry.expect_signalled) {
            ASSERT_TRUE(WIFSIGNALED(end.status));
            EXPECT_EQ(WTERMSIG(end.status), entry.expect_code);
        } else {
            ASSERT_TRUE(WIFEXITED(end.status));
            EXPECT_EQ(WEXITSTATUS(end.status), entry.expect_code);
        }
        EXPECT_GE(end.microseconds, entry.least_microseconds);
        EXPECT_LE(end.microseconds, entry.most_microseconds);
    }
}

// Without a signal the waits keep their limits and tell input apart from the end.
TEST(EndingSignals, WaitsWithoutASignal) {
    const pid_t child = fork();
    if (child == 0) {
        start_ending_watch(status_rule);
        int data[2];
        if (pipe(data) != 0) {
            _exit(90);
        }
        const std::int64_t start = now_microseconds();
        wait_for_input(data[0], 50000);
        const std::int64_t waited = now_microseconds() - start;
        if (waited < 45000 || ending_requested()) {
            _exit(1);
        }
        pollfd watched{data[0], POLLIN, 0};
        const char byte = 1;
        if (write(data[1], &byte, 1) != 1) {
            _exit(90);
        }
        wait_for_events(&watched, 1, -1);
        if ((watched.revents & POLLIN) == 0) {
            _exit(2);
        }
        close(data[1]);
        char taken = 0;
        if (read(data[0], &taken, 1) != 1) {
            _exit(5);
        }
        // The writer gone: input for the wait, not the end.
        if (wait_for_ending_or_input(data[0])) {
            _exit(3);
        }
        if (ending_descriptor() < 0) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
