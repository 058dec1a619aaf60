#pragma once

#include <windows.h>

#include <cstdint>

// Runs the saver until the quit message: GL windows 0 to `count` - 1 (wgl_surface.h) each draw a
// ribbon of their own, seeded with the clock's seconds plus their entry of `seed_offsets`. First
// the fixed render state and the ribbon's start in each window's context, then the paced frame
// loop of every saver (frame/paced_frames.h): each window's frames `frame_delay` microseconds
// apart, with the windows' messages handled between them and while the loop sleeps, so input
// ends it at once. A preview
// (`preview_parent` not null, one window: `preview`) also ends when its parent is gone, and
// follows the parent's size. Returns the exit status: that of the quit message, or 0 when the
// parent is gone.
int run_frames(int count, const std::uint32_t* seed_offsets, std::int64_t frame_delay, HWND preview,
               HWND preview_parent);
