#pragma once

#include "render/frame_surface.h"

// A read-back of the saver's picture for its tests. Under Wine a preview's GL child never reaches
// the X screen, so no screenshot can show what the preview draws; with the environment variable
// VORLIN_SAVER_BACK_BUFFER naming a file, the saver writes each frame's back buffer, at most once
// a second, to that file as a binary PPM picture, just before the swap. Without the variable
// nothing of this runs and the saver draws through the plain window surface.

// Reads the variable; true when it names a file.
bool back_buffer_dump_requested();

// The window surface, with the dump before each swap.
extern const FrameSurface back_buffer_dump_surface;
