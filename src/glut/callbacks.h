#pragma once

// The toolkit's callbacks. The program runs only inside these once the main loop has begun.

// Display callback: one whole frame, its five stages in order.
void draw_frame();

// Idle callback, and (below) the reshape callback: only asks for the next frame. Each frame
// reads the window size itself, so a reshape needs nothing more.
void request_redraw();
void request_redraw_after_reshape(int width, int height);

// Keyboard callback: any key that delivers a character ends the program with status 0.
[[noreturn]] void quit_on_key(unsigned char key, int x, int y);
