/*
 * Sets the library's models out in a grid on the ground the main camera looks at, after hiding the
 * usual scenery and stopping the camera's following. One root object sits where the view meets the
 * ground and is turned to the camera's heading, so the models' local x runs across the view and
 * local z away from it.
 */
#include "client/model_gallery.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/render.h"
#include "presentation/camera_follow.h"
#include "scene/models/model_library.h"

namespace vt::client {

void BuildModelGallery(Scene& scene) {
    // Alone on the stage, where the camera looks.
    for (const char* group : {"Farm", "Store", "Bar", "Road"})
        if (SceneObject* g = scene.Find(group, true)) g->SetActive(false);
    // The camera holds still over the gallery.
    for (CameraFollow* follow : scene.FindObjectsOfType<CameraFollow>(true)) follow->SetEnabled(false);
    glm::vec3 centre(0.0f);
    float yaw = 0.0f;
    if (Camera* cam = Camera::Main()) {
        // The ground point at the middle of the screen, as picking sees it.
        const Ray ray = cam->ScreenPointToRay({Screen::Width() * 0.5f, Screen::Height() * 0.5f});
        // Follows the ray to y = 0: from height 10 with direction.y at -0.5 it runs 20 units. A
        // level ray would divide by zero and a nearly level one would land far off, so for these
        // centre stays at the origin.
        if (ray.direction.y < -1e-3f) centre = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
        yaw = glm::degrees(std::atan2(ray.direction.x, ray.direction.z));
    }
    SceneObject* root = scene.CreateObject("ModelGallery");
    root->SetPosition({centre.x, 0.0f, centre.z});
    root->SetEulerAngles({0.0f, yaw, 0.0f});
    const auto names = models::ModelNames();
    const char* motions[] = {"Walk", "Run", "Seeding", "Spraying", "Harvesting", "Eat", "Wave", "Wait", "Idle"};
    const int columns = 8;
    const float spacing = 2.1f;
    int i = 0, figure = 0;
    for (const auto& name : names) {
        // Skipped before i is counted up, so these names leave no gaps in the grid.
        if (name.rfind("ground_", 0) == 0 || name == "road") continue;
        const int row = i / columns, col = i % columns;
        SceneObject* o = scene.CreateObject("Gallery." + name, root);
        // Eight columns centred on the root, x from -7.35 to 7.35. Each row stands 2.52 nearer the
        // camera, so the ninth model opens row 1 at z = 10.48.
        o->SetLocalPosition({(col - (columns - 1) * 0.5f) * spacing, 0.0f, 13.0f - row * spacing * 1.2f});
        // Facing the camera; tiles keep the farm's orientation, the only one
        // whose faces they have.
        if (name != "land_tile") o->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        auto* r = o->AddComponent<MeshRenderer>();
        r->model = name;
        const float big = name == "barn" ? 0.4f : name.rfind("stall_", 0) == 0 ? 0.7f : name == "truck" ? 0.6f : 1.0f;
        o->SetLocalScale(glm::vec3(big));
        // The 9 must match the length of motions; the tenth figure starts again at Walk.
        if (models::IsFigure(name)) o->AddComponent<Animator>()->SetTrigger(motions[figure++ % 9]);
        if (name == "coin_pile") o->AddComponent<ParticleEffect>()->effect = "coin_sparkle";
        if (name == "price_ring") r->SetFloat("_Arc2", 0.7f);
        ++i;
    }
    SceneObject* ground = scene.CreateObject("Gallery.ground", root);
    ground->SetLocalPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<MeshRenderer>()->model = "ground_farm";
}

}  // namespace vt::client
