// One binary: the desktop window by default, the line-protocol driver with
// --headless.
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>

#include "headless/headless_driver.h"
#include "platform/clock.h"
#include "platform/log.h"

#ifdef VT_HAVE_CLIENT
#include "client/desktop_client.h"
#include "client/web_client.h"
#endif

namespace {

// Turns the command line into one GameOptions, then hands it either to the line-protocol driver or
// to the window client and returns that call's result as the exit code. CLI11 writes straight into
// the options and a few locals, and the clock text, screen size and save folder are settled
// afterwards, before any game object exists. An empty save folder falls back to XDG_DATA_HOME,
// then HOME, then a folder under the working directory; a variable set to an empty string counts
// as unset. Values refused after parsing end the run with code 2.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/veggie-tycoon";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/veggie-tycoon";
    return "./veggie-tycoon-data";
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before the options are parsed, so time the client measures from it includes parsing
    // and setup.
    const auto started = std::chrono::steady_clock::now();
    CLI::App cli{"Veggie Tycoon: run a vegetable business from the farm to the market"};
    vt::GameOptions options;
    bool headless = false;
    bool fullscreen = false;
    std::string script;
    std::string screen;
    std::string screenshot;
    int frames = 0;
    int benchRender = 0;
    std::string view = "title";
    cli.add_flag("--headless", headless, "run the JSON-lines driver on stdin/stdout instead of a window");
    cli.add_option("--seed", options.seed, "seed of the game's random numbers");
    cli.add_option("--data-dir", options.dataDir, "folder of the save (default $XDG_DATA_HOME/veggie-tycoon)");
    cli.add_option("--screen", screen, "screen size in pixels, WxH (default 1080x1920 headless, 540x960 window)");
    cli.add_option("--lang", options.language, "system language: ja, zh or en")->check(CLI::IsMember({"ja", "zh", "en"}));
    cli.add_flag("--debug", options.debug, "show the test buttons (add coins, raise the level, reset the save, ...)");
    cli.add_option("--device-model", options.deviceModel, "device model text (e.g. iPad8,1)");
    cli.add_option("--script", script, "headless: read protocol lines from this file instead of stdin; window: apply them after the first frame");
    cli.add_flag("--fullscreen", fullscreen, "start in full screen (window)");
    cli.add_option("--screenshot", screenshot, "render, write a PNG of the last frame and exit (window)");
    cli.add_option("--frames", frames, "frames to render before the screenshot");
#ifdef VT_HAVE_CLIENT
    long worldPixels = vt::client::kDefaultWorldPixelBudget;
#else
    // Keeps --world-pixels accepted in a build without the client, so the same command line parses
    // in both.
    long worldPixels = 0;
#endif
    cli.add_option("--world-pixels", worldPixels,
                   "window: draw the world at most this many pixels and scale it up; the UI stays at full size (0: full size)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--bench-render", benchRender, "render N frames and print frame time statistics (window)");
    cli.add_option("--view", view, "what the window opens on: title, farm (Play pressed), store, or gallery (every model)")
        ->check(CLI::IsMember({"title", "farm", "store", "gallery"}));
    std::string now;
    cli.add_option("--now", now, "headless: the wall clock starts at this ISO 8601 UTC instant (2026-12-24T09:00:00Z)");
    // A reference, not a copy: the options below must write into options itself, which both modes
    // read later.
    auto& services = options.services;
    cli.add_option("--ad-load-delay", services.adLoadDelay, "simulated ads: seconds until a load answers (default 1)")
        ->check(CLI::Range(0.0, 600.0));
    cli.add_option("--ad-fill-rate", services.adFillRate, "simulated ads: share of loads that fill, 0 to 1 (default 1)")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_option("--ad-display-fail-rate", services.adDisplayFailRate,
                   "simulated ads: share of shows that fail to display, 0 to 1 (default 0)")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_option("--ad-reward-after", services.adRewardAfter,
                   "simulated ads, window: seconds of a rewarded ad that earn the reward (default 5)")
        ->check(CLI::Range(0.0, 600.0));
    cli.add_option("--remote", services.remote, "simulated remote settings: KEY=VALUE (repeatable)");
    cli.add_option("--remote-fetch", services.remoteFetch, "simulated remote settings: how the fetch ends")
        ->check(CLI::IsMember({"success", "error", "throttled", "pending"}));
    // The macro returns from main itself on a parse error, a failed check or --help, so nothing
    // below sees unchecked options. An option not given leaves its variable at its initial value.
    CLI11_PARSE(cli, argc, argv);
    if (!now.empty()) {
        options.now = vt::Clock::ParseIsoUtc(now);
        if (!options.now) {
            std::cerr << "--now must be an ISO 8601 UTC instant such as 2026-12-24T09:00:00Z\n";
            return 2;
        }
    }

    if (!screen.empty()) {
        std::smatch m;
        // The whole text must match, so 1080x1920 gives 1080 and 1920 while 1080x1920px or 5x960
        // is refused. Five digits at most keeps each number within 99999, which std::stoi converts
        // without overflow.
        if (!std::regex_match(screen, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::cerr << "--screen must look like 1080x1920\n";
            return 2;
        }
        options.screenWidth = std::stoi(m[1]);
        options.screenHeight = std::stoi(m[2]);
    }
    // Runs after parsing, so an empty --data-dir value gets the default folder too.
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();

    vt::headless::InstallQuitSignals();
    if (headless) {
        int fd = STDIN_FILENO;
        if (!script.empty()) {
            fd = ::open(script.c_str(), O_RDONLY);
            if (fd < 0) {
                std::cerr << "cannot open script " << script << "\n";
                return 2;
            }
        }
        vt::headless::HeadlessDriver driver(options);
        const int code = driver.Run(fd, std::cout);
        // Only a descriptor opened here is closed; stdin stays open. The result is held in code so
        // that the close comes before the return.
        if (fd != STDIN_FILENO) ::close(fd);
        return code;
    }
#ifdef VT_HAVE_CLIENT
    vt::client::ClientOptions client;
    // This is a copy, so it must follow every change to options above; later settings for the
    // window go to client.game.
    client.game = options;
    client.game.interactiveAds = true;
    // Tests the option's text, not the numbers: with --screen 800x600 the copy already holds 800
    // and 600, and without it the window takes its own size.
    if (screen.empty()) {
        client.game.screenWidth = 540;
        client.game.screenHeight = 960;
    }
    client.fullscreen = fullscreen;
    client.screenshot = screenshot;
    client.frames = frames;
    client.benchRender = benchRender;
    client.worldPixelBudget = worldPixels;
    client.view = view;
    // Passed on as a path; unlike the headless branch, nothing here checks that it opens.
    client.script = script;
    client.started = started;
#ifdef __EMSCRIPTEN__
    return vt::client::RunWeb(client);
#else
    return vt::client::RunDesktop(client);
#endif
#else
    std::cerr << "this build has no desktop client; run with --headless\n";
    return 2;
#endif
}
