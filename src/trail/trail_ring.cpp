#include "trail/trail_ring.h"

#include "core/clock.h"

TrailSample trail[trail_size];
std::int32_t trail_tail;
std::int32_t trail_head;
TrailSample* current_sample;
double ribbon_vertices[2 * trail_size][3];
double ribbon_normals[2 * trail_size][3];

void init_trail() {
    // Old enough that the first frame opens slot 1 at once.
    trail[0].time = now - 1.0;
    trail_tail = 0;
    trail_head = 0;
}

void update_trail() {
    // The tail never passes the head: the head is never expired, however old it is.
    while (trail_tail != trail_head) {
        const double age = now - trail[trail_tail].time;
        if (age < trail_lifetime) {
            break;
        }
        trail_tail = (trail_tail + 1) & trail_index_mask;
    }

    // At most one slot per frame: a late frame does not catch up. At most 501 slots are ever
    // live, so the head cannot reach the tail and no test for a full ring is needed.
    const double head_age = now - trail[trail_head].time;
    if (head_age >= sample_interval) {
        trail_head = (trail_head + 1) & trail_index_mask;
        trail[trail_head].time = now;
    }

    current_sample = &trail[trail_head];
}
