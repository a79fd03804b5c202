#pragma once
// Named objects of the scene content: a model or a 3D text, made under a
// parent and placed by a local position (Model, Text) or a world one (ModelAt).
#include <string>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "presentation/localized_text.h"

namespace vt {

inline SceneObject* Model(Scene& scene, SceneObject* parent, const std::string& name, const std::string& model,
                          const glm::vec3& local = glm::vec3(0.0f)) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition(local);
    o->AddComponent<MeshRenderer>()->model = model;
    return o;
}

inline SceneObject* ModelAt(Scene& scene, SceneObject* parent, const std::string& name, const std::string& model,
                            const glm::vec3& world) {
    SceneObject* o = Model(scene, parent, name, model);
    o->SetPosition(world);
    return o;
}

inline TextMesh* Text(Scene& scene, SceneObject* parent, const std::string& name, const std::string& text,
                      const glm::vec3& local) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition(local);
    auto* t = o->AddComponent<TextMesh>();
    t->text = text;
    return t;
}

// A walking character's body: a trigger capsule the physics queries find,
// moved kinematically by its component.
inline Rigidbody* WalkerBody(SceneObject* o) {
    auto* body = o->AddComponent<CapsuleCollider>();
    body->SetIsTrigger(true);
    body->SetRadius(0.4f);
    body->SetHeight(1.8f);
    body->SetCenter({0.0f, 1.0f, 0.0f});
    auto* rig = o->AddComponent<Rigidbody>();
    rig->SetIsKinematic(true);
    rig->SetUseGravity(false);
    return rig;
}

}  // namespace vt
