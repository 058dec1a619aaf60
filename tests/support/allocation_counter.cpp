/*
 * Replaces the process's C and C++ allocation functions so that the requests made between a start
 * and a stop call can be counted. Allocating calls update a shared counter while a shared flag is
 * set, then go to the C library's allocator; releases pass through uncounted.
 */
#include "support/allocation_counter.h"

#include <cstddef>
#include <new>

// The C library's own allocator, which the replacements below hand every request to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
bool counting = false;
long allocations = 0;

// Called before the request is served, so one that fails counts too.
void note_allocation() {
    if (counting) {
        ++allocations;
    }
}
}  // namespace

void start_counting_allocations() {
    allocations = 0;
    counting = true;
}

long stop_counting_allocations() {
    counting = false;
    return allocations;
}

extern "C" void* malloc(std::size_t size) {
    note_allocation();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    note_allocation();
    return __libc_calloc(count, size);
}
// Adds one per call, even if the block shrinks or stays in place.
extern "C" void* realloc(void* pointer, std::size_t size) {
    note_allocation();
    return __libc_realloc(pointer, size);
}
extern "C" void free(void* pointer) {
    __libc_free(pointer);
}

void* operator new(std::size_t size) {
    note_allocation();
    // Calling malloc here would count the request twice. Size 0 becomes 1, so null can only mean
    // failure.
    if (void* pointer = __libc_malloc(size == 0 ? 1 : size)) {
        return pointer;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Counted once, by the form it forwards to.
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
// The size goes unused: __libc_free needs only the pointer.
void operator delete(void* pointer, std::size_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    __libc_free(pointer);
}
