#pragma once

// The page's clock, written in JavaScript (browser_clock.js).

extern "C" {
// The page's millisecond counter, modulo 2^32: the wall clock at load carried on by the
// monotonic clock, standing still while the page is hidden.
double vorlin_page_milliseconds();
}
