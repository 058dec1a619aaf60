#pragma once

// One screensaver at a time on a display: an idle daemon that starts the overlay again while one
// runs (or a user who does) would otherwise stack a second one, which the input that ends the
// first leaves covering the screen. The first takes a lock named after the display in the
// runtime folder and holds it until it ends; the kernel lets it go however the program ends.

// True when this program may be the screensaver: it holds the lock now, or there is no runtime
// folder or display name to name one by (the connection says what is wrong then). False when
// another holds it.
bool take_overlay_lock();
