#pragma once

// Text over the finished picture, before it is presented: the frame-rate figure that a paced
// front end shows on request. The front ends make the glyphs their own way (an X font, a
// Windows font, a font of their own); these set up and end the drawing alike.

// How far the text keeps from the window's edges, in pixels at scale 1.
constexpr int overlay_text_margin = 8;

// Begins drawing in window pixels, origin at the bottom left: unlit, unblended, opaque white,
// with the matrices and the display-list base saved.
void begin_overlay_text(int width, int height);

// Ends it: the state the frame left comes back (and the next frame sets its matrices afresh
// anyway).
void end_overlay_text();

// Makes display list `list`, a font's space, one blank pixel that moves the raster position on
// by `advance` pixels: Mesa's list for a glyph without pixels (and an empty bitmap in a list)
// does not move it.
void make_space_glyph(unsigned list, float advance);
