// The GLUT calls the program makes, in a browser page: the window is the page's canvas, its size
// that of the canvas's drawing buffer, frames come from requestAnimationFrame, and keys from the
// page's key and text events. One window, no menus.
#include <GL/glut.h>

#include "web/browser_gl.h"
#include "web/browser_toolkit.h"

namespace {

void (*display_callback)() = nullptr;
void (*idle_callback)() = nullptr;
void (*reshape_callback)(int width, int height) = nullptr;
void (*keyboard_callback)(unsigned char key, int x, int y) = nullptr;

// A new window is shown, and so drawn, once without being asked.
bool redisplay_posted = true;
bool window_open = false;
// The size the reshape callback last heard of; -1 before the first frame.
int reported_width = -1;
int reported_height = -1;

// One animation frame, as freeglut's loop would run it: a changed size first, then the idle
// callback, then the display callback if a redisplay was asked for.
void run_toolkit_frame() {
    const int width = vorlin_webgl_drawing_width();
    const int height = vorlin_webgl_drawing_height();
    if (width != reported_width || height != reported_height) {
        reported_width = width;
        reported_height = height;
        if (reshape_callback != nullptr) {
            reshape_callback(width, height);
        }
    }
    if (idle_callback != nullptr) {
        idle_callback();
    }
    if (redisplay_posted && display_callback != nullptr) {
        redisplay_posted = false;
        display_callback();
    }
}

void deliver_key(unsigned char key, int x, int y) {
    if (keyboard_callback != nullptr) {
        keyboard_callback(key, x, y);
    }
}

}  // namespace

extern "C" {

// The page takes no toolkit options: the command line is left as it is.
void glutInit(int* /*argc*/, char** /*argv*/) {}

// The canvas is RGBA and presented once per frame, whatever is asked for.
void glutInitDisplayMode(unsigned int /*mode*/) {}

int glutCreateWindow(const char* title) {
    vorlin_page_set_title(title);
    window_open = open_browser_gl();
    if (!window_open) {
        vorlin_page_say_no_webgl();
    }
    return 1;
}

void glutSetWindow(int /*window*/) {}

void glutDisplayFunc(void (*callback)()) {
    display_callback = callback;
}

void glutIdleFunc(void (*callback)()) {
    idle_callback = callback;
}

void glutReshapeFunc(void (*callback)(int width, int height)) {
    reshape_callback = callback;
}

void glutKeyboardFunc(void (*callback)(unsigned char key, int x, int y)) {
    keyboard_callback = callback;
}

void glutPostRedisplay() {
    redisplay_posted = true;
}

int glutGet(GLenum query) {
    switch (query) {
        case GLUT_WINDOW_WIDTH:
            return vorlin_webgl_drawing_width();
        case GLUT_WINDOW_HEIGHT:
            return vorlin_webgl_drawing_height();
        default:
            vorlin_webgl_unsupported("glutGet", query);
            return 0;
    }
}

// The browser presents the canvas when the animation frame returns.
void glutSwapBuffers() {}

// Does not return, like the toolkit's: the page runs the frames from here on. Without WebGL
// there is nothing to draw and the page shows its message instead.
void glutMainLoop() {
    if (window_open) {
        vorlin_page_start_frames(run_toolkit_frame, deliver_key);
    }
    vorlin_page_keep_running();
}

}  // extern "C"
