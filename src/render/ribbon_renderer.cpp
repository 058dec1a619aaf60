#include "render/ribbon_renderer.h"

#include <GL/glut.h>

// TODO(render): the whole frame. For now a cleared, presented window.
void render_ribbon() {
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
    glFlush();
}
