#include "app/callbacks.h"

#include <GL/glut.h>

#include <cstdlib>

#include "app/clock.h"
#include "path/path_segments.h"
#include "render/ribbon_renderer.h"
#include "trail/sample_geometry.h"
#include "trail/trail_ring.h"

void draw_frame() {
    update_now();  // every later stage sees this one value of `now`
    advance_path();
    update_trail();
    compute_sample();
    render_ribbon();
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
