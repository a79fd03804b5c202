#pragma once
// The cutting knife's blade: a trigger volume that counts every produce piece
// it touches and cuts each in two along its own plane.
#include <array>
#include <vector>

#include "core/field_type.h"
#include "platform/color.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vt {

class Knife2 : public Component {
public:
    static constexpr const char* kPieceTag = "FruitPrepareCut";
    Ref<UISprite> fillSprite;
    // Cut-face colour and juice burst per crop, in FieldType order.
    std::array<Color, 10> crossSections{};
    std::array<Ref<ParticleEffect>, 10> particles{};
    Color mat{1.0f, 1.0f, 1.0f, 1.0f};
    int cuttingCount = 0;
    float lastFillAmount = 0.0f;
    float TargetCutting = 380.0f;
    float limitTiming = 0.0f;
    std::vector<Ref<SceneObject>> triggerHitList;
    // Pieces thinner than this are not cut off.
    float minThickness = 0.1f;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Update() override;
    // Cuts `obj` by the blade's plane; false when no cut is made.
    bool Kes(SceneObject& obj, const Color& crossSection, std::vector<SceneObject*>& parts);
    void Inspect(Inspector& out) const override;

    // The crop named in a piece's name, in the order the words are tested.
    static int CropInName(const std::string& name);
    // A cut piece as a body: its convex hull and a rigid body.
    static void MakePieceBody(SceneObject& piece);
};

}  // namespace vt
