/*
 * Keeps the animation going: each idle call marks the window for redisplay, and the main loop
 * answers by calling draw_frame.
 */
#include "glut/callbacks.h"

#include <GL/glut.h>

#include <cstdlib>

#include "frame/frame_sequence.h"
#include "glut/glut_surface.h"

void draw_frame() {
    draw_next_frame(glut_window_surface);
}

void request_redraw() {
    glutPostRedisplay();
}

void request_redraw_after_reshape(int /*width*/, int /*height*/) {
    glutPostRedisplay();
}

void quit_on_key(unsigned char /*key*/, int /*x*/, int /*y*/) {
    glFlush();
    std::exit(0);
}
