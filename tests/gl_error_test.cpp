// The program's real start-up and frames in a real window, with the real graphics library,
// asking it after start-up and after every frame whether anything raised an error, and whether
// the projection matrix is still finite (Mesa takes an infinite frustum without an error). The
// shipped program queries nothing; this binary does it from outside the frames.
//
// The program starts as usual, and the phases take over where the toolkit's main loop would
// begin and play the frames: a steady window, resized ones, a 1 x 1 window, a hidden one, and
// windows of zero width or height, which X cannot make and which glutGet below reports instead.
// The clock is scripted, so the ring fills in a fraction of a second instead of 30.
//
// Run it in an X server: tests/x11/gl_error_test.sh PICTURE_FOLDER. Prints one line per phase and
// writes the back buffer of a frame after the ring filled and of one after the zero-sized frames
// to PICTURE_FOLDER as after_filling.ppm and after_zero_sized.ppm, for the harness's picture check;
// exit status 0 when no frame raised an error and every frame was drawn.
#include <GL/freeglut.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "glut/callbacks.h"
#include "support/live_slots.h"
#include "support/window_main_loop.h"
#include "trail/trail_ring.h"

namespace {

// When not negative, what glutGet answers for the window's width and height.
int reported_width = -1;
int reported_height = -1;

int frames_in_phase = 0;
int errors_total = 0;

// Takes every error the library has raised since the last call; returns how many there were.
int take_errors(const char* where) {
    int count = 0;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        std::printf("GL error 0x%04x after %s\n", error, where);
        ++count;
        if (count > 16) {
            break;  // a lost context answers errors for ever
        }
    }
    return count;
}

int non_finite_projections = 0;

// The library takes an infinite or not-a-number frustum without an error, but leaves it in the
// projection matrix: every entry must stay finite.
void check_projection() {
    double matrix[16];
    glGetDoublev(GL_PROJECTION_MATRIX, matrix);
    for (const double entry : matrix) {
        if (!std::isfinite(entry)) {
            if (non_finite_projections < 5) {
                std::printf("projection matrix entry %g after a frame\n", entry);
            }
            ++non_finite_projections;
            return;
        }
    }
}

// The program's display callback, with the checks after it.
void checked_frame() {
    draw_scripted_frame();
    ++frames_in_phase;
    errors_total += take_errors("a frame");
    check_projection();
}

// Runs the toolkit's events, and the program's idle callback between them as the toolkit's own
// loop does, until `frames` more frames have been drawn through the display callback or the
// limit of events has passed.
bool run_frames(int frames) {
    frames_in_phase = 0;
    for (int events = 0; events < 200000 && frames_in_phase < frames; ++events) {
        glutMainLoopEvent();
        request_redraw();
    }
    return frames_in_phase >= frames;
}

// Runs events until the toolkit reports the window at this size.
bool wait_for_size(int width, int height) {
    for (int events = 0; events < 20000; ++events) {
        glutMainLoopEvent();
        if (glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height) {
            return true;
        }
    }
    return false;
}

// Where the pictures go, and the one the next frame writes before it is presented.
const char* picture_folder = ".";
const char* next_picture = nullptr;
bool picture_written = false;

// The back buffer as a binary PPM, rows from the top.
bool write_back_buffer(const char* name) {
    const int width = glutGet(GLUT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_WINDOW_HEIGHT);
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    char path[4096];
    std::snprintf(path, sizeof path, "%s/%s", picture_folder, name);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::printf("FAIL: cannot write %s\n", path);
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    bool written = true;
    for (int y = height - 1; y >= 0; --y) {
        written =
            std::fwrite(pixels.data() + static_cast<std::size_t>(y) * row, 1, row, file) == row &&
            written;
    }
    written = std::fclose(file) == 0 && written;
    std::printf("%-34s %s (%dx%d)\n", "picture written", path, width, height);
    return written;
}

// Draws the next frame and writes its picture as `name`.
bool picture_of_next_frame(const char* name) {
    next_picture = name;
    picture_written = false;
    run_frames(1);
    next_picture = nullptr;
    return picture_written;
}

// The toolkit's own entry point of this name.
template <typename Function>
Function real_function(const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr) {
        std::printf("FAIL: the toolkit's %s was not found\n", name);
        std::exit(1);
    }
    Function function = nullptr;
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

