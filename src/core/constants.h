#pragma once

// Fixed once at start-up and only read afterwards.
extern double pi;       // atan2(0, -1): the double nearest to pi
extern double epsilon;  // a vector is normalised only if its squared length is above this

// Fixes both, at start-up.
void set_constants();
