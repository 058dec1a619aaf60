/*
 * Pure decision rules that turn the way a drawing process ended into the supervisor's next step,
 * with no state and no system calls.
 */
#include "wayland/surface_processes.h"

#include <cstdint>

std::uint32_t ribbon_seed_offset(std::uint32_t started_before) {
    return started_before;
}

SupervisorStep after_surface_end(SurfaceEnd end, bool asked_to_end) {
    // Tested before the exit details, so that a requested end by signal is not taken for a crash.
    if (asked_to_end) {
        return SupervisorStep::carry_on;
    }
    if (!end.exited) {
        return SupervisorStep::end_crashed;
    }
    switch (end.code) {
        case surface_status_ended:
            return SupervisorStep::end_all;
        case surface_status_failed:
            return SupervisorStep::end_failed;
        case surface_status_compositor_gone:
            return SupervisorStep::end_lost_compositor;
        case surface_status_output_gone:
            return SupervisorStep::carry_on;
        default:
            return SupervisorStep::end_crashed;
    }
}
