#pragma once

// The control points of the current segment of one channel, in curve order.
struct PathChannel {
    double p0;
    double p1;
    double p2;
    double p3;
};

// The path: position in world units, and the twist of the ribbon about its direction in radians.
extern PathChannel x_channel;
extern PathChannel y_channel;
extern PathChannel z_channel;
extern PathChannel twist_channel;

extern double segment_start;  // time at curve parameter 0, on the scale of `now`
extern double segment_end;    // time at curve parameter 1
extern double segment_t;      // curve parameter of the current frame

// Start-up: the first path state, taking the first four random draws.
void init_path();

// Begins the next segment where the current one ends, with the slope it arrives with.
void start_segment();

// Sets `segment_t` from `now`.
void update_segment_parameter();

// The path stage of a frame: a new segment when `now` has reached the end of the current one,
// then the curve parameter of this frame.
void advance_path();
