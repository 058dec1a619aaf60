#pragma once

// What the front end that owns the window lends the render stage for one frame: the window's
// size in pixels, read after the clear, and the call that presents the finished frame (a
// buffer swap, with whatever the front end draws over the picture first) before the final
// flush. The GLUT program hands over the toolkit's calls; a front end without the toolkit hands
// over its own.
struct FrameSurface {
    int (*window_width)();
    int (*window_height)();
    void (*present_frame)();
};
