#include "glut/startup.h"

#include <GL/glut.h>

#include "frame/frame_sequence.h"
#include "glut/callbacks.h"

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

    glutDisplayFunc(draw_frame);
    glutIdleFunc(request_redraw);
    glutReshapeFunc(request_redraw_after_reshape);
    glutKeyboardFunc(quit_on_key);

    // The fixed render state, then the simulation, seeded from the clock's whole seconds.
    start_frames(0);

    glutMainLoop();
    return 0;
}
