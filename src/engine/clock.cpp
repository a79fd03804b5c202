/*
 * Supplies a UTC clock that can be shifted or frozen, and converts its time points to and from ISO
 * text. One process-wide state holds an optional pinned time and an offset, and UtcNow() adds the
 * offset to the pin or, without one, to the system clock. The text functions and the local offset
 * lookup take their input as arguments and do not touch that state.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <regex>

namespace vt {
namespace {
struct ClockState {
    Clock::Offset offset{0};
    std::optional<Clock::TimePoint> pinned;
};
ClockState& State() {
    static ClockState state;
    return state;
}
}  // namespace

Clock::TimePoint Clock::UtcNow() {
    auto& s = State();
    const auto base = s.pinned ? *s.pinned : std::chrono::system_clock::now();
    // Only the sum is floored, not the stored offset, so small fractions from repeated Advance()
    // calls still add up.
    return base + std::chrono::floor<std::chrono::microseconds>(s.offset);
}

// Seconds east of UTC at that instant, so daylight saving counts; UTC+8 gives 28800.
std::int64_t Clock::LocalOffsetSeconds(TimePoint utc) {
    const std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

void Clock::Advance(Offset by) { State().offset += by; }
// Pinning drops earlier shifts. Later ones still apply: pin 12:00:00, advance 90 s, and UtcNow()
// reads 12:01:30.
void Clock::Pin(TimePoint utc) {
    State().pinned = std::chrono::floor<std::chrono::microseconds>(utc);
    State().offset = {};
}
void Clock::Unpin() {
    State().pinned.reset();
    State().offset = {};
}

std::optional<Clock::TimePoint> Clock::ParseIsoUtc(const std::string& text) {
    static const std::regex kIso(
        R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d{1,9})?(Z|([+-])(\d{2}):(\d{2})))");
    std::smatch m;
    // The whole text must match, which also keeps the std::stoi calls below to short runs of
    // digits.
    if (!std::regex_match(text, m, kIso)) return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{std::stoi(m[1])}, month{unsigned(std::stoi(m[2]))}, day{unsigned(std::stoi(m[3]))}};
    const int h = std::stoi(m[4]), min = std::stoi(m[5]), s = std::stoi(m[6]);
    // The pattern checks only digit counts; this rejects dates such as 30 February, and second 60.
    if (!date.ok() || date.year() < year{1} || h > 23 || min > 59 || s > 59) return std::nullopt;
    TimePoint t = sys_days{date} + hours{h} + minutes{min} + seconds{s};
    if (m[7].matched) {
        // Group 7 includes its dot, so ".25" becomes "0.25".
        const double fraction = std::stod("0" + m[7].str());
        t += duration_cast<system_clock::duration>(duration<double>(fraction));
    }
    if (m[9].matched) {
        const int oh = std::stoi(m[10]), om = std::stoi(m[11]);
        if (oh > 23 || om > 59) return std::nullopt;
        const auto offset = hours{oh} + minutes{om};
        // A zone ahead of UTC is subtracted: 10:00+02:00 is 08:00 UTC.
        t += m[9] == "+" ? -offset : offset;
    }
    return t;
}

std::string Clock::FormatIsoUtc(TimePoint utc) {
    using namespace std::chrono;
    // Flooring keeps the time of day non-negative before 1970: 1 ms before the epoch prints as
    // 1969-12-31T23:59:59.999Z.
    const auto day = floor<days>(utc);
    const year_month_day date{day};
    const hh_mm_ss time{floor<milliseconds>(utc - day)};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()), int(time.subseconds().count()));
    return buffer;
}

}  // namespace vt
