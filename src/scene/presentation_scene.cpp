// Screen-level presentation: the title overlay over the farm, and the settings
// panel with its three toggles, help and close.
#include "core/game_manager.h"
#include "core/title_buttons.h"
#include "core/title_manager.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "presentation/camera_follow.h"
#include "presentation/popup_view.h"
#include "presentation/screen_fit.h"
#include "scene/scene_context.h"
#include "store/player_store.h"
#if __has_include("farm/player.h")
#include "farm/player.h"
#define VT_HAVE_FARMER 1
#endif

namespace vt {
namespace {

template <typename T, typename Caption>
T* AddButton(UiBuilder& ui, SceneObject* parent, const std::string& name, const std::string& sprite,
             const Caption& caption, glm::vec2 at, glm::vec2 size) {
    return ui.Button(parent, name, sprite, caption, at, size)->template AddComponent<T>();
}

void BuildTitleOverlay(SceneContext& ctx, TitleManager& title) {
    UiBuilder& ui = ctx.ui;
    SceneObject* overlay = &title.Object();
    // No veil: the farm stays visible and playable behind the logo, and a
    // full-screen blend would cost software renderers a frame's budget.
    SceneObject* logo = &ui.Sprite(overlay, "TitleManager.logo", "title_logo", {0, 210}, {460, 170})->Object();
    ui.Label(logo, "TitleManager.logoText", TextKey{"title.logo"}, {0, 0}, 60, 2, 440);
    AddButton<TitleButtonPlay>(ui, overlay, "TitleButtonPlay.OnClick", "btn_play", TextKey{"title.play"}, {0, -260}, {340, 130});
    UISprite* arrow = ui.Sprite(overlay, "TitleManager.HintArrow", "arrow", {0, -150}, {80, 80});
    title.HintArrow = &arrow->Object();
}

void BuildSettingButton(SceneContext& ctx, TitleManager& title) {
    UiBuilder& ui = ctx.ui;
    SceneObject* top = ui.Anchor(ctx.canvas, "TitleManager.menu", UIAnchor::Side::Top, {0, -70});
    SceneObject* layer = ui.Panel(top, "TitleManager.menuLayer", {0, 0}, {100, 100}, 45);
    auto* open = AddButton<TitleButtonSetting>(ui, layer, "TitleButtonSetting.OnClick", "btn_setting", "",
                                               {250, -110}, {90, 90});
    open->title = &title;
    title.settingButton = &open->Object();
}

// The gear in play opens the same panel as the title's; while the title shows,
// its own gear stands in for it.
void WireSettingButtonInPlay(SceneContext& ctx, TitleManager& title) {
    SceneObject* gear = ctx.gm.SettingButton.Get();
    if (gear == nullptr) return;
    gear->AddComponent<TitleButtonSetting>()->title = &title;
    title.playSettingButton = gear;
    gear->SetActive(!title.Object().ActiveSelf());
}

// The language row: a caption and one button per language, each named in its
// own language.
void BuildLanguageRow(UiBuilder& ui, SceneObject* frame, float y) {
    ui.Label(frame, "TitleManager.languageRow", TextKey{"settings.language"}, {0, y}, 34, 2, 480);
    const Language languages[] = {Language::Japanese, Language::Chinese, Language::English};
    for (int i = 0; i < 3; ++i) {
        const std::string code(LanguageCode(languages[i]));
        auto* button = AddButton<TitleButtonLanguage>(ui, frame, "TitleButtonLanguage." + code, "btn_upgrade",
                                                      TextKey{"language." + code}, {-170.0f + 170.0f * i, y - 75}, {160, 70});
        button->language = languages[i];
    }
}

void BuildSettingPanel(SceneContext& ctx, TitleManager& title) {
    UiBuilder& ui = ctx.ui;
    SceneObject* panel = ui.Panel(ctx.canvas, "TitleManager.settingPanel", {0, 0}, {2000, 1136}, 60);
    panel->AddComponent<PopupView>();
    UISprite* dim = ui.Sprite(panel, "TitleManager.settingDim", "popup_dim", {0, 0}, {2000, 1136}, -1);
    dim->SetColor({0.0f, 0.0f, 0.0f, 0.45f});
    dim->blocksTouches = true;

    UISprite* frame = ui.Sprite(ui.PopupBody(panel), "TitleManager.mainFrameScale", "popup_frame", {0, 0}, {560, 760});
    auto* scale = frame->Object().AddComponent<TweenScale>();
    scale->from = glm::vec3(0.3f);
    scale->to = glm::vec3(1.0f);
    scale->duration = 0.25f;
    scale->ease = Ease::OutBack;
    SceneObject* f = &frame->Object();
    ui.Label(f, "TitleManager.settingTitle", TextKey{"settings.title"}, {0, 310}, 48, 2, 420);

    const float rows[] = {200.0f, 90.0f, -20.0f};
    const char* captions[] = {"settings.sound", "settings.music", "settings.vibration"};
    for (int i = 0; i < 3; ++i)
        ui.Label(f, std::string("TitleManager.settingRow") + char('0' + i), TextKey{captions[i]}, {-110, rows[i]}, 38, 2, 250);
    AddButton<TitleButtonSound>(ui, f, "TitleButtonSound.OnClick", "popup_on", "", {140, rows[0]}, {150, 80});
    AddButton<TitleButtonBGM>(ui, f, "TitleButtonBGM.OnClick", "popup_on", "", {140, rows[1]}, {150, 80});
    AddButton<TitleButtonVibrate>(ui, f, "TitleButtonVibrate.OnClick", "popup_on", "", {140, rows[2]}, {150, 80});
    BuildLanguageRow(ui, f, -120.0f);
    auto* help =
        AddButton<TitleButtonHelp>(ui, f, "TitleButtonHelp.OnClick", "btn_help", TextKey{"settings.help"}, {0, -300}, {220, 80});
    help->titleManager = &title;
    auto* close = AddButton<TitleButtonSetting>(ui, f, "TitleButtonSetting.OnClick#close", "btn_close", "",
                                                {250, 350}, {80, 80});
    close->title = &title;
    close->IsCloseButton = true;

    title.settingPanel = panel;
    title.mainFrameScale = scale;
    panel->SetActive(false);
}

// The settings panel freezes a character through its IsOtherPopUp setter.
template <typename T>
void FreezeWithTitle(TitleManager& title, T* character) {
    if constexpr (requires(T& t) { t.SetIsOtherPopUp(true); }) {
        if (character != nullptr) title.OnOtherPopUp.Add(character, &T::SetIsOtherPopUp);
    }
}

void WireCharacters(SceneContext& ctx, TitleManager& title) {
    auto* storePlayer = ctx.scene.FindObjectOfType<PlayerStore>(true);
    title.playerStore = storePlayer;
    FreezeWithTitle(title, storePlayer);
#ifdef VT_HAVE_FARMER
    FreezeWithTitle(title, ctx.scene.FindObjectOfType<Player>(true));
#endif
}

// Points the one follow rig at the farmer on the farm and at the store player
// in the store.
class FollowTargetBySceneSwitch : public Component {
public:
    Ref<CameraFollow> follow;
    Ref<SceneObject> farmTarget, storeTarget;
    void Start() override {
        if (auto* gm = GameManager::Instance()) Listen(gm->OnSwitchScene, &FollowTargetBySceneSwitch::OnSwitch);
    }
    void OnSwitch(GameManager::SceneType type) {
        if (!follow) return;
        if (type == GameManager::SceneType::Farm && farmTarget) follow->StartAt(farmTarget);
        if (type == GameManager::SceneType::Store && storeTarget) follow->StartAt(storeTarget);
    }
};

void BuildCameraFit(SceneContext& ctx) {
    SceneObject* cam = ctx.scene.Find("Main Camera", true);
    if (cam == nullptr || cam->GetComponent<Camera>() == nullptr) return;
    // Sized so that a 1080 x 1920 phone keeps the scene's view of 14; wider
    // screens keep the width, tablets and squat screens see a little more.
    auto* fit = cam->AddComponent<CameraSizeAdjuster>();
    fit->_basisCameraSize = cam->GetComponent<Camera>()->orthographicSize * (1080.0f / 1920.0f) /
                            CameraSizeAdjuster::AspectRate(AspectRateType::iPhone5);

    // The rig follows the walking character once the farm and the store have one.
    SceneObject* farmer = ctx.scene.Find("Player", true);
    SceneObject* storePlayer = ctx.scene.Find("PlayerStore", true);
    if (farmer == nullptr && storePlayer == nullptr) return;
    // The camera keeps its offset from the rig; the game starts on the farm.
    SceneObject* rig = ctx.scene.CreateObject("CameraFollow", ctx.root);
    if (farmer != nullptr) rig->SetPosition(farmer->Position());
    cam->SetParent(rig, false);
    auto* follow = rig->AddComponent<CameraFollow>();
    follow->target = farmer;
    follow->mainCamera = cam->GetComponent<Camera>();
    auto* switcher = rig->AddComponent<FollowTargetBySceneSwitch>();
    switcher->follow = follow;
    switcher->farmTarget = farmer;
    switcher->storeTarget = storePlayer;
}

void BuildUiFit(TitleManager& title) {
    if (SceneObject* logo = title.Object().FindChild("TitleManager.logo")) {
        auto* scale = logo->AddComponent<UIScaleAdjuster>();
        scale->_scalingValue = 0.35f;
        scale->_iPadScale = 1.25f;
    }
    // The settings button clears the notch of tall phones.
    if (SceneObject* menu = title.settingButton ? title.settingButton->Parent() : nullptr) {
        auto* bar = menu->AddComponent<TopBarIphoneX>();
        bar->ListObject.push_back(title.settingButton);
    }
}

}  // namespace

void BuildPresentationContent(SceneContext& ctx) {
    SceneObject* overlay = ctx.ui.Panel(ctx.canvas, "TitleManager", {0, 0}, {2000, 1136}, 40);
    auto* title = overlay->AddComponent<TitleManager>();
    BuildTitleOverlay(ctx, *title);
    BuildSettingButton(ctx, *title);
    BuildSettingPanel(ctx, *title);
    WireSettingButtonInPlay(ctx, *title);
    BuildUiFit(*title);
    BuildCameraFit(ctx);
    WireCharacters(ctx, *title);
}

}  // namespace vt
