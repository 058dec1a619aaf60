#pragma once

#include "trail/trail_ring.h"

// The live slots from `tail` to `head`, both counted. Counted with the ring's size rather than
// its index mask, so a test does not repeat the arithmetic of the code it checks.
inline int live_slots_between(int tail, int head) {
    return (head - tail + trail_size) % trail_size + 1;
}

// The ring's live slots now: never fewer than one, the head.
inline int live_slots() {
    return live_slots_between(trail_tail, trail_head);
}
