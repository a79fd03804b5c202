#pragma once
// What the builders of each part of the "Game" scene share: the scene, the
// inactive root everything is built under, the three scene groups, the UI
// canvas and the game manager whose lists they fill.
#include "core/game_manager.h"
#include "platform/engine.h"
#include "scene/ui_builder.h"
#include "services/popup_view_ads.h"

namespace vt {

// Where the head-up display's bottom bar stands above the screen's bottom
// edge: clear of the banner. Its lowest widget, the bar button's countdown,
// hangs 117 units below it; on tall phones the banner sits 50 higher, above
// the home indicator, and the bar steps up 35.
inline constexpr float kHudBottomY = kBannerHeight + 140.0f;

struct SceneContext {
    Scene& scene;
    SceneObject* root;     // woken once the whole scene is built
    SceneObject* farm;     // GameManager.FarmList[0]
    SceneObject* store;    // GameManager.StoreList[0]
    SceneObject* bar;      // GameManager.BarList[0]
    SceneObject* canvas;   // "UI Root"
    GameManager& gm;
    UiBuilder& ui;
};

// Each part of the world builds its own objects and widgets.
void BuildFarmContent(SceneContext& ctx);
void BuildStoreContent(SceneContext& ctx);
void BuildBarContent(SceneContext& ctx);
// Thieves and the guard, gift boxes, the coin burst and the offline reward.
void BuildEventsContent(SceneContext& ctx);
// Title overlay, settings panel and the other screen-level presentation.
void BuildPresentationContent(SceneContext& ctx);
// The test buttons; nothing unless the game was started with --debug.
void BuildDebugTools(SceneContext& ctx);
// The bar's early-entry ad pop-up ("PopupViewAds") and the banner spacers.
void BuildAdsContent(SceneContext& ctx);
// Keeps the head-up display and the pop-ups inside the screen's safe area:
// the fitters are added while the scene is built and measure what they hold
// once it is awake.
void BuildScreenFit(SceneContext& ctx);
void MeasureScreenFit(Scene& scene);

void RegisterFarmTemplates(Application& app);
void RegisterStoreTemplates(Application& app);
void RegisterBarTemplates(Application& app);
void RegisterEventsTemplates(Application& app);

}  // namespace vt
