#include "support/recording_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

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

// Opens a log entry; the entry point fills in the rest and then closes it with end_call.
RecordedCall& begin_call(const char* name, std::initializer_list<double> numbers = {},
                         std::initializer_list<const void*> pointers = {}) {
    RecordedCall& call = recorded_call_count < recorded_call_capacity
                             ? recorded_calls[recorded_call_count]
                             : overflow_call;
    ++recorded_call_count;
    call = RecordedCall{};
    call.name = name;
    for (const double value : numbers) {
        if (!std::isfinite(value)) {
            ++recorded_non_finite_values;
        }
        call.numbers[call.number_count++] = value;
    }
    for (const void* pointer : pointers) {
        call.pointers[call.pointer_count++] = pointer;
    }
    return call;
}

void end_call(const RecordedCall& call) {
    if (recording_call_hook != nullptr) {
        recording_call_hook(call);
    }
}

void record(const char* name, std::initializer_list<double> numbers = {},
            std::initializer_list<const void*> pointers = {}) {
    end_call(begin_call(name, numbers, pointers));
}

void copy_floats(RecordedCall& call, const GLfloat* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            ++recorded_non_finite_values;
        }
        call.floats[i] = values[i];
    }
    call.float_count = count;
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

extern "C" {

// --- GL
void glDrawBuffer(GLenum mode) {
    record("glDrawBuffer", {number(mode)});
}

void glClear(GLbitfield mask) {
    record("glClear", {number(mask)});
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    record("glViewport", {number(x), number(y), number(width), number(height)});
}

void glMatrixMode(GLenum mode) {
    record("glMatrixMode", {number(mode)});
}

void glLoadIdentity() {
    record("glLoadIdentity");
}

void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_plane,
               GLdouble far_plane) {
    record("glFrustum", {left, right, bottom, top, near_plane, far_plane});
}

void glLightfv(GLenum light, GLenum name, const GLfloat* values) {
    RecordedCall& call = begin_call("glLightfv", {number(light), number(name)}, {values});
    copy_floats(call, values, light_value_count(name));
    end_call(call);
}

void glLightModeli(GLenum name, GLint value) {
    record("glLightModeli", {number(name), number(value)});
}

void glMaterialfv(GLenum face, GLenum name, const GLfloat* values) {
    RecordedCall& call = begin_call("glMaterialfv", {number(face), number(name)}, {values});
    copy_floats(call, values, material_value_count(name));
    end_call(call);
}

void glMaterialf(GLenum face, GLenum name, GLfloat value) {
    record("glMaterialf", {number(face), number(name), number(value)});
}

void glEnable(GLenum capability) {
    record("glEnable", {number(capability)});
}

void glBlendFunc(GLenum source, GLenum destination) {
    record("glBlendFunc", {number(source), number(destination)});
}

void glShadeModel(GLenum mode) {
    record("glShadeModel", {number(mode)});
}

void glColorMaterial(GLenum face, GLenum mode) {
    record("glColorMaterial", {number(face), number(mode)});
}

void glEnableClientState(GLenum array) {
    record("glEnableClientState", {number(array)});
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    record("glVertexPointer", {number(size), number(type), number(stride)}, {pointer});
}

void glNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
    record("glNormalPointer", {number(type), number(stride)}, {pointer});
}

void glBegin(GLenum mode) {
    record("glBegin", {number(mode)});
}

void glColor4d(GLdouble red, GLdouble green, GLdouble blue, GLdouble alpha) {
    record("glColor4d", {red, green, blue, alpha});
}

void glArrayElement(GLint index) {
    record("glArrayElement", {number(index)});
}

void glEnd() {
    record("glEnd");
}

void glFlush() {
    record("glFlush");
}

// --- GLU
void gluLookAt(GLdouble eye_x, GLdouble eye_y, GLdouble eye_z, GLdouble centre_x, GLdouble centre_y,
               GLdouble centre_z, GLdouble up_x, GLdouble up_y, GLdouble up_z) {
    record("gluLookAt", {eye_x, eye_y, eye_z, centre_x, centre_y, centre_z, up_x, up_y, up_z});
}

// --- GLUT
void glutInit(int* argument_count, char** arguments) {
    record("glutInit", {number(*argument_count)}, {argument_count, arguments});
}

void glutInitDisplayMode(unsigned int mode) {
    record("glutInitDisplayMode", {number(mode)});
}

int glutCreateWindow(const char* title) {
    RecordedCall& call = begin_call("glutCreateWindow", {}, {title});
    std::strncpy(call.text, title, recorded_text_capacity - 1);
    end_call(call);
    return recording_window_identifier;
}

void glutSetWindow(int window) {
    record("glutSetWindow", {number(window)});
}

void glutDisplayFunc(void (*callback)()) {
    recorded_display_callback = callback;
    RecordedCall& call = begin_call("glutDisplayFunc");
    call.callback = as_recorded(callback);
    end_call(call);
}

void glutIdleFunc(void (*callback)()) {
    recorded_idle_callback = callback;
    RecordedCall& call = begin_call("glutIdleFunc");
    call.callback = as_recorded(callback);
    end_call(call);
}

void glutReshapeFunc(void (*callback)(int, int)) {
    recorded_reshape_callback = callback;
    RecordedCall& call = begin_call("glutReshapeFunc");
    call.callback = as_recorded(callback);
    end_call(call);
}

void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) {
    recorded_keyboard_callback = callback;
    RecordedCall& call = begin_call("glutKeyboardFunc");
    call.callback = as_recorded(callback);
    end_call(call);
}

void glutMainLoop() {
    record("glutMainLoop");
}

void glutPostRedisplay() {
    record("glutPostRedisplay");
}

int glutGet(GLenum query) {
    record("glutGet", {number(query)});
    switch (query) {
        case GLUT_WINDOW_WIDTH:
            return recording_window_width;
        case GLUT_WINDOW_HEIGHT:
            return recording_window_height;
        default:
            return 0;
    }
}

void glutSwapBuffers() {
    record("glutSwapBuffers");
}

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
#define RECORDING_IMPORT_POINTER(name) decltype(&name) __imp_##name = &name;
RECORDING_IMPORT_POINTER(glDrawBuffer)
RECORDING_IMPORT_POINTER(glClear)
RECORDING_IMPORT_POINTER(glViewport)
RECORDING_IMPORT_POINTER(glMatrixMode)
RECORDING_IMPORT_POINTER(glLoadIdentity)
RECORDING_IMPORT_POINTER(glFrustum)
RECORDING_IMPORT_POINTER(glLightfv)
RECORDING_IMPORT_POINTER(glLightModeli)
RECORDING_IMPORT_POINTER(glMaterialfv)
RECORDING_IMPORT_POINTER(glMaterialf)
RECORDING_IMPORT_POINTER(glEnable)
RECORDING_IMPORT_POINTER(glBlendFunc)
RECORDING_IMPORT_POINTER(glShadeModel)
RECORDING_IMPORT_POINTER(glColorMaterial)
RECORDING_IMPORT_POINTER(glEnableClientState)
RECORDING_IMPORT_POINTER(glVertexPointer)
RECORDING_IMPORT_POINTER(glNormalPointer)
RECORDING_IMPORT_POINTER(glBegin)
RECORDING_IMPORT_POINTER(glColor4d)
RECORDING_IMPORT_POINTER(glArrayElement)
RECORDING_IMPORT_POINTER(glEnd)
RECORDING_IMPORT_POINTER(glFlush)
RECORDING_IMPORT_POINTER(gluLookAt)
#undef RECORDING_IMPORT_POINTER
#endif

}  // extern "C"
