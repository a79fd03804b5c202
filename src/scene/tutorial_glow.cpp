#include "scene/tutorial_glow.h"

#include "core/title_manager.h"
#include "core/user_data.h"
#include "presentation/farm_guidance.h"

namespace vt {
namespace {
GlowObject& GlowOf(SceneObject& o) {
    if (auto* g = o.GetComponent<GlowObject>()) return *g;
    return *o.AddComponent<GlowObject>();
}
}  // namespace

void TutorialGlow::Start() {
    if (auto* title = GetScene().FindObjectOfType<TitleManager>(true)) title_ = &title->Object();
}

void TutorialGlow::Update() {
    SceneObject* target = nullptr;
    const bool titleUp = title_ && title_->ActiveInHierarchy();
    if (!titleUp && player && player->ArrowTut && player->ArrowTut->ActiveInHierarchy()) {
        const int i = GuidanceForStep(UserData::TutorialIndex()).arrowTarget;
        if (i >= 0 && i < static_cast<int>(player->TargetTutorial.size()))
            target = player->TargetTutorial[static_cast<std::size_t>(i)].Get();
    }
    if (target == lit_.Get()) return;
    if (SceneObject* old = lit_.Get()) GlowOf(*old).HighLight(false);
    if (target != nullptr) GlowOf(*target).HighLight(true);
    lit_ = target;
}

void TutorialGlow::Inspect(Inspector& out) const { out.Field("target", lit_ ? lit_->Name() : std::string()); }

}  // namespace vt
