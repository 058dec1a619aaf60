#include "support/recording_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "support/graphics_calls.h"

#ifdef _WIN32
// On Windows freeglut's header makes glutInit and glutCreateWindow inline wrappers that hand the
// program's exit function to __glutInitWithExit and __glutCreateWindowWithExit, which the layer
// records under the names the program calls (at the end of this file).
#undef glutInit
#undef glutCreateWindow
// The graphics headers declare their entry points imported from a DLL; the definitions below
// stand in for them here, so the header's dllimport is dropped on purpose.
#pragma GCC diagnostic ignored "-Wattributes"
#endif

// Anywhere else, macros for glutInit or glutCreateWindow would make the definitions below define
// the wrong names.
#if defined(glutInit) || defined(glutCreateWindow)
#error "glutInit or glutCreateWindow is a macro here; the recording layer cannot stand in for it"
#endif

RecordedCall recorded_calls[recorded_call_capacity];
int recorded_call_count;
int recorded_non_finite_values;

int recording_window_width = 300;
int recording_window_height = 300;
int recording_window_identifier = 1;

void (*recorded_display_callback)();
void (*recorded_idle_callback)();
void (*recorded_reshape_callback)(int, int);
void (*recorded_keyboard_callback)(unsigned char, int, int);
void (*recording_call_hook)(const RecordedCall&);

namespace {

// Where calls beyond the capacity are written, so a full log never writes out of bounds.
RecordedCall overflow_call;

template <typename Value>
double number(Value value) {
    return static_cast<double>(value);
}

// Opens a log entry; the entry point's steps fill in the rest and end_call closes it.
RecordedCall& begin_call(const char* name) {
    RecordedCall& call = recorded_call_count < recorded_call_capacity
                             ? recorded_calls[recorded_call_count]
                             : overflow_call;
    ++recorded_call_count;
    call = RecordedCall{};
    call.name = name;
    return call;
}

void end_call(const RecordedCall& call) {
    if (recording_call_hook != nullptr) {
        recording_call_hook(call);
    }
}

// How many floats glLightfv reads for a parameter name.
int light_value_count(GLenum name) {
    switch (name) {
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_POSITION:
            return 4;
        case GL_SPOT_DIRECTION:
            return 3;
        default:
            return 1;  // spot exponent and cutoff, the three attenuations
    }
}

// How many floats glMaterialfv reads for a parameter name.
int material_value_count(GLenum name) {
    switch (name) {
        case GL_SHININESS:
            return 1;
        case GL_COLOR_INDEXES:
            return 3;
        default:
            return 4;  // ambient, diffuse, both, specular, emission
    }
}

template <typename Callback>
RecordedCallback as_recorded(Callback callback) {
    return reinterpret_cast<RecordedCallback>(callback);
}

}  // namespace

void recording_clear_log() {
    recorded_call_count = 0;
    recorded_non_finite_values = 0;
}

void recording_reset() {
    recording_clear_log();
    recording_window_width = 300;
    recording_window_height = 300;
    recording_window_identifier = 1;
    recorded_display_callback = nullptr;
    recorded_idle_callback = nullptr;
    recorded_reshape_callback = nullptr;
    recorded_keyboard_callback = nullptr;
    recording_call_hook = nullptr;
}

namespace {

// Appends to a text of fixed capacity, cutting what does not fit.
struct TextBuilder {
    char* text;
    std::size_t capacity;
    std::size_t used;

    __attribute__((format(printf, 2, 3))) void append(const char* format, ...) {
        if (used >= capacity) {
            return;
        }
        std::va_list values;
        va_start(values, format);
        const int written = std::vsnprintf(text + used, capacity - used, format, values);
        va_end(values);
        used += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
};

}  // namespace

void recording_describe(const RecordedCall& call, char* text, int capacity) {
    TextBuilder description{text, static_cast<std::size_t>(capacity), 0};
    description.append("%s(", call.name != nullptr ? call.name : "?");
    const char* separator = "";
    for (int i = 0; i < call.number_count; ++i) {
        description.append("%s%.17g", separator, call.numbers[i]);
        separator = ", ";
    }
    for (int i = 0; i < call.pointer_count; ++i) {
        description.append("%s%p", separator, call.pointers[i]);
        separator = ", ";
    }
    if (call.float_count > 0) {
        description.append("%s{", separator);
        for (int i = 0; i < call.float_count; ++i) {
            description.append("%s%.9g", i == 0 ? "" : ", ", static_cast<double>(call.floats[i]));
        }
        description.append("}");
    }
    if (call.text[0] != '\0') {
        description.append("%s\"%s\"", separator, call.text);
    }
    description.append(")");
}

// The steps an entry point of the list records with, into the entry being written.
namespace {

RecordedCall* open_entry;

// Opens the entry of one call for its steps and, when they are done, closes it.
class RecordedEntry {
  public:
    explicit RecordedEntry(const char* name) {
        open_entry = &begin_call(name);
    }
    ~RecordedEntry() {
        end_call(*open_entry);
    }
    RecordedEntry(const RecordedEntry&) = delete;
    RecordedEntry& operator=(const RecordedEntry&) = delete;
};

template <typename... Values>
void numbers(Values... values) {
    for (const double value : {number(values)...}) {
        if (!std::isfinite(value)) {
            ++recorded_non_finite_values;
        }
        open_entry->numbers[open_entry->number_count++] = value;
    }
}

template <typename... Pointers>
void pointers(Pointers... values) {
    for (const void* pointer : {static_cast<const void*>(values)...}) {
        open_entry->pointers[open_entry->pointer_count++] = pointer;
    }
}

void floats(const GLfloat* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            ++recorded_non_finite_values;
        }
        open_entry->floats[i] = values[i];
    }
    open_entry->float_count = count;
}

void text(const char* value) {
    std::strncpy(open_entry->text, value, recorded_text_capacity - 1);
}

template <typename Callback>
void callback(Callback function, Callback& slot) {
    slot = function;
    open_entry->callback = as_recorded(function);
}

// What the toolkit answers for the window's size.
int window_answer(GLenum query) {
    switch (query) {
        case GLUT_WINDOW_WIDTH:
            return recording_window_width;
        case GLUT_WINDOW_HEIGHT:
            return recording_window_height;
        default:
            return 0;
    }
}

}  // namespace

extern "C" {

// Each entry point opens its entry, runs its steps and closes the entry when it returns.
#define RECORDING_ENTRY_POINT(result, name, parameters, recorded) \
    result name parameters {                                      \
        const RecordedEntry entry(#name);                         \
        recorded                                                  \
    }
VORLIN_GRAPHICS_CALLS(RECORDING_ENTRY_POINT)
#undef RECORDING_ENTRY_POINT

#ifdef _WIN32
void __glutInitWithExit(int* argument_count, char** arguments, void (* /*exit_function*/)(int)) {
    glutInit(argument_count, arguments);
}

int __glutCreateWindowWithExit(const char* title, void (* /*exit_function*/)(int)) {
    return glutCreateWindow(title);
}

// Code compiled against the graphics headers calls their entry points through import pointers,
// __imp_NAME, that the DLL's import library would fill in. Pointers of those names to the
// definitions above let the layer stand in for opengl32.dll and glu32.dll.
#define RECORDING_IMPORT_POINTER(result, name, parameters, recorded) \
    decltype(&name) __imp_##name = &name;
VORLIN_GRAPHICS_LIBRARY_CALLS(RECORDING_IMPORT_POINTER)
#undef RECORDING_IMPORT_POINTER
#endif

}  // extern "C"
