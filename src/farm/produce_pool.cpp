/*
 * Lends out produce objects and takes them back through one list per crop. Take reuses a parked
 * fruit after resetting its transform and pickup flag, or builds a new one under this component's
 * object. Give parks the fruit for the next Take, or destroys it when it cannot be reused.
 */
#include "farm/produce_pool.h"

#include "farm/fruit.h"

namespace vt {

ProducePool& ProducePool::Of(SceneObject& group) {
    if (auto* pool = group.GetComponent<ProducePool>()) return *pool;
    return *group.AddComponent<ProducePool>();
}

Fruit* ProducePool::Take(FieldType crop, const std::string& templateName) {
    if (!IsValidFieldType(crop)) return nullptr;
    auto& parked = parked_[static_cast<std::size_t>(crop)];
    // Last in, first out. An entry whose fruit has been destroyed since it was parked is dropped
    // and the next one tried; an empty list falls through to a new build.
    while (!parked.empty()) {
        Fruit* fruit = parked.back().Get();
        parked.pop_back();
        if (fruit == nullptr || fruit->Object().IsDestroyed()) continue;
        SceneObject& o = fruit->Object();
        o.SetParked(false);
        // As the template builds it; a flight ends shrunk to nothing.
        o.SetLocalPosition(glm::vec3(0.0f));
        o.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        o.SetLocalScale(glm::vec3(1.0f));
        fruit->SetIsPickedUp(false);
        o.SetActive(true);
        return fruit;
    }
    SceneObject* o = Instantiate(templateName, &Object());
    if (o == nullptr) return nullptr;
    o->SetActive(true);
    Fruit* fruit = o->GetComponent<Fruit>();
    if (fruit != nullptr) fruit->pool = this;
    return fruit;
}

void ProducePool::Give(Fruit& fruit) {
    SceneObject& o = fruit.Object();
    if (o.IsDestroyed()) return;
    // With 128 of a crop waiting, the next one is destroyed. So is a fruit under another parent,
    // because Take does not move a reused fruit back into this group.
    if (!IsValidFieldType(fruit.fruitType) || parked_[static_cast<std::size_t>(fruit.fruitType)].size() >= kMostParked ||
        o.Parent() != &Object()) {
        Destroy(&o);
        return;
    }
    // Not a flight any more, so hiding it does not destroy it; hiding cancels
    // its steps and parking ends its tweens.
    fruit.isFlight = false;
    o.SetActive(false);
    o.SetParked(true);
    parked_[static_cast<std::size_t>(fruit.fruitType)].emplace_back(&fruit);
}

void ProducePool::Inspect(Inspector& out) const {
    int waiting = 0;
    for (const auto& list : parked_) waiting += static_cast<int>(list.size());
    out.Field("parked", waiting);
}

}  // namespace vt
