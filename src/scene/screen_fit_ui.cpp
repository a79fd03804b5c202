// Fitting the head-up display and the pop-ups to the screen: the notch and
// home-indicator bands of tall phones, and screens narrower than the 640-unit
// width the layout was drawn for.
#include "presentation/screen_fit.h"
#include "scene/scene_context.h"

namespace vt {
namespace {

std::vector<Ref<SceneObject>> ChildrenOf(const SceneObject& o) {
    std::vector<Ref<SceneObject>> out;
    for (SceneObject* c : o.Children()) out.emplace_back(c);
    return out;
}

}  // namespace

void BuildScreenFit(SceneContext& ctx) {
    // The top bar steps down below the notch, the bottom bar up off the home
    // indicator; both shrink when the screen is too narrow for them.
    if (SceneObject* top = ctx.canvas->FindChild("HUD.Top")) {
        top->AddComponent<TopBarIphoneX>()->ListObject = ChildrenOf(*top);
        top->AddComponent<SafeAreaFit>();
    }
    if (SceneObject* bottom = ctx.canvas->FindChild("HUD.Bottom")) {
        bottom->AddComponent<TopBarIphoneX>()->ListObjectMoveUpHalf = ChildrenOf(*bottom);
        bottom->AddComponent<SafeAreaFit>();
    }
    // The title's settings button has its own bar (it makes room for the notch itself).
    if (SceneObject* menu = ctx.canvas->FindChild("TitleManager.menu")) menu->AddComponent<SafeAreaFit>();
    if (SceneObject* stock = ctx.root->FindDescendant("StoreItemAmountManager.anchor")) stock->AddComponent<SafeAreaFit>();
    // The level-up pop-up has no backdrop: it fits as a whole.
    if (SceneObject* levelUp = ctx.canvas->FindChild("LevelUpManager")) levelUp->AddComponent<SafeAreaFit>();
}

void MeasureScreenFit(Scene& scene) {
    for (SafeAreaFit* fit : scene.FindObjectsOfType<SafeAreaFit>(true)) {
        fit->MeasureContent();
        fit->Apply();
    }
}

}  // namespace vt
