// The program itself, started as usual, with a scripted counter in place of the platform's:
// it starts at START milliseconds and each reading is STEP milliseconds past the one before,
// until FRAMES frames have read it; from then on it stays. With time standing still every
// frame draws the same picture, so a screenshot taken any time after the hold shows frame
// FRAMES exactly, natively and in the browser alike.
//
// Usage: held_clock_program START STEP FRAMES [toolkit options]. Prints one line when the
// clock stops.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/platform_clock.h"
#include "glut/startup.h"

namespace {

std::uint32_t start_milliseconds = 0;
std::uint32_t step_milliseconds = 0;
std::uint32_t frames_until_hold = 0;
std::uint32_t readings = 0;  // the start-up reading is number 0, frame k reads number k

}  // namespace

std::uint32_t platform_milliseconds() {
    const std::uint32_t reading = readings < frames_until_hold ? readings : frames_until_hold;
    if (readings == frames_until_hold) {
        std::printf("held at frame %u, counter %u\n", static_cast<unsigned>(reading),
                    static_cast<unsigned>(start_milliseconds + step_milliseconds * reading));
        std::fflush(stdout);
    }
    if (readings <= frames_until_hold) {
        ++readings;
    }
    return start_milliseconds + step_milliseconds * reading;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s START STEP FRAMES [toolkit options]\n", argv[0]);
        return 2;
    }
    start_milliseconds = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    step_milliseconds = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    frames_until_hold = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    return run_vorlin(argc, argv);
}
