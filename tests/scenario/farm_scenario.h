#pragma once
// Playing the farm and the store through the line protocol only: touch drags
// steered with `project`, widget clicks, state and find. The game runs in this
// process or as the real binary in a child process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "child_process.h"
#include "headless/headless_driver.h"

namespace vt::testing {

enum class Walker { Farmer, StorePlayer };

class FarmPlayer {
public:
    using json = nlohmann::json;
    explicit FarmPlayer(headless::HeadlessDriver& d) : ask_([&d](const std::string& line) { return d.Handle(line); }) {}
    explicit FarmPlayer(ChildProcess& c) : ask_([&c](const std::string& line) { return c.Ask(line); }) {}
    // The screen size is asked of the game; these overloads keep older callers.
    FarmPlayer(headless::HeadlessDriver& d, double /*screenWidth*/, double /*screenHeight*/) : FarmPlayer(d) {}

    // Starts play from the title screen, as a player would.
    void PressPlay() {
        Step(2);
        if (Ui("TitleButtonPlay.OnClick")["visible"] == true) Click("TitleButtonPlay.OnClick");
        Step(30);
    }

    json Ask(const json& request) { return json::parse(ask_(request.dump())); }
    void Step(int frames) { Ask({{"op", "step"}, {"frames", frames}}); }
    json State() { return Ask({{"op", "state"}}); }
    int Value(const std::string& key) { return State()["userData"][key].get<int>(); }
    // The character the drags steer: "player" (the farmer) or "playerStore",
    // and how long each stroke of WalkTo holds the finger and then rests.
    // Short strokes stop closer to where a walk must stop, and end a walk soon
    // after its `until` holds.
    void Steer(std::string who, int strokeFrames = 20, int restFrames = 30) {
        who_ = std::move(who);
        strokeFrames_ = strokeFrames;
        restFrames_ = restFrames;
    }
    json Position() { return State()[who_]["position"]; }
    json Position(Walker who) { return State()[who == Walker::Farmer ? "player" : "playerStore"]["position"]; }
    json PositionOf(const std::string& name) { return Ask({{"op", "find"}, {"name", name}})["objects"][0]["position"]; }
    json Ui(const std::string& name) { return Ask({{"op", "ui"}, {"name", name}}); }
    bool Click(const std::string& name) { return Ask({{"op", "click"}, {"name", name}})["ok"].get<bool>(); }
    // Presses a scene button as a player would: an interstitial that the
    // switch brings up is watched and closed.
    bool ClickThroughAd(const std::string& name) {
        if (!Click(name)) return false;
        if (Ask({{"op", "services"}})["ad"]["showing"] != "none") {
            Ask({{"op", "ad"}, {"action", "close"}});
            Step(1);
        }
        return true;
    }
    bool Visible(const std::string& widget) { return Ui(widget).value("visible", false); }
    bool PopupOpen(const std::string& name) {
        const json popups = State()["popups"];
        return std::find(popups.begin(), popups.end(), name) != popups.end();
    }
    // Steps until `done` holds, at most `frames` frames.
    template <typename Done>
    bool StepUntil(Done&& done, int frames) {
        for (int i = 0; i < frames; i += 5) {
            if (done()) return true;
            Step(5);
        }
        return done();
    }

    static double FlatDistance(const json& a, const json& b) {
        return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
    }

