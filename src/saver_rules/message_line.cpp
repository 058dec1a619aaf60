/*
 * Helpers for a saver's one-line messages: printing, bounded copying and naming the program.
 */
#include "saver_rules/message_line.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

void print_line(const char* line) {
    static_cast<void>(std::fprintf(stderr, "%s\n", line));
}

void copy_text(char* buffer, std::size_t size, const char* text) {
    if (size == 0) {
        return;
    }
    std::size_t length = std::strlen(text);
    if (length >= size) {
        // Leaves a byte for the terminator: a size of 4 keeps three characters.
        length = size - 1;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

const char* program_name_from_path(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}
