#include "platform/clock.h"

#include <ctime>
#include <optional>

namespace vt {
namespace {
struct ClockState {
    std::chrono::seconds offset{0};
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
    return base + s.offset;
}

std::int64_t Clock::LocalOffsetSeconds(TimePoint utc) {
    const std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

void Clock::Advance(std::chrono::seconds by) { State().offset += by; }
void Clock::Pin(TimePoint utc) {
    State().pinned = utc;
    State().offset = std::chrono::seconds{0};
}
void Clock::Unpin() {
    State().pinned.reset();
    State().offset = std::chrono::seconds{0};
}

}  // namespace vt
