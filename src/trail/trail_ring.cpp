#include "trail/trail_ring.h"

TrailSample trail[trail_size];
std::int32_t trail_tail;
std::int32_t trail_head;
TrailSample* current_sample;
double ribbon_vertices[2 * trail_size][3];
double ribbon_normals[2 * trail_size][3];

// TODO(trail): the algorithms.
void init_trail() {}

void update_trail() {}
