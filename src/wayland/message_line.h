#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

// The one line the program prints when it cannot go on, "PROGRAM: ...", written into a buffer of
// its own and cut to fit: never more than the buffer, always ended.

template <typename... Values>
void write_message(char* buffer, std::size_t size, const char* form, Values... values) {
    if (std::snprintf(buffer, size, form, values...) < 0 && size > 0) {
        buffer[0] = '\0';
    }
}

// Prints such a line on standard error. Nothing useful is left to do when it cannot be written.
inline void print_line(const char* line) {
    static_cast<void>(std::fprintf(stderr, "%s\n", line));
}

// Copies `text` into `buffer`, cut to fit.
inline void copy_text(char* buffer, std::size_t size, const char* text) {
    if (size == 0) {
        return;
    }
    std::size_t length = std::strlen(text);
    if (length >= size) {
        length = size - 1;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}
