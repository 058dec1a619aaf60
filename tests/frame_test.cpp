// Start-up and whole frames against the recording graphics layer and the scripted clock: the
// toolkit and graphics calls in their order, and the program state they leave.
#include <GL/gl.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"
#include "frame/simulation.h"
#include "glut/callbacks.h"
#include "glut/glut_surface.h"
#include "glut/startup.h"
#include "path/path_segments.h"
#include "render/ribbon_renderer.h"
#include "support/call_table.h"
#include "support/fresh_process.h"
#include "support/graphics_calls.h"
#include "support/live_slots.h"
#include "support/recording_gl.h"
#include "support/reference_random.h"
#include "support/scripted_clock.h"
#include "trail/trail_ring.h"

namespace {

// 1234.567 s after the counter's origin: the seed is 1234.
constexpr std::uint32_t start_milliseconds = 1234567;

RecordedCallback as_callback(void (*function)()) {
    return function;
}

template <typename Function>
RecordedCallback as_callback(Function function) {
    return reinterpret_cast<RecordedCallback>(function);
}

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_to_fresh_process();
        recording_reset();
        scripted_milliseconds = start_milliseconds;
    }

    void TearDown() override {
        EXPECT_EQ(recorded_non_finite_values, 0) << "an infinite or NaN value reached the library";
        EXPECT_LE(recorded_call_count, recorded_call_capacity) << "the log overflowed";
    }

    // Start-up as main runs it; the recording toolkit's main loop returns at once.
    void start() {
        ASSERT_EQ(run_vorlin(argument_count, arguments), 0);
        ASSERT_NE(recorded_display_callback, nullptr);
    }

    // One display callback, as the toolkit's main loop would make it, `milliseconds` later.
    static void frame_after(std::uint32_t milliseconds) {
        scripted_milliseconds += milliseconds;
        recording_clear_log();
        recorded_display_callback();
    }

    char program_name[8] = "vorlin";
    char toolkit_option[8] = "-sync";
    char* arguments[3] = {program_name, toolkit_option, nullptr};
    int argument_count = 2;
};

TEST_F(Program, StartUpMakesItsCallsInOrder) {
    recording_window_identifier = 7;
    start();

    EXPECT_TRUE(recorded_log_is({
        {"glutInit", {2}},
        {"glutInitDisplayMode", {2}},  // GLUT_RGBA | GLUT_DOUBLE: no depth or alpha buffer
        {"glutCreateWindow", {}},
        {"glutSetWindow", {7}},  // the identifier the window was created with
        {"glutDisplayFunc", {}},
        {"glutIdleFunc", {}},
        {"glutReshapeFunc", {}},
        {"glutKeyboardFunc", {}},
        {"glEnable", {GL_LIGHTING}},
        {"glEnable", {GL_LIGHT0}},
        {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE}},
        {"glEnable", {GL_NORMALIZE}},
        {"glShadeModel", {GL_SMOOTH}},
        {"glEnable", {GL_BLEND}},
        {"glutMainLoop", {}},
    }));
    // The command line goes whole to the toolkit.
    EXPECT_EQ(recorded_call("glutInit").pointers[1], static_cast<const void*>(arguments));
    EXPECT_STREQ(recorded_call("glutCreateWindow").text, "Vorlin");
    EXPECT_EQ(recorded_call("glutDisplayFunc").callback, as_callback(draw_frame));
    EXPECT_EQ(recorded_call("glutIdleFunc").callback, as_callback(request_redraw));
    EXPECT_EQ(recorded_call("glutReshapeFunc").callback, as_callback(request_redraw_after_reshape));
    EXPECT_EQ(recorded_call("glutKeyboardFunc").callback, as_callback(quit_on_key));
}

TEST_F(Program, StartUpSeedsFromTheWholeSecondsAndGivesTheFirstFourDrawsToThePath) {
    start();

    EXPECT_EQ(pi, 3.141592653589793);
    EXPECT_EQ(epsilon, 1e-6);
    const double start_now = 567000 * 1e-6 + 1234.0;
    EXPECT_EQ(now, start_now);

    // Seed 1234, then exactly four draws: x, y, z and twist P2, in that order.
    EXPECT_EQ(random_state, ReferenceRandom(1234).skip(4).state());
    ReferenceRandom draws(1234);
    double centred[4];
    for (double& value : centred) {
        value = static_cast<double>(draws.draw() - 16384);
    }
    EXPECT_EQ(x_channel.p2, centred[0] * (1.0 / 128));
    EXPECT_EQ(y_channel.p2, centred[1] * (1.0 / 128));
    EXPECT_EQ(z_channel.p2, centred[2] * (1.0 / 128));
    EXPECT_EQ(twist_channel.p2, (centred[3] * 3.141592653589793) * (1.0 / 16384));
    for (const PathChannel* channel : {&x_channel, &y_channel, &z_channel, &twist_channel}) {
        EXPECT_EQ(channel->p0, 0.0);
        EXPECT_EQ(channel->p1, 0.0);
        EXPECT_EQ(channel->p3, 0.0);
    }
    EXPECT_EQ(segment_end, start_now - 1.0);
    EXPECT_EQ(trail[0].time, start_now - 1.0);
    EXPECT_EQ(trail_tail, 0);
    EXPECT_EQ(trail_head, 0);
}

