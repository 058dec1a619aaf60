#pragma once

#include "render/frame_surface.h"

// Light 0 and the material: single precision, as the graphics library's vector calls take them.
// Handed over by pointer in every frame and never modified.
extern const float light_colour[4];       // diffuse and specular colour of light 0: white
extern const float light_position[4];     // w = 0: a directional light from (0, 1, -1)
extern const float spot_direction[4];     // no effect while the spot cutoff stays at 180 degrees
extern const float material_specular[4];  // broad, near-white highlights on both faces

constexpr float material_shininess = 4.0f;

// The camera circles the origin in the plane y = 0, one turn every 2 pi / 0.1 seconds.
constexpr double orbit_radius = 1280.0;
constexpr double orbit_angular_speed = 0.1;  // radians per second

// The frustum: the window's smaller dimension spans +-1 at the near plane, so +-128 world units
// at the distance of the origin.
constexpr double near_plane_distance = 10.0;
constexpr double far_plane_distance = 12800.0;
constexpr double smaller_half_extent = 1.0;

// The strip's pink tint, and its alpha, raised by a step per slot from the tail while below the
// limit, so the oldest end fades in.
constexpr double strip_colour[3] = {1.0, 0.53, 0.67};
constexpr double strip_alpha_step = 0.04;
constexpr double strip_alpha_limit = 0.8;

// One frame of the picture: clears, sets the orbiting camera, light and material, draws the
// ring from the tail up to, not including, the head as one quad strip, and presents it through
// the front end's surface. A window of zero width or height is only cleared and presented.
void render_ribbon(const FrameSurface& surface);
