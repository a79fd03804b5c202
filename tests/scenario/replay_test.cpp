// Golden runs: each script under tests/replays/ runs twice with the same seed;
// both runs must end in the same state, which must hold what the script's
// .expected.json file records. The wall clock is pinned with --now, so
// everything that reads the time (ad pacing, waits, offers) replays alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "child_process.h"

namespace vt {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

std::string LastLine(const fs::path& script) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("vt-replay-" + std::to_string(rd()));
    testing::ChildProcess game({VT_BINARY, "--headless", "--seed", "42", "--now", "2026-12-24T09:00:00Z", "--data-dir",
                                dir.string(), "--script", script.string()});
    std::string last, line;
    while (!(line = game.ReadLine()).empty()) last = line;
    game.Wait();
    fs::remove_all(dir);
    return last;
}

void ExpectContains(const json& actual, const json& expected, const std::string& path) {
    if (expected.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            ASSERT_TRUE(actual.contains(key)) << path << "/" << key;
            ExpectContains(actual[key], value, path + "/" + key);
        }
        return;
    }
    EXPECT_EQ(actual, expected) << path;
}

TEST(Replays, RunTwiceToTheSameRecordedState) {
    int scripts = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VT_SOURCE_DIR) / "tests/replays")) {
        if (entry.path().extension() != ".jsonl") continue;
        ++scripts;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string first = LastLine(entry.path());
        const std::string second = LastLine(entry.path());
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first, second);
        fs::path expectedPath = entry.path();
        expectedPath.replace_extension(".expected.json");
        std::ifstream in(expectedPath);
        ASSERT_TRUE(in) << "missing " << expectedPath;
        ExpectContains(json::parse(first), json::parse(in), "");
    }
    EXPECT_GT(scripts, 0);
}

}  // namespace
}  // namespace vt
