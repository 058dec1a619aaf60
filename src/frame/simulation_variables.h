#pragma once

#include "core/clock.h"
#include "core/random.h"
#include "path/path_segments.h"
#include "trail/trail_ring.h"

// Every static variable of the clock, the random source, the path and the trail that one
// ribbon's frames change: one ribbon's worth of the simulation. SimulationState and its save and
// restore are made from this one list, so a variable added to those layers goes here and is kept
// per ribbon. Grouped by layer, in the order SimulationState holds them.
//
// VARIABLE(name): kept as it is, in a member of its own type.
// SLOT(name, member): a pointer into `trail`, kept as its slot in `member`, -1 for none.
//
// Left out on purpose: `pi` and `epsilon` (core/constants.h), fixed at start-up to the same
// values for every ribbon.
#define VORLIN_SIMULATION_VARIABLES(VARIABLE, SLOT)                              \
    /* The clock's reading and its wraps. */                                     \
    VARIABLE(now)                                                                \
    VARIABLE(last_counter_reading)                                               \
    VARIABLE(counter_wraps)                                                      \
    /* The random source. */                                                     \
    VARIABLE(random_state)                                                       \
    /* The path. */                                                              \
    VARIABLE(x_channel)                                                          \
    VARIABLE(y_channel)                                                          \
    VARIABLE(z_channel)                                                          \
    VARIABLE(twist_channel)                                                      \
    VARIABLE(segment_start)                                                      \
    VARIABLE(segment_end)                                                        \
    VARIABLE(segment_t)                                                          \
    /* The ring and its arrays; the current sample as its slot, -1 before the */ \
    /* first frame. */                                                           \
    VARIABLE(trail)                                                              \
    VARIABLE(trail_tail)                                                         \
    VARIABLE(trail_head)                                                         \
    SLOT(current_sample, current_slot)                                           \
    VARIABLE(ribbon_vertices)                                                    \
    VARIABLE(ribbon_normals)
