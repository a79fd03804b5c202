// The ad pieces of the screen: the bar's early-entry pop-up and the
// banner-sized spacers at the top and bottom.
#include "platform/device.h"
#include "presentation/popup_view.h"
#include "scene/scene_context.h"
#include "services/popup_view_ads.h"
#include "store/player_store.h"

namespace vt {
namespace {
void BuildPopupViewAds(SceneContext& ctx) {
    UiBuilder& ui = ctx.ui;
    SceneObject* popup = ui.Panel(ctx.canvas, "PopupViewAds", {0, 0}, {2000, 1136}, 55);
    popup->AddComponent<PopupView>();
    auto* view = popup->AddComponent<PopupViewAds>();
    SceneObject* main = ui.Panel(popup, "PopupViewAds.mainChild", {0, 0}, {560, 520}, 55);
    UISprite* veil = ui.Sprite(main, "PopupViewAds.veil", "popup_veil", {0, 0}, {2000, 3000}, -1);
    veil->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    veil->blocksTouches = true;
    ui.Sprite(main, "PopupViewAds.frame", "popup_frame", {0, 0}, {560, 520});
    ui.Label(main, "PopupViewAds.title", TextKey{"bar_offer.title"}, {0, 180}, 48, 2, 480);
    ui.Label(main, "PopupViewAds.body", TextKey{"bar_offer.body"}, {0, 40}, 30, 2, 480);
    SceneObject* watch = ui.Button(main, "PopupViewAds.OnButtonViewAds", "btn_get", TextKey{"bar_offer.watch"}, {0, -140}, {300, 100}, 3);
    watch->GetComponent<UIButton>()->onClick.Add(view, &PopupViewAds::OnButtonViewAds);
    SceneObject* close =
        ui.Button(main, "PopupViewAds.OnButtonClosePopupClick", "btn_close", "", {230, 210}, {80, 80}, 3);
    close->GetComponent<UIButton>()->onClick.Add(view, &PopupViewAds::OnButtonClosePopupClick);
    view->mainChild = main;
    if (SceneObject* player = ctx.scene.Find("PlayerStore", true)) view->playerStore = player->GetComponent<PlayerStore>();
    popup->SetActive(false);
}

void BuildBannerSpacers(SceneContext& ctx) {
    // Empty bars the height of a banner, which draw nothing: panels that hold
    // the place a banner takes at the screen's edges.
    SceneObject* top = ctx.ui.Anchor(ctx.canvas, "TopBanner", UIAnchor::Side::Top, {0, -BannerCentreFromTop()});
    ctx.ui.Panel(top, "TopBanner.bar", {0, 0}, {600, kBannerHeight});
    top->AddComponent<TopBanner>();
    SceneObject* bottom = ctx.ui.Anchor(ctx.canvas, "BotBanner", UIAnchor::Side::Bottom, {0, BannerCentreFromBottom()});
    ctx.ui.Panel(bottom, "BotBanner.bar", {0, 0}, {600, kBannerHeight});
    bottom->AddComponent<BotBanner>();
}
}  // namespace

void BuildAdsContent(SceneContext& ctx) {
    BuildPopupViewAds(ctx);
    BuildBannerSpacers(ctx);
}

}  // namespace vt
