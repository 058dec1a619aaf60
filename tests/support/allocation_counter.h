#pragma once

// Counts the heap allocations a stretch of code makes. Linking allocation_counter.cpp replaces
// the allocation functions of the whole binary: operator new in every form, and the C allocator,
// which the code could reach through a library call. It cannot be linked with AddressSanitizer,
// which replaces them itself.

// Counting from zero, from now on.
void start_counting_allocations();

// Stops counting; returns how many allocations there were since the start.
long stop_counting_allocations();
