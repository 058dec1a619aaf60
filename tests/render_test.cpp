// The render stage against the recording graphics layer. One test holds a whole frame call by
// call, value for value: the program's exact frame. The others find the calls they check by
// name, so a call added to the frame changes that one table only.
#include <GL/gl.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/constants.h"
#include "glut/glut_surface.h"
#include "render/ribbon_renderer.h"
#include "support/call_table.h"
#include "support/graphics_calls.h"
#include "support/recording_gl.h"
#include "trail/trail_ring.h"

namespace {

// The strip's alpha after k steps, k = 1 to 20: a running sum of 0.04 in double precision,
// which drifts away from k * 0.04.
const double running_alpha[20] = {0.04,
                                  0.08,
                                  0.12,
                                  0.16,
                                  0.2,
                                  0.24000000000000002,
                                  0.28,
                                  0.32,
                                  0.36,
                                  0.39999999999999997,
                                  0.43999999999999995,
                                  0.4799999999999999,
                                  0.5199999999999999,
                                  0.5599999999999999,
                                  0.6,
                                  0.64,
                                  0.68,
                                  0.7200000000000001,
                                  0.7600000000000001,
                                  0.8000000000000002};

ExpectedCall pink(double alpha) {
    return {"glColor4d", {1.0, 0.53, 0.67, alpha}};
}

ExpectedCall element(int index) {
    return {"glArrayElement", {static_cast<double>(index)}};
}

// The strip for the given slots, oldest first: each slot's pair of elements, then one colour
// step while fewer than twenty have been taken.
std::vector<ExpectedCall> expected_strip(const std::vector<int>& slots) {
    std::vector<ExpectedCall> strip = {{"glBegin", {GL_QUAD_STRIP}},
                                       {"glColor4d", {0.0, 0.0, 0.0, 0.0}}};
    int steps = 0;
    for (const int slot : slots) {
        strip.push_back(element(2 * slot));
        strip.push_back(element(2 * slot + 1));
        if (steps < 20) {
            strip.push_back(pink(running_alpha[steps]));
            ++steps;
        }
    }
    strip.push_back({"glEnd", {}});
    return strip;
}

// `count` slots from `tail` on, running on from the last slot to slot 0, written without the
// ring's mask arithmetic.
std::vector<int> slots_from(int tail, int count) {
    std::vector<int> slots;
    for (int k = 0; k < count; ++k) {
        slots.push_back((tail + k) % trail_size);
    }
    return slots;
}

std::string described(const RecordedCall& call) {
    char text[256];
    recording_describe(call, text, static_cast<int>(sizeof text));
    return text;
}

// A 300 x 300 window without the toolkit: its size and swap call nothing that is recorded.
int silent_surface_size() {
    return 300;
}
void silent_swap() {}
const FrameSurface silent_surface = {silent_surface_size, silent_surface_size, silent_swap};

class RenderRibbon : public ::testing::Test {
  protected:
    void SetUp() override {
        recording_reset();
        pi = std::atan2(0.0, -1.0);
        now = 0.0;
        trail_tail = 0;
        trail_head = 0;
    }

    void TearDown() override {
        EXPECT_EQ(recorded_non_finite_values, 0) << "an infinite or NaN value reached the library";
        EXPECT_LE(recorded_call_count, recorded_call_capacity) << "the log overflowed";
    }

    static void render(int width, int height) {
        recording_window_width = width;
        recording_window_height = height;
        recording_clear_log();
        render_ribbon(glut_window_surface);
    }

