#pragma once
// Playing the cooking bar through input only: the bar button, taps at the
// `project` points of the produce, drags over the board, holds on the gauge.
#include <functional>
#include <string>

#include "scenario/farm_scenario.h"

namespace vt::testing {

class BarPlayer : public FarmPlayer {
public:
    using FarmPlayer::FarmPlayer;

    // The first object of that name in the bar (which stands far out on z).
    json BarObject(const std::string& name) {
        const json found = Ask({{"op", "find"}, {"name", name}});
        for (const json& o : found["objects"])
            if (o["position"][2].get<double>() > 300.0) return o;
        return json();
    }
    json Component(const std::string& object, const std::string& type) {
        return Ask({{"op", "find"}, {"name", object}})["objects"][0]["components"][type];
    }
    json Bar() { return Component("BarManager", "BarManager"); }
    json Scores() { return Component("BarManager", "PlayerBar"); }
    json Knife() { return Component("Knife2", "Knife2"); }
    std::string View() { return Component("CameraSwitcher", "CameraSwitcher")["view"].get<std::string>(); }
    std::string Scene() { return State()["scene"].get<std::string>(); }

    json Screen(const json& world) {
        return Ask({{"op", "project"}, {"x", world[0]}, {"y", world[1]}, {"z", world[2]}});
    }
    void Tap(const json& world) {
        const json s = Screen(world);
        Ask({{"op", "touch"}, {"phase", "down"}, {"x", s["x"]}, {"y", s["y"]}});
        Step(1);
        Ask({{"op", "touch"}, {"phase", "up"}, {"x", s["x"]}, {"y", s["y"]}});
        Step(1);
    }
    // Taps a produce of `crop` still in the case; false when none is there.
    bool TapProduce(const std::string& crop) {
        const json found = Ask({{"op", "find"}, {"name", crop}});
        for (const json& o : found["objects"]) {
            if (o["tag"] != "Fruit" || o["position"][2].get<double>() < 300.0) continue;
            Tap(o["position"]);
            return true;
        }
        return false;
    }
    // Round strokes over the board for `frames` frames, in a fixed pattern,
    // or until `until` (checked every few frames) holds.
    void DragOnBoard(int frames, const std::function<bool()>& until = nullptr) {
        const json board = BarObject("CuttingBoard")["position"];
        const json c = Screen(board);
        const double cx = c["x"].get<double>(), cy = c["y"].get<double>();
        Ask({{"op", "touch"}, {"phase", "down"}, {"x", cx}, {"y", cy}});
        Step(1);
        for (int i = 0; i < frames; ++i) {
            const double a = i * 0.09;
            Ask({{"op", "touch"}, {"phase", "move"}, {"x", cx + 160.0 * std::cos(a)}, {"y", cy + 110.0 * std::sin(a * 1.3)}});
            Step(1);
            if (until && i % 4 == 0 && until()) break;
        }
        Ask({{"op", "touch"}, {"phase", "up"}, {"x", cx}, {"y", cy}});
        Step(1);
    }
    void Hold(int frames) {
        Ask({{"op", "touch"}, {"phase", "down"}, {"x", 540}, {"y", 900}});
        Step(frames);
        Ask({{"op", "touch"}, {"phase", "up"}, {"x", 540}, {"y", 900}});
        Step(1);
    }
};

}  // namespace vt::testing
