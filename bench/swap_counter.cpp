// A frame counter for programs run by bench/saver_benchmark.sh: preloaded (LD_PRELOAD), it
// stands in for glXSwapBuffers, counts each call in a 64-bit number in the file named by
// VORLIN_SWAP_COUNT_FILE (mapped shared, so the script reads it while the program runs) and
// calls the real one. It counts what any GLX program presents, with or without a toolkit.
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

using SwapBuffers = void (*)(Display*, GLXDrawable);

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

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static const auto real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static std::uint64_t* const counter = open_counter();
    if (counter != nullptr) {
        __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED);
    }
    real(display, drawable);
}
