#include "wayland/output_supervisor.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "frame/pointer_watch.h"
#include "wayland/event_wait.h"
#include "wayland/message_line.h"
#include "wayland/surface_geometry.h"
#include "wayland/surface_process.h"
#include "wayland/surface_processes.h"
#include "wayland/wayland_connection.h"
#include "wayland/wayland_options.h"

namespace {

// What a surface's process tells the supervisor, through a pipe that all of them share: each
// report is written whole in one write of less than PIPE_BUF bytes, so reports never interleave.
enum ReportKind : std::int32_t {
    report_line = 1,     // why it could not start, the line to print
    report_pointer = 2,  // where the pointer is in its surface
};
struct SurfaceReport {
    std::int32_t kind;
    std::uint32_t output_name;  // the output's registry name, the same in every process
    std::int32_t fixed_x;
    std::int32_t fixed_y;
    char line[240];
};
static_assert(sizeof(SurfaceReport) <= PIPE_BUF, "a report is written in one piece");

struct RibbonProcess {
    pid_t pid;  // 0: a free entry
    std::uint32_t output_name;
    bool asked_to_end;
};

constexpr int most_processes = 2 * most_outputs;   // an output's old one may still be ending
constexpr std::int64_t ending_patience = 2000000;  // microseconds before SIGKILL

WaylandOptions options;
const char* program_name = "vorlin-wayland";
pid_t supervisor = 0;
int report_pipe[2] = {-1, -1};

RibbonProcess processes[most_processes];
// Per slot of the output table: the output a ribbon was started for, so an output whose ribbon
// ended by itself is not given another in a loop.
bool ribbon_started[most_outputs];
std::uint32_t ribbon_output[most_outputs];
std::uint32_t ribbons_started = 0;

char reported_line[sizeof(SurfaceReport::line)];
PointerWatch pointer_watch{};
char message[512];

// In a surface's process: where its reports go, and for which output.
int own_report_pipe = -1;
std::uint32_t own_output_name = 0;

void send_report(const SurfaceReport& report) {
    // A full pipe drops a pointer report, of which another follows; nothing else fills it. A
    // report that cannot be written is not written: there is nothing else to do with it.
    const ssize_t written = write(own_report_pipe, &report, sizeof report);
    static_cast<void>(written);
}

void send_pointer(std::int32_t fixed_x, std::int32_t fixed_y) {
    SurfaceReport report{};
    report.kind = report_pointer;
    report.output_name = own_output_name;
    report.fixed_x = fixed_x;
    report.fixed_y = fixed_y;
    send_report(report);
}

void send_line(const char* line) {
    SurfaceReport report{};
    report.kind = report_line;
    report.output_name = own_output_name;
    copy_text(report.line, sizeof report.line, line);
    send_report(report);
}

// The forked process's whole life: its own connection, its one surface, its exit status.
int run_surface_process(std::uint32_t output_name, std::uint32_t seed_offset) {
    reset_signals_after_fork();
    // Ended with the supervisor, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != supervisor) {
        return surface_status_ended;
    }
    close(report_pipe[0]);
    own_report_pipe = report_pipe[1];
    own_output_name = output_name;
    forget_inherited_connection();

    const SurfaceRun run{
        options.role, false,       options.delay_microseconds, options.show_frame_rate, output_name,
        seed_offset,  send_pointer};
    switch (run_surface(run, program_name, message, sizeof message)) {
        case SurfaceOutcome::ended:
            return surface_status_ended;
        case SurfaceOutcome::failed:
            send_line(message);
            return surface_status_failed;
        case SurfaceOutcome::compositor_gone:
            // How it went (a protocol error names what the compositor refused) is this
            // process's to say.
            send_line(message);
            return surface_status_compositor_gone;
        case SurfaceOutcome::output_gone:
            return surface_status_output_gone;
    }
    return surface_status_failed;
}

RibbonProcess* free_entry() {
    RibbonProcess* entry =
        std::find_if(std::begin(processes), std::end(processes),
                     [](const RibbonProcess& process) { return process.pid == 0; });
    return entry != std::end(processes) ? entry : nullptr;
}

// Starts the ribbon of the output in the slot; false (with the line in `message`) when the
// system cannot make the process.
bool start_ribbon(int slot) {
    const OutputRecord& record = wayland().outputs[slot];
    ribbon_started[slot] = true;
    ribbon_output[slot] = record.name;
    RibbonProcess* entry = free_entry();
    if (entry == nullptr) {
        return true;  // every entry is an ending process: this output waits for the next look
    }
    const std::uint32_t seed_offset = ribbon_seed_offset(ribbons_started);
    ++ribbons_started;
    const pid_t pid = fork();
    if (pid < 0) {
        write_message(message, sizeof message, "%s: cannot start the process for %s: %s",
                      program_name, record.label, std::strerror(errno));
        return false;
    }
    if (pid == 0) {
        _exit(run_surface_process(record.name, seed_offset));
    }
    *entry = RibbonProcess{pid, record.name, false};
    return true;
}

void ask_to_end(RibbonProcess* process) {
    if (process->pid != 0 && !process->asked_to_end) {
        kill(process->pid, SIGTERM);
        process->asked_to_end = true;
    }
}

void sleep_microseconds(std::int64_t microseconds) {
    timespec pause{};
    pause.tv_sec = static_cast<time_t>(microseconds / 1000000);
    pause.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
    nanosleep(&pause, nullptr);
}

