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

// The whole log against the table: the same calls and not one more.
::testing::AssertionResult recorded_log_is(const std::vector<ExpectedCall>& table);

// The calls from the one call named as the table's first on, against the table: a run of calls
// found by name, wherever the calls before it put it. Fails unless that name was called exactly
// once.
::testing::AssertionResult recorded_run_is(const std::vector<ExpectedCall>& table);

// The log's first calls against the table.
::testing::AssertionResult recorded_log_starts_with(const std::vector<ExpectedCall>& table);

// The log's last calls against the table.
::testing::AssertionResult recorded_log_ends_with(const std::vector<ExpectedCall>& table);

// The one recorded call with this name; a test failure, and an empty call, unless there is
// exactly one.
const RecordedCall& recorded_call(const char* name);

// Indices of the recorded calls with this name, in order.
std::vector<int> recorded_indices_of(const char* name);

// The log as it stands, to compare a later one with.
std::vector<RecordedCall> recorded_log();

// The log against one kept earlier, call for call: names, numbers, pointers, floats, text and
// callbacks.
::testing::AssertionResult recorded_log_equals(const std::vector<RecordedCall>& earlier);

// A whole frame in a window of zero width or height: cleared and presented, nothing drawn.
std::vector<ExpectedCall> zero_sized_frame_calls();

// A frame's viewport over the whole window and its projection, for a window of this size and a
// frustum of these half extents at the near plane.
std::vector<ExpectedCall> viewport_and_frustum_calls(int width, int height, double half_width,
                                                     double half_height);
