// Fitting the head-up display and the pop-ups to the screen: the notch and
// home-indicator bands of tall phones, and screens narrower than the 640-unit
// width the layout was drawn for.
#include "presentation/edge_marker.h"
#include "presentation/popup_view.h"
#include "presentation/screen_fit.h"
#include "scene/scene_context.h"

namespace vt {
namespace {

std::vector<Ref<SceneObject>> ChildrenOf(const SceneObject& o) {
    std::vector<Ref<SceneObject>> out;
    for (SceneObject* c : o.Children()) out.emplace_back(c);
    return out;
}

bool HasFit(const SceneObject& o) {
    if (o.GetComponent<SafeAreaFit>() != nullptr) return true;
    for (const SceneObject* c : o.Children())
        if (HasFit(*c)) return true;
    return false;
}

}  // namespace

void BuildScreenFit(SceneContext& ctx) {
    // The top bars step down below the notch, the bottom bars up off the home
    // indicator; all of them shrink when the screen is too narrow for them.
    for (const char* name : {"HUD.Top", "BarUI.Top"})
        if (SceneObject* top = ctx.root->FindDescendant(name)) {
            top->AddComponent<TopBarIphoneX>()->ListObject = ChildrenOf(*top);
            top->AddComponent<SafeAreaFit>();
        }
    for (const char* name : {"HUD.Bottom", "BarUI.Bottom"})
        if (SceneObject* bottom = ctx.root->FindDescendant(name)) {
            bottom->AddComponent<TopBarIphoneX>()->ListObjectMoveUpHalf = ChildrenOf(*bottom);
            bottom->AddComponent<SafeAreaFit>();
        }
    // The title's settings button has its own bar (it makes room for the notch itself).
    for (const char* name : {"TitleManager.menu", "StoreItemAmountManager.anchor"})
        if (SceneObject* group = ctx.root->FindDescendant(name)) group->AddComponent<SafeAreaFit>();
    // The guide arrows' edge markers keep off the head-up display.
    std::vector<Ref<SceneObject>> hud;
    for (const char* name : {"HUD.Top", "HUD.Bottom", "TitleManager.menu", "StoreItemAmountManager.anchor", "GameManager.dragTUT"})
        if (SceneObject* group = ctx.root->FindDescendant(name)) hud.emplace_back(group);
    for (EdgeMarker* marker : ctx.scene.FindObjectsOfType<EdgeMarker>(true)) {
        marker->keepClearOf = hud;
        marker->bottomReserve = kBannerHeight;
    }
    // A pop-up without a body of its own (no full-screen veil to keep out of
    // the fit, or one tall enough to cover the screen when shrunk) fits as a whole.
    for (PopupView* popup : ctx.scene.FindObjectsOfType<PopupView>(true))
        if (!HasFit(popup->Object())) popup->Object().AddComponent<SafeAreaFit>();
}

void MeasureScreenFit(Scene& scene) {
    for (SafeAreaFit* fit : scene.FindObjectsOfType<SafeAreaFit>(true)) {
        fit->MeasureContent();
        fit->Apply();
    }
}

}  // namespace vt
