#include "render/fixed_render_state.h"

#include <GL/gl.h>

void set_fixed_render_state() {
    // The clear colour stays the default black.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive: overlapping sheets add up toward white
    glEnable(GL_NORMALIZE);             // the ribbon's normals are handed over unnormalised
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
}
