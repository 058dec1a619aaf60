#include "path/path_segments.h"

#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"

PathChannel x_channel;
PathChannel y_channel;
PathChannel z_channel;
PathChannel twist_channel;
double segment_start;
double segment_end;
double segment_t;

namespace {

// The centred draws, random_centered(range): a position coordinate from -128 to 127.9921875 in
// steps of 1/128, an end slope's P2 within 51.2 of its end point, and a twist angle from -pi to
// pi - pi/16384 (the draw times pi first).
constexpr double position_range = 128.0;
constexpr double slope_range = 51.2;

// The twist's end slope draws -16384 to 16383 and scales it itself (below).
double centred_draw() {
    return static_cast<double>((rand15() & 0x7FFF) - 16384);
}

PathChannel* const channels[] = {&x_channel, &y_channel, &z_channel, &twist_channel};

}  // namespace

void init_path() {
    // One second in the past, so the first frame begins a segment at once.
    segment_end = now - 1.0;
    segment_start = 0.0;
    segment_t = 0.0;
    for (PathChannel* channel : channels) {
        *channel = PathChannel{0.0, 0.0, 0.0, 0.0};
    }
    // Only P2 is drawn: the first segment sets out from the origin opposite to it.
    x_channel.p2 = random_centered(position_range);
    y_channel.p2 = random_centered(position_range);
    z_channel.p2 = random_centered(position_range);
    twist_channel.p2 = random_centered(pi);
}

void start_segment() {
    // A late frame does not skip path: the new segment starts where the old one ended in time.
    segment_start = segment_end;
    const int duration_draw = rand15() & 0x7FFF;
    segment_end = (static_cast<double>(duration_draw) * (1.0 / 8192) + now) + 0.5;

    // Both read the old P3 and P2 before anything new is drawn: the value and the parameter
    // slope carry on across the joint.
    for (PathChannel* channel : channels) {
        channel->p0 = channel->p3;
    }
    for (PathChannel* channel : channels) {
        channel->p1 = (channel->p3 + channel->p3) - channel->p2;
    }

    x_channel.p3 = random_centered(position_range);
    y_channel.p3 = random_centered(position_range);
    z_channel.p3 = random_centered(position_range);
    x_channel.p2 = random_centered(slope_range) + x_channel.p3;
    y_channel.p2 = random_centered(slope_range) + y_channel.p3;
    z_channel.p2 = random_centered(slope_range) + z_channel.p3;
    twist_channel.p3 = random_centered(pi);
    // Within 0.4 pi of the new end angle (0.0000244140625 is 0.4 / 16384), pi multiplied first:
    // random_centered(0.4 * pi) rounds differently for some draws.
    twist_channel.p2 = (centred_draw() * pi) * 0.0000244140625 + twist_channel.p3;
}

void update_segment_parameter() {
    segment_t = (now - segment_start) / (segment_end - segment_start);
}

void advance_path() {
    // Equality begins a new segment; however late the frame, only one begins.
    if (now >= segment_end) {
        start_segment();
    }
    update_segment_parameter();
}
