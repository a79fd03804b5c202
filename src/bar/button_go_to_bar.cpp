#include "bar/button_go_to_bar.h"

#include "bar/bar_rules.h"
#include "core/define.h"
#include "core/game_manager.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "farm/player.h"
#include "services/popup_view_ads.h"
#include "store/player_store.h"

namespace vt {

void ButtonGoToBar::Start() {
    if (auto* gm = GameManager::Instance()) Listen(gm->OnBarLeft, &ButtonGoToBar::ResetFromBegining);
    lastFeedTime = UserData::LoadTimeOfKey(kBonusKey);
    if (UserData::IsBarTutorial() == 1) {
        isWaitingDone = true;
        if (timeGroup) timeGroup->SetActive(false);
        if (handTut) handTut->SetActive(true);
        if (tutorialPop) tutorialPop->SetActive(true);
        FreezeCharacters(true);
    }
}

void ButtonGoToBar::FreezeCharacters(bool frozen) {
    if (Player* player = Player::InstanceIfAny()) player->SetIsOtherPopUp(frozen);
    if (playerStore) playerStore->SetIsOtherPopUp(frozen);
}

std::int64_t ButtonGoToBar::Remaining() const {
    // On the UTC clock: a clock moved across a time zone or a daylight-saving
    // change does not move the end of the wait. Counted in the date's own
    // ticks, as the gift box does, which span every date there is: a feed
    // time never saved (the earliest date) is simply long ago.
    const std::int64_t elapsed =
        (DateTime::UtcNow().Ticks() - lastFeedTime.ToUniversalTime().Ticks()) / DateTime::kTicksPerSecond;
    return bar::WaitRemaining(WaitingTime, elapsed);
}

void ButtonGoToBar::Update() {
    if (isWaitingDone) return;
    const std::int64_t remaining = Remaining();
    if (timeText) timeText->SetText(bar::WaitText(remaining));
    if (remaining <= 0) {
        isWaitingDone = true;
        if (buttonAnim) {
            buttonAnim->ResetToBeginning();
            buttonAnim->PlayForward();
        }
        if (timeGroup) timeGroup->SetActive(false);
    }
}

void ButtonGoToBar::OnClick() {
    ButtonAssistant::OnClick();
    if (!isWaitingDone) {
        if (popupViewAds) popupViewAds->Show();
        return;
    }
    if (UserData::IsBarTutorial() == 1) {
        UserData::SetIsBarTutorial(0);
        FreezeCharacters(false);
        if (handTut) handTut->SetActive(false);
        if (tutorialPop) tutorialPop->SetActive(false);
    }
    if (auto* gm = GameManager::Instance()) gm->OnButtonBarClick();
}

void ButtonGoToBar::ResetFromBegining() {
    isWaitingDone = false;
    if (timeGroup) timeGroup->SetActive(true);
    UserData::SaveTimeOfKey(kBonusKey, DateTime::UtcNow());
    lastFeedTime = UserData::LoadTimeOfKey(kBonusKey);
    if (timeText) timeText->SetText(bar::WaitText(Remaining()));
}

void ButtonGoToBar::Inspect(Inspector& out) const {
    out.Field("isWaitingDone", isWaitingDone);
    out.Field("remaining", static_cast<std::int64_t>(Remaining()));
}

}  // namespace vt
