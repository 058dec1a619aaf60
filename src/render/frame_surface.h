#pragma once

// What the front end that owns the window lends the render stage for one frame: the window's
// size in pixels, read after the clear, and the swap that presents the frame before the final
// flush. The GLUT program hands over the toolkit's calls; a front end without the toolkit
// hands over its own.
struct FrameSurface {
    int (*window_width)();
    int (*window_height)();
    void (*swap_buffers)();
};
