// The real window under a virtual X server: it starts, draws, writes a
// screenshot, and saves when it is terminated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

#include "scenario/child_process.h"

namespace vt {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

std::string FindXvfbRun() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (fs::exists(fs::path(dir) / "xvfb-run")) return (fs::path(dir) / "xvfb-run").string();
    return {};
}

fs::path FreshDir(const std::string& tag) {
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("vt-client-" + tag + "-" + std::to_string(rd()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> UnderXvfb(const std::string& xvfb, std::vector<std::string> command) {
    std::vector<std::string> args = {xvfb, "-a", "-s", "-screen 0 1080x1920x24"};
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

std::uint32_t Be32(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Reads the PNGs the client writes: 8-bit RGBA, filter 0, stored deflate blocks.
Decoded ReadPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Decoded out;
    if (data.size() < 8 || data.compare(1, 3, "PNG") != 0) return out;
    std::string z;
    for (std::size_t at = 8; at + 8 <= data.size();) {
        const std::uint32_t len = Be32(data, at);
        const std::string type = data.substr(at + 4, 4);
        if (type == "IHDR") {
            out.width = static_cast<int>(Be32(data, at + 8));
            out.height = static_cast<int>(Be32(data, at + 12));
        }
        if (type == "IDAT") z += data.substr(at + 8, len);
        at += 12 + len;
    }
    std::string raw;
    for (std::size_t at = 2; at + 5 <= z.size();) {
        const bool last = z[at] & 1;
        const std::size_t n = std::uint8_t(z[at + 1]) | (std::uint8_t(z[at + 2]) << 8);
        raw += z.substr(at + 5, n);
        at += 5 + n;
        if (last) break;
    }
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    if (raw.size() != (row + 1) * out.height) return {};
    for (int y = 0; y < out.height; ++y) out.rgba.insert(out.rgba.end(), raw.begin() + y * (row + 1) + 1, raw.begin() + (y + 1) * (row + 1));
    return out;
}

class DesktopClient : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb = FindXvfbRun();
        if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
        dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    std::string xvfb;
    fs::path dir;
};

TEST_F(DesktopClient, RendersTheFarmAndWritesAScreenshot) {
    const fs::path shot = dir / "farm.png";
    testing::ChildProcess client(UnderXvfb(xvfb, {VT_BINARY, "--data-dir", (dir / "save").string(), "--screen", "540x960",
                                                  "--screenshot", shot.string(), "--frames", "140"}));
    ASSERT_EQ(client.Wait(), 0);
    const Decoded png = ReadPng(shot);
    ASSERT_EQ(png.width, 540);
    ASSERT_EQ(png.height, 960);
    // Past the 2.1 s of the loading cover. A drawn frame: many colours, and the UI's bright buttons among them.
    std::set<std::uint32_t> colours;
    int opaque = 0;
    for (std::size_t i = 0; i < png.rgba.size(); i += 4) {
        colours.insert(png.rgba[i] << 16 | png.rgba[i + 1] << 8 | png.rgba[i + 2]);
        opaque += png.rgba[i + 3] == 255;
    }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_EQ(opaque, 540 * 960);
    // The top and bottom rows differ: the HUD sits over the world.
    const auto rowSum = [&](int y) {
        long sum = 0;
        for (int x = 0; x < 540; ++x) sum += png.rgba[(y * 540 + x) * 4] + png.rgba[(y * 540 + x) * 4 + 2];
        return sum;
    };
    EXPECT_NE(rowSum(60), rowSum(480));
}

// With a pixel budget below the window, the world is drawn small and scaled up
// to the whole window, while the HUD over it stays as sharp as at full size.
TEST_F(DesktopClient, AWorldPixelBudgetScalesTheWorldButNotTheUi) {
    auto shoot = [&](const std::string& budget) {
        const fs::path shot = dir / ("farm-" + budget + ".png");
        testing::ChildProcess client(UnderXvfb(xvfb, {VT_BINARY, "--data-dir", (dir / ("save" + budget)).string(), "--screen",
                                                      "540x960", "--view", "farm", "--world-pixels", budget, "--screenshot",
                                                      shot.string(), "--frames", "150"}));
        EXPECT_EQ(client.Wait(), 0);
        return ReadPng(shot);
    };
    // Past the loading cover that opens every start (2.1 s, 126 frames).
    const Decoded full = shoot("0"), scaled = shoot("60000");
    ASSERT_EQ(scaled.width, 540);
    ASSERT_EQ(scaled.height, 960);
    ASSERT_EQ(full.rgba.size(), scaled.rgba.size());
    // The top bar's white texts are drawn pixel for pixel as at full size,
    // whatever the world under them.
    int textPixels = 0, same = 0;
    for (std::size_t i = 0; i < 90u * 540 * 4; i += 4) {
        if (full.rgba[i] < 235 || full.rgba[i + 1] < 235 || full.rgba[i + 2] < 235) continue;
        ++textPixels;
        same += std::equal(&full.rgba[i], &full.rgba[i + 3], &scaled.rgba[i]);
    }
    EXPECT_GT(textPixels, 200);
    EXPECT_GE(same, textPixels * 99 / 100);
    // The farm in the middle is the same picture, drawn at a tenth of the
    // pixels: the same colours on the whole, but not pixel for pixel.
    long differing = 0, sumFull = 0, sumScaled = 0;
    for (std::size_t i = 300u * 540 * 4; i < 700u * 540 * 4; ++i) {
        differing += full.rgba[i] != scaled.rgba[i];
        sumFull += full.rgba[i];
        sumScaled += scaled.rgba[i];
    }
    EXPECT_GT(differing, 1000);
    EXPECT_NEAR(static_cast<double>(sumScaled) / sumFull, 1.0, 0.02);
}

TEST_F(DesktopClient, BenchRenderTimesTheSteadyFramesAfterTheWarmUp) {
    testing::ChildProcess client(UnderXvfb(xvfb, {VT_BINARY, "--data-dir", (dir / "save").string(), "--screen", "270x480",
                                                  "--view", "farm", "--bench-render", "12"}));
    std::vector<std::string> lines;
    for (std::string line = client.ReadLine(); !line.empty(); line = client.ReadLine()) lines.push_back(line);
    ASSERT_EQ(client.Wait(), 0);
    auto starting = [&](const std::string& head) {
        for (const auto& l : lines)
            if (l.rfind(head, 0) == 0) return l;
        return std::string();
    };
    EXPECT_NE(starting("warm-up: 30 frames in "), "");
    // Exactly the frames asked for are timed, after the warm-up.
    const std::string timed = starting("frames ");
    EXPECT_EQ(timed.rfind("frames 12  median ", 0), 0u) << timed;
    EXPECT_NE(timed.find(" p99 "), std::string::npos);
    EXPECT_NE(starting("last frame: "), "");
}

// VT_FRAME_TRACE=1 names every benched frame, warm-up included, in order,
// with its phases and what it drew.
TEST_F(DesktopClient, FrameTraceNamesEveryBenchedFrame) {
    const std::string run = "VT_FRAME_TRACE=1 exec " + std::string(VT_BINARY) + " --data-dir " + (dir / "save").string() +
                            " --screen 270x480 --view farm --bench-render 12 2>&1";
    testing::ChildProcess client(UnderXvfb(xvfb, {"/bin/sh", "-c", run}));
    std::vector<std::string> lines;
    for (std::string line = client.ReadLine(); !line.empty(); line = client.ReadLine()) lines.push_back(line);
    ASSERT_EQ(client.Wait(), 0);
    std::vector<std::string> frames;
    for (const auto& l : lines)
        if (l.rfind("frame ", 0) == 0 && l.find(" ms (game ") != std::string::npos) frames.push_back(l);
    ASSERT_EQ(frames.size(), 30u + 12u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].rfind("frame " + std::to_string(i) + ": ", 0), 0u) << frames[i];
        for (const char* part : {", 3D ", ", UI ", ", swap ", " draws ", " instances ", " triangles ", " UI quads"})
            EXPECT_NE(frames[i].find(part), std::string::npos) << part << " in " << frames[i];
    }
}

TEST_F(DesktopClient, TerminationDuringPlaySavesWhatTheNextStartReads) {
    const fs::path script = dir / "mute.jsonl";
    {
        std::ofstream s(script);
        s << R"({"op":"click","name":"TitleButtonSetting.OnClick"})" << "\n"
          << R"({"op":"step","frames":20})" << "\n"
          << R"({"op":"click","name":"TitleButtonSound.OnClick"})" << "\n";
    }
    const std::string save = (dir / "save").string();
    // The mute setting is only cached until the game saves: SIGTERM must save it.
    const std::string run = std::string(VT_BINARY) + " --data-dir " + save + " --screen 540x960 --script " +
                            script.string() + " & p=$!; sleep 4; kill -TERM $p; wait $p";
    testing::ChildProcess client(UnderXvfb(xvfb, {"/bin/sh", "-c", run}));
    ASSERT_EQ(client.Wait(), 0);

    testing::ChildProcess again({VT_BINARY, "--headless", "--data-dir", save});
    const json state = json::parse(again.Ask(R"({"op":"state"})"));
    EXPECT_EQ(state["userData"]["IS_MUTE_KEY"], true);
    again.CloseInput();
    EXPECT_EQ(again.Wait(), 0);
}

// The title screen of a fresh game is still: once it has settled, the window
// keeps showing the last frame while the game steps on.
TEST_F(DesktopClient, AStillTitleIsDrawnOnlyUntilItSettles) {
    // The count is of wall-clock seconds: a sanitizer build's frames are too
    // slow for the settling times to mean anything (the gate's own test covers
    // the rule there).
    if (VT_SANITIZED) GTEST_SKIP() << "timing in wall-clock seconds";
    const std::string run = std::string(VT_BINARY) + " --data-dir " + (dir / "save").string() +
                            " --screen 540x960 2>&1 & p=$!; sleep 9; kill -TERM $p; wait $p";
    testing::ChildProcess client(UnderXvfb(xvfb, {"/bin/sh", "-c", run}));
    long stepped = -1, drawn = -1;
    for (std::string line = client.ReadLine(); !line.empty(); line = client.ReadLine()) {
        const auto at = line.find("frames: ");
        if (at != std::string::npos) std::sscanf(line.c_str() + at, "frames: %ld stepped, %ld drawn", &stepped, &drawn);
    }
    ASSERT_EQ(client.Wait(), 0);
    ASSERT_GT(drawn, 0) << "the quit reports the frames";
    EXPECT_GT(stepped, 60);
    // About 3.4 s of about 8.5 s of frames are drawn: while the loading
    // cover's spinner turns (2.1 s) and 1.25 s after the cover lifts.
    EXPECT_LT(drawn * 2, stepped);
}


// The early bar entry played in the window: the pop-up's rewarded ad earns its
// reward only after five seconds of watching. The banner strip along the bottom,
// up since the start, hides in the bar, so the strip tells whether the ad paid.
TEST_F(DesktopClient, ARewardedAdPaysOnlyAfterFiveSecondsOfWatching) {
    for (const auto& [watchFrames, paid] : {std::pair{320, true}, std::pair{120, false}}) {
        SCOPED_TRACE(watchFrames);
        const fs::path script = dir / "early_entry.jsonl";
        std::ofstream(script) << R"({"op":"store_set","key":"KEY_TutorialIndex","int":13}
{"op":"store_set","key":"KEY_IsBarTutorial","int":0}
{"op":"store_set","key":"KEY_Fruit_1_Unlocked","int":1}
{"op":"store_set","key":"KEY_Fruit_2_Unlocked","int":1}
{"op":"reload"}
{"op":"step","frames":2}
{"op":"click","name":"TitleButtonPlay.OnClick"}
{"op":"step","frames":90}
{"op":"click","name":"ButtonGoToBar.OnClick"}
{"op":"click","name":"PopupViewAds.OnButtonViewAds"}
{"op":"step","frames":)" << watchFrames << R"(}
{"op":"click","name":"AdOverlay.OnButtonCloseClicked"}
{"op":"step","frames":30}
)";
        const fs::path shot = dir / "after.png";
        fs::remove_all(dir / "save");
        testing::ChildProcess client(UnderXvfb(xvfb, {VT_BINARY, "--data-dir", (dir / "save").string(), "--screen",
                                                      "540x960", "--script", script.string(), "--screenshot",
                                                      shot.string(), "--frames", "10"}));
        ASSERT_EQ(client.Wait(), 0);
        const Decoded png = ReadPng(shot);
        ASSERT_EQ(png.width, 540);
        // The bottom row of pixels (PNG rows run top down).
        int white = 0;
        for (int x = 0; x < 540; ++x) {
            const std::uint8_t* p = &png.rgba[((959) * 540 + x) * 4];
            white += p[0] == 255 && p[1] == 255 && p[2] == 255;
        }
        EXPECT_EQ(white > 500, !paid) << white;
    }
}

}  // namespace
}  // namespace vt