// Front ends that start several copies in the same second (a saver on each screen) add an
// offset to the seed; the program's own start-up adds none.
TEST_F(Program, SimulationStartSeedsTheWholeSecondsPlusTheOffset) {
    struct Row {
        std::uint32_t offset;
        std::uint32_t seed;
    };
    for (const Row row : {Row{0, 1234}, Row{1, 1235}, Row{2, 1236}, Row{0xFFFFFFFFu, 1233}}) {
        reset_to_fresh_process();
        scripted_milliseconds = start_milliseconds;
        start_simulation(row.offset);
        EXPECT_EQ(pi, 3.141592653589793) << row.offset;
        EXPECT_EQ(epsilon, 1e-6) << row.offset;
        EXPECT_EQ(random_state, ReferenceRandom(row.seed).skip(4).state()) << row.offset;
        ReferenceRandom draws(row.seed);
        EXPECT_EQ(x_channel.p2, static_cast<double>(draws.draw() - 16384) * (1.0 / 128))
            << row.offset;
    }
}

TEST_F(Program, StartUpStateIsSetBeforeTheMainLoopBegins) {
    static double now_at_main_loop;
    static std::uint32_t random_state_at_main_loop;
    static double segment_end_at_main_loop;
    now_at_main_loop = 0.0;
    recording_call_hook = [](const RecordedCall& call) {
        if (std::strcmp(call.name, "glutMainLoop") == 0) {
            now_at_main_loop = now;
            random_state_at_main_loop = random_state;
            segment_end_at_main_loop = segment_end;
        }
    };
    start();
    EXPECT_EQ(now_at_main_loop, 567000 * 1e-6 + 1234.0);
    EXPECT_EQ(random_state_at_main_loop, ReferenceRandom(1234).skip(4).state());
    EXPECT_EQ(segment_end_at_main_loop, now_at_main_loop - 1.0);
}

TEST_F(Program, FirstFrameRunsTheStagesInOrderAndDrawsTheTailSlot) {
    start();
    const double start_now = now;

    // The head slot and its first vertex as they stand when the strip begins.
    static std::int32_t head_at_strip;
    static double vertex_at_strip[3];
    head_at_strip = -1;
    recording_call_hook = [](const RecordedCall& call) {
        if (std::strcmp(call.name, "glBegin") == 0) {
            head_at_strip = trail_head;
            std::memcpy(vertex_at_strip, ribbon_vertices[2 * trail_head], sizeof vertex_at_strip);
        }
    };
    frame_after(16);

    // Stage 1: every later stage sees this frame's reading.
    EXPECT_EQ(now, 583000 * 1e-6 + 1234.0);
    // Stage 2: a segment began one second before start-up, with nine more draws.
    EXPECT_EQ(segment_start, start_now - 1.0);
    EXPECT_EQ(random_state, ReferenceRandom(1234).skip(13).state());
    // Stage 3: slot 1 opened as head.
    EXPECT_EQ(trail_tail, 0);
    EXPECT_EQ(trail_head, 1);
    EXPECT_EQ(trail[1].time, now);
    // Stage 4 before stage 5: the head's geometry was in place when the strip began.
    EXPECT_EQ(head_at_strip, 1);
    EXPECT_EQ(std::vector<double>(vertex_at_strip, vertex_at_strip + 3),
              std::vector<double>(ribbon_vertices[2], ribbon_vertices[2] + 3));
    EXPECT_NE(std::vector<double>(ribbon_vertices[2], ribbon_vertices[2] + 3),
              std::vector<double>(3, 0.0))
        << "the head slot was not filled";

    // Stage 5, in the window's size at the draw, with this frame's camera angle and the tail
    // slot 0 only, and presented.
    const double orbit_angle = std::fmod(0.1 * now, 2 * pi);
    EXPECT_TRUE(recorded_run_is(viewport_and_frustum_calls(300, 300, 1, 1)));
    EXPECT_TRUE(recorded_run_is(
        {{"gluLookAt",
          {1280 * std::sin(orbit_angle), 0, 1280 * std::cos(orbit_angle), 0, 0, 0, 0, 1, 0}}}));
    const std::vector<ExpectedCall> strip_to_end = {{"glBegin", {GL_QUAD_STRIP}},
                                                    {"glColor4d", {0, 0, 0, 0}},
                                                    {"glArrayElement", {0}},
                                                    {"glArrayElement", {1}},
                                                    {"glColor4d", {1, 0.53, 0.67, 0.04}},
                                                    {"glEnd", {}},
                                                    {"glutSwapBuffers", {}},
                                                    {"glFlush", {}}};
    EXPECT_TRUE(recorded_run_is(strip_to_end));
    EXPECT_TRUE(recorded_log_ends_with(strip_to_end));
    // The rest of the frame is the render stage's for the state the stages left, call for call
    // (render_test.cpp holds that frame to the program's exact calls).
    const std::vector<RecordedCall> drawn = recorded_log();
    recording_call_hook = nullptr;
    recording_clear_log();
    render_ribbon(glut_window_surface);
    EXPECT_TRUE(recorded_log_equals(drawn));
}

