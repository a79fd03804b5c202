#pragma once
// Builds the running game: the application with its engine services, the save
// store, the sound bank, the templates and the "Game" scene. Both backends (the
// desktop window and the headless driver) start the game through it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/simulated_services.h"

namespace vt {

struct GameOptions {
    std::string dataDir;         // empty: an in-memory store
    std::uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string language = "zh"; // ja, zh or en
    std::string deviceModel = "Desktop";
    ServiceFlags services;        // over the data dir's services.json
    bool debug = false;           // the test buttons in the head-up display
    bool interactiveAds = false;  // window: shown ads count down and earn by themselves
    // Headless: the wall clock starts here (else at the system time) and moves
    // 1/60 s a frame.
    std::optional<Clock::TimePoint> now;
};

class GameApp {
public:
    explicit GameApp(const GameOptions& options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    Application& App() { return *app_; }
    SettingsStore& Store() { return *store_; }
    void Frame(float seconds) { app_->Frame(seconds); }
    // Delivers the application quit once (saves the game).
    void Quit();
    static std::string StorePath(const std::string& dataDir);
    // The analytics queue, beside the save.
    static std::string AnalyticsPath(const std::string& dataDir);

private:
    std::unique_ptr<SettingsStore> store_;  // outlives the application's teardown
    std::unique_ptr<Application> app_;
};

}  // namespace vt
