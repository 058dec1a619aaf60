#pragma once

#include <cstdint>

// How many threads Mesa's software rasteriser (llvmpipe, LP_NUM_THREADS) should draw a paced
// front end's frames with. Without a graphics processor (virtual machines, remote desktops, thin
// clients) most of a paced saver's processor time is the rasteriser's threads waking for every
// frame: by default one per processor, 32 on the development machine. A saver needs only as
// many as keep its pace, which the pixels it fills a second tell: one thread for every
// `pixels_per_rasteriser_thread` a second, at least one. At the default pace (30000 us) that is
// one thread up to about 2560 x 1600 and two at 3840 x 2160. A front end applies it before its
// first graphics call, and only where the user has not set the variable.

// One thread's share: 150 million pixels a second. One thread kept 33 frames a second at
// 3840 x 2160 (276 million) on the development machine but 28 on a slower one, where two kept
// the pace.
constexpr std::int64_t pixels_per_rasteriser_thread = 150000000;

// Beyond this many the saver asks for no fewer than the driver would choose itself.
constexpr int most_rasteriser_threads = 8;

// Returned when the driver's own count should stay: for frames without a delay, which take
// whatever the machine has, and for more than `most_rasteriser_threads`.
constexpr int driver_rasteriser_threads = 0;

// Threads for frames of `width` x `height` pixels started `delay_microseconds` apart, 1 to
// `most_rasteriser_threads`, or `driver_rasteriser_threads`.
int rasteriser_threads(int width, int height, std::int64_t delay_microseconds);

// The same for several surfaces drawn by one context at the same pace (a program's outputs, each
// its frame in turn): `pixels` is the sum of their frames' pixels. 0 or less still gets one
// thread; more than 16 of the largest pictures, the driver's count.
int rasteriser_threads_for_pixels(std::int64_t pixels, std::int64_t delay_microseconds);

// Sets LP_NUM_THREADS for this process to `rasteriser_threads` of the same arguments, unless the
// variable is set already (the user's choice, even an empty one, which leaves Mesa's own count)
// or the rule leaves the driver's count. Mesa reads it once, when the first graphics call that
// needs its driver loads it, so a front end calls this before that call. Other drivers do not
// read it.
void choose_rasteriser_threads(int width, int height, std::int64_t delay_microseconds);

// Sets LP_NUM_THREADS for this process to `threads` (1 or more), whatever it held: for a front
// end that has applied the rule itself.
void set_rasteriser_threads(int threads);
