#include "client/model_gallery.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/render.h"
#include "scene/models/model_library.h"

namespace vt::client {

void BuildModelGallery(Scene& scene) {
    SceneObject* root = scene.CreateObject("ModelGallery");
    const auto names = models::ModelNames();
    const char* motions[] = {"Walk", "Run", "Seeding", "Spraying", "Harvesting", "Eat", "Wave", "Wait", "Idle"};
    const int columns = 8;
    const float spacing = 2.1f;
    int i = 0, figure = 0;
    for (const auto& name : names) {
        if (name.rfind("ground_", 0) == 0 || name == "road") continue;
        const int row = i / columns, col = i % columns;
        SceneObject* o = scene.CreateObject("Gallery." + name, root);
        o->SetPosition({(col - (columns - 1) * 0.5f) * spacing, 0.0f, 13.0f - row * spacing * 1.2f});
        o->SetEulerAngles({0.0f, 180.0f, 0.0f});  // facing the camera
        auto* r = o->AddComponent<MeshRenderer>();
        r->model = name;
        const float big = name == "barn" ? 0.4f : name.rfind("stall_", 0) == 0 ? 0.7f : name == "truck" ? 0.6f : 1.0f;
        o->SetLocalScale(glm::vec3(big));
        if (models::IsFigure(name)) o->AddComponent<Animator>()->SetTrigger(motions[figure++ % 9]);
        if (name == "coin_pile") o->AddComponent<ParticleEffect>()->effect = "coin_sparkle";
        if (name == "price_ring") r->SetFloat("_Arc2", 0.7f);
        ++i;
    }
    SceneObject* ground = scene.CreateObject("Gallery.ground", root);
    ground->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<MeshRenderer>()->model = "ground_farm";
}

}  // namespace vt::client
