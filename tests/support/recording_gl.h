#pragma once

// A recording stand-in for the GL, GLU and GLUT entry points that the render stage, the
// callbacks and start-up call. Linked into a test in place of the real libraries, it writes
// every call with its arguments to a fixed-size log and draws nothing. The toolkit part answers
// window-size queries with values the test sets, keeps the registered callbacks so the test can
// play the main loop, and its glutMainLoop returns at once.

constexpr int recorded_call_capacity = 8192;  // several whole frames of the fullest ring
constexpr int recorded_number_capacity = 9;   // gluLookAt
constexpr int recorded_pointer_capacity = 2;  // glutInit
constexpr int recorded_float_capacity = 4;
constexpr int recorded_text_capacity = 32;

using RecordedCallback = void (*)();

struct RecordedCall {
    const char* name;  // the entry point, as spelled in the header: "glFrustum"
    // Every scalar argument in call order, as a double: enums, ints and floats convert exactly.
    int number_count;
    double numbers[recorded_number_capacity];
    // Every pointer argument in call order, as the pointer itself.
    int pointer_count;
    const void* pointers[recorded_pointer_capacity];
    // The floats a vector call (glLightfv, glMaterialfv) reads through its pointer, by value:
    // as many as the graphics library reads for that parameter name.
    int float_count;
    float floats[recorded_float_capacity];
    // A registered toolkit callback, as one function pointer type so it can be compared.
    RecordedCallback callback;
    // A string argument (the window title), copied and cut to fit.
    char text[recorded_text_capacity];
};

// The log since the last reset. recorded_call_count counts every call, also those beyond the
// capacity, which are not stored: a count above the capacity means the log overflowed.
extern RecordedCall recorded_calls[recorded_call_capacity];
extern int recorded_call_count;

// How many infinite or not-a-number values were handed to any entry point, as a number or
// through a float vector, since the last reset.
extern int recorded_non_finite_values;

// What the toolkit answers. Reset to freeglut's defaults: a 300 x 300 window, identifier 1.
extern int recording_window_width;
extern int recording_window_height;
extern int recording_window_identifier;

// The callbacks registered last, null until then.
extern void (*recorded_display_callback)();
extern void (*recorded_idle_callback)();
extern void (*recorded_reshape_callback)(int width, int height);
extern void (*recorded_keyboard_callback)(unsigned char key, int x, int y);

// Called after every recorded call, when set: lets a test look at the program's state at the
// moment of a particular call. Null after a reset.
extern void (*recording_call_hook)(const RecordedCall& call);

// Empties the log and the non-finite count.
void recording_clear_log();
// Empties the log, and returns the window answers and the registered callbacks to their defaults.
void recording_reset();

// One call in the form "glFrustum(-1, 1, -1, 1, 10, 12800)", for failure messages.
void recording_describe(const RecordedCall& call, char* text, int capacity);
