#pragma once
// The wall clock (local and UTC). Tests and the headless driver move it forward.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vt {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Current UTC instant, including any offset the clock was moved by.
    static TimePoint UtcNow();
    // Offset of local time from UTC, in seconds, at the given instant.
    static std::int64_t LocalOffsetSeconds(TimePoint utc);

    static void Advance(std::chrono::system_clock::duration by);
    // Pins the clock at an instant (tests); Unpin returns to the system clock.
    static void Pin(TimePoint utc);
    static void Unpin();

    // "2026-12-24T09:30:00Z", optionally with fractions of a second or a
    // "+hh:mm" offset instead of "Z". Empty when the text is not such an instant.
    static std::optional<TimePoint> ParseIsoUtc(const std::string& text);
    // "2026-12-24T09:30:00.250Z" (milliseconds).
    static std::string FormatIsoUtc(TimePoint utc);
};

}  // namespace vt
