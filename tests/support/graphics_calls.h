#pragma once

// Every GL, GLU and GLUT entry point the program calls, listed once. The stand-ins for the
// graphics libraries are made from these lists: the recording layer of the tests, the benchmark's
// layer that does nothing, the import pointers of the Windows tests, and the browser build's check
// that its own layer defines exactly these (tests/web). A new call in the program goes here, and
// each stand-in follows; render_test.cpp and frame_test.cpp fail while a listed call is not made.
// The program itself never reads the list, so it lives with the stand-ins' code.
//
// Include the graphics headers first. Each list expands CALL(result, name, parameters, recorded)
// once per entry point:
//   result      the return type
//   name        the entry point
//   parameters  its parameter list, as the graphics headers declare it, with names
//   recorded    how the recording layer logs the call: a block of steps, run in order
//               (recording_gl.cpp defines them):
//                 numbers(a, ...)     scalar arguments, each as a double
//                 pointers(p, ...)    pointer arguments, as the pointers themselves
//                 floats(p, count)    the floats a vector call reads through p
//                 text(s)             a string argument, copied
//                 callback(f, slot)   a callback, logged and kept in the recording layer's slot
//               and, for a call that returns something, the recording layer's answer.

// clang-format off
// The GL and GLU calls of a frame (render_ribbon). Nothing else is needed to time the render stage.
#define VORLIN_RENDER_STAGE_CALLS(CALL)                                                            \
    CALL(void, glDrawBuffer, (GLenum mode), { numbers(mode); })                                    \
    CALL(void, glClear, (GLbitfield mask), { numbers(mask); })                                     \
    CALL(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height),                      \
         { numbers(x, y, width, height); })                                                        \
    CALL(void, glMatrixMode, (GLenum mode), { numbers(mode); })                                    \
    CALL(void, glLoadIdentity, (), {})                                                             \
    CALL(void, glFrustum, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,           \
                           GLdouble near_plane, GLdouble far_plane),                               \
         { numbers(left, right, bottom, top, near_plane, far_plane); })                            \
    CALL(void, gluLookAt, (GLdouble eye_x, GLdouble eye_y, GLdouble eye_z, GLdouble centre_x,      \
                           GLdouble centre_y, GLdouble centre_z, GLdouble up_x, GLdouble up_y,     \
                           GLdouble up_z),                                                         \
         { numbers(eye_x, eye_y, eye_z, centre_x, centre_y, centre_z, up_x, up_y, up_z); })        \
    CALL(void, glLightfv, (GLenum light, GLenum name, const GLfloat* values),                      \
         { numbers(light, name); pointers(values); floats(values, light_value_count(name)); })     \
    CALL(void, glLightModeli, (GLenum name, GLint value), { numbers(name, value); })               \
    CALL(void, glMaterialfv, (GLenum face, GLenum name, const GLfloat* values),                    \
         { numbers(face, name); pointers(values); floats(values, material_value_count(name)); })   \
    CALL(void, glMaterialf, (GLenum face, GLenum name, GLfloat value),                             \
         { numbers(face, name, value); })                                                          \
    CALL(void, glEnable, (GLenum capability), { numbers(capability); })                            \
    CALL(void, glColorMaterial, (GLenum face, GLenum mode), { numbers(face, mode); })              \
    CALL(void, glEnableClientState, (GLenum array), { numbers(array); })                           \
    CALL(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer),  \
         { numbers(size, type, stride); pointers(pointer); })                                      \
    CALL(void, glNormalPointer, (GLenum type, GLsizei stride, const GLvoid* pointer),              \
         { numbers(type, stride); pointers(pointer); })                                            \
    CALL(void, glBegin, (GLenum mode), { numbers(mode); })                                         \
    CALL(void, glColor4d, (GLdouble red, GLdouble green, GLdouble blue, GLdouble alpha),           \
         { numbers(red, green, blue, alpha); })                                                    \
    CALL(void, glArrayElement, (GLint index), { numbers(index); })                                 \
    CALL(void, glEnd, (), {})                                                                      \
    CALL(void, glFlush, (), {})

// The GL calls made only once, at start-up, for the fixed render state (set_fixed_render_state);
// its glEnable is listed above.
#define VORLIN_START_UP_GL_CALLS(CALL)                                                             \
    CALL(void, glBlendFunc, (GLenum source, GLenum destination),                                   \
         { numbers(source, destination); })                                                        \
    CALL(void, glShadeModel, (GLenum mode), { numbers(mode); })

// The toolkit's calls: start-up, the callbacks, and the window's size and swap that the GLUT
// program lends the render stage.
#define VORLIN_GLUT_CALLS(CALL)                                                                    \
    CALL(void, glutInit, (int* argument_count, char** arguments),                                  \
         { numbers(*argument_count); pointers(argument_count, arguments); })                       \
    CALL(void, glutInitDisplayMode, (unsigned int mode), { numbers(mode); })                       \
    CALL(int, glutCreateWindow, (const char* title),                                               \
         { pointers(title); text(title); return recording_window_identifier; })                    \
    CALL(void, glutSetWindow, (int window), { numbers(window); })                                  \
    CALL(void, glutDisplayFunc, (void (*function)()),                                              \
         { callback(function, recorded_display_callback); })                                       \
    CALL(void, glutIdleFunc, (void (*function)()),                                                 \
         { callback(function, recorded_idle_callback); })                                          \
    CALL(void, glutReshapeFunc, (void (*function)(int width, int height)),                         \
         { callback(function, recorded_reshape_callback); })                                       \
    CALL(void, glutKeyboardFunc, (void (*function)(unsigned char key, int x, int y)),              \
         { callback(function, recorded_keyboard_callback); })                                      \
    CALL(void, glutMainLoop, (), {})                                                               \
    CALL(void, glutPostRedisplay, (), {})                                                          \
    CALL(int, glutGet, (GLenum query), { numbers(query); return window_answer(query); })           \
    CALL(void, glutSwapBuffers, (), {})
// clang-format on

// The entry points of the two graphics libraries, GL and GLU.
#define VORLIN_GRAPHICS_LIBRARY_CALLS(CALL) \
    VORLIN_RENDER_STAGE_CALLS(CALL) VORLIN_START_UP_GL_CALLS(CALL)

// All of them.
#define VORLIN_GRAPHICS_CALLS(CALL) VORLIN_GRAPHICS_LIBRARY_CALLS(CALL) VORLIN_GLUT_CALLS(CALL)
