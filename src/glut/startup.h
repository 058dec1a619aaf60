#pragma once

// Opens the window, sets the fixed render state, seeds the random source, puts the path and the
// trail into their first state and enters the toolkit's main loop, which does not return.
int run_vorlin(int argc, char** argv);
