#pragma once
// The store-stock panel: one row per crop with its amount in store stock, rows
// of empty crops hidden, and a frame that grows with the number of rows.
#include <array>

#include "farm/item_kho.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "store/store_rules.h"

namespace vt {

class StoreItemAmountManager : public Component {
public:
    Ref<SceneObject> topFrame, frameScale, bottomFrame;
    // Rows in kStoreCropOrder (Salad first), not FieldType order.
    std::array<Ref<ItemAmountManager>, kFieldTypeCount> ItemList;
    Ref<UIGrid> myGrid;

    void OnEnable() override;
    void OnDisable() override;
    void SetRow(int row, int value);
    int VisibleRows() const;
    void Inspect(Inspector& out) const override;

private:
    void UpdateSalad(int v) { SetRow(0, v); }
    void UpdateTomato(int v) { SetRow(1, v); }
    void UpdateCarrot(int v) { SetRow(2, v); }
    void UpdatePotato(int v) { SetRow(3, v); }
    void UpdateAvocado(int v) { SetRow(4, v); }
    void UpdatePurpleOnion(int v) { SetRow(5, v); }
    void UpdateBurdock(int v) { SetRow(6, v); }
    void UpdateLotusRoot(int v) { SetRow(7, v); }
    void UpdatePumpkin(int v) { SetRow(8, v); }
    void UpdateMushroom(int v) { SetRow(9, v); }
    // Each crop's store stock event while the board is shown.
    void ListenToStock();
};

}  // namespace vt
