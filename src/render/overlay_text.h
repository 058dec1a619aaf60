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

// Display lists for codes 0 to 127, of which those from the space to '~' hold a font's
// characters, so each character's list is the list base plus its code.
constexpr int overlay_list_count = 128;
constexpr int overlay_first_character = 32;  // space
constexpr int overlay_character_count = 95;  // up to '~'

// Draws `length` characters of `text` from the lists at `list_base` in the window's top left
// corner, the margin from its edges, for a font that rises `ascent` pixels above its baseline.
void draw_overlay_lists(int width, int height, unsigned list_base, int ascent, const char* text,
                        int length);

// Makes display list `list`, a font's space, one blank pixel that moves the raster position on
// by `advance` pixels: Mesa's list for a glyph without pixels (and an empty bitmap in a list)
// does not move it.
void make_space_glyph(unsigned list, float advance);
