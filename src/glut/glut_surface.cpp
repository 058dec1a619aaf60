/*
 * Adapts GLUT's calls to the plain function pointers of FrameSurface; they act on whichever window
 * is current in GLUT.
 */
#include "glut/glut_surface.h"

#include <GL/glut.h>

namespace {

int glut_window_width() {
    return glutGet(GLUT_WINDOW_WIDTH);
}

int glut_window_height() {
    return glutGet(GLUT_WINDOW_HEIGHT);
}

void glut_present_frame() {
    glutSwapBuffers();
}

}  // namespace

const FrameSurface glut_window_surface = {glut_window_width, glut_window_height,
                                          glut_present_frame};
