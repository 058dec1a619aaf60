#include "app/startup.h"

#include <GL/glut.h>

#include <cmath>

#include "app/callbacks.h"
#include "app/simulation.h"
#include "core/constants.h"

int run_vorlin(int argc, char** argv) {
    // The command line goes whole to the toolkit; the program has no options of its own.
    glutInit(&argc, argv);
    // RGBA and double buffering only: no depth, stencil, accumulation or alpha buffer.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    // The toolkit's default size and position.
    const int window = glutCreateWindow("Vorlin");
    // The new window is current already; made current by name all the same, so the start-up
    // does not lean on that.
    glutSetWindow(window);

    pi = std::atan2(0.0, -1.0);
    epsilon = 1e-6;

    glutDisplayFunc(draw_frame);
    glutIdleFunc(request_redraw);
    glutReshapeFunc(request_redraw_after_reshape);
    glutKeyboardFunc(quit_on_key);

    // Fixed render state, set once. The clear colour stays the default black.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive: overlapping sheets add up toward white
    glEnable(GL_NORMALIZE);             // the ribbon's normals are handed over unnormalised
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);

    start_simulation();

    glutMainLoop();
    return 0;
}
