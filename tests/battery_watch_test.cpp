// The battery watch without a bus to ask: not on battery, silently, and nothing to wait on.
#include "posix/battery_watch.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(BatteryWatch, NoSystemBusMeansNotOnBattery) {
    const char* const addresses[] = {"unix:path=/nonexistent/vorlin-test-bus", "not an address"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        ASSERT_EQ(setenv("DBUS_SYSTEM_BUS_ADDRESS", address, 1), 0);
        EXPECT_FALSE(start_battery_watch());
        EXPECT_EQ(battery_watch_descriptor(), -1);
        EXPECT_FALSE(battery_watch_update());
        EXPECT_FALSE(on_battery());
        end_battery_watch();
    }
}

}  // namespace
