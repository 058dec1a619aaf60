/*
 * Idle passes and reshapes only mark the window for redisplay; the toolkit then calls draw_frame,
 * which advances the simulation before drawing its result.
 */
#include "app/callbacks.h"

#include <GL/glut.h>

#include <cstdlib>

#include "app/glut_surface.h"
#include "app/simulation.h"
#include "render/ribbon_renderer.h"

void draw_frame() {
    advance_simulation();
    render_ribbon(glut_window_surface);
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
