// Golden runs: each script under tests/replays/ runs twice with the same seed;
// both runs must end in the same state, which must hold what the script's
// .expected.json file records. A script may quit and start again on its save. The wall clock is pinned with --now, so
// everything that reads the time (ad pacing, waits, offers) replays alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"

namespace vt {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// A script is played in parts: each `app quit` line ends the game, and the
// lines after it run in a new game on the same data folder, as a player who
// quits and comes back. Answers the last line the last part printed.
std::string LastLine(const fs::path& script) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("vt-replay-" + std::to_string(rd()));
    fs::create_directories(dir);
    std::vector<std::string> parts(1);
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);) {
        parts.back() += line + "\n";
        const json request = json::parse(line, nullptr, false);
        if (request.is_object() && request.value("op", "") == "app" && request.value("event", "") == "quit")
            parts.emplace_back();
    }
    std::string last;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty()) continue;
        const fs::path part = dir / ("part" + std::to_string(i) + ".jsonl");
        std::ofstream(part) << parts[i];
        testing::ChildProcess game({VT_BINARY, "--headless", "--seed", "42", "--now", "2026-12-24T09:00:00Z",
                                    "--data-dir", dir.string(), "--script", part.string()});
        for (std::string line; !(line = game.ReadLine()).empty();) last = line;
        game.Wait();
    }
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
