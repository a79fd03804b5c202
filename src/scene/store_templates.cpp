// The store's templates: stall models by level, customer looks, the customer,
// the coin and the buyer's full cart.
#include "core/game_manager.h"
#include "platform/render.h"
#include "scene/object_builders.h"
#include "scene/store_builders.h"
#include "store/store_rules.h"
#include "store/the_customer.h"

namespace vt {
namespace {


// A stall grows grander with its level: a little larger, then a sign board,
// then lanterns of coin on its corners.
SceneObject* BuildStall(Scene& scene, SceneObject* parent, int level) {
    SceneObject* root = Model(scene, parent, "stall_" + std::to_string(level), "stall_" + std::to_string(level));
    root->SetLocalScale(glm::vec3(1.0f + 0.04f * static_cast<float>(level - 1)));
    if (level >= 4) Model(scene, root, "sign", "sign")->SetLocalPosition({0.0f, 3.2f, 1.5f});
    if (level >= 7) {
        for (float x : {-2.2f, 2.2f}) Model(scene, root, "lantern", "coin")->SetLocalPosition({x, 3.0f, -2.2f});
    }
    return root;
}

SceneObject* BuildLook(Scene& scene, SceneObject* parent, int index) {
    // Customers scale their look by 6; the figure inside is made to stand
    // as tall as the store player after that.
    SceneObject* root = scene.CreateObject("skin_" + std::to_string(index), parent);
    SceneObject* figure = Model(scene, root, "figure", "customer_" + std::to_string(index));
    figure->SetLocalScale(glm::vec3(1.0f / 6.0f));
    figure->AddComponent<Animator>();
    SceneObject* bowl = Model(scene, figure, "bowl", "price_ring");
    bowl->SetLocalPosition({0.0f, 1.1f, 0.45f});
    bowl->SetLocalScale(glm::vec3(0.25f));
    bowl->AddComponent<TheCustomerBowl>();
    bowl->SetActive(false);
    return root;
}

}  // namespace

void RegisterStoreTemplates(Application& app) {
    for (int level = 1; level <= kMaxStallLevel; ++level) {
        app.RegisterTemplate("Prefabs/STORE/stall_" + std::to_string(level),
                             [level](Scene& scene, SceneObject* parent) { return BuildStall(scene, parent, level); });
    }
    for (int look = TheCustomer::kFirstLook; look <= TheCustomer::kLastLook; ++look) {
        app.RegisterTemplate("Prefabs/STORE/skin_" + std::to_string(look),
                             [look](Scene& scene, SceneObject* parent) { return BuildLook(scene, parent, look); });
    }
    app.RegisterTemplate(kCustomerTemplate, [](Scene& scene, SceneObject* parent) {
        SceneObject* o = scene.CreateObject("Customer", parent);
        o->AddComponent<TheCustomer>();
        return o;
    });
    app.RegisterTemplate("Prefabs/STORE/Cash3D", [](Scene& scene, SceneObject* parent) {
        return Model(scene, parent, "Cash3D", "coin");
    });
    app.RegisterTemplate(kCartFullTemplate, [](Scene& scene, SceneObject* parent) {
        SceneObject* cart = Model(scene, parent, "CartFull", "cart_full");
        cart->SetLocalScale(glm::vec3(10.0f));
        return cart;
    });
}

}  // namespace vt
