/*
 * Mirrors the store's stock in the panel's rows. Enabling subscribes to the crop events and then
 * reads the current amounts; after that each event passes through its Update handler into SetRow.
 * SetRow updates one row, recounts the visible ones and sizes the frame through FrameForRows, so
 * the frame follows the rows' active flags and no separate count has to be kept.
 */
#include "store/store_item_amount_manager.h"

#include "core/user_data.h"

namespace vt {

// The macro pastes the crop name into both the event and the handler, so the two names must match
// for each crop.
void StoreItemAmountManager::ListenToStock() {
#define VT_STOCK_EVENT(Crop) ListenWhileEnabled(UserData::OnUpdate##Crop##CuaHang, &StoreItemAmountManager::Update##Crop);
    VT_STOCK_EVENT(Salad)
    VT_STOCK_EVENT(Tomato)
    VT_STOCK_EVENT(Carrot)
    VT_STOCK_EVENT(Potato)
    VT_STOCK_EVENT(Avocado)
    VT_STOCK_EVENT(PurpleOnion)
    VT_STOCK_EVENT(Burdock)
    VT_STOCK_EVENT(LotusRoot)
    VT_STOCK_EVENT(Pumpkin)
    VT_STOCK_EVENT(Mushroom)
#undef VT_STOCK_EVENT
}

void StoreItemAmountManager::OnEnable() {
    if (topFrame) topFrame->SetActive(true);
    if (frameScale) frameScale->SetActive(true);
    ListenToStock();
    // The events report only changes, so the starting amounts are read here.
    for (int i = 0; i < kFieldTypeCount; ++i) SetRow(i, UserData::CuaHang(kStoreCropOrder[static_cast<std::size_t>(i)]));
}

void StoreItemAmountManager::OnDisable() {
    if (topFrame) topFrame->SetActive(false);
    if (frameScale) frameScale->SetActive(false);
}

int StoreItemAmountManager::VisibleRows() const {
    int n = 0;
    for (const auto& row : ItemList)
        if (row && row->Object().ActiveSelf()) ++n;
    return n;
}

void StoreItemAmountManager::SetRow(int row, int value) {
    if (row < 0 || row >= kFieldTypeCount) return;
    if (const auto& item = ItemList[static_cast<std::size_t>(row)]) {
        item->UpdateAmount(value);
        item->Object().SetActive(value > 0);
    }
    if (myGrid) myGrid->Reposition();
    const StockFrame frame = FrameForRows(VisibleRows());
    if (topFrame) topFrame->SetActive(frame.visible);
    if (frameScale) frameScale->SetActive(frame.visible);
    // A hidden frame has a scale of zero, so leaving here also keeps 1 / frameScaleY below from
    // dividing by zero.
    if (!frame.visible) return;
    if (frameScale) {
        auto s = frameScale->LocalScale();
        s.y = frame.frameScaleY;
        frameScale->SetLocalScale(s);
    }
    if (bottomFrame) {
        auto p = bottomFrame->LocalPosition();
        p.y = frame.bottomY;
        bottomFrame->SetLocalPosition(p);
        auto s = bottomFrame->LocalScale();
        // The inverse of the frame's scale: eight rows give 2.5 there and 0.4 here.
        s.y = 1.0f / frame.frameScaleY;
        bottomFrame->SetLocalScale(s);
    }
}

void StoreItemAmountManager::Inspect(Inspector& out) const {
    out.Field("visibleRows", VisibleRows());
    out.Field("frameScaleY", frameScale ? frameScale->LocalScale().y : 0.0f);
    out.Field("bottomY", bottomFrame ? bottomFrame->LocalPosition().y : 0.0f);
}

}  // namespace vt
