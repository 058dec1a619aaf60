#pragma once

// The page side of the browser's toolkit, written in JavaScript (browser_toolkit.js).

extern "C" {
void vorlin_page_set_title(const char* title);
// The canvas's drawing buffer in device pixels; it follows the canvas's size on the page.
int vorlin_page_canvas_width();
int vorlin_page_canvas_height();
// Puts a readable message naming WebGL on the page in place of the picture.
void vorlin_page_say_no_webgl();
// Runs `frame` once per animation frame and `key` for every key that types a character, until
// the program ends.
void vorlin_page_start_frames(void (*frame)(), void (*key)(unsigned char key, int x, int y));
// Leaves the program's main without returning from it, with the page alive: from here on the
// program runs only in the frames and keys above.
[[noreturn]] void vorlin_page_keep_running();
// The page's millisecond counter: the wall clock at load carried on by the monotonic clock,
// modulo 2^32.
double vorlin_page_milliseconds();
}
