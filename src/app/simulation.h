#pragma once

// The simulation apart from the window: no toolkit or graphics call. Start-up and the display
// callback run these, and so does every test and benchmark that runs the stages.

// Reads the clock into `now`, seeds the random source from its whole seconds and puts the trail
// ring and the path into their first state.
void start_simulation();

// A frame's simulation stages, once each and in this order: the clock, the path, the trail ring
// and the newest sample. Drawing follows.
void advance_simulation();
