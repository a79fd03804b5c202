#pragma once
// The cutting board's journeys to the cookers and the bowl, and the push zones
// that make pieces slide out of a tipped container.
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace vt {

class FastZone : public Component {
public:
    float forceValue = 3.0f;
    Ref<SceneObject> d0, d1;
    void OnTriggerStay(Collider& other) override;
};

class CuttingBoard : public Component {
public:
    Ref<SceneObject> dryPan, boil, steam, bowl;
    std::vector<Ref<SceneObject>> dryTargets, boilTargets, steamTargets, bowlTargets;
    glm::vec3 dryAngle{0.0f}, boilAngle{0.0f}, steamAngle{0.0f}, bowlAngle{0.0f};
    glm::vec3 firstPosition{0.0f}, firstAngle{0.0f};
    Ref<SceneObject> lockedCollider;
    Ref<SceneObject> fastZone;
    Ref<SceneObject> knifeMoving;
    float movingSpeed = 1.5f;

    void Start() override;
    void MoveToDryTarget();
    void MoveToBoilTarget();
    void MoveToSteamTarget();
    void MoveToBowlTarget();
    void BackToFirstPosition();
    void ForceResetCuttingBoard();
    // Pieces on the board now.
    int PieceCount() const;
    void Inspect(Inspector& out) const override { out.Field("pieces", PieceCount()); }

private:
    void Journey(const std::vector<Ref<SceneObject>>& targets, const glm::vec3& angle, const Ref<SceneObject>& container,
                 bool lateRotation);
    Sequence HandOver(Ref<SceneObject> container);
};

// Every scene object under `root` that has a physics body and the tag, or
// with an empty tag any body at all.
std::vector<SceneObject*> BodiesUnder(SceneObject& root, const std::string& tag);
// Puts the pieces that have come to a container to sleep: a heap of small hulls
// rocks on for a long time and costs every frame it does.
void SettlePieces(SceneObject& container);

}  // namespace vt
