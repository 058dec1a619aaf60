#include "render/ribbon_renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "core/clock.h"
#include "core/constants.h"
#include "trail/trail_ring.h"

const float light_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float light_position[4] = {0.0f, 1.0f, -1.0f, 0.0f};
const float spot_direction[4] = {0.0f, -1.0f, 1.0f, 0.0f};
const float material_specular[4] = {1.0f, 0.9f, 0.9f, 0.8f};

namespace {

// Projection and camera. The look-at goes onto the projection matrix, after the frustum, so
// the modelview stays the identity and lighting is evaluated in world coordinates: the light
// stays put and the highlights stay in place on the ribbon while the camera orbits.
void set_camera(int width, int height, double view_half_width, double view_half_height) {
    // The whole window, read afresh each frame: the reshape callback sets nothing.
    glViewport(0, 0, width, height);
    // Rebuilt from the identity every frame, so nothing accumulates.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-view_half_width, view_half_width, -view_half_height, view_half_height,
              near_plane_distance, far_plane_distance);

    const double orbit_angle = std::fmod(orbit_angular_speed * now, 2.0 * pi);
    // At angle 0 the eye is on +z; a growing angle turns it toward +x. Always looking at the
    // origin with +y up.
    gluLookAt(orbit_radius * std::sin(orbit_angle), 0.0, orbit_radius * std::cos(orbit_angle), 0.0,
              0.0, 0.0, 0.0, 1.0, 0.0);
}

// Light 0 and the material of both faces. Everything not set here keeps its default: spot
// cutoff 180 degrees, black ambient light, scene ambient 0.2.
void set_light_and_material() {
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light_colour);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light_colour);
    // Position and direction are taken under the modelview matrix, still the identity from
    // the previous frame (or the initial one): world coordinates.
    glLightfv(GL_LIGHT0, GL_POSITION, light_position);
    // Kept though the cutoff stays at 180 degrees, where a spot direction has no effect: the
    // light is set up in full every frame.
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spot_direction);
    // Both sides of the twisting ribbon are seen; the back face is lit with the reversed normal.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material_specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material_shininess);
    // The strip's colour, alpha included, becomes the ambient and diffuse reflectance, so the
    // lit alpha of each vertex is the strip's alpha and blending fades the oldest end.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}

// The ring's arrays, read in place: slot i owns elements 2i and 2i + 1.
void set_ring_arrays() {
    glMatrixMode(GL_MODELVIEW);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The identity, so the vertices are in world coordinates and the next frame's light
    // position is too.
    glLoadIdentity();
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, ribbon_vertices);
    glNormalPointer(GL_DOUBLE, 0, ribbon_normals);
}

// One quad strip from the tail up to, not including, the head: the head is still being
// computed. No colour array, so each vertex takes the colour current when it is issued.
void draw_strip() {
    glBegin(GL_QUAD_STRIP);
    // The tail slot is invisible; each later slot is a step more opaque up to the limit.
    glColor4d(0.0, 0.0, 0.0, 0.0);
    if (trail_tail != trail_head) {
        // A running sum, so the last step lands at 0.8000000000000002, not 0.8.
        double strip_alpha = 0.0;
        std::int32_t slot = trail_tail;
        do {
            glArrayElement(2 * slot);
            glArrayElement(2 * slot + 1);
            if (strip_alpha < strip_alpha_limit) {
                strip_alpha = strip_alpha + strip_alpha_step;
                glColor4d(strip_colour[0], strip_colour[1], strip_colour[2], strip_alpha);
            }
            slot = (slot + 1) & trail_index_mask;
        } while (slot != trail_head);
    }
    glEnd();
}

}  // namespace

void render_ribbon(const FrameSurface& surface) {
    // Draw into the back buffer and start from black: the clear colour is never set.
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT);

    // Restarted every frame: nothing carries over from the last window size.
    double view_half_width = smaller_half_extent;
    double view_half_height = smaller_half_extent;
    const int width = surface.window_width();
    const int height = surface.window_height();

    // A minimised window has no area: its aspect would be infinite or not a number, and so
    // would the projection built from it. Such a frame is only cleared and presented.
    if (width > 0 && height > 0) {
        // The smaller dimension spans +-1 at the near plane, so pixels stay square; a square
        // window takes the second branch and keeps both at 1.
        if (width > height) {
            view_half_width = static_cast<double>(width) / static_cast<double>(height);
        } else {
            view_half_height = static_cast<double>(height) / static_cast<double>(width);
        }
        set_camera(width, height, view_half_width, view_half_height);
        set_light_and_material();
        set_ring_arrays();
        draw_strip();
    }

    surface.present_frame();
    // Presenting flushes by itself; the explicit flush keeps the frame's end the same on every
    // front end.
    glFlush();
}
