/*
 * Runs the cutting step from the blade's side: touches fill a progress bar, and touched pieces are
 * sliced in two. The trigger callbacks count each touch and keep triggerHitList up to date, and
 * Update then cuts whatever is on that list along the blade's plane. Both halves become tagged
 * bodies themselves, so they can be touched, counted and cut again. Enabling the component starts
 * a fresh cut, and a nearly full bar starts the cooking step. PlayerBar reads lastFillAmount
 * afterwards for the cutting score.
 */
#include "bar/knife2.h"

#include <algorithm>

#include "bar/bar_manager.h"
#include "bar/bar_rules.h"
#include "bar/player_bar.h"
#include "core/define.h"
#include "platform/mesh.h"
#include "platform/mesh_slicer.h"
#include "presentation/localization.h"

namespace vt {

// Returns the crop as an int for indexing the per-crop arrays, or -1 when no word fits. The word
// may stand anywhere in the name, and the first match in table order wins.
int Knife2::CropInName(const std::string& name) {
    static constexpr std::array<std::pair<const char*, FieldType>, 10> kWords{{
        {"Tomato", FieldType::Tomato},
        {"Salad", FieldType::Salad},
        {"Potato", FieldType::Potato},
        {"Carrot", FieldType::Carrot},
        {"Avocado", FieldType::Avocado},
        {"PurpleOnion", FieldType::PurpleOnion},
        {"Burdock", FieldType::Burdock},
        {"LotusRoot", FieldType::LotusRoot},
        {"Pumpkin", FieldType::Pumpkin},
        {"Mushroom", FieldType::Mushroom},
    }};
    for (const auto& [word, crop] : kWords)
        if (name.find(word) != std::string::npos) return static_cast<int>(crop);
    return -1;
}

void Knife2::MakePieceBody(SceneObject& piece) {
    const auto* filter = piece.GetComponent<MeshFilter>();
    // Without a mesh the piece gets no collider, body or tag, so the blade's trigger ignores it.
    if (filter == nullptr || !filter->Mesh()) return;
    // Built while inactive, so the collider joins the world with its points.
    const bool wasActive = piece.ActiveSelf();
    piece.SetActive(false);
    piece.AddComponent<MeshCollider>()->SetPoints(filter->Mesh()->positions);
    auto* body = piece.AddComponent<Rigidbody>();
    body->SetMass(0.2f);
    // A heap of pieces settles only with a looser threshold than a single body.
    body->SetSleepThreshold(0.3f);
    // OnTriggerEnter tests this tag, and the bowl finds its pieces by it.
    piece.SetTag(kPieceTag);
    piece.SetActive(wasActive);
}

void Knife2::OnEnable() {
    cuttingCount = 0;
    lastFillAmount = 0.0f;
    triggerHitList.clear();
    if (fillSprite) {
        fillSprite->SetFillAmount(0.0f);
        fillSprite->Object().SetActive(true);
    }
    auto* player = PlayerBar::InstanceIfAny();
    // The number of touches needed depends on how many fruits were picked; without a player it is
    // worked out for none.
    TargetCutting = bar::CutTarget(player != nullptr ? player->countFruit : 0);
    if (auto* bar = BarManager::InstanceIfAny()) {
        bar->ShowGuide(true, Localization::Text("bar.swipe_guide"));
        bar->ShowWorkingName(true, Localization::Text("bar.cut"));
    }
}

// lastFillAmount is deliberately not cleared here: CookHandOver hides the knife group first and
// reads the value for the score afterwards. The next OnEnable sets it back to zero.
void Knife2::OnDisable() {
    if (fillSprite) fillSprite->Object().SetActive(false);
    triggerHitList.clear();
    if (auto* bar = BarManager::InstanceIfAny()) bar->ShowWorkingName(false, "");
}

void Knife2::OnTriggerEnter(Collider& other) {
    if (!IsActiveAndEnabled() || other.Tag() != kPieceTag) return;
    auto* bar = BarManager::InstanceIfAny();
    // The swipe guide has done its work once the first piece is touched.
    if (cuttingCount == 0 && bar != nullptr) bar->ShowGuide(false, "");
    // Counts touches, not pieces: one that leaves the blade and comes back counts again.
    ++cuttingCount;
    // With a target of 380, touch 96 is the first above a quarter and brings up the done button,
    // and touch 377 is the first above 0.99 and ends the cut.
    const float fill = std::clamp(static_cast<float>(cuttingCount) / TargetCutting, 0.0f, 1.0f);
    if (fillSprite) fillSprite->SetFillAmount(fill);
    lastFillAmount = fill;
    if (fill > 0.99f) {
        // Starting the count again keeps the next touch from starting the cooking step a second
        // time. The piece that filled the bar is not put on the list.
        cuttingCount = 0;
        if (bar != nullptr) bar->StartCookingStep();
        return;
    } else if (fill > 0.25f && bar != nullptr) {
        bar->ShowButtonCuttingDone();
    }
    SceneObject* piece = &other.AttachedObject();
    // One entry per piece, even when it enters again before an exit has removed it.
    if (std::find(triggerHitList.begin(), triggerHitList.end(), piece) == triggerHitList.end())
        triggerHitList.emplace_back(piece);
}

void Knife2::OnTriggerExit(Collider& other) {
    SceneObject* piece = &other.AttachedObject();
    // Also drops references that have gone empty, so pieces destroyed while touching do not pile
    // up.
    std::erase_if(triggerHitList, [piece](const Ref<SceneObject>& r) { return !r || r.Get() == piece; });
}

bool Knife2::Kes(SceneObject& obj, const Color& crossSection, std::vector<SceneObject*>& parts) {
    SliceOptions options;
    options.minThickness = minThickness;
    // The plane passes through the blade's position with the blade's up axis as its normal, so
    // turning the blade turns the cut. Without a hull, parts stays untouched.
    auto hull = SliceObject(obj, Object().Position(), Object().Up(), crossSection, options);
    if (!hull) return false;
    parts = {hull->CreateUpperHull(obj), hull->CreateLowerHull(obj)};
    return true;
}

void Knife2::Update() {
    limitTiming += Time::DeltaTime();
    // A cut sets limitTiming to zero. At a steady frame rate the next frame has 1.0 frame times
    // and waits, and the one after has 2.0 and may cut, so fresh halves get one frame of rest.
    if (limitTiming < 1.2f * Time::DeltaTime()) return;
    // A copy: cutting changes the list through the trigger callbacks.
    const std::vector<Ref<SceneObject>> touching = triggerHitList;
    for (const Ref<SceneObject>& ref : touching) {
        SceneObject* obj = ref.Get();
        if (obj == nullptr || obj->IsDestroyed()) continue;
        const int crop = CropInName(obj->Name());
        // A piece with no known crop takes the cut colour of the last known one, which mat holds.
        const Color section = crop >= 0 ? crossSections[static_cast<std::size_t>(crop)] : mat;
        std::vector<SceneObject*> parts;
        if (!Kes(*obj, section, parts)) continue;
        std::string name;
        if (crop >= 0) {
            mat = section;
            // Both halves take the crop's listed name instead of the old piece's name; halves of
            // an unknown crop get an empty one.
            name = std::string(kFieldTypeNames[static_cast<std::size_t>(crop)]);
            if (ParticleEffect* juice = particles[static_cast<std::size_t>(crop)].Get()) {
                juice->Object().SetPosition(obj->Position());
                juice->Play();
            }
        }
        for (SceneObject* part : parts) {
            if (part == nullptr) continue;
            part->SetName(name);
            // The halves stay under the old piece's parent, so whatever moves that parent carries
            // them too.
            part->SetParent(obj->Parent(), true);
            MakePieceBody(*part);
            limitTiming = 0.0f;
        }
        // Taken off the list before it is destroyed, without waiting for an exit callback.
        std::erase_if(triggerHitList, [obj](const Ref<SceneObject>& r) { return !r || r.Get() == obj; });
        Destroy(obj);
    }
}

void Knife2::Inspect(Inspector& out) const {
    out.Field("cuttingCount", cuttingCount);
    out.Field("lastFillAmount", lastFillAmount);
    out.Field("TargetCutting", TargetCutting);
    out.Field("touching", static_cast<int>(triggerHitList.size()));
}

}  // namespace vt
