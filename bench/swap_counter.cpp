// A frame counter for programs run by bench/saver_benchmark.sh and bench/wayland_benchmark.sh:
// preloaded (LD_PRELOAD), it stands in for glXSwapBuffers and eglSwapBuffers, counts each call
// in a 64-bit number in the file named by VORLIN_SWAP_COUNT_FILE (mapped shared, so the script
// reads it while the program runs, and every process of a program adds to the one count) and
// calls the real one. It counts what any GLX or EGL program presents, with or without a toolkit.
#include <EGL/egl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

using SwapBuffers = void (*)(Display*, GLXDrawable);
using EglSwapBuffers = EGLBoolean (*)(EGLDisplay, EGLSurface);

std::uint64_t* open_counter() {
    const char* path = std::getenv("VORLIN_SWAP_COUNT_FILE");
    if (path == nullptr) {
        return nullptr;
    }
    const int file = open(path, O_RDWR | O_CREAT, 0644);
    if (file < 0 || ftruncate(file, sizeof(std::uint64_t)) != 0) {
        return nullptr;
    }
    void* mapped =
        mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    close(file);
    return mapped == MAP_FAILED ? nullptr : static_cast<std::uint64_t*>(mapped);
}

// Opened at a process's first frame, so a process forked before it has a mapping of its own.
void count_frame() {
    static std::uint64_t* const counter = open_counter();
    if (counter != nullptr) {
        __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED);
    }
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static const auto real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    count_frame();
    real(display, drawable);
}

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    static const auto real = reinterpret_cast<EglSwapBuffers>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    count_frame();
    return real(display, surface);
}
