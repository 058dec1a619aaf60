// After start-up the program allocates nothing. This binary replaces the allocation functions,
// runs frames of the real stages (the graphics calls go to the recording layer) and counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "app/callbacks.h"
#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"
#include "path/path_segments.h"
#include "support/scripted_clock.h"
#include "support/simulation_start.h"
#include "trail/trail_ring.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
bool counting = false;
long allocations = 0;

void note_allocation() {
    if (counting) {
        ++allocations;
    }
}
}  // namespace

// The C allocator: caught here too, since a stage could reach it through a library call.
extern "C" void* malloc(std::size_t size) {
    note_allocation();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    note_allocation();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, std::size_t size) {
    note_allocation();
    return __libc_realloc(pointer, size);
}
extern "C" void free(void* pointer) {
    __libc_free(pointer);
}

void* operator new(std::size_t size) {
    note_allocation();
    if (void* pointer = __libc_malloc(size == 0 ? 1 : size)) {
        return pointer;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note_allocation();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    __libc_free(pointer);
}

namespace {

TEST(Allocation, TheCounterSeesAnAllocation) {
    counting = true;
    allocations = 0;
    void* volatile pointer = std::malloc(16);
    int* volatile number = new int(3);
    counting = false;
    std::free(pointer);
    delete number;
    EXPECT_EQ(allocations, 2);
}

TEST(Allocation, TenThousandFramesAllocateNothing) {
    start_simulation_at(1000000);

    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 10000; ++frame) {
        scripted_milliseconds += 16 + static_cast<std::uint32_t>(frame % 7);
        if (frame == 5000) {
            scripted_milliseconds += 45000;  // a long pause: the whole ring expires
        }
        draw_frame();
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    // The frames really ran: the ring filled and emptied and refilled.
    EXPECT_GT((trail_head - trail_tail) & trail_index_mask, 300);
}

}  // namespace
