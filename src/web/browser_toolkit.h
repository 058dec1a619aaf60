#pragma once

// The page side of the browser's toolkit, written in JavaScript (browser_toolkit.js): the canvas
// that fills the page, the frames, the keys, and what the page says.

extern "C" {
void vorlin_page_set_title(const char* title);
// Puts a message on the page, in place of the picture, saying that Vorlin needs WebGL 2.
void vorlin_page_say_no_webgl();
// Runs `frame` once per animation frame while the picture moves, and once for each change of
// what is shown while it stands still (a new size, the graphics back), the canvas fitted to the
// page first, and `key` for every key or text that types a character, until the program ends. The
// key handed on is the character typed where it is Latin-1, as the callback's unsigned char holds,
// or '?' in place of one that is not.
void vorlin_page_start_frames(void (*frame)(), void (*key)(unsigned char key, int x, int y));
// Leaves the program's main without returning from it, with the page alive: from here on the
// program runs only in the frames and keys above.
[[noreturn]] void vorlin_page_keep_running();
}
