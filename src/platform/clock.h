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
    // How far the clock has been moved: 1/60 of a microsecond, so a frame of
    // 1/60 s and any whole microsecond are exact.
    using Offset = std::chrono::duration<std::int64_t, std::ratio<1, 60'000'000>>;

    // Current UTC instant, including any offset the clock was moved by.
    static TimePoint UtcNow();
    // Offset of local time from UTC, in seconds, at the given instant.
    static std::int64_t LocalOffsetSeconds(TimePoint utc);

    // A moved or pinned clock reads in whole microseconds, the coarsest unit
    // a standard library's system clock counts in (the browser's libc++), so
    // the same frames and moves read as the same instant in every build.
    static void Advance(Offset by);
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
