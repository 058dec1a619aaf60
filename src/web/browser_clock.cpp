#include "web/browser_clock.h"
#include "core/platform_clock.h"

// The browser's monotonic clock starts near zero at every load, which would seed the same path
// every time; the page's counter starts from the wall clock instead.
std::uint32_t platform_milliseconds() {
    return static_cast<std::uint32_t>(vorlin_page_milliseconds());
}
