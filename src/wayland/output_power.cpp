#include "wayland/output_power.h"

#include <wayland-client.h>

#include <cstdint>

#include "wayland/wayland_connection.h"

namespace {

struct PowerWatch {
    zwlr_output_power_v1* power;  // nullptr: none
    std::uint32_t output_name;    // the output it tells of
    bool off;
};

PowerWatch watches[most_outputs];

void note_mode(void* data, zwlr_output_power_v1* /*power*/, std::uint32_t mode) {
    static_cast<PowerWatch*>(data)->off = mode == ZWLR_OUTPUT_POWER_V1_MODE_OFF;
}

// The compositor cannot tell (the output is gone, or another client holds its power): on, as
// far as the program knows; the watch stays destroyed until the output's slot changes.
void note_failed(void* data, zwlr_output_power_v1* power) {
    auto* watch = static_cast<PowerWatch*>(data);
    zwlr_output_power_v1_destroy(power);
    watch->power = nullptr;
    watch->off = false;
}

const zwlr_output_power_v1_listener power_listener = {note_mode, note_failed};

}  // namespace

void follow_output_power() {
    WaylandGlobals& globals = wayland();
    for (int slot = 0; slot < most_outputs; ++slot) {
        PowerWatch& watch = watches[slot];
        const OutputRecord& record = globals.outputs[slot];
        const bool same_output = record.present && record.name == watch.output_name;
        if (!same_output) {
            if (watch.power != nullptr) {
                zwlr_output_power_v1_destroy(watch.power);
            }
            watch = PowerWatch{nullptr, 0, false};
            if (record.present && globals.output_power != nullptr) {
                watch.output_name = record.name;
                watch.power = zwlr_output_power_manager_v1_get_output_power(globals.output_power,
                                                                            record.output);
                zwlr_output_power_v1_add_listener(watch.power, &power_listener, &watch);
            }
        }
    }
}

bool output_is_off(int slot) {
    const PowerWatch& watch = watches[slot];
    const OutputRecord& record = wayland().outputs[slot];
    return watch.off && record.present && record.name == watch.output_name;
}
