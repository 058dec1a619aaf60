// The Windows screensaver's settings: what a stored value counts as, the slider's arithmetic,
// and the figure shown beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/frame_deadline.h"
#include "windows_saver/saver_settings.h"

namespace {

constexpr std::uint32_t dword = stored_dword_type;
constexpr std::uint32_t string_type = 1;       // REG_SZ
constexpr std::uint32_t big_endian_dword = 5;  // REG_DWORD_BIG_ENDIAN
constexpr std::uint32_t qword = 11;            // REG_QWORD
constexpr StoredValue missing{false, 0, 0, 0};

StoredValue stored(std::uint32_t number) {
    return {true, dword, 4, number};
}

TEST(SaverSettings, MissingValuesGiveTheDefaults) {
    const SaverSettings settings = settings_from_stored(missing, missing);
    EXPECT_EQ(settings.frame_delay, default_frame_delay);
    EXPECT_EQ(settings.frame_delay, 30000);  // the XScreenSaver saver's default too
    EXPECT_FALSE(settings.show_frame_rate);
}

// Each row: the stored delay, and the delay it gives. Only a REG_DWORD of four bytes within the
// slider's ends counts; anything else is the default.
TEST(SaverSettings, TheFrameDelayCountsOnlyAsADwordWithinTheSlidersEnds) {
    struct Case {
        StoredValue value;
        std::int64_t delay;
    };
    const std::vector<Case> cases = {
        {stored(30000), 30000},
        {stored(10000), 10000},    // the fast end
        {stored(100000), 100000},  // the slow end
        {stored(54321), 54321},    // any value between, not only the slider's steps
        {stored(9999), default_frame_delay},
        {stored(100001), default_frame_delay},
        {stored(0), default_frame_delay},  // no pacing at all: never from the registry
        {stored(1), default_frame_delay},
        {stored(0xFFFFFFFFu), default_frame_delay},  // -1 as a signed number
        {stored(0x80000000u), default_frame_delay},
        {{true, string_type, 6, 0x30303035u}, default_frame_delay},  // "5000" as text
        {{true, big_endian_dword, 4, 50000}, default_frame_delay},
        {{true, qword, 8, 50000}, default_frame_delay},
        {{true, dword, 2, 50000}, default_frame_delay},  // a short value of the right type
        {{true, dword, 8, 50000}, default_frame_delay},
        {{false, dword, 4, 50000}, default_frame_delay},  // not there, whatever the rest says
    };
    for (const Case& row : cases) {
        const SaverSettings settings = settings_from_stored(row.value, stored(1));
        EXPECT_EQ(settings.frame_delay, row.delay)
            << "type " << row.value.type << ", size " << row.value.size << ", number "
            << row.value.number << (row.value.present ? "" : ", missing");
        EXPECT_TRUE(settings.show_frame_rate) << "the other value is read apart from this one";
    }
}

TEST(SaverSettings, ShowFrameRateIsOnlyForOneAndOffOtherwise) {
    struct Case {
        StoredValue value;
        bool shown;
    };
    const std::vector<Case> cases = {
        {stored(1), true},
        {stored(0), false},
        {stored(2), false},
        {stored(0xFFFFFFFFu), false},
        {{true, string_type, 2, 0x31u}, false},  // "1" as text
        {{true, qword, 8, 1}, false},
        {{true, dword, 1, 1}, false},
        {missing, false},
    };
    for (const Case& row : cases) {
        const SaverSettings settings = settings_from_stored(stored(50000), row.value);
        EXPECT_EQ(settings.show_frame_rate, row.shown)
            << "type " << row.value.type << ", size " << row.value.size << ", number "
            << row.value.number;
        EXPECT_EQ(settings.frame_delay, 50000);
    }
}

// The slider goes from slow on the left to fast on the right; its positions are the delays
// turned round, so every delay in range comes back as it went in.
TEST(SaverSettings, TheSliderRunsFromSlowToFastAndGivesBackEveryDelay) {
    EXPECT_EQ(fastest_frame_delay, 10000);   // 100 frames a second, not uncapped
    EXPECT_EQ(slowest_frame_delay, 100000);  // 10 frames a second, the XScreenSaver slider's end
    EXPECT_EQ(slider_position(slowest_frame_delay), 10000);   // the left end
    EXPECT_EQ(slider_position(fastest_frame_delay), 100000);  // the right end
    EXPECT_EQ(slider_position(default_frame_delay), 80000);
    EXPECT_LT(slider_position(40000), slider_position(30000));  // a longer delay is further left
    for (std::int64_t delay = fastest_frame_delay; delay <= slowest_frame_delay; delay += 250) {
        ASSERT_EQ(delay_at_slider_position(slider_position(delay)), delay);
    }
    EXPECT_EQ(delay_at_slider_position(100000), fastest_frame_delay);
    EXPECT_EQ(delay_at_slider_position(10000), slowest_frame_delay);
    // Beyond the ends, either way, is the end.
    EXPECT_EQ(slider_position(0), 100000);
    EXPECT_EQ(slider_position(-5), 100000);
    EXPECT_EQ(slider_position(10000000), 10000);
    EXPECT_EQ(delay_at_slider_position(0), slowest_frame_delay);
    EXPECT_EQ(delay_at_slider_position(-100000), slowest_frame_delay);
    EXPECT_EQ(delay_at_slider_position(2000000000), fastest_frame_delay);
}

TEST(SaverSettings, TheFigureBesideTheSliderIsTheRateInWholeFrames) {
    struct Case {
        std::int64_t delay;
        const char* text;
    };
    const std::vector<Case> cases = {
        {30000, "33 frames a second"},  {10000, "100 frames a second"},
        {100000, "10 frames a second"}, {15000, "67 frames a second"},
        {16667, "60 frames a second"},  {0, "100 frames a second"},  // beyond an end: that end
    };
    for (const Case& row : cases) {
        char text[64];
        describe_frame_rate(row.delay, text, sizeof text);
        EXPECT_STREQ(text, row.text) << row.delay;
    }
    char small[8];
    describe_frame_rate(30000, small, sizeof small);
    EXPECT_STREQ(small, "33 fram");  // cut to fit, and terminated
}

}  // namespace
