#pragma once
// Playing the store through the line protocol: the store player walked by touch
// drags under a fixed camera over the store, stalls read through `find`.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "headless/headless_driver.h"
#include "platform/camera.h"

namespace vt::testing {

using nlohmann::json;

class StoreScenario : public ::testing::Test {
protected:
    json Ask(const json& request) {
        json answer = json::parse(driver.Handle(request.dump()));
        EXPECT_TRUE(answer["ok"].get<bool>()) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    void Step(int frames) { Ask({{"op", "step"}, {"frames", frames}}); }
    json State() { return Ask({{"op", "state"}}); }
    int Value(const char* key) { return State()["userData"][key].get<int>(); }
    glm::vec3 StorePlayer() {
        const json p = State()["playerStore"]["position"];
        return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }
    glm::vec2 Screen(const glm::vec3& w) {
        const json s = Ask({{"op", "project"}, {"x", w.x}, {"y", w.y}, {"z", w.z}});
        return {s["x"].get<float>(), s["y"].get<float>()};
    }
    void Touch(const char* phase, glm::vec2 at) { Ask({{"op", "touch"}, {"phase", phase}, {"x", at.x}, {"y", at.y}}); }
    bool PopupOpen(const std::string& name) {
        const json popups = State()["popups"];
        return std::find(popups.begin(), popups.end(), name) != popups.end();
    }
    bool Visible(const std::string& widget) {
        return json::parse(driver.Handle(json{{"op", "ui"}, {"name", widget}}.dump())).value("visible", false);
    }
    // Steps until the condition holds, at most `frames` frames.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; i += 5) {
            if (done()) return true;
            Step(5);
        }
        return done();
    }
    // Drags the finger the way the player should go and holds it until the
    // player is there, leg by leg.
    // Returns how far from the target the player stopped.
    float WalkTo(glm::vec3 target) {
        for (int leg = 0; leg < 20; ++leg) {
            const glm::vec3 at = StorePlayer();
            glm::vec3 d = target - at;
            d.y = 0.0f;
            if (glm::length(d) < 0.15f) break;
            const glm::vec3 dir = glm::normalize(d);
            const glm::vec2 a = Screen(at), b = Screen(at + dir);
            Touch("down", a);
            Step(1);
            Touch("move", b);
            // Roughly the time at walking speed, short of the target so the
            // next leg can correct.
            const int frames = std::max(1, static_cast<int>(glm::length(d) / 7.0f * 60.0f * 0.8f));
            Step(frames);
            Touch("up", b);
            Step(2);
        }
        return glm::length(glm::vec2(StorePlayer().x - target.x, StorePlayer().z - target.z));
    }
    // A fixed camera over the store, where the follow camera would keep it.
    void AimCamera() {
        SceneObject& cam = Camera::Main()->Object();
        cam.SetParent(nullptr, true);
        cam.SetPosition({-55.0f, 30.0f, -95.0f});
        cam.SetEulerAngles({45.0f, 0.0f, 0.0f});
    }
    json Stall(int storeIndex) {
        return Ask({{"op", "find"}, {"name", "Store_" + std::to_string(storeIndex)}})["objects"][0]["components"]["TheStore"];
    }

    headless::HeadlessDriver driver{GameOptions{}};
};

}  // namespace vt::testing
