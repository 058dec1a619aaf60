#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One slot of the ring: a timed sample of the path. The order of the fields in memory is part
// of the data layout; code reaches them by name.
struct TrailSample {
    double position_x;
    double time;  // `now` when the slot was opened as head
    double tangent_y;
    double tangent_z;
    double tangent_x;
    double side_y;
    double side_z;
    double side_x;
    double position_y;
    double position_z;
    double twist_angle;
};

// Eleven packed doubles in exactly this order.
static_assert(std::is_standard_layout_v<TrailSample>, "TrailSample must keep its declared layout");
static_assert(sizeof(TrailSample) == 11 * sizeof(double), "TrailSample must hold no padding");
static_assert(offsetof(TrailSample, position_x) == 0 * sizeof(double));
static_assert(offsetof(TrailSample, time) == 1 * sizeof(double));
static_assert(offsetof(TrailSample, tangent_y) == 2 * sizeof(double));
static_assert(offsetof(TrailSample, tangent_z) == 3 * sizeof(double));
static_assert(offsetof(TrailSample, tangent_x) == 4 * sizeof(double));
static_assert(offsetof(TrailSample, side_y) == 5 * sizeof(double));
static_assert(offsetof(TrailSample, side_z) == 6 * sizeof(double));
static_assert(offsetof(TrailSample, side_x) == 7 * sizeof(double));
static_assert(offsetof(TrailSample, position_y) == 8 * sizeof(double));
static_assert(offsetof(TrailSample, position_z) == 9 * sizeof(double));
static_assert(offsetof(TrailSample, twist_angle) == 10 * sizeof(double));

constexpr int trail_size = 512;
constexpr int trail_index_mask = 511;
constexpr double sample_interval = 0.06;  // seconds between slot openings, at least
constexpr double trail_lifetime = 30.0;   // seconds a slot stays live

extern TrailSample trail[trail_size];
extern std::int32_t trail_tail;  // oldest live slot
extern std::int32_t trail_head;  // newest slot, filled in the current frame
extern TrailSample* current_sample;

// Slot i owns entries 2i and 2i + 1: its two edge vertices, and their normal twice. Packed
// triples of doubles, so the graphics library reads them directly as vertex and normal arrays.
extern double ribbon_vertices[2 * trail_size][3];
extern double ribbon_normals[2 * trail_size][3];
static_assert(sizeof(ribbon_vertices) == sizeof(double) * 3 * 2 * trail_size,
              "vertex triples must be packed with no gap");
static_assert(sizeof(ribbon_normals) == sizeof(double) * 3 * 2 * trail_size,
              "normal triples must be packed with no gap");

// Start-up: slot 0 stamped one second before `now`, tail and head on it.
void init_trail();

// A frame's ring stage: expire slots at the tail, perhaps open a new head.
void update_trail();
