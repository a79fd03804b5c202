/*
 * Creates the farm's widgets and wires them both ways: clicks are bound to methods of the player
 * or the barn, and pointers to the widgets are stored in those objects so that they can update or
 * show them. The bottom widgets share one screen anchor, taken from the head-up display if it is
 * already built. The hands look up the store button and the drag hint fills an object the game
 * manager already holds, so both depend on the head-up display being built first.
 */
#include "scene/farm_ui.h"

#include "core/define.h"
#include "presentation/drag_tut.h"
#include "presentation/popup_view.h"

namespace vt {
namespace {

// Looking the name up first lets callers share one anchor. Side and offset count only when the
// anchor has to be created; one that is found keeps its own placement.
SceneObject* FindOrAnchor(SceneContext& ctx, const char* name, UIAnchor::Side side, glm::vec2 offset) {
    if (SceneObject* o = ctx.root->FindDescendant(name)) return o;
    return ctx.ui.Anchor(ctx.canvas, name, side, offset);
}

// Makes a button with a coin icon and a price that reads 0 until something sets it. No click
// handler is added here, so the caller has to bind one. The same UIButton serves as both mybutton
// and mycollider.
UpgradeButton* PriceButton(SceneContext& ctx, SceneObject* parent, const std::string& name, glm::vec2 at) {
    UiBuilder& ui = ctx.ui;
    SceneObject* b = ui.Button(parent, name, "btn_upgrade", "", at, {190, 80}, 4);
    auto* upgrade = b->AddComponent<UpgradeButton>();
    upgrade->mysprite = b->GetComponent<UISprite>();
    upgrade->mybutton = b->GetComponent<UIButton>();
    upgrade->mycollider = b->GetComponent<UIButton>();
    upgrade->coinNeedText = ui.Label(b, name + ".coinNeedText", "0", {25, 0}, 30, 5);
    upgrade->coinIcon = &ui.Sprite(b, name + ".coinIcon", "icon_coin", {-55, 0}, {40, 40}, 5)->Object();
    return upgrade;
}

// Where the farmer's job button stands above the screen's bottom edge.
constexpr float kControlButtonY = 360.0f;

}  // namespace

// The anchor already lifts its children by kHudBottomY, so the button's offset subtracts it again:
// with the bar at 100, say, the offset is 260 and the sum is still 360.
void BuildFarmControlButton(SceneContext& ctx, Player& player) {
    SceneObject* bottom = FindOrAnchor(ctx, "HUD.Bottom", UIAnchor::Side::Bottom, {0, kHudBottomY});
    // 360 units above the screen's bottom edge however high the bar stands:
    // any higher and it would sit where a drag to walk starts.
    SceneObject* button =
        ctx.ui.Button(bottom, "Player.OnButtonControlClick", "btn_seed", "", {0, kControlButtonY - kHudBottomY}, {170, 170}, 6);
    button->GetComponent<UIButton>()->onClick.Add(&player, &Player::OnButtonControlClick);
    player.buttonControl = button->GetComponent<UISprite>();
    player.buttonControlBtn = button->GetComponent<UIButton>();
    button->SetActive(false);
}

// The first hand stands 60 right of the control button's centre and 50 below it, so it moves along
// when kControlButtonY changes. The second is placed by hand against the store button, which
// BuildHud puts at (-170, 0) on the same anchor: 50 to its right and 60 above.
void BuildFarmHands(SceneContext& ctx, Player& player) {
    SceneObject* bottom = FindOrAnchor(ctx, "HUD.Bottom", UIAnchor::Side::Bottom, {0, kHudBottomY});
    UISprite* atControl = ctx.ui.Sprite(bottom, "Player.handAtControlButton", "hand", {60, kControlButtonY - 50 - kHudBottomY}, {110, 110}, 7);
    atControl->Object().SetActive(false);
    player.handAtControlButton = &atControl->Object();
    UISprite* atStore = ctx.ui.Sprite(bottom, "Player.handAtStore", "hand", {-120, 60}, {110, 110}, 7);
    atStore->Object().SetActive(false);
    player.handAtStore = &atStore->Object();
    // Found by name, so the button must already be under the root; otherwise player.storeButton is
    // not touched.
    if (SceneObject* store = ctx.root->FindDescendant("GameManager.OnButtonStoreClick")) player.storeButton = store;
}

void BuildBarnPanel(SceneContext& ctx, StoreOfFarm& barn, Player& player) {
    UiBuilder& ui = ctx.ui;
    SceneObject* panel = ui.Panel(ctx.canvas, "StoreOfFarm.upgradeStoreUI", {0, 0}, {2000, 1136}, 40);
    panel->AddComponent<PopupView>();
    UISprite* veil = ui.Sprite(panel, "StoreOfFarm.veil", "popup_veil", {0, 0}, {2000, 1136}, -1);
    veil->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    veil->blocksTouches = true;
    SceneObject* body = ui.PopupBody(panel);
    ui.Sprite(body, "StoreOfFarm.frame", "popup_frame", {0, 0}, {600, 900});
    ui.Label(body, "StoreOfFarm.title", TextKey{"barn.title"}, {0, 390}, 48, 2, 440);
    barn.upgradeStoreUI = panel;

    // One line of the panel. The Ref pointers are the barn's own fields, which the loop below
    // fills with the widgets it makes. The caption is a text key, while handler serves as the
    // button's object name and click is the method really called.
    struct Row {
        const char* caption;
        Ref<UILabel>* level;
        Ref<UILabel>* value;
        Ref<UpgradeButton>* button;
        const char* levelName;
        const char* valueName;
        const char* handler;
        void (StoreOfFarm::*click)();
    };
    const Row rows[] = {
        {"barn.speed", &barn.playerSpeedLvText, &barn.playerCurrentSpeedText, &barn.playerButtonSpeedUp,
         "StoreOfFarm.playerSpeedLvText", "StoreOfFarm.playerCurrentSpeedText",
         "StoreOfFarm.OnButtonPlayerSpeedUpClicked", &StoreOfFarm::OnButtonPlayerSpeedUpClicked},
        {"barn.stack", &barn.playerSTACKLvText, &barn.playerCurrentSTACKText, &barn.playerButtonSTACK,
         "StoreOfFarm.playerSTACKLvText", "StoreOfFarm.playerCurrentSTACKText", "StoreOfFarm.OnButtonPlayerStackUp",
         &StoreOfFarm::OnButtonPlayerStackUp},
        {"barn.staff", nullptr, &barn.staffAmountText, &barn.staffButtonBuy, nullptr, "StoreOfFarm.staffAmountText",
         "StoreOfFarm.OnButtonBuyStaffClicked", &StoreOfFarm::OnButtonBuyStaffClicked},
        {"barn.staff_speed", &barn.staffSpeedLvText, &barn.staffCurrentSpeedText, &barn.staffButtonSpeedUp,
         "StoreOfFarm.staffSpeedLvText", "StoreOfFarm.staffCurrentSpeedText",
         "StoreOfFarm.OnButtonStaffSpeedUpClicked", &StoreOfFarm::OnButtonStaffSpeedUpClicked},
        {"barn.staff_stack", &barn.staffSTACKLvText, &barn.staffCurrentSTACKText, &barn.staffButtonSTACK,
         "StoreOfFarm.staffSTACKLvText", "StoreOfFarm.staffCurrentSTACKText", "StoreOfFarm.OnButtonStaffStackUp",
         &StoreOfFarm::OnButtonStaffStackUp},
        {"barn.barn", &barn.barnLvText, &barn.barnCapacityText, &barn.barnButtonUpgrade, "StoreOfFarm.barnLvText",
         "StoreOfFarm.barnCapacityText", "StoreOfFarm.OnButtonUpgradeBarnClicked",
         &StoreOfFarm::OnButtonUpgradeBarnClicked},
    };
    // Rows are 110 high and 120 apart, so the six stand at 280, 160, 40, -80, -200 and -320. The
    // last ends at -375, inside the frame's lower edge at -450; a seventh at -440 would cross it.
    float y = 280.0f;
    int i = 0;
    for (const Row& row : rows) {
        const std::string base = "StoreOfFarm.row" + std::to_string(i++);
        ui.Sprite(body, base, "popup_row", {0, y}, {560, 110});
        // The longest captions (the Japanese staff rows) shrink to the room
        // left of the value.
        ui.Label(body, base + ".caption", TextKey{row.caption}, {-170, y + 22}, 28, 2, 190);
        // The staff amount row has neither a level slot nor a level name, so this one test guards
        // both. A row that sets level must set levelName too.
        if (row.level) *row.level = ui.Label(body, row.levelName, TextKey{"level", {"1"}}, {-170, y - 22}, 26, 2, 190);
        *row.value = ui.Label(body, row.valueName, "", {0, y}, 32, 2);
        UpgradeButton* button = PriceButton(ctx, body, row.handler, {165, y});
        button->Object().GetComponent<UIButton>()->onClick.Add(&barn, row.click);
        *row.button = button;
        y -= 120.0f;
    }
    SceneObject* close = ui.Button(body, "StoreOfFarm.OnButtonCloseClicked", "btn_close", "", {260, 410}, {80, 80}, 4);
    close->GetComponent<UIButton>()->onClick.Add(&barn, &StoreOfFarm::OnButtonCloseClicked);
    // One hand serves both the barn and the player, so hiding it through either hides it for both.
    // It points at the first row's button, 65 right of its centre and 50 below.
    UISprite* hand = ui.Sprite(body, "StoreOfFarm.handAtBarnUpgrade", "hand", {230, 230}, {100, 100}, 6);
    hand->Object().SetActive(false);
    barn.handAtBarnUpgrade = &hand->Object();
    player.handAtBarnUpgrade = &hand->Object();
    panel->SetActive(false);
}

// Turns the points into child objects in the order given, which is also their order in PathList.
// Without a hint object on the game manager nothing is built.
void BuildDragHint(SceneContext& ctx, const std::vector<glm::vec2>& path) {
    SceneObject* hint = ctx.gm.dragTUT.Get();
    if (hint == nullptr) return;
    auto* drag = hint->AddComponent<DragTUT>();
    SceneObject* pathRoot = ctx.scene.CreateObject("DragTUT.Path", hint);
    drag->Path = pathRoot;
    int i = 0;
    for (const glm::vec2& p : path) {
        SceneObject* point = ctx.scene.CreateObject("DragTUT.PathList." + std::to_string(i++), pathRoot);
        point->SetLocalPosition({p.x, p.y, 0.0f});
        drag->PathList.emplace_back(point);
    }
    // The hand starts on the first point. An empty path has no path[0] to read, so the hand then
    // starts at the hint's origin.
    UISprite* hand = ctx.ui.Sprite(hint, "DragTUT.handObject", "hand", path.empty() ? glm::vec2(0) : path[0], {90, 90}, 3);
    drag->handObject = &hand->Object();
}

}  // namespace vt