    static int strip_start() {
        const std::vector<int> indices = recorded_indices_of("glBegin");
        EXPECT_EQ(indices.size(), 1u);
        return indices.empty() ? 0 : indices[0];
    }
};

// The program's exact frame: every call, in order, value for value.
TEST_F(RenderRibbon, FrameDrawingThreeSlotsMakesEveryCallInOrder) {
    trail_tail = 5;
    trail_head = 8;
    render(800, 600);

    EXPECT_TRUE(recorded_log_is({
        {"glDrawBuffer", {GL_BACK}},
        {"glClear", {GL_COLOR_BUFFER_BIT}},
        {"glutGet", {GLUT_WINDOW_WIDTH}},
        {"glutGet", {GLUT_WINDOW_HEIGHT}},
        {"glViewport", {0, 0, 800, 600}},
        {"glMatrixMode", {GL_PROJECTION}},
        {"glLoadIdentity", {}},
        {"glFrustum", {-1.3333333333333333, 1.3333333333333333, -1, 1, 10, 12800}},
        {"gluLookAt", {0, 0, 1280, 0, 0, 0, 0, 1, 0}},
        {"glLightfv", {GL_LIGHT0, GL_DIFFUSE}, {light_colour}, {1, 1, 1, 1}},
        {"glLightfv", {GL_LIGHT0, GL_SPECULAR}, {light_colour}, {1, 1, 1, 1}},
        {"glLightfv", {GL_LIGHT0, GL_POSITION}, {light_position}, {0, 1, -1, 0}},
        {"glLightfv", {GL_LIGHT0, GL_SPOT_DIRECTION}, {spot_direction}, {0, -1, 1}},
        {"glLightModeli", {GL_LIGHT_MODEL_TWO_SIDE, 1}},
        {"glMaterialfv",
         {GL_FRONT_AND_BACK, GL_SPECULAR},
         {material_specular},
         {1, 0.9f, 0.9f, 0.8f}},
        {"glMaterialf", {GL_FRONT_AND_BACK, GL_SHININESS, 4}},
        {"glEnable", {GL_COLOR_MATERIAL}},
        {"glColorMaterial", {GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE}},
        {"glMatrixMode", {GL_MODELVIEW}},
        {"glEnableClientState", {GL_VERTEX_ARRAY}},
        {"glLoadIdentity", {}},
        {"glEnableClientState", {GL_NORMAL_ARRAY}},
        {"glVertexPointer", {3, GL_DOUBLE, 0}, {ribbon_vertices}},
        {"glNormalPointer", {GL_DOUBLE, 0}, {ribbon_normals}},
        {"glBegin", {GL_QUAD_STRIP}},
        {"glColor4d", {0, 0, 0, 0}},
        {"glArrayElement", {10}},
        {"glArrayElement", {11}},
        {"glColor4d", {1, 0.53, 0.67, 0.04}},
        {"glArrayElement", {12}},
        {"glArrayElement", {13}},
        {"glColor4d", {1, 0.53, 0.67, 0.08}},
        {"glArrayElement", {14}},
        {"glArrayElement", {15}},
        {"glColor4d", {1, 0.53, 0.67, 0.12}},
        {"glEnd", {}},
        {"glutSwapBuffers", {}},
        {"glFlush", {}},
    }));
}

// The render stage calls every entry point of its list and no other: the list the test and
// benchmark stand-ins are made from stays the render stage's own.
TEST_F(RenderRibbon, FrameMakesExactlyTheListedRenderStageCalls) {
    trail_tail = 5;
    trail_head = 8;
    recording_clear_log();
    render_ribbon(silent_surface);

    std::set<std::string> listed;
#define LISTED_NAME(result, name, parameters, recorded) listed.insert(#name);
    VORLIN_RENDER_STAGE_CALLS(LISTED_NAME)
#undef LISTED_NAME
    std::set<std::string> called;
    for (const RecordedCall& call : recorded_log()) {
        called.insert(call.name);
    }
    EXPECT_EQ(called, listed);
}

TEST_F(RenderRibbon, RepeatedFramesIssueTheSameCalls) {
    // Every setting is issued afresh: nothing is skipped or accumulates from frame to frame.
    trail_tail = 40;
    trail_head = 90;
    render(640, 480);
    const std::vector<RecordedCall> first = recorded_log();

    render(640, 480);
    EXPECT_TRUE(recorded_log_equals(first));
}

struct RingCase {
    const char* description;
    int tail;
    int head;
    int drawn_slots;  // every live slot but the head
    // The strip's vertices, oldest first, where the row spells them out.
    std::vector<double> elements;
};

class RingStrip : public RenderRibbon, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingStrip, DrawsTheSlotsFromTailUpToTheHead) {
    const RingCase& ring = GetParam();
    trail_tail = 5;
    trail_head = 8;
    render(300, 300);
    const std::vector<RecordedCall> other_ring = recorded_log();
    const int other_strip = strip_start();

    trail_tail = ring.tail;
    trail_head = ring.head;
    render(300, 300);

    // The strip, then the swap and the flush end the frame.
    std::vector<ExpectedCall> strip_to_end =
        expected_strip(slots_from(ring.tail, ring.drawn_slots));
    strip_to_end.push_back({"glutSwapBuffers", {}});
    strip_to_end.push_back({"glFlush", {}});
    EXPECT_TRUE(recorded_run_is(strip_to_end));
    EXPECT_TRUE(recorded_log_ends_with(strip_to_end));