    // Drags the finger the way the steered character should go, in short
    // strokes, until it is within `tolerance` of the ground point (x, z), or
    // until `until` holds between two strokes.
    bool WalkTo(double x, double z, double tolerance = 0.3, int maxStrokes = 200,
                const std::function<bool()>& until = {}) {
        const auto [fx, fy] = Finger();
        for (int i = 0; i < maxStrokes; ++i) {
            if (until && until()) return true;
            const json at = Position();
            const double dx = x - at[0].get<double>(), dz = z - at[2].get<double>();
            const double dist = std::hypot(dx, dz);
            if (dist <= tolerance) return true;
            const json from = Ask({{"op", "project"}, {"x", at[0]}, {"y", 0.0}, {"z", at[2]}});
            const json to = Ask({{"op", "project"}, {"x", x}, {"y", 0.0}, {"z", z}});
            double sx = to["x"].get<double>() - from["x"].get<double>();
            double sy = to["y"].get<double>() - from["y"].get<double>();
            const double len = std::hypot(sx, sy);
            if (len < 1e-6) return true;
            sx /= len;
            sy /= len;
            Ask({{"op", "touch"}, {"phase", "down"}, {"x", fx}, {"y", fy}});
            Step(1);
            Ask({{"op", "touch"}, {"phase", "move"}, {"x", fx + sx * 40.0}, {"y", fy + sy * 40.0}});
            // Walking at half speed or more: about 0.05 a frame.
            const int frames = std::max(1, std::min(strokeFrames_, static_cast<int>(dist / 0.06)));
            Step(frames);
            Ask({{"op", "touch"}, {"phase", "up"}, {"x", fx + sx * 40.0}, {"y", fy + sy * 40.0}});
            // Let the follow camera settle: a resting finger over a moving
            // camera reads as a drag.
            Step(restFrames_);
        }
        return false;
    }

    // Walks the store player the way the finger drags, under the store's
    // follow camera.
    bool WalkInStoreTo(double x, double z, double tolerance = 0.15) {
        const std::string was = std::exchange(who_, "playerStore");
        const bool reached = WalkTo(x, z, tolerance);
        who_ = was;
        return reached;
    }

    // Works a field by walking through it from its front edge to its back edge
    // (or back), the tiles in front of the farmer being worked as it goes.
    void WalkThrough(const json& field, bool forwards) {
        const double x = field[0].get<double>(), z = field[2].get<double>();
        WalkTo(x, z + (forwards ? 2.3 : -2.3), 0.2);
    }

    // Stands at a locked field's front edge while the coins go in.
    bool StandToBuy(const std::string& field) {
        const json at = PositionOf(field);
        if (!WalkTo(at[0].get<double>(), at[2].get<double>() - 0.9, 0.2)) return false;
        Step(120);
        return true;
    }

    // One job on a bought field: stand at its front edge until the control
    // button offers `job` ("btn_seed", "btn_water", "btn_sickle"), tap it and
    // walk across the field, and back unless `andBack` is false, working the
    // tiles in front.
    void Work(const std::string& field, const char* job, bool andBack = true) {
        const json at = PositionOf(field);
        WalkTo(at[0].get<double>(), at[2].get<double>() - 2.0, 0.2);
        ASSERT_TRUE(StepUntil([&] { return Visible("Player.OnButtonControlClick"); }, 60)) << job;
        ASSERT_EQ(Ui("Player.OnButtonControlClick")["sprite"], job);
        ASSERT_TRUE(Click("Player.OnButtonControlClick")) << job;
        WalkThrough(at, true);
        if (andBack) WalkThrough(at, false);
        Step(5);
    }

    // Seeds, waters and harvests one bought field.
    void GrowAndHarvest(const std::string& field) {
        for (const char* job : {"btn_seed", "btn_water", "btn_sickle"}) {
            Work(field, job);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

private:
    // Where the finger rests: the middle of the screen, a little below centre
    // and clear of the HUD on every screen. The game's own screen, asked once,
    // so a game in a child process works too.
    std::pair<double, double> Finger() {
        if (screen_.first == 0.0) {
            const json r = Ask({{"op", "ui"}})["screen"];
            screen_ = {r["width"].get<double>(), r["height"].get<double>()};
        }
        return {screen_.first * 0.5, screen_.second * 0.45};
    }
    std::function<std::string(const std::string&)> ask_;
    std::string who_ = "player";
    int strokeFrames_ = 20;
    int restFrames_ = 30;
    std::pair<double, double> screen_{0.0, 0.0};
};

}  // namespace vt::testing
