// Golden runs: each script under tests/replays/ runs twice with the same seed;
// both runs must end in the same state and the same scene, every object with
// every component's inspected fields, and the state must hold what the
// script's .expected.json file records. A script may quit and start again on
// its save. The wall clock is pinned with --now, so everything that reads the
// time (ad pacing, waits, offers) replays alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// How a run ended: the script's last answer, and the whole scene after it.
struct Ending {
    std::string last;
    json scene;
};

// A script is played in parts: each `app quit` line ends the game, and the
// lines after it run in a new game on the same data folder, as a player who
// quits and comes back. The last part also dumps every object.
Ending Play(const fs::path& script) {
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
    if (parts.back().empty()) parts.pop_back();
    parts.back() += json({{"op", "find"}, {"all", true}}).dump() + "\n";
    std::vector<std::string> answers;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const fs::path part = dir / ("part" + std::to_string(i) + ".jsonl");
        std::ofstream(part) << parts[i];
        testing::ChildProcess game({VT_BINARY, "--headless", "--seed", "42", "--now", "2026-12-24T09:00:00Z",
                                    "--data-dir", dir.string(), "--script", part.string()});
        for (std::string line; !(line = game.ReadLine()).empty();) answers.push_back(line);
        game.Wait();
    }
    fs::remove_all(dir);
    if (answers.size() < 2) return {};
    return {answers[answers.size() - 2], json::parse(answers.back(), nullptr, false)};
}

// Numbers as text at a precision a position or a timer is judged by, so the
// two runs are compared on what they mean rather than on the last bit.
json Printed(const json& value) {
    if (value.is_number_float()) {
        const double v = value.get<double>();
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", std::fabs(v) < 5e-5 ? 0.0 : v);
        return text;
    }
    if (value.is_array() || value.is_object()) {
        json out = value;
        for (auto it = out.begin(); it != out.end(); ++it) *it = Printed(*it);
        return out;
    }
    return value;
}

// The first object at which two scene dumps differ, and how.
std::string FirstDifference(const json& a, const json& b) {
    const json& x = a["objects"];
    const json& y = b["objects"];
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        if (x[i] != y[i]) return "object " + std::to_string(i) + " " + x[i].value("name", "") + ": " + json::diff(x[i], y[i]).dump();
    }
    return x.size() == y.size() ? "" : std::to_string(x.size()) + " objects against " + std::to_string(y.size());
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
        const Ending first = Play(entry.path());
        const Ending second = Play(entry.path());
        ASSERT_FALSE(first.last.empty());
        EXPECT_EQ(first.last, second.last);
        ASSERT_TRUE(first.scene.value("ok", false));
        const json a = Printed(first.scene), b = Printed(second.scene);
        EXPECT_GT(a["objects"].size(), 100u);
        EXPECT_TRUE(a == b) << FirstDifference(a, b);
        fs::path expectedPath = entry.path();
        expectedPath.replace_extension(".expected.json");
        std::ifstream in(expectedPath);
        ASSERT_TRUE(in) << "missing " << expectedPath;
        ExpectContains(json::parse(first.last), json::parse(in), "");
    }
    EXPECT_GT(scripts, 0);
}

}  // namespace
}  // namespace vt