    // Clear, camera, light and material come before it whatever the ring holds: the same calls
    // as in a frame of another ring.
    ASSERT_EQ(strip_start(), other_strip);
    for (int i = 0; i < other_strip; ++i) {
        EXPECT_EQ(described(recorded_calls[i]), described(other_ring[static_cast<std::size_t>(i)]))
            << "call " << i;
    }

    if (!ring.elements.empty()) {
        std::vector<double> elements;
        for (const int index : recorded_indices_of("glArrayElement")) {
            elements.push_back(recorded_calls[index].numbers[0]);
        }
        EXPECT_EQ(elements, ring.elements);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rings, RingStrip,
    ::testing::Values(RingCase{"empty", 37, 37, 0, {}}, RingCase{"empty_at_zero", 0, 0, 0, {}},
                      RingCase{"one_slot", 10, 11, 1, {20, 21}},
                      RingCase{"twenty_slots", 200, 220, 20, {}},
                      RingCase{"wrapped", 510, 2, 4, {1020, 1021, 1022, 1023, 0, 1, 2, 3}},
                      RingCase{"wrapped_onto_zero", 500, 0, 12, {}},
                      RingCase{"fullest", 7, 6, 511, {}},
                      RingCase{"fullest_from_zero", 0, 511, 511, {}},
                      RingCase{"fullest_onto_zero", 1, 0, 511, {}}),
    [](const ::testing::TestParamInfo<RingCase>& ring) { return ring.param.description; });

TEST_F(RenderRibbon, FullestRingDraws1022VerticesEveryIndexButTheHeads) {
    trail_tail = 300;
    trail_head = 299;
    render(300, 300);

    const std::vector<int> elements = recorded_indices_of("glArrayElement");
    ASSERT_EQ(elements.size(), 1022u);
    std::vector<bool> drawn(2 * trail_size, false);
    for (const int index : elements) {
        const int vertex = static_cast<int>(recorded_calls[index].numbers[0]);
        ASSERT_GE(vertex, 0);
        ASSERT_LT(vertex, 2 * trail_size);
        EXPECT_FALSE(drawn[static_cast<std::size_t>(vertex)]) << "vertex " << vertex << " twice";
        drawn[static_cast<std::size_t>(vertex)] = true;
    }
    EXPECT_FALSE(drawn[2 * 299]);
    EXPECT_FALSE(drawn[2 * 299 + 1]);
    EXPECT_EQ(recorded_calls[elements.front()].numbers[0], 600);
    EXPECT_EQ(recorded_calls[elements.back()].numbers[0], 597);
    EXPECT_EQ(recorded_indices_of("glColor4d").size(), 21u);
}

// The colour current at each vertex, as the graphics library sees it: by slot from the tail,
// black for the first, then the running sum, holding from the twentieth on.
TEST_F(RenderRibbon, StripColoursAreTheRunningSumAndStopAtTheTwentiethStep) {
    trail_tail = 100;
    trail_head = 130;
    render(300, 300);

    const std::vector<int> colours = recorded_indices_of("glColor4d");
    ASSERT_EQ(colours.size(), 21u);
    const RecordedCall& twentieth = recorded_calls[colours[20]];
    EXPECT_EQ(twentieth.numbers[3], 0.8000000000000002);
    EXPECT_NE(twentieth.numbers[3], 0.8);
    EXPECT_EQ(recorded_calls[colours[19]].numbers[3], 0.7600000000000001);

    const double* current = nullptr;
    int vertex_count = 0;
    for (int i = strip_start(); i < recorded_call_count; ++i) {
        const RecordedCall& call = recorded_calls[i];
        if (std::strcmp(call.name, "glColor4d") == 0) {
            current = call.numbers;
        } else if (std::strcmp(call.name, "glArrayElement") == 0) {
            ASSERT_NE(current, nullptr) << "a vertex before any colour";
            const int k = vertex_count / 2;  // the slot's place from the tail
            ++vertex_count;
            std::vector<double> expected = {0, 0, 0, 0};
            if (k > 0) {
                expected = {1, 0.53, 0.67, running_alpha[std::min(k, 20) - 1]};
            }
            EXPECT_EQ(std::vector<double>(current, current + 4), expected)
                << "vertex " << vertex_count - 1 << ", slot " << k << " from the tail";
        }
    }
    EXPECT_EQ(vertex_count, 60);
}

struct AspectCase {
    int width;
    int height;
    double half_width;
    double half_height;
};

class Aspect : public RenderRibbon, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(Aspect, SmallerDimensionSpansPlusMinusOne) {
    const AspectCase& window = GetParam();
    render(window.width, window.height);
    EXPECT_TRUE(recorded_run_is(viewport_and_frustum_calls(window.width, window.height,
                                                           window.half_width, window.half_height)));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Aspect,
    ::testing::Values(AspectCase{800, 600, 1.3333333333333333, 1},
                      AspectCase{600, 800, 1, 1.3333333333333333}, AspectCase{300, 300, 1, 1},
                      AspectCase{801, 600, 1.335, 1}, AspectCase{600, 801, 1, 1.335},
                      AspectCase{1000, 1, 1000, 1}, AspectCase{1, 1000, 1, 1000}));

TEST_F(RenderRibbon, AspectIsWorkedOutAfreshForEverySize) {
    render(1000, 1);
    render(300, 300);
    EXPECT_TRUE(recorded_run_is({{"glFrustum", {-1, 1, -1, 1, 10, 12800}}}));
}

struct CameraCase {
    double now;
    double eye_x;
    double eye_z;
};

class Camera : public RenderRibbon, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(Camera, EyeOrbitsTheOriginInThePlaneYZero) {
    now = GetParam().now;
    render(300, 300);
    // Issued on the projection matrix, right after the frustum.
    EXPECT_TRUE(recorded_run_is(
        {{"glFrustum", {-1, 1, -1, 1, 10, 12800}},
         {"gluLookAt", {GetParam().eye_x, 0, GetParam().eye_z, 0, 0, 0, 0, 1, 0}}}));
}

// 1280 times the cosine of the double nearest pi/2. glibc's cos rounds it correctly,
// 6.123233995736766e-17. The Windows build links mingw-w64's own cos, which uses the x87 fcos
// instruction and its 66-bit pi, and gives 6.1230317691118863e-17: the same on every Windows,
// since it is linked into the program.
#ifdef _WIN32
constexpr double quarter_turn_eye_z = 7.8374806644632145e-14;
#else
constexpr double quarter_turn_eye_z = 7.837739514543061e-14;
#endif

// The now at which 0.1 * now is the double nearest pi / 2.
double quarter_turn_now() {
    const double quarter = std::atan2(0.0, -1.0) / 2;
    double moment = quarter / 0.1;
    while (0.1 * moment < quarter) {
        moment = std::nextafter(moment, 100.0);
    }
    while (0.1 * moment > quarter) {
        moment = std::nextafter(moment, 0.0);
    }
    return moment;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, Camera,
    ::testing::Values(CameraCase{0.0, 0.0, 1280.0},
                      // sin of the double nearest pi/2 is 1; its cosine is tiny (above).
                      CameraCase{quarter_turn_now(), 1280.0, quarter_turn_eye_z},
                      // A day and more of uptime: the angle is wrapped with fmod before sin and
                      // cos, which here differs from sin and cos of 100000 itself.
                      CameraCase{1e6, 1280.0 * std::sin(std::fmod(1e5, 2 * std::atan2(0.0, -1.0))),
                                 1280.0 * std::cos(std::fmod(1e5, 2 * std::atan2(0.0, -1.0)))}));

TEST(CameraPreconditions, CasesMeanWhatTheySay) {
    const double pi_value = std::atan2(0.0, -1.0);
    EXPECT_EQ(0.1 * quarter_turn_now(), pi_value / 2);
    EXPECT_EQ(std::sin(pi_value / 2), 1.0);
    EXPECT_NEAR(quarter_turn_eye_z, 0.0, 1e-12);
    EXPECT_NE(std::sin(1e5), std::sin(std::fmod(1e5, 2 * pi_value)));
}

struct WindowSize {
    int width;
    int height;
};

class ZeroSizedWindow : public RenderRibbon, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(ZeroSizedWindow, OnlyClearsAndPresents) {
    trail_tail = 3;
    trail_head = 40;
    now = 12.5;
    render(GetParam().width, GetParam().height);
    EXPECT_TRUE(recorded_log_is(zero_sized_frame_calls()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZeroSizedWindow,
                         ::testing::Values(WindowSize{0, 0}, WindowSize{0, 600}, WindowSize{800, 0},
                                           WindowSize{-1, -1}));

TEST_F(RenderRibbon, FrameAfterAZeroSizedOneIsWhole) {
    trail_tail = 3;
    trail_head = 40;
    render(800, 600);
    const std::vector<RecordedCall> before = recorded_log();
    render(0, 0);
    render(800, 600);
    EXPECT_TRUE(recorded_log_equals(before));
    EXPECT_TRUE(recorded_run_is(viewport_and_frustum_calls(800, 600, 1.3333333333333333, 1)));
}

}  // namespace