bool phase(const char* name, int frames) {
    const int errors_before = errors_total;
    const bool drawn = run_frames(frames);
    std::printf("%-34s %4d frames, window %dx%d, %d GL errors\n", name, frames_in_phase,
                glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT),
                errors_total - errors_before);
    if (!drawn) {
        std::printf("FAIL: only %d of %d frames were drawn in phase %s\n", frames_in_phase, frames,
                    name);
    }
    return drawn;
}

}  // namespace

// The window-size answer of the toolkit, except while a phase reports a zero-sized window;
// every other query, and the toolkit's own calls, reach the real function.
extern "C" int glutGet(GLenum query) {
    static const auto real_glut_get = real_function<int (*)(GLenum)>("glutGet");
    if (query == GLUT_WINDOW_WIDTH && reported_width >= 0) {
        return reported_width;
    }
    if (query == GLUT_WINDOW_HEIGHT && reported_height >= 0) {
        return reported_height;
    }
    return real_glut_get(query);
}

// Presents the frame, after writing its picture when asked to.
extern "C" void glutSwapBuffers() {
    static const auto real_glut_swap_buffers = real_function<void (*)()>("glutSwapBuffers");
    if (next_picture != nullptr) {
        picture_written = write_back_buffer(next_picture);
        next_picture = nullptr;
    }
    real_glut_swap_buffers();
}

namespace {

// Runs where the toolkit's main loop would: the window exists and start-up is done.
int play_the_phases() {
    bool ok = true;
    const int start_up_errors = take_errors("start-up");
    std::printf("%-34s %d GL errors\n", "start-up", start_up_errors);
    errors_total += start_up_errors;

    // The library must report an error that is there, or the checks below prove nothing.
    glMatrixMode(GL_MODELVIEW);
    glFrustum(-1.0, 1.0, -1.0, 1.0, 0.0, 1.0);  // a near plane at 0 is invalid
    const GLenum control = glGetError();
    std::printf("%-34s 0x%04x\n", "control: invalid glFrustum raises", control);
    ok = ok && control == GL_INVALID_VALUE;
    take_errors("the control");

    glutDisplayFunc(checked_frame);
    // Wholly on the screen: the toolkit draws no frame for a window that is wholly off it, as a
    // 1 x 1 window at the default position (-1, -1) would be.
    glutPositionWindow(0, 0);

    ok = phase("300x300, the ring filling", 2400) && ok;  // 38 s of scripted time
    const int live = live_slots();
    std::printf("%-34s %d live slots\n", "after the ring filled", live);
    ok = picture_of_next_frame("after_filling.ppm") && ok && live > 400;

    glutReshapeWindow(640, 480);
    ok = wait_for_size(640, 480) && ok;
    ok = phase("resized to 640x480", 300) && ok;
    glutReshapeWindow(200, 700);
    ok = wait_for_size(200, 700) && ok;
    ok = phase("resized to 200x700", 300) && ok;
    glutReshapeWindow(1, 1);
    ok = wait_for_size(1, 1) && ok;
    ok = phase("resized to 1x1", 300) && ok;

    // Hidden: the toolkit calls no display callback, so the frames are called directly.
    glutHideWindow();
    run_toolkit_events(200);
    const int errors_before_hidden = errors_total;
    for (int frame = 0; frame < 100; ++frame) {
        checked_frame();
    }
    std::printf("%-34s %4d frames, %d GL errors\n", "hidden", 100,
                errors_total - errors_before_hidden);
    glutShowWindow();

    glutReshapeWindow(300, 300);
    ok = wait_for_size(300, 300) && ok;
    const int zero_sizes[3][2] = {{0, 0}, {0, 300}, {300, 0}};
    for (const auto& size : zero_sizes) {
        reported_width = size[0];
        reported_height = size[1];
        char name[64];
        std::snprintf(name, sizeof name, "reported as %dx%d", size[0], size[1]);
        ok = phase(name, 200) && ok;
    }
    reported_width = -1;
    reported_height = -1;
    ok = phase("back to 300x300", 300) && ok;
    ok = picture_of_next_frame("after_zero_sized.ppm") && ok;

    std::printf("%-34s %d\n", "frames with a non-finite projection", non_finite_projections);
    ok = ok && errors_total == 0 && non_finite_projections == 0;
    std::printf("%s: %d GL errors in all\n", ok ? "PASS" : "FAIL", errors_total);
    return ok ? 0 : 1;
}

}  // namespace

// gl_error_test PICTURE_FOLDER [toolkit options]
int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: %s PICTURE_FOLDER [toolkit options]\n", argv[0]);
        return 2;
    }
    picture_folder = argv[1];
    argv[1] = argv[0];
    return run_vorlin_then(5000000, play_the_phases, argc - 1, argv + 1);
}
