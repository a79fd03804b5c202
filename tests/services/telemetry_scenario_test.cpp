// Remote settings, attribution and the analytics queue, seen from the outside:
// flags and services.json in, the protocol's answers and the queue file out.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "headless/headless_driver.h"
#include "scenario/child_process.h"

namespace vt {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Drives the game through its JSON protocol and checks what settings, attribution and analytics
// leave behind. Tests that need no separate process build a HeadlessDriver in this one and talk to
// it through Ask; the queue tests run the game binary as a child process, so that it can be killed
// and started again on the same data directory. Game time moves by "step" requests, so a test
// steps before it reads a result that takes frames to arrive. State passes from run to run through
// files in a directory from FreshDir, which the test removes at its end.
json Ask(headless::HeadlessDriver& d, const json& request) { return json::parse(d.Handle(request.dump())); }

using testing::FreshDir;

// Runs 120 frames before reading the interval. If the object or its component is absent, the
// lookup ends in a JSON null, and converting that to int throws instead of passing for an interval
// of 0.
int PacingAfterStart(headless::HeadlessDriver& d) {
    Ask(d, {{"op", "step"}, {"frames", 120}});  // the fetch answers within a second
    return Ask(d, {{"op", "find"}, {"name", "AnalyticController"}})["objects"][0]["components"]["AdsManager"]
        ["TimeNeedToShowAds"];
}

struct RemoteCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<std::string> remote;
    const char* fetch;
    int pacing;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in a failure, not
// its raw bytes.
std::ostream& operator<<(std::ostream& os, const RemoteCase& c) { return os << c.name; }

class RemoteInterval : public ::testing::TestWithParam<RemoteCase> {};

TEST_P(RemoteInterval, SetsTheAdIntervalOnlyFromAcceptedValues) {
    GameOptions options;
    options.services.remote = GetParam().remote;
    options.services.remoteFetch = GetParam().fetch;
    headless::HeadlessDriver driver(options);
    EXPECT_EQ(PacingAfterStart(driver), GetParam().pacing);
    // Holds for the failing and pending fetches as well: the attempt is counted, whatever its
    // answer.
    EXPECT_EQ(Ask(driver, {{"op", "services"}})["remoteFetches"], 1);  // once per start, no retry
}

// Both ends of the accepted range are here: 0 and 3600 pass, -5 and 3601 fall back to the default
// of 30. 4294967356 is 2^32 + 60, so a value cut to 32 bits would show up as a believable 60. The
// three fetches that bring no values still carry 60, which would give them away if it were
// applied.
INSTANTIATE_TEST_SUITE_P(
    Values, RemoteInterval,
    ::testing::Values(RemoteCase{"Undefined", {}, "success", 30},
                      RemoteCase{"Sixty", {"inter_duration=60"}, "success", 60},
                      RemoteCase{"Zero", {"inter_duration=0"}, "success", 0},
                      RemoteCase{"Hour", {"inter_duration=3600"}, "success", 3600},
                      RemoteCase{"Negative", {"inter_duration=-5"}, "success", 30},
                      RemoteCase{"Huge", {"inter_duration=4294967356"}, "success", 30},
                      RemoteCase{"OverAnHour", {"inter_duration=3601"}, "success", 30},
                      RemoteCase{"Text", {"inter_duration=soon"}, "success", 30},
                      RemoteCase{"Fraction", {"inter_duration=12.5"}, "success", 30},
                      RemoteCase{"NoNetwork", {"inter_duration=60"}, "error", 30},
                      RemoteCase{"Throttled", {"inter_duration=60"}, "throttled", 30},
                      RemoteCase{"Pending", {"inter_duration=60"}, "pending", 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteSettings, ServicesJsonHoldsTheServerValuesAndFlagsWin) {
    const fs::path dir = FreshDir("services");
    // The unusable ad_load_delay sits beside a good remote value to show that one bad member does
    // not discard the rest. The temporary stream closes at the end of the statement, so the file
    // is complete before a driver reads it.
    std::ofstream(dir / "services.json") << R"({"remote": {"inter_duration": 45}, "ad_load_delay": "slow"})";
    {
        GameOptions options;
        options.dataDir = dir.string();
        headless::HeadlessDriver driver(options);
        EXPECT_EQ(PacingAfterStart(driver), 45);
    }
    {
        GameOptions options;
        options.dataDir = dir.string();
        // Zero differs from both the file's 45 and the default 30, so the result tells which
        // source won, and that a zero flag is not taken for an unset one.
        options.services.remote = {"inter_duration=0"};
        headless::HeadlessDriver driver(options);
        EXPECT_EQ(PacingAfterStart(driver), 0);
    }
    // Opening the stream truncates the old file. With nothing parseable left, the interval returns
    // to 30 and the game still starts.
    std::ofstream(dir / "services.json") << "{not json";
    {
        GameOptions options;
        options.dataDir = dir.string();
        headless::HeadlessDriver driver(options);
        EXPECT_EQ(PacingAfterStart(driver), 30);
    }
    fs::remove_all(dir);
}

TEST(RemoteSettings, AZeroIntervalShowsAnInterstitialAtEverySwitch) {
    GameOptions options;
    options.now = Clock::ParseIsoUtc("2026-12-24T09:00:00Z");
    options.services.remote = {"inter_duration=0"};
    headless::HeadlessDriver driver(options);
    // The progress keys are written first and the reload follows, so that the rebuilt scene starts
    // from them.
    Ask(driver, {{"op", "store_set"}, {"key", "KEY_TutorialIndex"}, {"int", 13}});
    Ask(driver, {{"op", "store_set"}, {"key", "KEY_IsBarTutorial"}, {"int", 0}});
    Ask(driver, {{"op", "reload"}});
    Ask(driver, {{"op", "step"}, {"frames", 90}});
    // Store, then Farm: two switches in a row, each expected to bring its own ad, and the scene is
    // back on the farm at the end.
    for (const char* button : {"GameManager.OnButtonStoreClick", "GameManager.OnButtonFarmClick"}) {
        ASSERT_TRUE(Ask(driver, {{"op", "click"}, {"name", button}})["ok"]);
        EXPECT_EQ(Ask(driver, {{"op", "services"}})["ad"]["showing"], "interstitial") << button;
        ASSERT_TRUE(Ask(driver, {{"op", "ad"}, {"action", "close"}})["ok"]);
        Ask(driver, {{"op", "step"}, {"frames", 70}});  // closed, and the next one loaded
    }
    EXPECT_EQ(Ask(driver, {{"op", "state"}})["scene"], "Farm");
}

TEST(Attribution, ConnectsAtStartAndOnEveryResume) {
    headless::HeadlessDriver driver{GameOptions{}};
    Ask(driver, {{"op", "step"}, {"frames", 2}});
    EXPECT_EQ(Ask(driver, {{"op", "services"}})["attributionConnects"], 1);
    for (int i = 0; i < 3; ++i) {
        Ask(driver, {{"op", "app"}, {"event", "pause"}});
        EXPECT_EQ(Ask(driver, {{"op", "services"}})["attributionConnects"], 1 + i);  // a pause does nothing
        Ask(driver, {{"op", "app"}, {"event", "resume"}});
        Ask(driver, {{"op", "step"}, {"frames", 1}});
        // The start accounts for one connect and each finished round for one more: in the last
        // round, i = 2, the count is 3 after the pause and 4 after the resume.
        EXPECT_EQ(Ask(driver, {{"op", "services"}})["attributionConnects"], 2 + i);
    }
}

// Runs given the same directory share their queue file, which is what lets a second process see
// the first one's events.
std::vector<std::string> GameArgs(const fs::path& dir) {
    return {VT_BINARY, "--headless", "--data-dir", dir.string(), "--now", "2026-12-24T09:00:00Z"};
}

json Events(testing::ChildProcess& game) { return json::parse(game.Ask(R"({"op":"analytics"})"))["events"]; }

TEST(AnalyticsQueue, SurvivesAKillAndKeepsOnlyTheNewestWithinItsCap) {
    const fs::path dir = FreshDir("analytics");
    std::ofstream(dir / "services.json") << R"({"analytics_cap": 8})";
    json before;
    {
        testing::ChildProcess game(GameArgs(dir));
        game.Ask(R"({"op":"step","frames":2})");
        // Every resume reconnects attribution, which the queue records.
        for (int i = 0; i < 3; ++i) {
            game.Ask(R"({"op":"app","event":"pause"})");
            game.Ask(R"({"op":"app","event":"resume"})");
        }
        // Taken while the first process is still alive, to compare with what the second one reads
        // back from disk.
        before = Events(game);
        ASSERT_EQ(before.size(), 6u);  // social, attribution, analytics at start; three resumes
        // SIGKILL cannot be caught, so the game gets no chance to write anything on its way out;
        // events must already be stored when they are recorded. Wait reports a death by signal as
        // the negative signal number.
        game.Signal(SIGKILL);
        EXPECT_EQ(game.Wait(), -SIGKILL);
    }
    testing::ChildProcess again(GameArgs(dir));
    again.Ask(R"({"op":"step","frames":2})");
    const json after = Events(again);
    // Six old events and three from the new start make nine, one over the cap of 8. The oldest is
    // dropped, so every old event moves down one place: before[1] is now after[0], and before[5]
    // is after[4].
    ASSERT_EQ(after.size(), 8u);  // capped: the oldest went first
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[4], before[5]);
    EXPECT_EQ(after.back()["service"], "analytics");
    EXPECT_EQ(after.back()["name"], "session_start");
    // Ids go on from the stored queue and do not start over with the new process.
    EXPECT_GT(after.back()["id"].get<int>(), before.back()["id"].get<int>());
    // The export holds the same events, one JSON object a line.
    const std::string jsonl = json::parse(again.Ask(R"({"op":"analytics","export":true})"))["jsonl"];
    std::istringstream lines(jsonl);
    std::string line;
    std::size_t n = 0;
    while (std::getline(lines, line)) EXPECT_EQ(json::parse(line), after[n++]);
    // The loop would also pass on an empty or shortened export; this count rules that out.
    EXPECT_EQ(n, after.size());
    // The end of its input makes the game quit, and waiting for it comes before its directory is
    // deleted.
    again.CloseInput();
    again.Wait();
    fs::remove_all(dir);
}

TEST(AnalyticsQueue, ADamagedFileIsKeptAndAFreshQueueStarts) {
    const fs::path dir = FreshDir("analytics-damaged");
    std::ofstream(dir / "analytics.db") << "these are not the events you are looking for";
    {
        testing::ChildProcess game(GameArgs(dir));
        game.Ask(R"({"op":"step","frames":2})");
        EXPECT_EQ(Events(game).size(), 3u);  // the start's events, in the new file
        game.CloseInput();
        EXPECT_EQ(game.Wait(), 0);
    }
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test.
        if (entry.path().filename().string().rfind("analytics.db.damaged-", 0) != 0) continue;
        std::ifstream in(entry.path());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "these are not the events you are looking for");
        ++kept;
    }
    EXPECT_EQ(kept, 1);
    testing::ChildProcess again(GameArgs(dir));
    again.Ask(R"({"op":"step","frames":2})");
    // Three events from the previous run plus three from this start.
    EXPECT_EQ(Events(again).size(), 6u);  // the fresh queue lasts
    again.CloseInput();
    again.Wait();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vt