// Ends every ribbon and waits for them (briefly: a process ends within a frame), then says why
// the program ends, if it is not a plain end.
int finish(int status, const char* line) {
    for (RibbonProcess& process : processes) {
        ask_to_end(&process);
    }
    constexpr std::int64_t step = 10000;
    for (std::int64_t waited = 0;; waited += step) {
        bool running = false;
        for (RibbonProcess& process : processes) {
            if (process.pid != 0 && waitpid(process.pid, nullptr, WNOHANG) == 0) {
                running = true;
                if (waited >= ending_patience) {
                    kill(process.pid, SIGKILL);
                    waitpid(process.pid, nullptr, 0);
                    process.pid = 0;
                }
            } else {
                process.pid = 0;
            }
        }
        if (!running) {
            break;
        }
        sleep_microseconds(step);
    }
    if (line != nullptr) {
        print_line(line);
    }
    return status;
}

const char* label_of_output(std::uint32_t name) {
    const int slot = output_slot_of_name(name);
    if (slot >= 0) {
        return wayland().outputs[slot].label;
    }
    static char label[sizeof OutputRecord::label];
    write_message(label, sizeof label, "output %u", name);
    return label;
}

// Takes every report in the pipe: keeps the first line, and watches the pointer. True when the
// pointer moved away.
bool take_reports() {
    SurfaceReport report{};
    bool moved_away = false;
    while (read(report_pipe[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
        if (report.kind == report_line && reported_line[0] == '\0') {
            report.line[sizeof report.line - 1] = '\0';
            copy_text(reported_line, sizeof reported_line, report.line);
        } else if (report.kind == report_pointer) {
            const int slot = output_slot_of_name(report.output_name);
            if (slot < 0) {
                continue;  // the output is gone already
            }
            const OutputRecord& record = wayland().outputs[slot];
            const LayoutPoint point =
                pointer_in_layout(record.x, record.y, report.fixed_x, report.fixed_y);
            moved_away = pointer_moved_away(pointer_watch, point.x, point.y) || moved_away;
        }
    }
    return moved_away;
}

// What the end of a process means; -1 to carry on, else the program's exit status once
// everything has ended.
int after_process_end(RibbonProcess* process, int wait_status) {
    const SurfaceEnd end{WIFEXITED(wait_status),
                         WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : WTERMSIG(wait_status)};
    const std::uint32_t name = process->output_name;
    const SupervisorStep step = after_surface_end(end, process->asked_to_end);
    process->pid = 0;
    char line[sizeof message];
    switch (step) {
        case SupervisorStep::carry_on:
            return -1;
        case SupervisorStep::end_all:
            return finish(0, nullptr);
        case SupervisorStep::end_failed:
            // The process wrote its line before it ended, but the end may be seen first.
            static_cast<void>(take_reports());
            if (reported_line[0] == '\0') {
                write_message(reported_line, sizeof reported_line,
                              "%s: the ribbon on %s could not start", program_name,
                              label_of_output(name));
            }
            return finish(1, reported_line);
        case SupervisorStep::end_lost_compositor:
            static_cast<void>(take_reports());
            if (reported_line[0] != '\0') {
                return finish(1, reported_line);
            }
            describe_connection_failure(program_name, line, sizeof line);
            return finish(1, line);
        case SupervisorStep::end_crashed:
            write_message(line, sizeof line, "%s: the ribbon's process on %s ended %s %d",
                          program_name, label_of_output(name),
                          end.exited ? "with status" : "by signal", end.code);
            return finish(1, line);
    }
    return -1;
}

// Every process that has ended; -1 to carry on, else the program's exit status.
int reap_processes() {
    for (RibbonProcess& process : processes) {
        if (process.pid == 0) {
            continue;
        }
        int wait_status = 0;
        if (waitpid(process.pid, &wait_status, WNOHANG) == process.pid) {
            const int status = after_process_end(&process, wait_status);
            if (status >= 0) {
                return status;
            }
        }
    }
    return -1;
}

// Every report in the pipe; -1 to carry on, 0 when the pointer moved away.
int read_reports() {
    return take_reports() ? finish(0, nullptr) : -1;
}

// Ribbons for the outputs that have none yet; the end for those of outputs that went away.
bool follow_outputs() {
    const WaylandGlobals& globals = wayland();
    for (int slot = 0; slot < most_outputs; ++slot) {
        const OutputRecord& record = globals.outputs[slot];
        if (!record.present) {
            ribbon_started[slot] = false;
        } else if (!ribbon_started[slot] || ribbon_output[slot] != record.name) {
            if (!start_ribbon(slot)) {
                return false;
            }
        }
    }
    for (RibbonProcess& process : processes) {
        if (process.pid != 0 && output_slot_of_name(process.output_name) < 0) {
            ask_to_end(&process);
        }
    }
    return true;
}

}  // namespace

int run_supervisor(const WaylandOptions& chosen_options, const char* program) {
    options = chosen_options;
    program_name = program;
    supervisor = getpid();
    if (!connect_wayland(program, message, sizeof message)) {
        print_line(message);
        return 1;
    }
    if (wayland().layer_shell == nullptr) {
        write_message(message, sizeof message,
                      "%s: the compositor has no layer shell (zwlr_layer_shell_v1), which %s "
                      "needs; use --fullscreen instead",
                      program,
                      options.role == WaylandRole::background ? "--background" : "--overlay");
        print_line(message);
        return 1;
    }
    if (pipe2(report_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        write_message(message, sizeof message, "%s: cannot make a pipe: %s", program,
                      std::strerror(errno));
        print_line(message);
        return 1;
    }

    for (;;) {
        int status = reap_processes();
        if (status < 0) {
            status = read_reports();
        }
        if (status >= 0) {
            return status;
        }
        if (ending_requested()) {
            return finish(0, nullptr);
        }
        if (!follow_outputs()) {
            return finish(1, message);
        }
        pollfd reports{report_pipe[0], POLLIN, 0};
        if (!wait_for_wayland(&reports, 1, -1)) {
            describe_connection_failure(program, message, sizeof message);
            return finish(1, message);
        }
    }
}
