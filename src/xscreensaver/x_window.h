#pragma once

#include <X11/Xlib.h>

#include <cstddef>

#include "xscreensaver/saver_options.h"

// The window the saver draws in, through Xlib: the one it was given, the root window, or one of
// its own, with the OpenGL context (glx_context.h) current on that window's own visual.

// Opens the display, finds or makes the window, chooses the software rasteriser's threads for
// its size and the delay (before the first call that loads the graphics driver) and makes the
// context current on it. On failure returns false with one line, "PROGRAM: ...", in `message`;
// what was opened stays open until the process ends.
bool open_saver_window(const SaverOptions& options, const char* program, char* message,
                       std::size_t size);

Display* saver_display();

// The window's size as the X server last reported it.
int saver_window_width();
int saver_window_height();

// The X screen the window is on: 0, 1, ...
int saver_screen_number();

// The window's top left corner on its screen, as it was at the start (0, 0 for the root window
// and for a window of the saver's own). The daemon gives each monitor a window of its own at
// the monitor's position.
int saver_window_x();
int saver_window_y();

// The connection's file descriptor, to wait on between frames.
int saver_connection();

// Handles every event the X server has sent so far: a new size, and the events that end the
// saver. Returns false once it should end: the window was destroyed or is gone, or (its own
// window) a key that types a character was pressed or the window was closed.
bool handle_window_events();

// After a failed start: the connection to the display, opened now if it was not yet, so that
// the saver can wait on it; -1 if the display cannot be opened.
int watched_connection();

// Reads and drops every event on the connection. When the connection is lost Xlib prints its
// line ("X connection to ... broken") and ends the process with status 1.
void discard_events();

// Releases the context, destroys the saver's own window (never one it was given) and closes the
// display.
void close_saver_window();
