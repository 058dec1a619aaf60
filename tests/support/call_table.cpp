/*
 * Compares the recording layer's log with tables of expected calls and returns gtest results that
 * describe the first mismatch. The checks on the whole log, a run, the start or the end differ in
 * the index they begin at and in what they require besides; calls_match then walks the table and
 * same_call decides on one pair. They read the global log as it stands, so the code under test
 * must have run, and the log must not be cleared, before they are called.
 */
#include "support/call_table.h"

#include <GL/gl.h>
#include <GL/glut.h>

#include <cstring>
#include <string>

namespace {

std::string describe(const RecordedCall& call) {
    char text[512];
    recording_describe(call, text, static_cast<int>(sizeof text));
    return text;
}

// Goes through a RecordedCall so that both sides of a failure message share one format. Values
// beyond the record's capacity are dropped from the text only: an entry with ten numbers prints
// nine, while same_call still rejects it by its count.
std::string describe(const ExpectedCall& call) {
    RecordedCall as_recorded{};
    as_recorded.name = call.name;
    for (const double value : call.numbers) {
        if (as_recorded.number_count < recorded_number_capacity) {
            as_recorded.numbers[as_recorded.number_count++] = value;
        }
    }
    for (const void* pointer : call.pointers) {
        if (as_recorded.pointer_count < recorded_pointer_capacity) {
            as_recorded.pointers[as_recorded.pointer_count++] = pointer;
        }
    }
    for (const float value : call.floats) {
        if (as_recorded.float_count < recorded_float_capacity) {
            as_recorded.floats[as_recorded.float_count++] = value;
        }
    }
    return describe(as_recorded);
}

// An empty numbers list means the call must have no scalar arguments, so {"glEnable", {}} does not
// match a recorded glEnable. Empty pointers or floats mean they are not checked. Text and callback
// are never compared here.
bool same_call(const RecordedCall& recorded, const ExpectedCall& expected) {
    if (std::strcmp(recorded.name, expected.name) != 0 ||
        recorded.number_count != static_cast<int>(expected.numbers.size())) {
        return false;
    }
    for (int i = 0; i < recorded.number_count; ++i) {
        if (!(recorded.numbers[i] == expected.numbers[static_cast<std::size_t>(i)])) {
            return false;  // also when either is not a number
        }
    }
    if (!expected.pointers.empty()) {
        if (recorded.pointer_count != static_cast<int>(expected.pointers.size())) {
            return false;
        }
        for (int i = 0; i < recorded.pointer_count; ++i) {
            if (recorded.pointers[i] != expected.pointers[static_cast<std::size_t>(i)]) {
                return false;
            }
        }
    }
    if (!expected.floats.empty()) {
        if (recorded.float_count != static_cast<int>(expected.floats.size())) {
            return false;
        }
        for (int i = 0; i < recorded.float_count; ++i) {
            if (!(recorded.floats[i] == expected.floats[static_cast<std::size_t>(i)])) {
                return false;
            }
        }
    }
    return true;
}

// Recorded calls first, first + 1, ... against the table, exactly.
::testing::AssertionResult calls_match(int first, const std::vector<ExpectedCall>& table) {
    // This test has to come first: the count keeps rising past the capacity while the calls are no
    // longer stored. Only after it does an index below recorded_call_count surely name a stored
    // entry.
    if (recorded_call_count > recorded_call_capacity) {
        return ::testing::AssertionFailure()
               << "the log overflowed: " << recorded_call_count << " calls";
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int index = first + static_cast<int>(i);
        if (index >= recorded_call_count) {
            return ::testing::AssertionFailure()
                   << "call " << index << ": expected " << describe(table[i])
                   << ", but the log ends after " << recorded_call_count << " calls";
        }
        if (!same_call(recorded_calls[index], table[i])) {
            return ::testing::AssertionFailure()
                   << "call " << index << ": expected " << describe(table[i]) << ", recorded "
                   << describe(recorded_calls[index]);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult recorded_log_is(const std::vector<ExpectedCall>& table) {
    ::testing::AssertionResult result = calls_match(0, table);
    if (!result) {
        return result;
    }
    // After calls_match the log is known to be at least as long as the table, so a difference
    // means extra calls. With 5 expected and 7 recorded, the first extra one is at index 5.
    if (recorded_call_count != static_cast<int>(table.size())) {
        return ::testing::AssertionFailure()
               << "expected " << table.size() << " calls, recorded " << recorded_call_count
               << "; the first extra one is " << describe(recorded_calls[table.size()]);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult recorded_run_is(const std::vector<ExpectedCall>& table) {
    if (table.empty()) {
        return ::testing::AssertionFailure() << "an empty run has no first call to find";
    }
    const std::vector<int> starts = recorded_indices_of(table.front().name);
    // A second call of that name past the capacity would not be counted here, but calls_match
    // rejects an overflowed log anyway.
    if (starts.size() != 1) {
        return ::testing::AssertionFailure()
               << table.front().name << " was called " << starts.size() << " times, not once";
    }
    return calls_match(starts.front(), table);
}

::testing::AssertionResult recorded_log_starts_with(const std::vector<ExpectedCall>& table) {
    return calls_match(0, table);
}

::testing::AssertionResult recorded_log_ends_with(const std::vector<ExpectedCall>& table) {
    // With 10 recorded calls and a table of 4, the comparison starts at index 6 and ends exactly
    // with the log. A negative start would index before the array, hence the check below.
    const int first = recorded_call_count - static_cast<int>(table.size());
    if (first < 0) {
        return ::testing::AssertionFailure()
               << "the log has " << recorded_call_count << " calls, fewer than " << table.size();
    }
    return calls_match(first, table);
}

const RecordedCall& recorded_call(const char* name) {
    // Static, so the reference returned on failure stays valid. Its name is null and its counts
    // are zero. EXPECT_EQ does not end the test, so the caller goes on with this entry.
    static const RecordedCall missing{};
    const std::vector<int> indices = recorded_indices_of(name);
    EXPECT_EQ(indices.size(), 1u) << name << " is not called exactly once";
    return indices.size() == 1 ? recorded_calls[indices.front()] : missing;
}

std::vector<int> recorded_indices_of(const char* name) {
    std::vector<int> indices;
    // Clamped because the count includes calls that were not stored; the loop must stay inside the
    // array.
    const int stored =
        recorded_call_count < recorded_call_capacity ? recorded_call_count : recorded_call_capacity;
    for (int i = 0; i < stored; ++i) {
        if (std::strcmp(recorded_calls[i].name, name) == 0) {
            indices.push_back(i);
        }
    }
    return indices;
}

std::vector<RecordedCall> recorded_log() {
    const int stored =
        recorded_call_count < recorded_call_capacity ? recorded_call_count : recorded_call_capacity;
    return std::vector<RecordedCall>(recorded_calls, recorded_calls + stored);
}

::testing::AssertionResult recorded_log_equals(const std::vector<RecordedCall>& earlier) {
    // An overflowed log fails here against anything recorded_log returned, as that holds at most
    // the capacity. The loop below therefore reads stored entries only.
    if (recorded_call_count != static_cast<int>(earlier.size())) {
        return ::testing::AssertionFailure()
               << "recorded " << recorded_call_count << " calls, earlier " << earlier.size();
    }
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        const std::string recorded = describe(recorded_calls[i]);
        const std::string expected = describe(earlier[i]);
        // The texts carry enough digits to tell any two finite values apart. Unlike same_call,
        // comparing text separates -0 from 0 and lets a not-a-number equal another printed alike.
        // The callback is not part of the text, so it is compared separately.
        if (recorded != expected || recorded_calls[i].callback != earlier[i].callback) {
            return ::testing::AssertionFailure()
                   << "call " << i << ": earlier " << expected << ", recorded " << recorded;
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<ExpectedCall> zero_sized_frame_calls() {
    return {{"glDrawBuffer", {GL_BACK}},      {"glClear", {GL_COLOR_BUFFER_BIT}},
            {"glutGet", {GLUT_WINDOW_WIDTH}}, {"glutGet", {GLUT_WINDOW_HEIGHT}},
            {"glutSwapBuffers", {}},          {"glFlush", {}}};
}

std::vector<ExpectedCall> viewport_and_frustum_calls(int width, int height, double half_width,
                                                     double half_height) {
    // The casts are needed because a braced list of doubles does not accept a non-constant int;
    // the GL constants convert without one. Half extents of 1 and 1 give glFrustum(-1, 1, -1, 1,
    // 10, 12800).
    return {{"glViewport", {0, 0, static_cast<double>(width), static_cast<double>(height)}},
            {"glMatrixMode", {GL_PROJECTION}},
            {"glLoadIdentity", {}},
            {"glFrustum", {-half_width, half_width, -half_height, half_height, 10, 12800}}};
}
