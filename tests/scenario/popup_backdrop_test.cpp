// Every pop-up the game builds shades the whole screen behind it with a
// widget of its own, on every screen: the level-up pop-up and the bar's quit
// confirmation once opened without one, so the scene behind stayed bright and
// took touches. Each pop-up is opened here directly: some of them are reached
// only after hours of play.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "farm_scenario.h"
#include "headless/headless_driver.h"
#include "platform/engine.h"
#include "presentation/popup_view.h"

namespace vt {
namespace {
using nlohmann::json;

struct Screen {
    int width, height;
};
const Screen kScreens[] = {{540, 960}, {1080, 2340}, {1536, 2048}};

// Whether one of the pop-up's drawn widgets covers the whole screen.
bool Shaded(const json& ui, const std::string& popup) {
    const json& screen = ui["screen"];
    const double sx = screen["x"], sy = screen["y"], sw = screen["width"], sh = screen["height"];
    for (const json& w : ui["widgets"]) {
        if (w.value("popup", json()) != popup || w["kind"] == "panel" || w["kind"] == "grid") continue;
        const json& r = w["rect"];
        const double x = r["x"], y = r["y"], width = r["width"], height = r["height"];
        if (x <= sx && y <= sy && x + width >= sx + sw && y + height >= sy + sh) return true;
    }
    return false;
}

class PopupBackdrop : public ::testing::TestWithParam<Screen> {};

TEST_P(PopupBackdrop, EveryPopUpShadesTheWholeScreen) {
    GameOptions options;
    options.screenWidth = GetParam().width;
    options.screenHeight = GetParam().height;
    headless::HeadlessDriver driver(options);
    testing::FarmPlayer p(driver);
    p.PressPlay();

    std::vector<Ref<SceneObject>> popups;
    for (const auto& o : CurrentScene().Objects())
        if (!o->IsDestroyed() && o->GetComponent<PopupView>() != nullptr) popups.emplace_back(o.get());
    ASSERT_GE(popups.size(), 5u);
    for (const Ref<SceneObject>& popup : popups) {
        ASSERT_TRUE(popup);
        const std::string name = popup->Name();
        // Its parents too: the bar's pop-ups live in the bar's hidden UI.
        std::vector<SceneObject*> shown;
        for (SceneObject* o = popup.Get(); o != nullptr; o = o->Parent()) {
            if (!o->ActiveSelf()) {
                o->SetActive(true);
                shown.push_back(o);
            }
        }
        p.Step(30);  // opening tweens run out
        const json ui = p.Ask({{"op", "ui"}});
        EXPECT_TRUE(Shaded(ui, name)) << name << " opens without a backdrop";
        for (SceneObject* o : shown) o->SetActive(false);
        p.Step(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PopupBackdrop, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vt
