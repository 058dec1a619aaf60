// The saver's picture read back for its tests, linked into a test build of the saver in place of
// the surface it ships with. Under Wine a preview's GL child never reaches the X screen, so no
// screenshot can show what the preview draws; with the environment variable
// VORLIN_SAVER_BACK_BUFFER naming a file, this build writes the back buffer, at most once a
// second, to that file as a binary PPM picture, just before each swap (after the frame rate, when
// it is shown). With VORLIN_SAVER_FRAME_COUNT naming a file, it writes there, at most once a
// second, the frames presented so far and the time, "FRAMES MILLISECONDS" (GetTickCount64), so a
// test can tell the pace. Without either it presents as the shipped saver does.
#include <windows.h>

#include <GL/gl.h>

#include <cstddef>
#include <cstdio>

#include "windows_saver/presented_surface.h"
#include "windows_saver/wgl_surface.h"

namespace {

char dump_path[MAX_PATH];
char partial_path[MAX_PATH + 8];
ULONGLONG last_dump_tick = 0;
bool dumped_once = false;

char count_path[MAX_PATH];
char partial_count_path[MAX_PATH + 8];
bool counting = false;
unsigned long long frames_presented = 0;
ULONGLONG last_count_tick = 0;

// One row at a time, at most this wide; a wider window is written cut to its left part.
constexpr int widest_row = 4096;
unsigned char row[widest_row * 4];

bool write_all(HANDLE file, const void* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) != 0 && written == size;
}

// The picture goes to a file beside the named one and is then renamed over it, so a reader
// never sees half of one.
void dump_back_buffer() {
    const int height = wgl_window_surface.window_height();
    const int width = wgl_window_surface.window_width();
    if (width <= 0 || height <= 0) {
        return;
    }
    const auto columns = static_cast<std::size_t>(width < widest_row ? width : widest_row);
    HANDLE file = CreateFileA(partial_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    char header[64];
    const int header_size =
        std::snprintf(header, sizeof header, "P6\n%zu %d\n255\n", columns, height);
    bool whole = header_size > 0 && write_all(file, header, static_cast<DWORD>(header_size));
    // GL's rows run from the bottom; a picture file's from the top.
    for (int y = height - 1; whole && y >= 0; --y) {
        glReadPixels(0, y, static_cast<GLsizei>(columns), 1, GL_RGBA, GL_UNSIGNED_BYTE, row);
        for (std::size_t x = 0; x < columns; ++x) {  // RGBA to RGB, in place
            row[3 * x] = row[4 * x];
            row[3 * x + 1] = row[4 * x + 1];
            row[3 * x + 2] = row[4 * x + 2];
        }
        whole = write_all(file, row, static_cast<DWORD>(3 * columns));
    }
    CloseHandle(file);
    if (whole) {
        MoveFileExA(partial_path, dump_path, MOVEFILE_REPLACE_EXISTING);
    }
}

void write_frame_count(ULONGLONG tick) {
    HANDLE file = CreateFileA(partial_count_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%llu %llu\n", frames_presented,
                                     static_cast<unsigned long long>(tick));
    const bool whole = length > 0 && write_all(file, line, static_cast<DWORD>(length));
    CloseHandle(file);
    if (whole) {
        MoveFileExA(partial_count_path, count_path, MOVEFILE_REPLACE_EXISTING);
    }
}

void dump_and_swap() {
    draw_frame_rate_if_shown();
    const ULONGLONG tick = GetTickCount64();
    if (dump_path[0] != '\0' && (!dumped_once || tick - last_dump_tick >= 1000)) {
        dumped_once = true;
        last_dump_tick = tick;
        dump_back_buffer();
    }
    swap_current_window();
    ++frames_presented;
    if (counting && tick - last_count_tick >= 1000) {
        last_count_tick = tick;
        write_frame_count(tick);
    }
}

int dump_window_width() {
    return wgl_window_surface.window_width();
}

int dump_window_height() {
    return wgl_window_surface.window_height();
}

const FrameSurface back_buffer_dump_surface = {dump_window_width, dump_window_height,
                                               dump_and_swap};

// Reads the variable into `path` and names the partial file beside it; true when it names a
// file.
bool file_requested(const char* variable, char* path, char* partial, std::size_t partial_size) {
    const DWORD length = GetEnvironmentVariableA(variable, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        path[0] = '\0';
        return false;
    }
    return std::snprintf(partial, partial_size, "%s.part", path) > 0;
}

}  // namespace

const FrameSurface& presented_surface() {
    const bool dumping =
        file_requested("VORLIN_SAVER_BACK_BUFFER", dump_path, partial_path, sizeof partial_path);
    counting = file_requested("VORLIN_SAVER_FRAME_COUNT", count_path, partial_count_path,
                              sizeof partial_count_path);
    return dumping || counting ? back_buffer_dump_surface : wgl_window_surface;
}
