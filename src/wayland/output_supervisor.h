#pragma once

#include "wayland/wayland_options.h"

// The background and the screensaver: a ribbon on every output, each drawn by a process of its
// own (surface_processes.h says why and by what rules), started as an output comes and ended as
// it goes. The supervisor itself draws nothing; it watches the outputs, its processes and, for
// the screensaver, the pointer over all outputs. Returns the program's exit status.
int run_supervisor(const WaylandOptions& chosen_options, const char* program);
