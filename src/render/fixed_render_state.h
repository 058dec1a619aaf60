#pragma once

// The render state that stays the same for the program's whole run, set once after the window
// and its context exist: light 0 on, additive blending, normals renormalised, smooth shading.
// Every front end sets it before its first frame.
void set_fixed_render_state();
