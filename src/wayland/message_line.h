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
