#pragma once

#include <cstdint>

#include "render/frame_surface.h"

// What every front end runs, in the same order, once its window and graphics context exist: so
// a change to the order of a frame reaches them all.

// Before the first frame: the fixed render state, then the simulation's start, seeded from the
// clock's whole seconds plus `seed_offset` (0 for the program; a front end that runs one ribbon
// per screen gives each screen its own).
void start_frames(std::uint32_t seed_offset);

// One whole frame: the simulation's stages (the clock, the path, the trail ring and the newest
// sample), then the picture, drawn and presented on the front end's surface.
void draw_next_frame(const FrameSurface& surface);
