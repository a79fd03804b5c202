#pragma once
// The wall clock (local and UTC). Tests and the headless driver move it forward.
#include <chrono>
#include <cstdint>

namespace vt {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Current UTC instant, including any offset the clock was moved by.
    static TimePoint UtcNow();
    // Offset of local time from UTC, in seconds, at the given instant.
    static std::int64_t LocalOffsetSeconds(TimePoint utc);

    static void Advance(std::chrono::seconds by);
    // Pins the clock at an instant (tests); Unpin returns to the system clock.
    static void Pin(TimePoint utc);
    static void Unpin();
};

}  // namespace vt
