#pragma once

#include "xscreensaver/saver_options.h"

// The saver as a moving wallpaper (--background): a ribbon on every monitor, under every other
// window, drawn at the saver's pace while someone can see it and standing still, with no
// frames, while nobody can. Returns the exit status: 0 when SIGTERM or SIGINT end it or another
// client destroys one of its windows, 1 with one line on standard error when it cannot start. A
// lost X server ends the process in Xlib, with its line and status 1.
int run_background(const SaverOptions& options, const char* program);
