/*
 * Keeps a single OpenGL context in file-wide state: start_gl_context fills it, swap_gl_buffers
 * uses it and end_gl_context clears it. The calls go in that order, after open_gl_display has
 * found GLX and one of the two visual functions has supplied a visual. The display and the visual
 * stay the caller's to release.
 */
#include "xscreensaver/glx_context.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>

#include "saver_rules/message_line.h"

namespace {

Display* gl_display = nullptr;
Window gl_window = 0;
GLXContext context = nullptr;

}  // namespace

bool display_has_glx(Display* display) {
    int opcode = 0;
    int event_base = 0;
    int error_base = 0;
    return XQueryExtension(display, "GLX", &opcode, &event_base, &error_base) != False;
}

bool open_gl_display(Display*& display, const char* program, char* message, std::size_t size) {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        // XDisplayName(nullptr) gives the name XOpenDisplay just tried, so the message can tell an
        // unset DISPLAY from a named display that could not be opened.
        const char* name = XDisplayName(nullptr);
        if (name == nullptr || name[0] == '\0') {
            write_message(message, size, "%s: cannot open the X display: DISPLAY is not set",
                          program);
        } else {
            write_message(message, size, "%s: cannot open the X display '%s'", program, name);
        }
        return false;
    }
    if (!display_has_glx(display)) {
        write_message(message, size, "%s: display '%s' has no OpenGL (no GLX extension)", program,
                      DisplayString(display));
        return false;
    }
    return true;
}

XVisualInfo* drawable_visual(Display* display, Visual* visual, int screen) {
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(visual);
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
    if (info == nullptr) {
        return nullptr;
    }
    int uses_gl = 0;
    int rgba = 0;
    int double_buffered = 0;
    // glXGetConfig returns 0 on success, so a failed query rejects the visual just as a missing
    // attribute does. The info is freed here because the caller gets only nullptr.
    if (glXGetConfig(display, info, GLX_USE_GL, &uses_gl) != 0 ||
        glXGetConfig(display, info, GLX_RGBA, &rgba) != 0 ||
        glXGetConfig(display, info, GLX_DOUBLEBUFFER, &double_buffered) != 0 || uses_gl == 0 ||
        rgba == 0 || double_buffered == 0) {
        XFree(info);
        return nullptr;
    }
    return info;
}

XVisualInfo* choose_drawable_visual(Display* display, int screen) {
    int wanted[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    return glXChooseVisual(display, screen, wanted);
}

bool start_gl_context(Display* display, Window window, XVisualInfo* visual) {
    context = glXCreateContext(display, visual, nullptr, True);
    if (context == nullptr) {
        return false;
    }
    // Stored before the context is made current, so end_gl_context can release it even when
    // glXMakeCurrent fails.
    gl_display = display;
    gl_window = window;
    return glXMakeCurrent(display, window, context) != False;
}

void swap_gl_buffers() {
    glXSwapBuffers(gl_display, gl_window);
}

void end_gl_context() {
    if (context == nullptr) {
        return;
    }
    // Unbound first: GLX puts off destroying a context while it is current to a thread.
    glXMakeCurrent(gl_display, None, nullptr);
    glXDestroyContext(gl_display, context);
    context = nullptr;
}
