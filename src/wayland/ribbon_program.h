#pragma once

#include "wayland/wayland_options.h"

// The program's whole run after its command line: one connection, one EGL context, the window
// or a ribbon on every output (outputs that come and go add and drop one), drawn in turn as each
// is due and the compositor has asked for its frame, until input, the window's close, an ending
// signal or a fault ends it. Prints the one line that says why, if it is not a plain end, and
// returns the exit status: 0 for a plain end, 1 when it could not start or the compositor went.
int run_ribbons(const WaylandOptions& options, const char* program);
