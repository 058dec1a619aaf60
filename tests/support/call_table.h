#pragma once

// Tables of expected graphics calls, compared value for value with the recording layer's log.

#include <gtest/gtest.h>

#include <vector>

#include "support/recording_gl.h"

struct ExpectedCall {
    const char* name;
    std::vector<double> numbers = {};        // always compared, count and exact values
    std::vector<const void*> pointers = {};  // compared when listed
    std::vector<float> floats = {};  // compared when listed: the values read through a pointer
};

// Recorded calls first, first + 1, ... against the table, exactly.
::testing::AssertionResult recorded_calls_match(int first, const std::vector<ExpectedCall>& table);

// The whole log against the table: the same calls and not one more.
::testing::AssertionResult recorded_log_is(const std::vector<ExpectedCall>& table);

// Indices of the recorded calls with this name, in order.
std::vector<int> recorded_indices_of(const char* name);

// A whole frame in a window of zero width or height: cleared and presented, nothing drawn.
std::vector<ExpectedCall> zero_sized_frame_calls();

// A frame's viewport over the whole window and its projection, for a window of this size and a
// frustum of these half extents at the near plane.
std::vector<ExpectedCall> viewport_and_frustum_calls(int width, int height, double half_width,
                                                     double half_height);
