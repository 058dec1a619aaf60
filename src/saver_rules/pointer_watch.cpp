/*
 * Remembers the first position and measures every later one against it, not against the previous
 * move, so slow drift adds up.
 */
#include "saver_rules/pointer_watch.h"

namespace {

int distance(int from, int to) {
    return to > from ? to - from : from - to;
}

}  // namespace

bool pointer_moved_away(PointerWatch& watch, int x, int y) {
    if (!watch.seen) {
        watch = {true, x, y};
        return false;
    }
    // Five pixels still count as unmoved, six do not.
    return distance(watch.first_x, x) > pointer_move_limit ||
           distance(watch.first_y, y) > pointer_move_limit;
}
