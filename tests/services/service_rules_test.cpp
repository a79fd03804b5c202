// Rules of the outside-service layer on their own: the load back-off, the ISO
// instants of --now, and how services.json and the flags combine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/simulated_services.h"
#include "scenario/child_process.h"
#include "services/ads_manager.h"

namespace vt {
namespace {
using namespace std::chrono;

TEST(AdRetry, WaitsDoubleUpToSixtyFourSeconds) {
    const int expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int failures = 1; failures <= 8; ++failures)
        EXPECT_EQ(AdRetryDelaySeconds(failures), expected[failures - 1]) << failures;
}

TEST(IsoInstants, ParseUtcFractionsAndOffsets) {
    const auto base = sys_days{year{2026} / 12 / 24} + hours{9};
    const struct {
        const char* text;
        std::optional<Clock::TimePoint> at;
    } cases[] = {
        {"2026-12-24T09:00:00Z", base},
        {"2026-12-24T09:00:00.250Z", base + milliseconds{250}},
        {"2026-12-24T10:30:00+01:30", base},
        {"2026-12-24T04:00:00-05:00", base},
        {"2026-12-24T09:00:00", std::nullopt},   // no zone
        {"2026-13-01T00:00:00Z", std::nullopt},  // no such month
        {"2026-02-30T00:00:00Z", std::nullopt},  // no such day
        {"2026-12-24T24:00:00Z", std::nullopt},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Clock::ParseIsoUtc(c.text), c.at) << c.text;
    EXPECT_EQ(Clock::FormatIsoUtc(base + milliseconds{250}), "2026-12-24T09:00:00.250Z");
}

// A moved or pinned clock reads whole microseconds and frames of 1/60 s add up
// exactly, so a replay's dates are the same in the browser's build, whose
// system clock counts microseconds, as here.
TEST(IsoInstants, AMovedClockReadsAlikeInEveryBuild) {
    const auto base = *Clock::ParseIsoUtc("2026-12-24T09:00:00Z");
    Clock::Pin(base + nanoseconds{1'999});
    EXPECT_EQ(Clock::UtcNow(), base + microseconds{1});
    for (int i = 0; i < 60; ++i) Clock::Advance(duration<std::int64_t, std::ratio<1, 60>>(1));
    EXPECT_EQ(Clock::UtcNow(), base + seconds{1} + microseconds{1});
    Clock::Advance(duration<std::int64_t, std::ratio<1, 60>>(1));
    EXPECT_EQ(Clock::UtcNow(), base + seconds{1} + microseconds{1 + 16'666});  // 16 666.67 us, floored
    Clock::Advance(duration_cast<Clock::Offset>(duration<double>(0.25)));
    EXPECT_EQ(Clock::UtcNow(), base + milliseconds{1'250} + microseconds{1 + 16'666});
    Clock::Unpin();
}

TEST(IsoInstants, ABadNowStopsTheGameBeforeItStarts) {
    testing::ChildProcess game({VT_BINARY, "--headless", "--now", "24.12.2026"});
    EXPECT_EQ(game.Wait(), 2);
}

TEST(ServiceSettingsFile, BadMembersKeepTheirDefaultsAndFlagsComeLast) {
    const auto dir = testing::FreshDir("service-settings");
    std::ofstream(dir / "services.json") << R"({"ad_load_delay": 2.5, "ad_fill_rate": 7, "ad_display_fail_rate": "often",
        "remote": {"inter_duration": 45, "other": "x"}, "remote_fetch": "maybe", "analytics_cap": 0})";
    ServiceFlags flags;
    flags.remote = {"inter_duration=50", "broken"};
    flags.adDisplayFailRate = 0.25;
    const ServiceSettings s = LoadServiceSettings(dir.string(), flags);
    EXPECT_DOUBLE_EQ(s.adLoadDelay, 2.5);
    EXPECT_DOUBLE_EQ(s.adFillRate, 1.0);         // out of range
    EXPECT_DOUBLE_EQ(s.adDisplayFailRate, 0.25);  // the file's was no number; the flag's holds
    EXPECT_EQ(s.remoteFetch, "success");
    EXPECT_EQ(s.analyticsCap, 1000);
    const std::vector<std::pair<std::string, std::string>> remote = {{"inter_duration", "50"}, {"other", "x"}};
    EXPECT_EQ(s.remote, remote);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vt
