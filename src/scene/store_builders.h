#pragma once
// The store's scene builders, one per area: templates, stalls and world, UI.
#include "scene/scene_context.h"
#include "scene/store_layout.h"

namespace vt {

class StoreManager;
class VendorManager;

// Pop-ups and the stock panel; fills the manager's widget references.
void BuildStoreUi(SceneContext& ctx, SceneObject* storeUi, StoreManager& manager);
void BuildVendorUi(SceneContext& ctx, VendorManager& vendor);

inline constexpr const char* kCustomerTemplate = "Prefabs/STORE/Customer";
inline constexpr const char* kCartFullTemplate = "Prefabs/VENDOR/CartFull";

}  // namespace vt
