/*
 * Picks the later time: due 0, delay 30000 and now 45000 give 45000.
 */
#include "frame/frame_deadline.h"

std::int64_t next_frame_deadline(std::int64_t due, std::int64_t now, std::int64_t delay) {
    const std::int64_t next = due + delay;
    return next < now ? now : next;
}
