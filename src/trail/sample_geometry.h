#pragma once

// Fills the head slot of the ring from the path at this frame's curve parameter.
void compute_sample();
