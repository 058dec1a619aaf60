#pragma once

// Whether each output is on or off, as the compositor tells it (zwlr_output_power_manager_v1,
// sway and the other wlroots compositors): the live background stands still on an output that is
// off. Where the compositor does not tell, every output is on.

// Asks for the power of every output that has no watch yet, and forgets those of outputs gone.
// Call once the globals are known, and again as outputs come and go.
void follow_output_power();

// The output in `slot` of the output table is off.
bool output_is_off(int slot);
