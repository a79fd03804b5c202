#pragma once
// Gift boxes: from game level 2 a box may lie at one of nine spots when the
// store is entered. Walking into it opens a pop-up that trades a rewarded ad
// for three minutes of a security guard or of a store-wide speed-up, shown by
// a countdown with the boost's icon.
#include <string>

#include "core/game_manager.h"
#include "core/settings_store_utility.h"
#include "core/singleton_component.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vt {

class GiftBoxManager;
class PlayerStore;
class TheSecurity;

class GiftBox : public Component {
public:
    Ref<GiftBoxManager> giftBoxManager;
    bool wasShowPopup = false;

    // The store player walked into the box: once per appearance.
    void ShowPopup();
    // Lays the box at a spot, full size, untouched.
    void Appear(const glm::vec3& localPosition);
    void Inspect(Inspector& out) const override;
};

class GiftBoxManager : public SingletonComponent<GiftBoxManager> {
public:
    static constexpr const char* kOfferTimeKey = "KEY_SO_PEC_SI_AL_OP_PHO";
    // Seconds a box waits on the floor and before the next one may come.
    static constexpr float kBoxSeconds = 30.0f;

    Ref<GiftBox> giftBox;
    Ref<PlayerStore> playerStore;
    Ref<SceneObject> giftPopupUI;
    Ref<SceneObject> policeGroup, speedUpGroup;
    Ref<SceneObject> timeGroup;  // the countdown, slid in while an offer runs
    Ref<UILabel> timeText;
    Ref<UISprite> offerIcon;
    Ref<TweenScale> offerIconScale;
    Ref<TweenPosition> timeGroupMoving;
    bool isCallSecurity = false;
    bool needShowGift = true;
    Ref<TheSecurity> theSecurity;
    Ref<ParticleEffect> showSecurityEffect;
    DateTime lastFeedTime;
    int WaitingTime = 180;
    bool isWaitingDone = false;
    bool isStartOffer = false;

    void Start() override;
    void Update() override;
    void Inspect(Inspector& out) const override;

    void SwitchScene(GameManager::SceneType type);
    void OpenPopup();
    void OnButtonOKClicked();
    void OnClosePopupClicked();
    void CallbackSuccess(bool isSuccess);
    // Seconds left of the running offer (0 when none runs).
    int Remaining() const { return remaining_; }

private:
    void CallNextGift();
    void ClosePopup();
    void StartOffer();
    void EndOffer();
    void HideBox();
    void TouchedGiftBox(SceneObject* touched);
    double SecondsSinceStart();

    int remaining_ = 0;
    double elapsedSeen_ = 0.0;
    bool waitingForAd_ = false;
    Connection rewardVideoComplete_;  // while the gift's ad is up
};

}  // namespace vt