TEST_F(Program, ZeroSizedWindowOnlyClearsAndPresentsWhileTheTrailGoesOn) {
    start();
    frame_after(16);
    ASSERT_EQ(trail_head, 1);

    recording_window_width = 0;
    recording_window_height = 0;
    frame_after(100);
    EXPECT_TRUE(recorded_log_is(zero_sized_frame_calls()));
    // The simulation stages still ran: a new head, filled in this frame.
    EXPECT_EQ(trail_head, 2);
    EXPECT_EQ(trail[2].time, now);
    const std::vector<double> filled_while_minimised(ribbon_vertices[4], ribbon_vertices[4] + 3);
    EXPECT_NE(filled_while_minimised, std::vector<double>(3, 0.0));

    // Restored: a whole frame whose strip now holds the slot computed while minimised.
    recording_window_width = 400;
    recording_window_height = 200;
    frame_after(100);
    EXPECT_EQ(trail_head, 3);
    EXPECT_TRUE(recorded_run_is(viewport_and_frustum_calls(400, 200, 2, 1)));
    // Slots 0 to 2, the last the one filled while minimised.
    std::vector<double> elements;
    for (const int index : recorded_indices_of("glArrayElement")) {
        elements.push_back(recorded_calls[index].numbers[0]);
    }
    EXPECT_EQ(elements, (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(std::vector<double>(ribbon_vertices[4], ribbon_vertices[4] + 3),
              filled_while_minimised);
}

TEST_F(Program, ManyFramesStayWholeAndFinite) {
    start();
    // Forty seconds at 60 frames a second: the ring fills and the tail starts expiring.
    for (int frame = 0; frame < 2400; ++frame) {
        frame_after(frame % 7 == 0 ? 33 : 16);
        ASSERT_EQ(recorded_non_finite_values, 0) << "frame " << frame;
        ASSERT_TRUE(recorded_log_starts_with({{"glDrawBuffer", {GL_BACK}}})) << "frame " << frame;
        ASSERT_TRUE(recorded_log_ends_with({{"glutSwapBuffers", {}}, {"glFlush", {}}}))
            << "frame " << frame;
        // Two vertices for every live slot but the head.
        ASSERT_EQ(static_cast<int>(recorded_indices_of("glArrayElement").size()),
                  2 * (live_slots() - 1))
            << "frame " << frame;
    }
    EXPECT_GT(live_slots(), 400);
    EXPECT_LE(live_slots(), 501);
}

TEST_F(Program, IdleAndReshapeOnlyAskForTheNextFrame) {
    start();
    recording_clear_log();
    recorded_idle_callback();
    EXPECT_TRUE(recorded_log_is({{"glutPostRedisplay", {}}}));

    recording_clear_log();
    recorded_reshape_callback(640, 480);
    EXPECT_TRUE(recorded_log_is({{"glutPostRedisplay", {}}}));
}

// Start-up, a frame and the idle and reshape callbacks between them call every entry point of
// the list the graphics stand-ins are made from, and no other.
TEST_F(Program, StartUpAndAFrameMakeExactlyTheListedCalls) {
    std::set<std::string> called;
    const auto note_calls = [&called] {
        for (const RecordedCall& call : recorded_log()) {
            called.insert(call.name);
        }
    };
    start();
    note_calls();
    frame_after(16);
    note_calls();
    recording_clear_log();
    recorded_idle_callback();
    recorded_reshape_callback(640, 480);
    note_calls();

    std::set<std::string> listed;
#define LISTED_NAME(result, name, parameters, recorded) listed.insert(#name);
    VORLIN_GRAPHICS_CALLS(LISTED_NAME)
#undef LISTED_NAME
    EXPECT_EQ(called, listed);
}

// Runs at exit in the child process of the death test below: reports the last recorded call.
void report_last_call() {
    const int last = recorded_call_count - 1;
    std::fprintf(stderr, "calls since key: %d, last: %s\n", recorded_call_count,
                 last >= 0 ? recorded_calls[last].name : "none");
}

TEST_F(Program, CharacterKeyFlushesAndExitsWithStatusZero) {
    start();
    EXPECT_EXIT(
        {
            std::atexit(report_last_call);
            recording_clear_log();
            recorded_keyboard_callback('q', 12, 34);
        },
        ::testing::ExitedWithCode(0), "calls since key: 1, last: glFlush");
}

}  // namespace
