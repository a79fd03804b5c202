/*
 * Mirrors the simulated ad network onto widgets. Update asks the network on each frame what is
 * shown and rewrites the banner strip, the board, the title and the countdown from the answer, so
 * the component keeps no ad state of its own. The close button only sends an answer back.
 * InstallAdOverlay builds both groups hidden and hands their widgets to the component.
 */
#include "scene/ad_overlay.h"

#include <cmath>

#include "platform/device.h"
#include "platform/simulated_services.h"
#include "presentation/localized_text.h"
#include "scene/ui_builder.h"
#include "services/popup_view_ads.h"

namespace vt {
namespace {
// Above every pop-up of the game.
constexpr int kDepth = 500;

}  // namespace

void AdOverlay::Update() {
    SimulatedAdScreen* ads = SimulatedAds();
    const ShownAd shown = ads ? ads->Shown() : ShownAd{};
    if (bannerStrip) {
        bannerStrip->SetActive(ads != nullptr && ads->BannerVisible());
        // The banner sits at the bottom of the safe area, as wide as the screen.
        const UiRect safe = SafeAreaRect();
        // safe.min.y is the lower edge, so half the strip's height is added to get its centre: the
        // strip then rests on that edge.
        bannerStrip->SetLocalPosition({0.0f, safe.min.y + kBannerHeight * 0.5f, 0.0f});
        if (bannerBack) bannerBack->SetSize({safe.Size().x - 2.0f, kBannerHeight});
    }
    if (!adGroup) return;
    // Set before the early return, so the board goes away once the network shows nothing.
    adGroup->SetActive(shown.kind != ShownAdKind::None);
    if (shown.kind == ShownAdKind::None) return;
    const bool rewarded = shown.kind == ShownAdKind::Rewarded;
    SetLocalizedText(titleLabel, rewarded ? "ad.rewarded" : "ad.interstitial");
    if (countdownLabel) {
        // Rounded up, so 0 appears only when the wait is over: of 5 seconds, 0.2 shown leaves 4.8
        // and reads 5, while 4.3 shown reads 1. The max holds it at 0 afterwards.
        const int left = static_cast<int>(std::ceil(std::max(0.0, ads->RewardAfterSeconds() - shown.seconds)));
        // An interstitial counts its seconds down once; a rewarded ad counts to its reward.
        if (!rewarded)
            SetPlainText(countdownLabel.Get(), left > 0 ? std::to_string(left) : std::string());
        else if (shown.rewardEarned)
            SetLocalizedText(countdownLabel, "ad.earned");
        else
            SetLocalizedText(countdownLabel, "ad.reward_in", {std::to_string(left)});
    }
}

void AdOverlay::OnButtonCloseClicked() {
    // Nothing is hidden here; Update does that when the network stops reporting an ad.
    if (SimulatedAdScreen* ads = SimulatedAds()) ads->Answer(AdAnswer::Close);
}

void InstallAdOverlay(Scene& scene) {
    UiBuilder ui(scene);
    SceneObject* canvas = ui.Canvas(nullptr, "AdOverlay");
    canvas->SetPersistent(true);
    auto* overlay = canvas->AddComponent<AdOverlay>();

    SceneObject* ad = ui.Panel(canvas, "AdOverlay.adGroup", {0, 0}, {2000, 1136}, kDepth);
    UISprite* veil = ui.Sprite(ad, "AdOverlay.veil", "popup_veil", {0, 0}, {4000, 4000}, 0);
    veil->SetColor({0.08f, 0.06f, 0.04f, 0.92f});
    veil->blocksTouches = true;
    ui.Sprite(ad, "AdOverlay.board", "popup_frame", {0, 0}, {600, 820}, 1);
    overlay->titleLabel = ui.Label(ad, "AdOverlay.titleLabel", TextKey{"ad.interstitial"}, {0, 300}, 64, 2, 540);
    ui.Sprite(ad, "AdOverlay.picture", "icon_1", {0, 40}, {260, 260}, 2);
    overlay->countdownLabel = ui.Label(ad, "AdOverlay.countdownLabel", "5", {0, -220}, 44, 2);
    SceneObject* close = ui.Button(ad, "AdOverlay.OnButtonCloseClicked", "btn_close", "", {-250, 360}, {90, 90}, 3);
    close->GetComponent<UIButton>()->onClick.Add(overlay, &AdOverlay::OnButtonCloseClicked);
    overlay->adGroup = ad;
    ad->SetActive(false);

    // One depth below the board, so a full-screen ad covers the banner. The position is a first
    // guess that Update replaces.
    SceneObject* strip = ui.Panel(canvas, "AdOverlay.bannerStrip", {0, -568 + kBannerHeight * 0.5f}, {640, kBannerHeight}, kDepth - 1);
    UISprite* back = ui.Sprite(strip, "AdOverlay.bannerBack", "popup_veil", {0, 0}, {640, kBannerHeight}, 0);
    overlay->bannerBack = back;
    back->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    UILabel* label = ui.Label(strip, "AdOverlay.bannerLabel", TextKey{"ad.banner"}, {0, 0}, 34, 1);
    label->SetColor({0.35f, 0.35f, 0.35f, 1.0f});
    overlay->bannerStrip = strip;
    strip->SetActive(false);
}

}  // namespace vt
