#pragma once

#include <cstdint>

#include "frame/simulation_state.h"
#include "render/frame_surface.h"

// The frame sequence (frame_sequence.h) for one of several ribbons in one process, each drawn on
// a surface of its own with its graphics context current. Kept apart from the one-ribbon
// sequence so that a program with one ribbon links none of it.

// Sets the fixed render state on the current context and starts the ribbon in `ribbon`.
void start_frames_in(SimulationState* ribbon, std::uint32_t seed_offset);

// Brings the ribbon into the simulation's variables, draws its frame and keeps it again.
void draw_next_frame_of(SimulationState* ribbon, const FrameSurface& surface);
