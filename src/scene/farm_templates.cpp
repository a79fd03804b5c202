// Farm templates: land tiles, plant visuals, produce and the staff member.
#include <string>

#include "core/field_type.h"
#include "farm/fruit.h"
#include "farm/the_land.h"
#include "farm/the_seed.h"
#include "farm/the_staff.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scene/farm_scene.h"
#include "scene/object_builders.h"
#include "scene/scene_context.h"

namespace vt {
namespace {

// The table is indexed by the enum's integer value, so the names must stay in FieldType's order
// and a new crop needs its entry here; one left out would be a null pointer, which cannot become a
// string. Nothing checks the range of crop.
std::string ModelCrop(FieldType crop) {
    static constexpr const char* kNames[kFieldTypeCount] = {"potato", "tomato",     "salad",   "carrot",
                                                            "avocado", "purple_onion", "burdock", "lotus_root",
                                                            "pumpkin", "mushroom"};
    return kNames[static_cast<int>(crop)];
}


SceneObject* BuildLand(Scene& scene, SceneObject* parent) {
    SceneObject* o = Model(scene, parent, "TheLand", "land_tile");
    // Tiles are found through their group's tile list, so they carry no collider.
    o->SetTag("LandTag");
    o->AddComponent<TheLand>();
    return o;
}

// Hangs all three growth stages under one plant object and hides each, so a fresh plant shows
// nothing until a stage is activated. For the tomato the models are plant_tomato_seed,
// plant_tomato_young and plant_tomato_ripe.
SceneObject* BuildSeed(Scene& scene, SceneObject* parent, FieldType crop) {
    SceneObject* o = scene.CreateObject("TheSeed", parent);
    auto* seed = o->AddComponent<TheSeed>();
    seed->seedType = crop;
    const std::string base = "plant_" + ModelCrop(crop) + "_";
    seed->seed = Model(scene, o, "TheSeed.seed", base + "seed");
    seed->littleTree = Model(scene, o, "TheSeed.littleTree", base + "young");
    seed->growUpTree = Model(scene, o, "TheSeed.growUpTree", base + "ripe");
    seed->seed->SetActive(false);
    seed->littleTree->SetActive(false);
    seed->growUpTree->SetActive(false);
    return o;
}

// Backs both fruit templates, which differ only in the body: with withBody false no Rigidbody is
// added and fruit->body keeps the value the component started with.
SceneObject* BuildFruit(Scene& scene, SceneObject* parent, FieldType crop, const std::string& model, bool withBody) {
    SceneObject* o = Model(scene, parent, "Fruit", model);
    o->SetTag("Fruit");
    auto* fruit = o->AddComponent<Fruit>();
    fruit->fruitType = crop;
    if (withBody) {
        // The flight is a tween; the body stays kinematic and needs no shape.
        auto* body = o->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        fruit->body = body;
    }
    return o;
}


// The animated model comes before its dependants because the carry anchor and the tools are its
// children and turn with it. The text and the sign hang on the staff object itself, so turning the
// model alone leaves them as they are.
SceneObject* BuildStaff(Scene& scene, SceneObject* parent) {
    SceneObject* o = scene.CreateObject("TheStaff", parent);
    auto* staff = o->AddComponent<TheStaff>();
    SceneObject* model = Model(scene, o, "TheStaff.animator", "staff");
    staff->animator = model->AddComponent<Animator>();
    staff->stack.stackParrent = BuildCarryAnchor(scene, model, "TheStaff.stackParrent");
    TextMesh* maxText = Text(scene, o, "TheStaff.maxText", "", {0.0f, 2.8f, 0.0f});
    SetLocalizedText(maxText, "full");
    staff->stack.maxText = &maxText->Object();
    maxText->Object().SetActive(false);
    SceneObject* sign = Model(scene, o, "TheStaff.barnFull", "sign");
    sign->SetLocalPosition({0.0f, 2.4f, 0.0f});
    staff->barnFull = sign;
    staff->barnFullTextEN = &Text(scene, sign, "TheStaff.barnFullTextEN", "", {0, 0.3f, 0})->Object();
    staff->barnFullTextJP = &Text(scene, sign, "TheStaff.barnFullTextJP", "", {0, 0.3f, 0})->Object();
    // Both signs follow the language, whichever of them the staff shows.
    SetLocalizedText(staff->barnFullTextEN->GetComponent<TextMesh>(), "staff.barn_full");
    SetLocalizedText(staff->barnFullTextJP->GetComponent<TextMesh>(), "staff.barn_full");
    sign->SetActive(false);
    // The index is the tool's place in ToolList, and the first three places share the seed bag.
    // All five sit at the same spot and start hidden; two shown at once would overlap.
    static constexpr const char* kTools[5] = {"seed_bag", "seed_bag", "seed_bag", "watering_can", "sickle"};
    for (int i = 0; i < 5; ++i) {
        SceneObject* tool = Model(scene, model, "TheStaff.ToolList." + std::to_string(i), kTools[i]);
        tool->SetLocalPosition({0.35f, 0.8f, 0.3f});
        tool->SetActive(false);
        staff->ToolList.emplace_back(tool);
    }
    SceneObject* effect = scene.CreateObject("TheStaff.speedUpEffect", o);
    effect->AddComponent<ParticleEffect>()->effect = "speed_up";
    effect->SetActive(false);
    staff->speedUpEffect = effect;
    // Neither the trigger nor the camera is made here. Both are looked up when a staff member is
    // built, so they must exist by then; with no main camera, myCamera is left untouched.
    staff->storeOfFarmTrigger = scene.Find("TheStaff.storeOfFarmTrigger", true);
    if (Camera* cam = Camera::Main()) staff->myCamera = &cam->Object();
    return o;
}

}  // namespace

// These strings are the keys the templates are registered under, so a spawner should take them
// from the same functions. They use FieldTypeName, while model names come from ModelCrop's own
// table.
std::string SeedTemplate(FieldType crop) { return "Prefabs/FARM/Seed_" + std::string(FieldTypeName(crop)); }
std::string FruitTemplate(FieldType crop) { return "Prefabs/FARM/Fruit_" + std::string(FieldTypeName(crop)); }
std::string FruitNoBodyTemplate(FieldType crop) {
    return "Prefabs/FARM/FruitNoBody_" + std::string(FieldTypeName(crop));
}
std::string ProduceModel(FieldType crop) { return "produce_" + ModelCrop(crop); }

SceneObject* BuildCarryAnchor(Scene& scene, SceneObject* model, const std::string& name) {
    // Pile items sit at a fifth of their size, a tenth of a unit apart: the
    // anchor's scale makes that a produce-sized row every 0.4, starting at the
    // waist and just behind the back of a figure 1.7 tall.
    SceneObject* pile = scene.CreateObject(name, model);
    pile->SetLocalPosition({0.0f, 0.7f, 0.14f});
    // An item at a fifth of its size comes out at 4 * 0.2 = 0.8 of it, and a step of 0.1 becomes 4
    // * 0.1 = 0.4. The scale reaches the children only; the anchor's own position stays in the
    // model's units.
    pile->SetLocalScale(glm::vec3(kCarryAnchorScale));
    return pile;
}

// Each crop gets three templates: seed, fruit and fruit without a body. The lambdas capture the
// crop by value because they run later, when the loop variable is gone.
void RegisterFarmTemplates(Application& app) {
    app.RegisterTemplate(TheField::kLandTemplate, [](Scene& s, SceneObject* p) { return BuildLand(s, p); });
    for (FieldType crop : kAllFieldTypes) {
        app.RegisterTemplate(SeedTemplate(crop), [crop](Scene& s, SceneObject* p) { return BuildSeed(s, p, crop); });
        // Produce is built many times a second while the farm is harvested.
        app.RegisterTemplate(FruitTemplate(crop), [crop, model = ProduceModel(crop)](Scene& s, SceneObject* p) {
            return BuildFruit(s, p, crop, model, true);
        });
        app.RegisterTemplate(FruitNoBodyTemplate(crop), [crop, model = ProduceModel(crop)](Scene& s, SceneObject* p) {
            return BuildFruit(s, p, crop, model, false);
        });
    }
    app.RegisterTemplate(StaffManager::kStaffTemplate, [](Scene& s, SceneObject* p) { return BuildStaff(s, p); });
}

}  // namespace vt
