/*
 * Works out afresh on every update which one object should glow, from the saved tutorial index and
 * from whether the arrow or hand is showing. Both components start from no target and pass the
 * result to a GlowSwitch, which acts only on a change. A finished step therefore needs no message
 * of its own: its conditions stop holding and the glow goes.
 */
#include "scene/tutorial_glow.h"

#include <string>

#include "core/save_ranges.h"
#include "core/title_manager.h"
#include "core/user_data.h"
#include "presentation/farm_guidance.h"

namespace vt {
namespace {
// Adds the component on first use, so targets need no set-up of their own.
GlowObject& GlowOf(SceneObject& o) {
    if (auto* g = o.GetComponent<GlowObject>()) return *g;
    return *o.AddComponent<GlowObject>();
}
// The bar tutorial's step at the dressing.
constexpr int kBarTutorialDressing = 2;
}  // namespace

bool TutorialGlowAhead() {
    // Both indices only grow; their last values mean finished.
    return UserData::TutorialIndex() < save_range::kMaxTutorialIndex || UserData::TutorialBarIndex() < save_range::kMaxBarTutorialIndex;
}

void GlowSwitch::Light(SceneObject* target) {
    // Callers pass the target on each update; this return keeps an unchanged highlight from being
    // started again.
    if (target == lit_.Get()) return;
    if (SceneObject* old = lit_.Get()) GlowOf(*old).HighLight(false);
    if (target != nullptr) GlowOf(*target).HighLight(true);
    lit_ = target;
}

void TutorialGlow::Start() {
    // Without a TitleManager title_ stays empty, and Update treats the title as down.
    if (auto* title = GetScene().FindObjectOfType<TitleManager>(true)) title_ = &title->Object();
}

void TutorialGlow::Update() {
    SceneObject* target = nullptr;
    const bool titleUp = title_ && title_->ActiveInHierarchy();
    if (!titleUp && player && player->ArrowTut && player->ArrowTut->ActiveInHierarchy()) {
        const int i = GuidanceForStep(UserData::TutorialIndex()).arrowTarget;
        // An index outside the list, such as -1, leaves target null, which fades the old glow.
        if (i >= 0 && i < static_cast<int>(player->TargetTutorial.size()))
            target = player->TargetTutorial[static_cast<std::size_t>(i)].Get();
    }
    glow_.Light(target);
}

void TutorialGlow::Inspect(Inspector& out) const { out.Field("target", glow_.Lit() ? glow_.Lit()->Name() : std::string()); }

void BarTutorialGlow::Update() {
    SceneObject* target = nullptr;
    // The first bottle with a visible hand wins.
    if (decor && UserData::TutorialBarIndex() == kBarTutorialDressing)
        for (const Ref<DecoreBottle>& b : decor->bottles)
            if (b && b->handTut && b->handTut->ActiveInHierarchy()) {
                // The body, not the hand that points at it.
                target = b->Object().FindChild(b->Object().Name() + ".model");
                break;
            }
    glow_.Light(target);
}

void BarTutorialGlow::Inspect(Inspector& out) const { out.Field("target", glow_.Lit() ? glow_.Lit()->Name() : std::string()); }

}  // namespace vt
