#pragma once

#include <cstddef>
#include <cstdio>

// The one line a saver prints when it cannot go on, "PROGRAM: ...", written into a buffer of its
// own and cut to fit: never more than the buffer, always ended. The same in every front end that
// prints one, so a failure reads alike whichever of them met it.

template <typename... Values>
void write_message(char* buffer, std::size_t size, const char* form, Values... values) {
    if (std::snprintf(buffer, size, form, values...) < 0 && size > 0) {
        buffer[0] = '\0';
    }
}

// Prints such a line on standard error, which is unbuffered: the line is out when this returns.
// Nothing useful is left to do when it cannot be written.
void print_line(const char* line);

// Copies `text` into `buffer`, cut to fit.
void copy_text(char* buffer, std::size_t size, const char* text);

// The name a program's lines begin with: its path's last part, as the user knows the command
// (argv[0] is "/usr/libexec/xscreensaver/vorlin" under the daemon).
const char* program_name_from_path(const char* path);
