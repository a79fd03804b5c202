#pragma once
// Playing the farm through the line protocol only: touch drags steered with
// `project`, widget clicks, state and find.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "headless/headless_driver.h"
#include "platform/device.h"

namespace vt::testing {

// Who a walk steers: the farmer on the farm, the store player in the store.
enum class Walker { Farmer, StorePlayer };

class FarmPlayer {
public:
    using json = nlohmann::json;
    explicit FarmPlayer(headless::HeadlessDriver& d) : d_(d) {}

    // Starts play from the title screen, as a player would.
    void PressPlay() {
        Step(2);
        if (Ui("TitleButtonPlay.OnClick")["visible"] == true) Click("TitleButtonPlay.OnClick");
        Step(30);
    }

    json Ask(const json& request) { return json::parse(d_.Handle(request.dump())); }
    void Step(int frames) { Ask({{"op", "step"}, {"frames", frames}}); }
    json State() { return Ask({{"op", "state"}}); }
    int Value(const std::string& key) { return State()["userData"][key].get<int>(); }
    json Position(Walker who = Walker::Farmer) {
        return State()[who == Walker::Farmer ? "player" : "playerStore"]["position"];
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
    // Clicks a button that switches scenes; an interstitial that shows on the
    // way is watched and closed, as a player would.
    bool ClickThroughAd(const std::string& name) {
        if (!Click(name)) return false;
        if (Ask({{"op", "services"}})["ad"]["showing"] == "interstitial") {
            Step(30);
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
    json PositionOf(const std::string& name) { return Ask({{"op", "find"}, {"name", name}})["objects"][0]["position"]; }
    json Ui(const std::string& name) { return Ask({{"op", "ui"}, {"name", name}}); }
    bool Click(const std::string& name) { return Ask({{"op", "click"}, {"name", name}})["ok"].get<bool>(); }

    static double FlatDistance(const json& a, const json& b) {
        return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
    }

    // Drags the finger the way the farmer should go, in short strokes, until it
    // is within `tolerance` of the ground point (x, z).
    bool WalkTo(double x, double z, double tolerance = 0.3, int maxStrokes = 200, Walker who = Walker::Farmer) {
        for (int i = 0; i < maxStrokes; ++i) {
            const json at = Position(who);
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
            const auto [fx, fy] = Finger();
            Ask({{"op", "touch"}, {"phase", "down"}, {"x", fx}, {"y", fy}});
            Step(1);
            Ask({{"op", "touch"}, {"phase", "move"}, {"x", fx + sx * 40.0}, {"y", fy + sy * 40.0}});
            // Walking at half speed or more: about 0.05 a frame.
            const int frames = std::max(1, std::min(20, static_cast<int>(dist / 0.06)));
            Step(frames);
            Ask({{"op", "touch"}, {"phase", "up"}, {"x", fx + sx * 40.0}, {"y", fy + sy * 40.0}});
            // Let the follow camera settle: a resting finger over a moving
            // camera reads as a drag.
            Step(30);
        }
        return false;
    }

    // Walks the store player the way the finger drags, under the store's
    // follow camera.
    bool WalkInStoreTo(double x, double z, double tolerance = 0.15) {
        return WalkTo(x, z, tolerance, 200, Walker::StorePlayer);
    }

    // Works a field by walking through it from its front edge to its back edge
    // (or back), the tiles in front of the farmer being worked as it goes.
    void WalkThrough(const json& field, bool forwards) {
        const double x = field[0].get<double>(), z = field[2].get<double>();
        WalkTo(x, z + (forwards ? 2.3 : -2.3), 0.2);
    }

private:
    // Where the finger rests: the middle of the screen, a little above centre
    // (540, 1000 on a 1080 x 1920 phone), clear of the HUD on every screen.
    static std::pair<double, double> Finger() {
        return {Screen::Width() * 0.5, Screen::Height() * (1000.0 / 1920.0)};
    }
    headless::HeadlessDriver& d_;
};

}  // namespace vt::testing
