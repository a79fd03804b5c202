#include "bar/cutting_board.h"

#include "bar/bar_manager.h"
#include "core/se_manager.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace vt {

std::vector<SceneObject*> BodiesUnder(SceneObject& root, const std::string& tag) {
    std::vector<SceneObject*> out;
    for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>(true)) {
        SceneObject& o = body->Object();
        if (&o == &root || o.IsDestroyed()) continue;
        if (tag.empty() || o.Tag() == tag) out.push_back(&o);
    }
    return out;
}

void SettlePieces(SceneObject& container) {
    for (SceneObject* piece : BodiesUnder(container, "FruitPrepareCut"))
        if (auto* body = piece->GetComponent<Rigidbody>()) body->Sleep();
}

void FastZone::OnTriggerStay(Collider& other) {
    Rigidbody* body = other.AttachedRigidbody();
    if (body == nullptr || !d0 || !d1) return;
    const glm::vec3 along = d1->Position() - d0->Position();
    const float len = glm::length(along);
    if (len < 1e-6f) return;
    body->SetVelocity(forceValue * along / len);
}

void CuttingBoard::Start() {
    firstPosition = Object().Position();
    firstAngle = Object().LocalEulerAngles();
}

void CuttingBoard::MoveToDryTarget() { Journey(dryTargets, dryAngle, dryPan, false); }
void CuttingBoard::MoveToBoilTarget() { Journey(boilTargets, boilAngle, boil, false); }
void CuttingBoard::MoveToSteamTarget() { Journey(steamTargets, steamAngle, steam, true); }
void CuttingBoard::MoveToBowlTarget() { Journey(bowlTargets, bowlAngle, bowl, false); }

void CuttingBoard::Journey(const std::vector<Ref<SceneObject>>& targets, const glm::vec3& angle,
                           const Ref<SceneObject>& container, bool lateRotation) {
    std::vector<glm::vec3> points;
    for (const auto& t : targets)
        if (t) points.push_back(t->LocalPosition());
    if (!points.empty()) Tweens::LocalPath(Object(), points, movingSpeed, PathType::Linear);
    Object().SetLocalEulerAngles(glm::vec3(0.0f));
    Tween turn = Tweens::LocalRotate(Object(), angle, lateRotation ? movingSpeed * 0.5f : movingSpeed);
    if (lateRotation) turn.SetDelay(movingSpeed * 0.5f);
    StartSequence(HandOver(container));
}

Sequence CuttingBoard::HandOver(Ref<SceneObject> container) {
    co_await Wait(movingSpeed);
    if (lockedCollider) lockedCollider->SetActive(false);
    SEManager::PlayIfAny("SE_Select_Vege");
    if (fastZone) fastZone->SetActive(true);
    if (container)
        for (SceneObject* piece : BodiesUnder(Object(), "FruitPrepareCut")) piece->SetParent(container.Get(), true);
    co_await Wait(2.0f);
    if (fastZone) fastZone->SetActive(false);
    if (container) SettlePieces(*container);
    if (auto* bar = BarManager::InstanceIfAny()) {
        const int row = bar->CookingIndex;
        const int cook = row >= 0 && row < static_cast<int>(bar->CookTypeList.size()) ? bar->CookTypeList[row] : 0;
        if (cook == 3) bar->SetSteamActive(true);
        if (cook == 2) bar->SetPanActive(true);
        if (cook == 1) bar->SetBoilActive(true);
    }
    BackToFirstPosition();
}

void CuttingBoard::BackToFirstPosition() {
    Tweens::Kill(Object());
    Object().SetPosition(firstPosition);
    Object().SetLocalEulerAngles(firstAngle);
    if (knifeMoving) {
        if (auto* tween = knifeMoving->GetComponent<UITweener>()) tween->ResetToBeginning();
        knifeMoving->SetActive(false);
    }
    if (lockedCollider) lockedCollider->SetActive(true);
}

void CuttingBoard::ForceResetCuttingBoard() {
    StopAllSequences();
    for (SceneObject* o : BodiesUnder(Object(), "")) Destroy(o);
    // Whole produce on the board has no body yet; it goes too.
    for (SceneObject* child : Object().Children())
        if (child->Tag() == "FruitPrepareCut") Destroy(child);
    if (fastZone) fastZone->SetActive(false);
    BackToFirstPosition();
}

int CuttingBoard::PieceCount() const {
    int n = 0;
    for (SceneObject* child : Object().Children())
        if (child->Tag() == "FruitPrepareCut" && !child->IsDestroyed()) ++n;
    return n;
}

}  // namespace vt
