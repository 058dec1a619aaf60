#pragma once

// Every process-wide value the program keeps, back to what it is when a process starts: zero,
// and the random source's own initial state.
void reset_to_fresh_process();
