// The store's widgets: the stall information pop-up with its two upgrade
// buttons, the out-of-vegetables pop-up, the store-stock panel, and the
// produce buyer's offer pop-up.
#include "core/upgrade_button.h"
#include "presentation/popup_view.h"
#include "scene/store_builders.h"
#include "store/store_item_amount_manager.h"
#include "store/store_manager.h"
#include "store/store_rules.h"
#include "store/vendor_manager.h"

namespace vt {
namespace {

// A price button: sprite, button, price text and coin icon, with the
// UpgradeButton that switches them.
UpgradeButton* PriceButton(UiBuilder& ui, SceneObject* parent, const std::string& name, const std::string& field,
                           glm::vec2 at) {
    // The empty caption makes Button skip its own caption label, which leaves the face free for
    // the price text and coin icon added below, both one depth above the button's 45.
    SceneObject* o = ui.Button(parent, name, "btn_upgrade", "", at, {220, 90}, 45);
    auto* upgrade = o->AddComponent<UpgradeButton>();
    upgrade->mysprite = o->GetComponent<UISprite>();
    upgrade->mybutton = o->GetComponent<UIButton>();
    // Both mybutton and mycollider hold the same UIButton; there is no separate collider object to
    // keep in step.
    upgrade->mycollider = o->GetComponent<UIButton>();
    upgrade->coinNeedText = ui.Label(o, field + ".coinNeedText", "0", {25, 0}, 34, 46);
    // Sprite returns the component, while coinIcon holds the object, so the icon can be switched
    // on and off as a whole.
    upgrade->coinIcon = &ui.Sprite(o, field + ".coinIcon", "icon_coin", {-70, 0}, {44, 44}, 46)->Object();
    return upgrade;
}

// A pop-up's root (shown and hidden) and its body (where the content goes).
struct Popup {
    SceneObject* root;
    SceneObject* body;
};

// Builds the hidden shell the pop-ups here share. The callers put their content into body and keep
// root in their manager; size sets both the panel and the frame, so the two match. Child names are
// derived from name, so each pop-up needs its own.
Popup PopupRoot(UiBuilder& ui, SceneObject* parent, const std::string& name, glm::vec2 size, int depth) {
    SceneObject* popup = ui.Panel(parent, name, {0, 0}, size, depth);
    popup->AddComponent<PopupView>();
    // The backdrop keeps touches off the buttons behind the pop-up.
    UISprite* backdrop = ui.Sprite(popup, name + ".backdrop", "popup_shade", {0, 0}, {2000, 3000}, 0);
    backdrop->blocksTouches = true;
    backdrop->SetColor({0, 0, 0, 0.5f});
    // The backdrop hangs from the root and not from this body, so it keeps its full size when
    // SafeAreaFit shrinks or moves the content.
    SceneObject* body = ui.PopupBody(popup);
    ui.Sprite(body, name + ".frame", "popup_frame", {0, 0}, size, 1);
    // The root is hidden before the callers add their content, so the rest is built under an
    // inactive object and nothing flashes up during scene set-up.
    popup->SetActive(false);
    return {popup, body};
}

// Lays out two mirrored columns, price at x -150 and speed at x 150, each with caption, level,
// percentage and button going down. The widgets are handed to m through its fields, and the clicks
// are bound to m's own methods.
void BuildInfoPopup(UiBuilder& ui, SceneObject* parent, StoreManager& m) {
    const Popup popup = PopupRoot(ui, parent, "StoreManager.upgradePopup", {600, 640}, 40);
    ui.Label(popup.body, "StoreManager.upgradePopup.title", TextKey{"stall.upgrade_title"}, {0, 250}, 48, 42, 480);
    ui.Label(popup.body, "StoreManager.upgradePopup.priceCaption", TextKey{"stall.price"}, {-150, 130}, 34, 42, 220);
    // The last argument caps the width. The column centres are 300 apart, so a cap of 220 keeps a
    // longer translation from running into the other column.
    m.storePriceLevelText = ui.Label(popup.body, "StoreManager.storePriceLevelText", TextKey{"level", {"1"}}, {-150, 80}, 34, 42, 220);
    // A plain string picks the Label overload without a language key, so this text does not follow
    // the player's language, and it has no width cap.
    m.storeCurrentPriceText = ui.Label(popup.body, "StoreManager.storeCurrentPriceText", "100%", {-150, 30}, 40, 42);
    m.storeButtonUpgradePrice =
        PriceButton(ui, popup.body, "StoreManager.OnButtonUpgradeLevelClicked", "StoreManager.storeButtonUpgradePrice", {-150, -80});
    // PriceButton returns the UpgradeButton, which only holds references; the click event belongs
    // to the UIButton on the same object.
    m.storeButtonUpgradePrice->Object().GetComponent<UIButton>()->onClick.Add(&m, &StoreManager::OnButtonUpgradeLevelClicked);
    ui.Label(popup.body, "StoreManager.upgradePopup.speedCaption", TextKey{"stall.speed"}, {150, 130}, 34, 42, 220);
    m.storeSpeedLevelText = ui.Label(popup.body, "StoreManager.storeSpeedLevelText", TextKey{"level", {"1"}}, {150, 80}, 34, 42, 220);
    m.storeCurrentSpeedText = ui.Label(popup.body, "StoreManager.storeCurrentSpeedText", "100%", {150, 30}, 40, 42);
    m.storeButtonSpeedUp =
        PriceButton(ui, popup.body, "StoreManager.OnButtonStoreSpeedUpClicked", "StoreManager.storeButtonSpeedUp", {150, -80});
    m.storeButtonSpeedUp->Object().GetComponent<UIButton>()->onClick.Add(&m, &StoreManager::OnButtonStoreSpeedUpClicked);
    // Centred at (250, 270) and 80 wide, the button reaches 290 and 310, just inside the 600 by
    // 640 frame's corner at 300 and 320.
    SceneObject* close = ui.Button(popup.body, "StoreManager.OnButtonClosePopupClicked", "btn_close", "", {250, 270}, {80, 80}, 45);
    close->GetComponent<UIButton>()->onClick.Add(&m, &StoreManager::OnButtonClosePopupClicked);
    // Depth 47 is above the price button's 45 and its text and icon at 46, so the hand is not
    // hidden by the button it overlaps.
    SceneObject* hand = &ui.Sprite(popup.body, "StoreManager.handUpgradeUI", "tut_hand", {-100, -140}, {100, 100}, 47)->Object();
    hand->SetActive(false);
    m.handUpgradeUI = hand;
    // The manager gets the root, not the body, so that showing or hiding it takes the backdrop
    // along.
    m.upgradePopup = popup.root;
}

// Uses the same shell and depth as the information pop-up. The text cap of 480 in a frame 560 wide
// leaves 40 on each side.
void BuildOutOfVegetablePopup(UiBuilder& ui, SceneObject* parent, StoreManager& m) {
    const Popup popup = PopupRoot(ui, parent, "StoreManager.popupOutOfVegetable", {560, 420}, 40);
    ui.Label(popup.body, "StoreManager.popupOutOfVegetable.title", TextKey{"stall.out_title"}, {0, 120}, 48, 42, 480);
    ui.Label(popup.body, "StoreManager.popupOutOfVegetable.text", TextKey{"stall.out_text"}, {0, 20}, 30, 42, 480);
    SceneObject* ok = ui.Button(popup.body, "StoreManager.OnButtonClosePopupOutOfVegetable", "btn_get", TextKey{"ok"}, {0, -120}, {220, 90}, 45);
    ok->GetComponent<UIButton>()->onClick.Add(&m, &StoreManager::OnButtonClosePopupOutOfVegetable);
    m.popupOutOfVegetable = popup.root;
}

// Builds the board at the left edge with one row per crop. No manager is passed in: the
// StoreItemAmountManager sits on the panel itself and receives the frame pieces, the grid and the
// rows through its fields.
void BuildStockPanel(UiBuilder& ui, SceneObject* parent) {
    SceneObject* anchor = ui.Anchor(parent, "StoreItemAmountManager.anchor", UIAnchor::Side::Left, {90, 120});
    SceneObject* panel = ui.Panel(anchor, "StoreItemAmountManager", {0, 0}, {150, 600}, 8);
    auto* stock = panel->AddComponent<StoreItemAmountManager>();
    // The board's frame follows the row count through fixed scales and bottom
    // positions; drawn at 1.7 times those units, it fits rows 56 apart. The
    // middle piece hangs from the top of the frame, so it grows downwards.
    constexpr float kTop = 290.0f;
    SceneObject* frame = ui.Node(panel, "StoreItemAmountManager.frame", {0, kTop});
    frame->SetLocalScale({1.7f, 1.7f, 1.0f});
    stock->topFrame = &ui.Sprite(frame, "StoreItemAmountManager.topFrame", "stock_frame_top", {0, 12}, {88, 24}, 0)->Object();
    stock->frameScale = ui.Node(frame, "StoreItemAmountManager.frameScale", {0, 0});
    // Half of 106 is 53, so the piece's top edge lies exactly on the pivot of frameScale. Changing
    // either number alone would make the top edge drift when the node is scaled.
    ui.Sprite(stock->frameScale.Get(), "StoreItemAmountManager.frameMid", "stock_frame_mid", {0, -53}, {88, 106}, 0);
    // This piece is a child of frameScale too, so a scale on that node also affects its position
    // and height. At scale 1 its top edge is at -108, just below the middle piece's end at -106.
    stock->bottomFrame = &ui.Sprite(stock->frameScale.Get(), "StoreItemAmountManager.bottomFrame", "stock_frame_bottom",
                                    {0, -120}, {88, 24}, 0)->Object();
    // A sibling of the frame and not its child, so the rows are spared both the 1.7 scale and the
    // stretching of frameScale.
    SceneObject* gridObject = ui.Panel(panel, "StoreItemAmountManager.myGrid", {0, kTop - 30}, {150, 560}, 9);
    auto* grid = gridObject->AddComponent<UIGrid>();
    grid->cellWidth = 150;
    // The row sprites are 50 high, so a cell of 56 leaves 6 between neighbours.
    grid->cellHeight = 56;
    grid->maxPerLine = 1;
    grid->centered = false;
    stock->myGrid = grid;
    // The slot number i follows kStoreCropOrder, not the FieldType value. ItemList is therefore
    // indexed by place on the board, and the crop only chooses the icon here.
    for (int i = 0; i < kFieldTypeCount; ++i) {
        const FieldType crop = kStoreCropOrder[static_cast<std::size_t>(i)];
        const std::string name = "StoreItemAmountManager.ItemList_" + std::to_string(i);
        SceneObject* rowObject = ui.Panel(gridObject, name, {0, 0}, {150, 56}, 9);
        auto* row = rowObject->AddComponent<ItemAmountManager>();
        row->mySprite = ui.Sprite(rowObject, name + ".mySprite", "Storage_theme_3", {0, 0}, {140, 50}, 1);
        // Icon names count from one: the crop with value 0 uses icon_1.
        ui.Sprite(rowObject, name + ".icon", "icon_" + std::to_string(static_cast<int>(crop) + 1), {-45, 0}, {44, 44}, 2);
        row->amountLabel = ui.Label(rowObject, name + ".amountLabel", "0", {20, 0}, 30, 3);
        // Rows start hidden with an amount of 0, so the fresh board lists no crops.
        rowObject->SetActive(false);
        stock->ItemList[static_cast<std::size_t>(i)] = row;
    }
}

}  // namespace

// The stock panel is at depth 8 and both pop-ups are at 40, so the board stays beneath whichever
// pop-up is open.
void BuildStoreUi(SceneContext& ctx, SceneObject* storeUi, StoreManager& manager) {
    BuildStockPanel(ctx.ui, storeUi);
    BuildInfoPopup(ctx.ui, storeUi, manager);
    BuildOutOfVegetablePopup(ctx.ui, storeUi, manager);
}

// Parented to the canvas from ctx, while the store's widgets go under the node their caller
// passes. The two buttons call separate vendor methods, and neither is wired to hide the pop-up
// here.
void BuildVendorUi(SceneContext& ctx, VendorManager& vendor) {
    UiBuilder& ui = ctx.ui;
    const Popup popup = PopupRoot(ui, ctx.canvas, "VendorManager.popupUI", {580, 480}, 40);
    ui.Label(popup.body, "VendorManager.popupUI.title", TextKey{"buyer.title"}, {0, 170}, 48, 42, 480);
    ui.Label(popup.body, "VendorManager.popupUI.text", TextKey{"buyer.text"}, {0, 90}, 28, 42, 480);
    ui.Sprite(popup.body, "VendorManager.popupUI.coin", "icon_coin", {-90, 0}, {64, 64}, 42);
    vendor.priceText = ui.Label(popup.body, "VendorManager.priceText", "+0", {40, 0}, 48, 42);
    SceneObject* sell = ui.Button(popup.body, "VendorManager.OnButtonSellClicked", "btn_get", TextKey{"buyer.sell"}, {0, -140}, {240, 90}, 45);
    sell->GetComponent<UIButton>()->onClick.Add(&vendor, &VendorManager::OnButtonSellClicked);
    SceneObject* close = ui.Button(popup.body, "VendorManager.OnButtonClosePopupClicked", "btn_close", "", {250, 200}, {80, 80}, 45);
    close->GetComponent<UIButton>()->onClick.Add(&vendor, &VendorManager::OnButtonClosePopupClicked);
    vendor.popupUI = popup.root;
}

}  // namespace vt
