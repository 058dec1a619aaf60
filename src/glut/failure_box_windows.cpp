#include "glut/failure_box.h"

#include <windows.h>

#include <GL/freeglut.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The text of the one failure shown, in static storage.
char failure_text[1024];

// The toolkit's failure, as its message and arguments: shown, and then the program ends, since
// the toolkit returns to nothing after a failure.
void show_failure(const char* format, va_list arguments) {
    // A longer message is cut to the buffer's length; the box shows what fits.
    static_cast<void>(std::vsnprintf(failure_text, sizeof failure_text, format, arguments));
    MessageBoxA(nullptr, failure_text, "Vorlin", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    std::exit(1);
}

}  // namespace

void show_toolkit_failures_in_a_box() {
    glutInitErrorFunc(show_failure);
}
