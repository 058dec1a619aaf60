// The savers' failure line: the program's name as its lines begin, and the line cut to its
// buffer, never past it and always ended.
#include "saver_rules/message_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(MessageLine, ProgramNameIsThePathsLastPart) {
    struct NameCase {
        const char* path;
        const char* name;
    };
    const NameCase cases[] = {
        {"vorlin", "vorlin"},
        {"./vorlin-wayland", "vorlin-wayland"},
        {"/usr/libexec/xscreensaver/vorlin", "vorlin"},
        {"build/xscreensaver/vorlin", "vorlin"},
        {"", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(program_name_from_path(c.path), c.name);
    }
}

// The buffer's bytes past its given size are a guard that must stay untouched.
TEST(MessageLine, LinesAreCutToTheirBuffer) {
    struct CutCase {
        std::size_t size;
        const char* line;
    };
    const CutCase cases[] = {
        {64, "vorlin: cannot open the X display ':9'"},
        {39, "vorlin: cannot open the X display ':9'"},
        {38, "vorlin: cannot open the X display ':9"},
        {8, "vorlin:"},
        {1, ""},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.size);
        char written[72];
        char copied[72];
        std::memset(written, 'x', sizeof written);
        std::memset(copied, 'x', sizeof copied);
        write_message(written, c.size, "%s: cannot open the X display '%s'", "vorlin", ":9");
        copy_text(copied, c.size, "vorlin: cannot open the X display ':9'");
        EXPECT_STREQ(written, c.line);
        EXPECT_STREQ(copied, c.line);
        EXPECT_EQ(written[c.size], 'x');
        EXPECT_EQ(copied[c.size], 'x');
    }
    // No room at all: nothing is written.
    char untouched[4] = {'x', 'x', 'x', '\0'};
    write_message(untouched, 0, "%s", "vorlin");
    copy_text(untouched, 0, "vorlin");
    EXPECT_EQ(std::string(untouched), "xxx");
}

}  // namespace
