#include "bar/cookers.h"

#include <algorithm>

#include "bar/bar_manager.h"
#include "bar/bar_rules.h"
#include "bar/cutting_board.h"
#include "bar/food_review.h"
#include "bar/player_bar.h"
#include "core/custom_vibration.h"
#include "core/define.h"
#include "core/game_manager.h"
#include "core/se_manager.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "presentation/camera_switcher.h"
#include "presentation/localization.h"

namespace vt {
namespace {

void Show(const Ref<SceneObject>& o, bool value) {
    if (o) o->SetActive(value);
}

std::string Text(const char* key) { return Localization::Text(key); }

}  // namespace

void CookerBase::ShowEffects(bool heat, bool success, bool failure) {
    const bool shown[3] = {heat, success, failure};
    for (std::size_t i = 0; i < NewEffectList.size() && i < 3; ++i) Show(NewEffectList[i], shown[i]);
}

bool CookerBase::EffectShown(std::size_t i) const {
    return i < NewEffectList.size() && NewEffectList[i] && NewEffectList[i]->ActiveSelf();
}

void CookerBase::Activate(bool value) {
    auto* bar = BarManager::InstanceIfAny();
    if (value) {
        active_ = true;
        Show(fillGroup, true);
        if (bar) {
            bar->ShowWorkingName(true, StepName());
            bar->ShowGuide(true, Guide());
        }
        OnActivated(true);
        return;
    }
    active_ = false;
    Show(fillGroup, false);
    if (bar) bar->ShowWorkingName(false, StepName());
    Object().SetPosition(restPosition_);
    Object().SetLocalEulerAngles(glm::vec3(0.0f));
    OnActivated(false);
    cursorX = cursorXUpdate = kCursorStart;
    goodTiming = 0.0f;
    if (fillCursor) {
        glm::vec3 p = fillCursor->LocalPosition();
        p.x = kCursorStart;
        fillCursor->SetLocalPosition(p);
    }
}

void CookerBase::Update() {
    if (!active_) return;
    const float dt = Time::DeltaTime();
    auto* bar = BarManager::InstanceIfAny();
    if (Input::GetMouseButton(0)) {
        if (goodTiming > 2.5f) {
            CustomVibration::Do(EVibrationType::Success);
            ShowEffects(false, true, false);
            MoveToBowlTarget();
            SEManager::PlayIfAny("buble02");
            return;
        }
        if (cursorX < 188.0f) cursorX += 200.0f * dt;
        if (bar) bar->ShowGuide(false, "");
        if (cursorX > 185.0f) {
            ShowEffects(false, false, true);
            CustomVibration::Do(EVibrationType::Failed);
            SEManager::PlayIfAny("Failed");
            MoveToBowlTarget();
        } else if (cursorX > -30.0f) {
            goodTiming += dt;
            ShowEffects(true, false, false);
            if (tweenRotation) tweenRotation->SetEnabled(true);
            if (limitHapticTime < 0.0f) {
                limitHapticTime = 0.1f;
                CustomVibration::Do(EVibrationType::VibrateSuperLight_Peek);
            }
            isActiveSE = true;
        }
        limitHapticTime -= dt;
    } else if (cursorX > kCursorStart) {
        cursorX -= 150.0f * dt;
    }
    if (isActiveSE && cursorX > kCursorStart) {
        limitSETime -= dt;
        if (limitSETime < 0.0f) {
            limitSETime = 1.0f;
            SEManager::PlayIfAny("SE_steam");
        }
    }
    cursorXUpdate += (cursorX - cursorXUpdate) * std::min(1.0f, 25.0f * dt);
    if (fillCursor) {
        glm::vec3 p = fillCursor->LocalPosition();
        p.x = cursorXUpdate;
        fillCursor->SetLocalPosition(p);
    }
}

void CookerBase::MoveToBowlTarget() {
    // One end per step: a success and a done button in one frame score once.
    if (pouring_) return;
    isActiveSE = false;
    limitSETime = 0.0f;
    active_ = false;
    if (tweenRotation) tweenRotation->SetEnabled(false);
    const float shown = fillCursor ? fillCursor->LocalPosition().x : cursorXUpdate;
    Score() += bar::GaugePoints(shown);
    if (auto* bar = BarManager::InstanceIfAny()) bar->HideAllButtonDone();
    OnMiniGameEnd();
    pouring_ = true;
    StartSequence(Pour());
}

int& CookerBase::ScoreOf(int PlayerBar::*field) {
    static int none = 0;  // no player: the points go nowhere
    auto* p = PlayerBar::Instance();
    return p != nullptr ? p->*field : none;
}

void CookerBase::PathTo(const std::vector<Ref<SceneObject>>& targets) {
    std::vector<glm::vec3> points;
    for (const auto& t : targets)
        if (t) points.push_back(t->LocalPosition());
    if (!points.empty()) Tweens::LocalPath(Object(), points, movingSpeed, PathType::Linear);
}

void CookerBase::RotateToBowl(float duration, float delay) {
    Object().SetLocalEulerAngles(glm::vec3(0.0f));
    Tween t = Tweens::LocalRotate(Object(), bowlAngle, duration);
    if (delay > 0.0f) t.SetDelay(delay);
}

Sequence CookerBase::Pour() {
    co_await Wait(1.35f);
    OnPourStart();
    if (cameraSwitcher) cameraSwitcher->ChangeToBowl();
    Show(fillGroup, false);
    SwingToBowl();
    co_await Wait(movingSpeed);
    Show(fastZone, true);
    SEManager::PlayIfAny("se_maoudamashii_se_sound12");
    if (bowlManager) {
        if (EffectShown(2)) bowlManager->ActiveFailedEffect();
        else if (EffectShown(1)) bowlManager->ActiveNormalEffect();
    }
    if (bowl)
        for (SceneObject* piece : BodiesUnder(Object(), "FruitPrepareCut"))
            if (piece->GetComponent<MeshRenderer>() != nullptr) piece->SetParent(bowl.Get(), true);
    co_await Wait(1.5f);
    if (bowl) SettlePieces(*bowl);
    OnPourEnd();
    Show(fastZone, false);
    ShowEffects(false, false, false);
    pouring_ = false;
    Activate(false);
    auto* bar = BarManager::InstanceIfAny();
    if (bar == nullptr || !BarManager::InBar()) co_return;
    if (bar->CookingIndex == 2 || (bar->CookingIndex == 1 && !bar->NeedCheckFullScore())) {
        bar->ShowDecor();
        bar->ShowWorkingName(true, Text("bar.decor"));
    } else {
        bar->NextTask();
        if (auto* player = PlayerBar::InstanceIfAny()) player->BackToBasic();
    }
}

void CookerBase::ForceReset() {
    // A pour still running belongs to the visit being left.
    StopAllSequences();
    pouring_ = false;
    for (SceneObject* o : BodiesUnder(Object(), "")) Destroy(o);
    Show(fastZone, false);
    ShowEffects(false, false, false);
    OnPourEnd();
    Activate(false);
}

void CookerBase::Inspect(Inspector& out) const {
    out.Field("active", active_);
    out.Field("pouring", pouring_);
    out.Field("cursorX", cursorX);
    out.Field("cursorXUpdate", cursorXUpdate);
    out.Field("goodTiming", goodTiming);
    out.Field("pieces", static_cast<int>(BodiesUnder(Object(), "FruitPrepareCut").size()));
}

// ---------------------------------------------------------------- the three

int& BoilManager::Score() { return ScoreOf(&PlayerBar::BoilScore); }
std::string BoilManager::StepName() const { return Text("bar.boil"); }
std::string BoilManager::Guide() const { return Text("bar.boil_guide"); }
void BoilManager::SwingToBowl() {
    PathTo(bowlTargets);
    RotateToBowl(movingSpeed * 0.5f, movingSpeed * 0.5f);
}

int& SteamManager::Score() { return ScoreOf(&PlayerBar::SteamScore); }
std::string SteamManager::StepName() const { return Text("bar.steam"); }
std::string SteamManager::Guide() const { return Text("bar.steam_guide"); }
void SteamManager::SwingToBowl() {
    PathTo(steamTargets);
    RotateToBowl(movingSpeed * 0.5f, movingSpeed * 0.5f);
}
void SteamManager::OnActivated(bool value) {
    Show(lid, value);
    if (!value) return;
    if (theNutPos) theNutPos->PlayForward();
    if (theNutRot) theNutRot->PlayForward();
}
void SteamManager::OnMiniGameEnd() {
    if (theNutPos) theNutPos->PlayReverse();
    if (theNutRot) theNutRot->PlayReverse();
}
void SteamManager::OnPourStart() { Show(lid, false); }

int& PanManager::Score() { return ScoreOf(&PlayerBar::FryScore); }
std::string PanManager::StepName() const { return Text("bar.fry"); }
std::string PanManager::Guide() const { return Text("bar.fry_guide"); }
void PanManager::SwingToBowl() {
    if (panTarget) Tweens::LocalMove(Object(), panTarget->LocalPosition(), movingSpeed);
    RotateToBowl(movingSpeed, 0.0f);
}
void PanManager::OnPourStart() { Show(locker, false); }
void PanManager::OnPourEnd() { Show(locker, true); }

}  // namespace vt
