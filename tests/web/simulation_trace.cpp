// Prints every value of the simulation, as the bit patterns of its doubles and integers, for
// scripted runs of the counter: start-up and then frames, on the program's own stages. Built
// natively and for the browser; the two outputs are compared value for value.
//
// Each line is "label hex". Lines whose label starts with "sin", "cos", "side", "vertex" or
// "normal" hold values that go through the platform's sine and cosine: the twist of the side
// vector and what is built from it. All others go through nothing but the basic operations and
// the square root, which both platforms round the same way.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/clock.h"
#include "core/random.h"
#include "frame/simulation.h"
#include "path/path_segments.h"
#include "support/scripted_clock.h"
#include "support/simulation_start.h"
#include "trail/trail_ring.h"

namespace {

void print_double(const char* label, int index, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::printf("%s[%d] %016" PRIx64 "\n", label, index, bits);
}

void print_integer(const char* label, int index, std::uint32_t value) {
    std::printf("%s[%d] %08" PRIx32 "\n", label, index, value);
}

void print_channel(const char* label, int frame, const PathChannel& channel) {
    char name[32];
    const double points[4] = {channel.p0, channel.p1, channel.p2, channel.p3};
    for (int k = 0; k < 4; ++k) {
        std::snprintf(name, sizeof name, "%s.p%d", label, k);
        print_double(name, frame, points[k]);
    }
}

void print_slot(const char* prefix, int index, int slot) {
    const TrailSample& s = trail[slot];
    char name[48];
    const struct {
        const char* field;
        double value;
    } fields[] = {
        {"position_x", s.position_x},   {"time", s.time},
        {"tangent_y", s.tangent_y},     {"tangent_z", s.tangent_z},
        {"tangent_x", s.tangent_x},     {"side_y", s.side_y},
        {"side_z", s.side_z},           {"side_x", s.side_x},
        {"position_y", s.position_y},   {"position_z", s.position_z},
        {"twist_angle", s.twist_angle},
    };
    for (const auto& field : fields) {
        // The side vector's label leads with "side" so the comparison knows what it went through.
        if (std::strncmp(field.field, "side", 4) == 0) {
            std::snprintf(name, sizeof name, "%s.%s", field.field, prefix);
        } else {
            std::snprintf(name, sizeof name, "%s.%s", prefix, field.field);
        }
        print_double(name, index, field.value);
    }
    for (int k = 0; k < 2; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            std::snprintf(name, sizeof name, "vertex.%s.%d.%d", prefix, k, axis);
            print_double(name, index, ribbon_vertices[2 * slot + k][axis]);
            std::snprintf(name, sizeof name, "normal.%s.%d.%d", prefix, k, axis);
            print_double(name, index, ribbon_normals[2 * slot + k][axis]);
        }
    }
}

void print_frame(int frame) {
    print_double("now", frame, now);
    print_integer("random_state", frame, random_state);
    print_integer("counter_wraps", frame, counter_wraps);
    print_channel("x", frame, x_channel);
    print_channel("y", frame, y_channel);
    print_channel("z", frame, z_channel);
    print_channel("twist", frame, twist_channel);
    print_double("segment_start", frame, segment_start);
    print_double("segment_end", frame, segment_end);
    print_double("segment_t", frame, segment_t);
    print_integer("trail_tail", frame, static_cast<std::uint32_t>(trail_tail));
    print_integer("trail_head", frame, static_cast<std::uint32_t>(trail_head));
    print_slot("head", frame, trail_head);
    // The platform's own sine and cosine of this frame's twist angle.
    print_double("sin", frame, std::sin(trail[trail_head].twist_angle));
    print_double("cos", frame, std::cos(trail[trail_head].twist_angle));
}

// Milliseconds between frames: mostly a 60 Hz display's 16 and 17, now and then a slow frame,
// once a frame 2 s late and once a pause of 31 s, longer than the trail's lifetime.
std::uint32_t step_of(int frame) {
    if (frame == 700) {
        return 2000;
    }
    if (frame == 1400) {
        return 31000;
    }
    if (frame % 97 == 0) {
        return 45;
    }
    return frame % 3 == 0 ? 17 : 16;
}

void run(int run_index, std::uint32_t start_milliseconds, int frames) {
    std::printf("run %d start %" PRIu32 "\n", run_index, start_milliseconds);
    start_simulation_at(start_milliseconds);
    print_frame(0);
    for (int frame = 1; frame <= frames; ++frame) {
        scripted_milliseconds += step_of(frame);
        advance_simulation();
        print_frame(frame);
    }
    // The whole ring at the end, every slot and array entry.
    for (int slot = 0; slot < trail_size; ++slot) {
        print_slot("slot", slot, slot);
    }
}

}  // namespace

int main() {
    // A start early after the counter's origin, one a day after it, and one 40 s before the
    // counter wraps, so the run crosses the wrap.
    run(0, 1234567u, 2000);
    run(1, 86400000u, 2000);
    run(2, 4294927296u, 2000);
    return 0;
}
