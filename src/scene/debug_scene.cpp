// The test buttons down the left edge, present only with --debug.
#include "core/debug_tools.h"
#include "scene/scene_context.h"

namespace vt {
namespace {

// Makes one 150 by 56 button under parent and puts a T on that same object. The T is returned so
// the caller can fill in its fields.
template <typename T>
T* DebugButtonAt(UiBuilder& ui, SceneObject* parent, const std::string& name, const char* key, float y) {
    SceneObject* b = ui.Button(parent, name, "btn_upgrade", TextKey{key}, {0, y}, {150, 56}, 30);
    return b->AddComponent<T>();
}

// Relies on the caption object being named after its button: for "DebugGameLevel" it looks up
// "DebugGameLevel.caption". Gives null if no such descendant exists or it carries no UILabel.
UILabel* CaptionOf(Component& button) {
    SceneObject* caption = button.Object().FindDescendant(button.Object().Name() + ".caption");
    return caption ? caption->GetComponent<UILabel>() : nullptr;
}

}  // namespace

void BuildDebugTools(SceneContext& ctx) {
    if (!DebugTools::Enabled()) return;
    UiBuilder& ui = ctx.ui;
    SceneObject* column = ui.Anchor(ctx.canvas, "Debug", UIAnchor::Side::Left, {90, 180});
    // Rows step down by 64, so buttons 56 high keep a gap of 8; a new row would go at -384.
    DebugButtonAt<DebugAddCoin>(ui, column, "DebugAddCoin", "debug.add_coin", 0);
    auto* level = DebugButtonAt<DebugGameLevel>(ui, column, "DebugGameLevel", "hud.game_level", -64);
    level->myLabel = CaptionOf(*level);
    DebugButtonAt<DebugButtonResetAll>(ui, column, "DebugButtonResetAll", "debug.reset", -128);
    DebugButtonAt<DebugButtonUnlockAll>(ui, column, "DebugButtonUnlockAll", "debug.unlock", -192);
    auto* parameter = DebugButtonAt<DebugSettingParameter>(ui, column, "DebugSettingParameter", "debug.parameter", -256);
    parameter->buttonLablel = CaptionOf(*parameter);
    DebugButtonAt<HideDebugButton>(ui, column, "HideDebugButton", "debug.hide", -320);

    // The parameter panel's contents are tuning values; it only shows.
    UISprite* panel = ui.Sprite(ctx.canvas, "DebugSettingParameter.Parameter", "popup_frame", {0, 0}, {480, 360}, 35);
    ui.Label(&panel->Object(), "DebugSettingParameter.Parameter.title", TextKey{"debug.parameter"}, {0, 130}, 40, 36, 420);
    // Hidden from the start. The panel hangs from the canvas, not the column, so the component
    // needs the reference set below to reach it.
    panel->Object().SetActive(false);
    parameter->Parameter = &panel->Object();
}

}  // namespace vt
