#pragma once
// The plant on a land tile: the sown seed, the young plant and the ripe plant.
#include "core/field_type.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace vt {

class TheSeed : public Component {
public:
    Ref<SceneObject> seed;
    Ref<SceneObject> littleTree;
    Ref<SceneObject> growUpTree;
    FieldType seedType = FieldType::Potato;

    void OnEnable() override;
    void OnDisable() override;
    Sequence SeedingSeq();
    Sequence GrowUpSeq();
    void Seeding();
    void GrowingUp();
    void ForceShowLitteTree();
    void ForceGrowUp();
    // Harvest: counts the yield into the worker's count and may throw a produce.
    void Clearing(FieldType type, bool isStaff);
    void Inspect(Inspector& out) const override;

private:
    float S() const;
    // Shows the plant its tile's state asks for, after an interrupted growth.
    void Snap();
    int growing_ = 0;        // sequences running
    bool interrupted_ = false;
};

// A particle effect that scene animations may play when seeds go in.
class SeedingEffect : public Component {
public:
    Ref<ParticleEffect> effect;
    void PlaySeeding() {
        if (effect) effect->Play();
    }
};

}  // namespace vt
