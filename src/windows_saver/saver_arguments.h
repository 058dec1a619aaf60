#pragma once

#include <cstddef>
#include <cstdint>

// What Windows asks of a screensaver on its command line. Pure computation: no Win32 call, so
// the whole table of forms runs as a unit test.

enum class SaverMode {
    full_screen,  // /s: cover every monitor until a key, a click or a move of the pointer
    preview,      // /p HWND or /p:HWND: draw in a child of that window until it goes away
    settings,     // /c, /c:HWND, /c HWND or no argument: the settings dialog
    bad,          // anything else: say which argument, end with status 2
};

struct SaverCommand {
    SaverMode mode;
    // The window handle that came with /p or /c, as the number Windows writes; 0 when none came.
    std::uintptr_t window;
    // For `bad`: the argument that was not understood, one of argv's strings; otherwise null.
    const char* argument;
};

// The option letter may be given after '/' or '-', in either case, and a window handle either
// after a colon or as the next argument. A handle is a decimal number that fits in a pointer.
// A preview without a handle names the /p; a handle that is not a number names the handle;
// anything after a complete command names the first such argument.
SaverCommand parse_saver_arguments(int argc, const char* const* argv);

// The text of the message box for a bad argument, which names it (cut short if it is too long
// for the buffer). Always terminated.
void describe_bad_argument(const char* argument, char* text, std::size_t size);
