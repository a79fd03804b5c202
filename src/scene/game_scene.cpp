/*
 * Builds the game's scene as one object tree and connects its parts to the game manager. The root,
 * camera and manager come first, then the farm, store and bar groups, then the canvas with the
 * head-up display and the level-up pop-up. A context holding all of these is passed to the content
 * builders, which add to the same tree and look up what earlier steps made, so the order of the
 * calls matters. Nothing is active until the root is switched on at the end.
 */
#include "scene/game_scene.h"

#include "core/coin_manager.h"
#include "core/game_manager.h"
#include "core/level_up_manager.h"
#include "core/user_data.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "presentation/popup_view.h"
#include "scene/scene_context.h"
#include "scene/ui_builder.h"

namespace vt {
namespace {

// The flag is the group's own: under the inactive root even an active group sleeps until the root
// is switched on.
SceneObject* MakeGroup(Scene& scene, SceneObject* root, const char* name, bool active) {
    SceneObject* group = scene.CreateObject(name, root);
    group->SetActive(active);
    return group;
}

// Thirty units up and thirty back with a 45 degree tilt puts the centre of the view on the world
// origin. In an orthographic view distance does not change how large things look, so moving the
// camera does not zoom; orthographicSize does.
void BuildCamera(Scene& scene, SceneObject* root) {
    SceneObject* cam = scene.CreateObject("Main Camera", root);
    cam->SetTag("MainCamera");
    cam->SetPosition({0.0f, 30.0f, -30.0f});
    cam->SetEulerAngles({45.0f, 0.0f, 0.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 14.0f;
}

// The manager component sits on the pop-up itself, which starts hidden, so the game manager keeps
// a pointer through which to reach it. The two icons are 90 wide and centred at -50 and 50, which
// leaves a gap of 10 between them. The get button is hidden separately: showing the pop-up does
// not show it, so buttonGet has to be activated as well.
void BuildLevelUpPopup(UiBuilder& ui, SceneObject* canvas, GameManager& gm) {
    SceneObject* popup = ui.Panel(canvas, "LevelUpManager", {0, 0}, {560, 520}, 50);
    popup->AddComponent<PopupView>();
    auto* manager = popup->AddComponent<LevelUpManager>();
    ui.Backdrop(popup, 0);
    ui.Sprite(popup, "LevelUpManager.frame", "popup_frame", {0, 0}, {560, 520});
    manager->textLevelUp = ui.Label(popup, "LevelUpManager.textLevelUp", TextKey{"levelup.title"}, {0, 35}, 56, 1, 500);  // the last level's headline is a long one
    manager->bonusCoinLabel = ui.Label(popup, "LevelUpManager.bonusCoinLabel", "+0", {0, -115}, 44);
    manager->newVegetableIcon = ui.Sprite(popup, "LevelUpManager.newVegetableIcon", "icon_1", {-50, -30}, {90, 90});
    manager->newVegetableIcon2 = ui.Sprite(popup, "LevelUpManager.newVegetableIcon2", "icon_2", {50, -30}, {90, 90});
    SceneObject* get = ui.Button(popup, "LevelUpManager.OnButtonCloseClicked", "btn_get", TextKey{"levelup.get"}, {0, -200}, {220, 90});
    get->GetComponent<UIButton>()->onClick.Add(manager, &LevelUpManager::OnButtonCloseClicked);
    manager->buttonGet = get;
    get->SetActive(false);
    popup->SetActive(false);
    gm.levelUpManager = manager;
}

void BuildHud(UiBuilder& ui, SceneObject* canvas, GameManager& gm) {
    SceneObject* top = ui.Anchor(canvas, "HUD.Top", UIAnchor::Side::Top, {0, -70});
    SceneObject* coins = ui.Panel(top, "CoinManager", {-150, 0}, {260, 70}, 10);
    auto* coinManager = coins->AddComponent<CoinManager>();
    coinManager->CoinIcon = ui.Sprite(coins, "CoinManager.CoinIcon", "icon_coin", {-95, 0}, {64, 64});
    coinManager->CoinText = ui.Label(coins, "CoinManager.CoinText", "500", {20, 0}, 40);
    gm.gameLevelText = ui.Label(top, "GameManager.gameLevelText", TextKey{"hud.game_level", {"1"}}, {150, 0}, 34, 1, 240);

    SceneObject* bottom = ui.Anchor(canvas, "HUD.Bottom", UIAnchor::Side::Bottom, {0, kHudBottomY});
    // At the start this button shows only if the saved tutorial index is 7 or more; at 6 a
    // returning player still starts without it.
    SceneObject* store = ui.Button(bottom, "GameManager.OnButtonStoreClick", "btn_store", TextKey{"hud.store"}, {-170, 0}, {150, 150});
    store->GetComponent<UIButton>()->onClick.Add(&gm, &GameManager::OnButtonStoreClick);
    SceneObject* farm = ui.Button(bottom, "GameManager.OnButtonFarmClick", "btn_farm", TextKey{"hud.farm"}, {0, 0}, {150, 150});
    farm->GetComponent<UIButton>()->onClick.Add(&gm, &GameManager::OnButtonFarmClick);
    // Each scene shows the button to the other one: the farmer shows the store
    // button on the farm, the store player the farm button in the store.
    // The game starts on the farm.
    store->SetActive(UserData::TutorialIndex() >= 7);
    farm->SetActive(false);
    SceneObject* bar = ui.Button(bottom, "GameManager.OnButtonBarClick", "btn_bar", TextKey{"hud.bar"}, {170, 0}, {150, 150});
    bar->GetComponent<UIButton>()->onClick.Add(&gm, &GameManager::OnButtonBarClick);
    gm.ButtonGoToBar = bar;
    bar->SetActive(false);

    SceneObject* quit = ui.Button(top, "GameManager.OnButtonQuitBarClick", "btn_close", "", {-250, -110}, {90, 90});
    quit->GetComponent<UIButton>()->onClick.Add(&gm, &GameManager::OnButtonQuitBarClick);
    gm.ButtonQuitBar = quit;
    quit->SetActive(false);

    // The gear in play; it opens the title's settings panel (wired with the title).
    gm.SettingButton = ui.Button(top, "GameManager.SettingButton", "btn_setting", "", {250, -110}, {90, 90});
    gm.SpecialTimerGroup = ui.Panel(top, "GameManager.SpecialTimerGroup", {0, -110}, {200, 80}, 5);
    // BuildDragHint hangs its path and hand on this object and does nothing while gm.dragTUT is
    // empty, so the head-up display has to be built before it.
    SceneObject* drag = &ui.Sprite(canvas, "GameManager.dragTUT", "tut_drag", {0, -200}, {300, 160})->Object();
    drag->SetActive(false);
    gm.dragTUT = drag;
}

}  // namespace

// Also serves a reload, so it must build everything from nothing and rely on no object of an
// earlier scene.
void BuildGameScene(Scene& scene) {
    // Everything is built under an inactive root and woken at once at the end,
    // so that every component's references are wired before its Awake runs.
    // A reload (a reset among them) picks the language again.
    Localization::UseSavedOrSystem();
    SceneObject* root = scene.CreateObject("Game");
    root->SetActive(false);
    BuildCamera(scene, root);

    SceneObject* managers = scene.CreateObject("GameManager", root);
    auto* gm = managers->AddComponent<GameManager>();

    SceneObject* farm = MakeGroup(scene, root, "Farm", true);
    SceneObject* store = MakeGroup(scene, root, "Store", false);
    SceneObject* bar = MakeGroup(scene, root, "Bar", false);
    gm->FarmList = {farm};
    gm->StoreList = {store};
    gm->BarList = {bar};
    // Made here as a bare object, without a component or a position, so that the manager's
    // reference is set before the farm's content is built.
    SceneObject* barnUpgrade = scene.CreateObject("GameManager.barnUpgradeTrigger", farm);
    gm->barnUpgradeTrigger = barnUpgrade;

    UiBuilder ui(scene);
    SceneObject* canvas = ui.Canvas(root, "UI Root");
    BuildHud(ui, canvas, *gm);
    BuildLevelUpPopup(ui, canvas, *gm);

    // The builders share this context, so later ones can use what earlier ones made. For example,
    // the farm's widgets look for "HUD.Bottom" under the root and find the anchor BuildHud
    // created.
    SceneContext ctx{scene, root, farm, store, bar, canvas, *gm, ui};
    BuildFarmContent(ctx);
    BuildStoreContent(ctx);
    BuildEventsContent(ctx);
    BuildAdsContent(ctx);  // before the bar, whose button opens the early-entry pop-up
    BuildBarContent(ctx);
    BuildPresentationContent(ctx);
    BuildDebugTools(ctx);
    BuildScreenFit(ctx);

    // Wakes the tree in one step. The store and bar groups keep their own inactive flag, so
    // whatever is under them stays inactive until its group is switched on.
    root->SetActive(true);
    MeasureScreenFit(scene);
}

// GameApp calls this before it loads the scene, so the templates are known by the time the scene's
// builders run.
void RegisterGameTemplates(Application& app) {
    RegisterFarmTemplates(app);
    RegisterStoreTemplates(app);
    RegisterBarTemplates(app);
    RegisterEventsTemplates(app);
}

}  // namespace vt
