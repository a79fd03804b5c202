// The cooking bar's content: counter, produce case, board and knife, the three
// cookers and the bowl, two guests, the six cameras, and the bar's UI.
#include <string>

#include "bar/bar_manager.h"
#include "bar/button_go_to_bar.h"
#include "bar/case_manager.h"
#include "bar/cookers.h"
#include "bar/cutting_board.h"
#include "bar/decor_manager.h"
#include "bar/food_review.h"
#include "bar/knife2.h"
#include "bar/player_bar.h"
#include "core/game_manager.h"
#include "farm/fruit.h"
#include "platform/camera.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "presentation/camera_follow.h"
#include "presentation/camera_switcher.h"
#include "presentation/popup_view.h"
#include "scene/bar_produce_models.h"
#include "scene/scene_context.h"
#include "scene/store_builders.h"
#include "scene/tutorial_glow.h"
#include "services/popup_view_ads.h"
#include "store/player_store.h"
#include "store/the_customer.h"

namespace vt {
namespace {

// The bar stands apart from the farm and the store, so no query of theirs
// ever meets it.
constexpr glm::vec3 kBarOrigin{0.0f, 0.0f, 400.0f};
constexpr float kBoardTop = 0.2f;
// This and the places below are local to the bar object, not the world; BuildBarContent moves that
// object to kBarOrigin.
const glm::vec3 kBoardAt{0.0f, 0.1f, -0.5f};
const glm::vec3 kPotAt{-4.2f, 0.0f, -1.0f};
const glm::vec3 kPanAt{4.2f, 0.0f, -1.0f};
const glm::vec3 kSteamerAt{-4.2f, 0.0f, -4.5f};
const glm::vec3 kBowlAt{0.0f, 0.0f, -4.8f};
// The serving view's frame: the dish at z 5.4 of it, the guests further on.
const glm::vec3 kLastViewAt = kBowlAt - glm::vec3(0.0f, 0.0f, 5.4f);
// The dressing set's frame: the dish at z 5.25 of it.
const glm::vec3 kDecorAt = kBowlAt - glm::vec3(0.0f, 0.0f, 5.25f);
// Ranch, Italian, honey mustard, then three toppings.
constexpr std::uint32_t kDressingColor[6] = {0xF4F1E4, 0xD8572A, 0xE8B830, 0x6A3B22, 0x7FB446, 0xC2185B};

// Boxes created in advance for the stream of each bottle.
constexpr int kStreamDashes = 8;

// RegisterBarTemplates and the bottles both take the name from here, so that what a bottle asks
// for is what was registered.
std::string DropTemplate(int bottle) { return "Prefabs/Bar/DecorDrop_" + std::to_string(bottle); }

// Draws but does not collide; callers that need contact add a collider to the returned object.
// local is relative to parent.
SceneObject* Solid(Scene& scene, SceneObject* parent, const std::string& name, std::shared_ptr<const RuntimeMesh> mesh,
                   const glm::vec3& local) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition(local);
    o->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    o->AddComponent<MeshRenderer>();
    return o;
}

// A box that moves with its parent. No body of its own: a kinematic one is
// always awake and would keep every piece resting on it awake too; the pieces
// are children of what carries them, so they move along anyway.
SceneObject* Wall(Scene& scene, SceneObject* parent, const std::string& name, const glm::vec3& size, const glm::vec3& local,
                  const Color* color) {
    // A null colour gives a collider with nothing drawn, used for rims that hold pieces in without
    // being seen.
    SceneObject* o = color != nullptr ? Solid(scene, parent, name, BoxMesh(size, *color), local) : scene.CreateObject(name, parent);
    o->SetLocalPosition(local);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

// Makes a trigger box with two marker children, d0 and d1, that give the push a start and an end.
// Both are local to the zone, so the direction turns with whatever carries it. The zone is
// returned switched off, and each caller keeps it as its owner's fastZone.
SceneObject* PushZone(Scene& scene, SceneObject* parent, const std::string& owner, const glm::vec3& size,
                      const glm::vec3& centre, const glm::vec3& from, const glm::vec3& to, float force) {
    SceneObject* zone = scene.CreateObject(owner + ".fastZone", parent);
    zone->SetLocalPosition(centre);
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    auto* push = zone->AddComponent<FastZone>();
    push->forceValue = force;
    SceneObject* d0 = scene.CreateObject("FastZone.d0", zone);
    d0->SetLocalPosition(from);
    SceneObject* d1 = scene.CreateObject("FastZone.d1", zone);
    d1->SetLocalPosition(to);
    push->d0 = d0;
    push->d1 = d1;
    zone->SetActive(false);
    return zone;
}

// An open box: floor and four walls, `size` outside.
void Container(Scene& scene, SceneObject* parent, const std::string& owner, const glm::vec3& size, const Color& color) {
    // The floor lies on y = 0 and the walls are centred on the edges of size, so they reach half a
    // thickness to either side: a box 2.0 wide has its left wall from -1.06 to -0.94, leaving 1.88
    // clear between the walls.
    const float t = 0.12f;
    Wall(scene, parent, owner + ".floor", {size.x, t, size.z}, {0, t * 0.5f, 0}, &color);
    Wall(scene, parent, owner + ".wallLeft", {t, size.y, size.z}, {-size.x * 0.5f, size.y * 0.5f, 0}, &color);
    Wall(scene, parent, owner + ".wallRight", {t, size.y, size.z}, {size.x * 0.5f, size.y * 0.5f, 0}, &color);
    Wall(scene, parent, owner + ".wallFront", {size.x, size.y, t}, {0, size.y * 0.5f, -size.z * 0.5f}, &color);
    Wall(scene, parent, owner + ".wallBack", {size.x, size.y, t}, {0, size.y * 0.5f, size.z * 0.5f}, &color);
}

// An empty object: a position for others to refer to, or a bare node to hang components on.
SceneObject* Marker(Scene& scene, SceneObject* parent, const std::string& name, const glm::vec3& local) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition(local);
    return o;
}

// Looks along +z, tilted down by pitch degrees at lookAt, which is in the parent's frame. The view
// is orthographic, so size sets the scale of the picture and distance only how far back the camera
// stands. Returned switched off, so that a new camera does not compete with the current one.
SceneObject* BarCamera(Scene& scene, SceneObject* parent, const std::string& name, const glm::vec3& lookAt, float pitch,
                       float distance, float size) {
    SceneObject* cam = scene.CreateObject(name, parent);
    cam->SetTag("MainCamera");
    const float rad = glm::radians(pitch);
    // Steps back from the target against the view direction. With pitch 52 and distance 14 the
    // camera is about 11.0 above the target and 8.6 in front of it.
    cam->SetLocalPosition(lookAt - glm::vec3(0.0f, -std::sin(rad), std::cos(rad)) * distance);
    cam->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = size;
    cam->SetActive(false);
    return cam;
}

// ---------------------------------------------------------------- produce

// Page and slot of each crop in the case: four to a page, two rows of two.
glm::vec3 CaseSlot(int crop) {
    // Crop 6 is page 1, slot 2: left column, far row, so x is one page width less 0.8 and z is
    // 0.5. BuildBarContent makes three shelves, which is room for indices up to 11.
    const int page = crop / 4, slot = crop % 4;
    return {CaseManager::kPageWidth * static_cast<float>(page) + (slot % 2 == 0 ? -0.8f : 0.8f), 0.25f,
            slot < 2 ? -0.5f : 0.5f};
}

// Three of each crop, side by side in its slot: a row may take all three.
constexpr int kPerCrop = 3;

SceneObject* BarProduce(Scene& scene, SceneObject* parent, FieldType crop, int copy) {
    const std::string name(kFieldTypeNames[static_cast<std::size_t>(crop)]);
    const glm::vec3 offset(0.28f * static_cast<float>(copy - 1), 0.0f, 0.12f * static_cast<float>(copy % 2));
    SceneObject* o = Solid(scene, parent, name, BarProduceMesh(crop), CaseSlot(static_cast<int>(crop)) + offset);
    o->SetLocalScale(glm::vec3(0.75f));
    o->SetTag("Fruit");
    auto* fruit = o->AddComponent<Fruit>();
    fruit->IsFruitOfBar = true;
    fruit->fruitType = crop;
    o->AddComponent<SphereCollider>()->SetRadius(0.3f);
    return o;
}

// ---------------------------------------------------------------- UI

struct BarUi {
    SceneObject* root = nullptr;
    SceneObject* basic = nullptr;  // shown in the basic view only
};

void BuildRecipePanel(UiBuilder& ui, SceneObject* top, BarManager& bar) {
    // Below the quit button (lowered with the top bar), which shares the
    // top-left corner.
    SceneObject* panel = ui.Panel(top, "BarManager.RecipeGroup", {-170, -400}, {300, 300}, 8);
    bar.RecipeGroup = panel;
    // Rows are 68 apart, with centres at 100, 32, -36 and -104, which leaves 6 between backgrounds
    // 62 high.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "RecipeItem_" + std::to_string(i);
        UISprite* bg = ui.Sprite(panel, name, "Recipe_theme_1", {0, 100 - 68.0f * i}, {280, 62}, 8);
        auto* item = bg->Object().AddComponent<RecipeItem>();
        item->mySprite = bg;
        item->icon = ui.Sprite(&bg->Object(), name + ".icon", "icon_1", {-105, 0}, {50, 50}, 9);
        item->recipeText = ui.Label(&bg->Object(), name + ".recipeText", "", {30, 0}, 24, 9);
        item->flavorText = ui.Label(&bg->Object(), name + ".flavorText", "", {0, 0}, 22, 9);
        // Lies across the same row as the icon and the recipe text, so it starts hidden.
        item->flavorText->Object().SetActive(false);
        bar.RecipeList.emplace_back(item);
        SceneObject* arrow = &ui.Sprite(&bg->Object(), "BarManager.ArrowIndicator_" + std::to_string(i), "arrow_left",
                                        {170, 0}, {60, 50}, 10)->Object();
        arrow->SetActive(false);
        // The list takes the arrows of rows 0, 1 and 3, so its index is not a row number: entry 2
        // is the arrow of row 3.
        if (i < 2) bar.ArrowIndicator.emplace_back(arrow);
        if (i == 3) bar.ArrowIndicator.emplace_back(arrow);
    }
}

// The buttons made with this share one parent and one position, so no more than one of them should
// be active at a time. They start hidden. A null handler gives a button that does nothing when
// clicked.
SceneObject* DoneButton(UiBuilder& ui, SceneObject* parent, const std::string& name, BarManager& bar,
                        void (BarManager::*handler)()) {
    SceneObject* b = ui.Button(parent, name, "btn_done", TextKey{"ok"}, {0, 0}, {220, 90}, 12);
    if (handler != nullptr) b->GetComponent<UIButton>()->onClick.Add(&bar, handler);
    b->SetActive(false);
    return b;
}

// Hands the cooker its gauge group and cursor. The group starts hidden, and the three gauges sit
// at the same place, so only the cooker at work should show its own.
SceneObject* Gauge(UiBuilder& ui, SceneObject* parent, const std::string& owner, CookerBase& cooker) {
    SceneObject* group = ui.Panel(parent, owner + ".fillGroup", {0, 650}, {420, 60}, 14);
    // Cold up to -30, the hot zone to 170, burnt beyond: the cursor's numbers.
    ui.Sprite(group, owner + ".gaugeCold", "white", {-111, 0}, {162, 40}, 14)->SetColor(Rgb(0x6FB7E8));
    // Sprites are placed by centre and width: 70 with 200 covers -30 to 170. The cold part, -111
    // with 162, ends at -30, and the burnt part, 180 with 20, begins at 170. The zones therefore
    // meet exactly, and moving one limit means changing both neighbours.
    ui.Sprite(group, owner + ".gaugeHot", "white", {70, 0}, {200, 40}, 14)->SetColor(Rgb(0xF5A030));
    ui.Sprite(group, owner + ".gaugeBurn", "white", {180, 0}, {20, 40}, 14)->SetColor(Rgb(0xE04030));
    cooker.fillGroup = group;
    // Placed in the same units as the coloured zones and one depth above them, so its x can be
    // read directly against their limits.
    UISprite* cursor = ui.Sprite(group, owner + ".fillCursor", "white", {CookerBase::kCursorStart, 0}, {14, 64}, 15);
    cursor->SetColor(Rgb(0x303030));
    cooker.fillCursor = &cursor->Object();
    group->SetActive(false);
    return group;
}

}  // namespace

// Registers the case's produce and the six dressing drops by name; it has to run before anything
// instantiates them. BuildBarContent puts no produce on the shelves itself, as that comes from the
// FruitReload template. Its pieces are placed with CaseSlot, so they match the shelves only under
// a parent with the CaseManager object's frame.
void RegisterBarTemplates(Application& app) {
    app.RegisterTemplate(CaseManager::kFruitReload, [](Scene& scene, SceneObject* parent) {
        SceneObject* group = scene.CreateObject("FruitReload", parent);
        for (FieldType crop : kAllFieldTypes)
            for (int copy = 0; copy < kPerCrop; ++copy) BarProduce(scene, group, crop, copy);
        return group;
    });
    // b is captured by value because the function runs long after the loop has ended. The count
    // must match kDressingColor and the bottles in BuildDecorSet.
    for (int b = 0; b < 6; ++b)
        app.RegisterTemplate(DropTemplate(b), [b](Scene& scene, SceneObject* parent) {
            return Solid(scene, parent, "DecorDrop", BoxMesh({0.14f, 0.03f, 0.14f}, Rgb(kDressingColor[b])), glm::vec3(0.0f));
        });
}

namespace {

// Six bottles behind the dish in two rows; the first three hold the order's
// dressings. Dragging over the plane above the dish steers the one in hand.
DecorManager* BuildDecorSet(Scene& scene, SceneObject* bar) {
    // Everything below is local to kDecorAt, which lies 5.25 short of the bowl in z. Local z 5.25
    // is therefore the middle of the dish.
    SceneObject* root = Marker(scene, bar, "DecorManager", kDecorAt);
    auto* decor = root->AddComponent<DecorManager>();
    // Centred over the dish at height 1.2. It is a trigger, so it can be hit by a query without
    // stopping the drops that fall through it.
    SceneObject* plane = Marker(scene, root, "DecorManager.plane", {0.0f, 1.2f, 5.25f});
    plane->SetTag("DecorTag");
    auto* planeBox = plane->AddComponent<BoxCollider>();
    planeBox->SetSize({9.0f, 0.05f, 9.0f});
    planeBox->SetIsTrigger(true);
    SceneObject* drops = Marker(scene, root, "DecorManager.drops", {0.0f, 0.55f, 0.0f});
    for (int i = 0; i < 6; ++i) {
        // Columns at -0.9, 0 and 0.9, with bottles 0 to 2 in the nearer row and 3 to 5 behind.
        // Bottle 4 rests at x = 0, z = 7.7.
        const glm::vec3 rest(-0.9f + 0.9f * static_cast<float>(i % 3), 0.0f, i < 3 ? 6.9f : 7.7f);
        SceneObject* b = Marker(scene, root, "B" + std::to_string(i + 1), rest);
        b->SetTag("DecorBottle");
        auto* box = b->AddComponent<BoxCollider>();
        box->SetSize({0.45f, 0.9f, 0.45f});
        // The model stands on its origin, so the box is raised by half its height to cover it from
        // the base up.
        box->SetCenter({0.0f, 0.45f, 0.0f});
        Solid(scene, b, "B" + std::to_string(i + 1) + ".model", CylinderMesh(0.17f, 0.65f, Rgb(kDressingColor[i])), glm::vec3(0.0f));
        Solid(scene, b, "B" + std::to_string(i + 1) + ".cap", CylinderMesh(0.07f, 0.2f, Rgb(0xF5F5F5)), {0.0f, 0.65f, 0.0f});
        auto* bottle = b->AddComponent<DecoreBottle>();
        bottle->bottleIndex = i;
        // Above the dish, with x halved so that the outer bottles come in towards the middle:
        // bottle 0 goes from -0.9 to -0.45.
        bottle->targetPos = {rest.x * 0.5f, 1.5f, 5.25f};
        bottle->targetRoot = {-120.0f, 0.0f, 0.0f};
        bottle->dropsRoot = drops;
        bottle->dropTemplate = DropTemplate(i);
        // The top of the cap: the 0.65 of the body plus the cap's 0.2. It must follow a change to
        // either cylinder.
        bottle->spoutLocal = {0.0f, 0.85f, 0.0f};
        // The dashes are children of the set's root, not of the bottle, so they do not tilt or
        // move with it. They are created once and hidden, ready to be placed when the bottle
        // pours.
        for (int d = 0; d < kStreamDashes; ++d) {
            SceneObject* dash = Solid(scene, root, "B" + std::to_string(i + 1) + ".stream", BoxMesh({0.09f, 0.2f, 0.09f}, Rgb(kDressingColor[i])),
                                      glm::vec3(0.0f));
            dash->SetActive(false);
            bottle->stream.emplace_back(dash);
        }
        SceneObject* pour = scene.CreateObject("B" + std::to_string(i + 1) + ".particle", b);
        auto* effect = pour->AddComponent<ParticleEffect>();
        effect->effect = "decor_pour";
        bottle->particle = effect;
        // Bottles 3 to 5 get no hand, so their handTut stays unset and has to be tested before
        // use.
        if (i < 3) {
            SceneObject* hand = Solid(scene, b, "B" + std::to_string(i + 1) + ".handTut", PointerMesh(Rgb(0xFFD9B8)), {0.0f, 1.5f, 0.0f});
            hand->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
            hand->SetActive(false);
            bottle->handTut = hand;
        }
        // Stored by the same index that the bottle carries in bottleIndex; the two must agree.
        decor->bottles[static_cast<std::size_t>(i)] = bottle;
    }
    root->AddComponent<BarTutorialGlow>()->decor = decor;
    // Switched off last, with all bottles and drops nodes beneath it, so a single switch on the
    // root brings up the whole set.
    root->SetActive(false);
    return decor;
}

// The judge's panel: the step icons with a face over each, the grade banner
// and the coins with the collect button.
FoodReview* BuildReview(UiBuilder& ui, SceneObject* uiRoot, FoodReview& review) {
    SceneObject* panel = ui.Panel(uiRoot, "FoodReview", {0, 60}, {520, 620}, 30);
    panel->GetComponent<UIPanel>()->blocksTouches = true;
    ui.Sprite(panel, "FoodReview.frame", "popup_frame", {0, 0}, {520, 620}, 30);
    ui.Label(panel, "FoodReview.title", TextKey{"review.title"}, {0, 250}, 38, 31, 460.0f);
    // Six icons 80 apart, from x = -200 to 200. The pictures are numbered from 1 and the list from
    // 0.
    for (int i = 0; i < 6; ++i) {
        UISprite* icon = ui.Sprite(panel, "FoodReview.StepIcon_" + std::to_string(i), "judge_process_" + std::to_string(i + 1),
                                   {-200.0f + 80.0f * i, 110}, {70, 70}, 31);
        review.StepIconList[static_cast<std::size_t>(i)] = icon;
        // A child of its icon, so it moves and hides with it; (0, -75) puts it just below. It
        // starts hidden until the step has been judged.
        UISprite* face = ui.Sprite(&icon->Object(), "FoodReview.StepEmotion_" + std::to_string(i), "judge_face_1", {0, -75}, {56, 56}, 32);
        face->Object().SetActive(false);
        review.StepEmotionList[static_cast<std::size_t>(i)] = face;
    }
    static const std::uint32_t kBanner[4] = {0x8A8A8A, 0x6FB7E8, 0x7BD36B, 0xF5A030};
    // The four banners lie on the same spot, all hidden, and the grade is the index into both
    // ResultList and ResultEffect. Showing one means leaving the others off.
    for (int g = 0; g < 4; ++g) {
        UISprite* banner = ui.Sprite(panel, "FoodReview.Result_" + std::to_string(g), "white", {0, -70}, {400, 90}, 31);
        banner->SetColor(Rgb(kBanner[g]));
        ui.Label(&banner->Object(), "FoodReview.Result_" + std::to_string(g) + ".text", TextKey{"review.grade_" + std::to_string(g)},
                 {0, 0}, 44, 32, 380.0f);
        banner->Object().SetActive(false);
        review.ResultList[static_cast<std::size_t>(g)] = &banner->Object();
        auto* effect = banner->Object().AddComponent<ParticleEffect>();
        effect->effect = "result_" + std::to_string(g);
        review.ResultEffect[static_cast<std::size_t>(g)] = effect;
    }
    SceneObject* coins = ui.Panel(panel, "FoodReview.coinGroup", {0, -180}, {460, 200}, 31);
    ui.Sprite(coins, "FoodReview.coinIcon", "icon_coin", {-170, 0}, {60, 60}, 31);
    review.coinLabel = ui.Label(coins, "FoodReview.coinLabel", "", {0, 0}, 44, 31);
    // Belongs to the coin group, so it cannot be pressed before the coins are shown.
    SceneObject* get = ui.Button(coins, "FoodReview.OnButtonGetClicked", "btn_get", TextKey{"review.collect"}, {0, -90}, {230, 80}, 33);
    get->GetComponent<UIButton>()->onClick.Add(&review, &FoodReview::OnButtonGetClicked);
    coins->SetActive(false);
    review.coinGroup = coins;
    panel->SetActive(false);
    // The FoodReview component itself sits on the BarManager object, not on this panel, so hiding
    // the panel does not switch the component off.
    review.reviewGroup = panel;
    return &review;
}

}  // namespace

// Builds the whole bar under ctx.bar and its UI under ctx.canvas, then joins the parts through
// their public fields. Some references are looked up in what is already built: the guest template,
// the main camera, PopupViewAds, PlayerStore and the game manager's bar buttons. These must come
// first; a missing one is mostly just skipped, leaving its field unset. The order inside matters
// too, since later steps use the cameras, cookers and managers made earlier.
void BuildBarContent(SceneContext& ctx) {
    Scene& scene = ctx.scene;
    UiBuilder& ui = ctx.ui;
    SceneObject* bar = ctx.bar;
    bar->SetPosition(kBarOrigin);

    SceneObject* managers = scene.CreateObject("BarManager", bar);
    // The case reads the pointer before the bar's player does, so a release
    // that ends a swipe is known to be one when selection looks at it.
    SceneObject* caseRoot = scene.CreateObject("CaseRoot", bar);
    caseRoot->SetLocalPosition({0.0f, 0.0f, 3.2f});
    SceneObject* caseObj = scene.CreateObject("CaseManager", caseRoot);
    auto* caseManager = caseObj->AddComponent<CaseManager>();
    auto* barManager = managers->AddComponent<BarManager>();
    auto* player = managers->AddComponent<PlayerBar>();
    // Created here without widgets; BuildReview fills it in near the end, when the UI root exists.
    barManager->foodReview = managers->AddComponent<FoodReview>();
    player->caseManager = caseManager;

    // The counter catches what falls off the board, so no piece falls forever.
    Solid(scene, bar, "BarCounter", BoxMesh({18.0f, 0.6f, 14.0f}, Rgb(0xC89B6A)), {0.0f, -0.3f, -1.0f})
        ->AddComponent<BoxCollider>()->SetSize({18.0f, 0.6f, 14.0f});
    Solid(scene, bar, "BarWall", BoxMesh({18.0f, 6.0f, 0.4f}, Rgb(0xF3E2C4)), {0.0f, 3.0f, 4.6f});

    // The case: one shelf per page, the swipe area over them.
    for (int page = 0; page < 3; ++page) {
        // Shelves are one page width apart, the same step that CaseSlot uses, so each lies under
        // its own four slots.
        SceneObject* box = Solid(scene, caseObj, "CaseManager.Box_" + std::to_string(page),
                                 BoxMesh({3.4f, 0.12f, 2.2f}, Rgb(0xE9D5B0)), {CaseManager::kPageWidth * page, 0.06f, 0.0f});
        caseManager->BoxList.emplace_back(box);
    }
    // Hangs from CaseRoot and not from the CaseManager object, so it stays in place if that object
    // is moved to turn the page. As a trigger it takes part in queries without pushing the
    // produce.
    SceneObject* drag = scene.CreateObject("CaseManager.dragArea", caseRoot);
    drag->SetLocalPosition({0.0f, 0.2f, 0.0f});
    auto* dragBox = drag->AddComponent<BoxCollider>();
    dragBox->SetSize({7.0f, 0.2f, 2.4f});
    dragBox->SetIsTrigger(true);
    caseManager->dragArea = dragBox;
    // Tutorial hands over the tomato and the salad of the first page.
    for (auto [crop, field] : {std::pair{FieldType::Salad, &BarManager::handSalad}, std::pair{FieldType::Tomato, &BarManager::handTomato}}) {
        // The hand is a child of the case, so it moves with the page that holds its crop. The
        // pair's second member selects which BarManager field receives it.
        SceneObject* hand = Solid(scene, caseObj, std::string("BarManager.hand") + std::string(kFieldTypeNames[static_cast<std::size_t>(crop)]),
                                  PointerMesh(Rgb(0xFFD9B8)), CaseSlot(static_cast<int>(crop)) + glm::vec3(0.0f, 0.9f, 0.0f));
        hand->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
        hand->SetActive(false);
        barManager->*field = hand;
    }

    // The board, its drop points and rest pose.
    SceneObject* boardObj = Solid(scene, bar, "CuttingBoard", BoxMesh({3.2f, 0.2f, 2.4f}, Rgb(0xDDB27C)), kBoardAt);
    boardObj->AddComponent<BoxCollider>()->SetSize({3.2f, 0.2f, 2.4f});
    auto* board = boardObj->AddComponent<CuttingBoard>();
    barManager->cuttingBoard = board;
    player->cuttingBoard = board;
    // A node of its own for the four rims, so they can be switched together. They are invisible
    // and stand on the board: centred at 0.5 and 0.8 high, they start at 0.1, which is the board's
    // upper face in its own frame.
    SceneObject* locked = scene.CreateObject("CuttingBoard.lockedCollider", boardObj);
    Wall(scene, locked, "CuttingBoard.rimLeft", {0.1f, 0.8f, 2.4f}, {-1.6f, 0.5f, 0.0f}, nullptr);
    Wall(scene, locked, "CuttingBoard.rimRight", {0.1f, 0.8f, 2.4f}, {1.6f, 0.5f, 0.0f}, nullptr);
    Wall(scene, locked, "CuttingBoard.rimFront", {3.2f, 0.8f, 0.1f}, {0.0f, 0.5f, -1.2f}, nullptr);
    Wall(scene, locked, "CuttingBoard.rimBack", {3.2f, 0.8f, 0.1f}, {0.0f, 0.5f, 1.2f}, nullptr);
    board->lockedCollider = locked;
    for (glm::vec3 p : {glm::vec3(-0.8f, 0.4f, 0.1f), glm::vec3(0.0f, 0.4f, -0.25f), glm::vec3(0.8f, 0.4f, 0.15f)})
        player->TargetCuts.emplace_back(Marker(scene, boardObj, "PlayerBar.TargetCut", p));

    // The knife: the idle one by the board, and the cutting one steered over it.
    player->defaultKnife = Solid(scene, bar, "PlayerBar.defaultKnife", BoxMesh({0.12f, 0.05f, 1.6f}, Rgb(0xC9CED6)), {2.2f, 0.05f, -0.5f});
    SceneObject* knifeGroup = scene.CreateObject("PlayerBar.knifeGroup", bar);
    // The offset puts the group at the board's height, 1.5 to the side and 1.25 behind its centre.
    // The knife below takes the opposite offset, so it starts exactly over the centre. Change the
    // two together, along with KnifeTouch, which uses the same one.
    knifeGroup->SetLocalPosition(kBoardAt + glm::vec3(1.5f, kBoardTop - kBoardAt.y, 1.25f));
    player->knifeGroup = knifeGroup;
    SceneObject* knife = scene.CreateObject("PlayerBar.knife", knifeGroup);
    knife->SetLocalPosition({-1.5f, 0.0f, -1.25f});
    player->knife = knife;
    // Hold, turn and chop are nested nodes with one tween each. The lowering, the quarter turn and
    // the rocking therefore add up on the blade; on a shared object the two rotations would
    // overwrite each other.
    SceneObject* hold = scene.CreateObject("PlayerBar.knifeHoldTween", knife);
    hold->SetLocalPosition({0.0f, 0.9f, 0.0f});
    auto* holdTween = hold->AddComponent<TweenPosition>();
    // The start equals the node's own position, so the knife does not jump when the tween begins.
    // It comes down by 0.6.
    holdTween->from = {0.0f, 0.9f, 0.0f};
    holdTween->to = {0.0f, 0.3f, 0.0f};
    holdTween->duration = 0.15f;
    player->knifeHoldTween = holdTween;
    SceneObject* turn = scene.CreateObject("PlayerBar.knifeParentRotate", hold);
    auto* turnTween = turn->AddComponent<TweenRotation>();
    turnTween->from = {0.0f, 0.0f, 0.0f};
    turnTween->to = {0.0f, 90.0f, 0.0f};
    turnTween->duration = 0.3f;
    player->knifeParentRotate = turnTween;
    SceneObject* chop = scene.CreateObject("PlayerBar.knifeCuttingTween", turn);
    auto* chopTween = chop->AddComponent<TweenRotation>();
    chopTween->from = {0.0f, 0.0f, -8.0f};
    chopTween->to = {0.0f, 0.0f, 8.0f};
    chopTween->duration = 0.12f;
    // Rocks between -8 and 8 degrees without end, so it is created disabled and has to be switched
    // on and off around the cutting.
    chopTween->style = UITweener::Style::PingPong;
    chopTween->SetEnabled(false);
    player->knifeCuttingTween = chopTween;
    // The blade's up is across its edge: the plane it cuts along.
    SceneObject* blade = scene.CreateObject("Knife2", chop);
    // The quarter turn about z stands the box upright: its 0.8 side becomes the height and its
    // 0.04 thickness lies along x.
    blade->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    auto* bladeBox = blade->AddComponent<BoxCollider>();
    bladeBox->SetSize({0.8f, 0.04f, 1.4f});
    // A trigger, so the blade passes through the produce and reports the contact instead of
    // pushing it away.
    bladeBox->SetIsTrigger(true);
    auto* knife2 = blade->AddComponent<Knife2>();
    player->knife2 = knife2;
    Solid(scene, blade, "Knife2.model", BoxMesh({0.7f, 0.03f, 1.3f}, Rgb(0xD8DDE4)), {0.05f, 0.0f, 0.0f});
    Solid(scene, blade, "Knife2.handle", BoxMesh({0.16f, 0.1f, 0.6f}, Rgb(0x3B2A1E)), {0.35f, 0.0f, 0.9f});
    // Cut colour and juice effect are stored under the crop's enum value, so a lookup needs no
    // search. The effects are children of the bar, not the blade, so they do not swing with the
    // knife.
    for (FieldType crop : kAllFieldTypes) {
        const auto i = static_cast<std::size_t>(crop);
        knife2->crossSections[i] = CrossSectionColor(crop);
        SceneObject* juice = scene.CreateObject("Knife2.particle" + std::string(kFieldTypeNames[i]), bar);
        auto* effect = juice->AddComponent<ParticleEffect>();
        effect->effect = "juice_" + std::string(kFieldTypeNames[i]);
        knife2->particles[i] = effect;
    }
    SceneObject* touch = scene.CreateObject("KnifeTouch", knifeGroup);
    touch->SetTag("KnifeTouch");
    touch->SetLocalPosition({-1.5f, 0.35f, -1.25f});
    auto* touchBox = touch->AddComponent<BoxCollider>();
    // Much wider than the 3.2 by 2.4 board, so a finger that slides past the edge still meets it.
    // It belongs to the group and not to the knife, so it stays still while the knife moves.
    touchBox->SetSize({10.0f, 0.05f, 8.0f});
    touchBox->SetIsTrigger(true);
    // Hides the knife, its blade and the touch area together; the idle knife is a separate object
    // outside this group.
    knifeGroup->SetActive(false);
    board->fastZone = PushZone(scene, boardObj, "CuttingBoard", {3.2f, 1.0f, 2.4f}, {0.0f, 0.5f, 0.0f}, {0, 0, 0}, {1, 0, 0}, 3.0f);

    // Cookers and the bowl.
    auto* pot = Marker(scene, bar, "BoilManager", kPotAt)->AddComponent<BoilManager>();
    auto* pan = Marker(scene, bar, "PanManager", kPanAt)->AddComponent<PanManager>();
    auto* steamer = Marker(scene, bar, "SteamManager", kSteamerAt)->AddComponent<SteamManager>();
    SceneObject* bowlObj = Marker(scene, bar, "BowlManager", kBowlAt);
    auto* bowl = bowlObj->AddComponent<BowlManager>();
    Container(scene, bowlObj, "BowlManager", {2.0f, 0.7f, 2.0f}, Rgb(0xF7F4EE));
    bowl->normalEffect = Solid(scene, bowlObj, "BowlManager.normalEffect", PointerMesh(Rgb(0x7BD36B)), {0.0f, 1.6f, 0.0f});
    bowl->failedEffect = Solid(scene, bowlObj, "BowlManager.failedEffect", PointerMesh(Rgb(0x6B6B6B)), {0.0f, 1.6f, 0.0f});
    bowl->normalEffect->SetActive(false);
    bowl->failedEffect->SetActive(false);
    barManager->bowlManager = bowl;
    // Exactly 1.0 beyond the bowl in z: kLastViewAt is 5.4 short of it, and 6.4 is added.
    bowl->customerTarget = Marker(scene, bar, "BowlManager.customerTarget", kLastViewAt + glm::vec3(0.0f, 0.0f, 6.4f));
    Container(scene, &pot->Object(), "BoilManager", {2.2f, 1.2f, 2.2f}, Rgb(0x9AA3AD));
    Container(scene, &pan->Object(), "PanManager", {2.4f, 0.35f, 2.4f}, Rgb(0x2E2E33));
    Container(scene, &steamer->Object(), "SteamManager", {2.2f, 1.0f, 2.2f}, Rgb(0xC8A46A));
    steamer->lid = Solid(scene, &steamer->Object(), "SteamManager.lid", CylinderMesh(1.15f, 0.25f, Rgb(0xB38D55)), {0.0f, 1.0f, 0.0f});
    auto* lidUp = steamer->lid->AddComponent<TweenPosition>();
    // The start repeats the lid's own place, so opening does not begin with a jump. The lid rises
    // by 0.6 and moves back by 0.9.
    lidUp->from = {0.0f, 1.0f, 0.0f};
    lidUp->to = {0.0f, 1.6f, 0.9f};
    lidUp->duration = 0.4f;
    steamer->theNutPos = lidUp;
    steamer->lid->SetActive(false);
    // An unseen wall along the pan's front edge. It covers heights 0.2 to 0.8, so while it is
    // active the 0.35 rim is in effect 0.8 high there.
    pan->locker = Wall(scene, &pan->Object(), "PanManager.locker", {2.4f, 0.6f, 0.12f}, {0.0f, 0.5f, -1.2f}, nullptr);
    pan->panTarget = Marker(scene, bar, "PanManager.panTarget", {1.6f, 2.0f, -4.8f});
    // Wires what the three cookers have in common through their base class. The first pair spells
    // out its type so that the list holds CookerBase pointers although the cookers differ in
    // class.
    for (auto [cooker, owner] : {std::pair<CookerBase*, const char*>{pot, "BoilManager"}, {pan, "PanManager"}, {steamer, "SteamManager"}}) {
        cooker->bowl = bowlObj;
        cooker->bowlManager = bowl;
        for (int e = 0; e < 3; ++e) {
            static const std::uint32_t kEffectColor[3] = {0xFF9A3C, 0x7BD36B, 0x505050};
            SceneObject* fx = Solid(scene, &cooker->Object(), std::string(owner) + ".NewEffect_" + std::to_string(e),
                                    PointerMesh(Rgb(kEffectColor[e])), {0.0f, 2.0f, 0.0f});
            fx->SetActive(false);
            cooker->NewEffectList.emplace_back(fx);
        }
        // Turns the cooker itself by 3 degrees either way, and its walls and contents follow as
        // children. PingPong does not stop by itself, so it starts disabled.
        auto* shake = cooker->Object().AddComponent<TweenRotation>();
        shake->from = {0.0f, -3.0f, 0.0f};
        shake->to = {0.0f, 3.0f, 0.0f};
        shake->duration = 0.2f;
        shake->style = UITweener::Style::PingPong;
        shake->SetEnabled(false);
        cooker->tweenRotation = shake;
    }
    // Swings over the bowl and the tilt that pours.
    for (glm::vec3 p : {glm::vec3(-3.0f, 1.8f, -2.8f), glm::vec3(-1.4f, 2.2f, -4.8f)}) pot->bowlTargets.emplace_back(Marker(scene, bar, "BoilManager.bowlTarget", p));
    // Both paths end at the same point, 1.4 to the left of the bowl and 2.2 up. The steamer's
    // first stop keeps nearer to its own z, while the pot's lies further forward.
    for (glm::vec3 p : {glm::vec3(-3.0f, 1.8f, -4.6f), glm::vec3(-1.4f, 2.2f, -4.8f)}) steamer->steamTargets.emplace_back(Marker(scene, bar, "SteamManager.steamTarget", p));
    // The pot and the steamer stand left of the bowl, so a negative turn about z tips them towards
    // +x. The pan pours from the right and needs the opposite sign. Beyond 90 degrees the opening
    // points slightly downwards.
    pot->bowlAngle = steamer->bowlAngle = {0.0f, 0.0f, -100.0f};
    pan->bowlAngle = {0.0f, 0.0f, 100.0f};
    // The push points along the cooker's own x, to the side it tips to: +x for pot and steamer, -x
    // for the pan. Swapping a cooker to the other side means changing the tilt and this direction
    // together.
    pot->fastZone = PushZone(scene, &pot->Object(), "BoilManager", {2.2f, 1.4f, 2.2f}, {0, 0.7f, 0}, {0, 0, 0}, {1, 0, 0}, 4.0f);
    steamer->fastZone = PushZone(scene, &steamer->Object(), "SteamManager", {2.2f, 1.2f, 2.2f}, {0, 0.6f, 0}, {0, 0, 0}, {1, 0, 0}, 4.0f);
    pan->fastZone = PushZone(scene, &pan->Object(), "PanManager", {2.4f, 0.8f, 2.4f}, {0, 0.4f, 0}, {0, 0, 0}, {-1, 0, 0}, 4.0f);
    barManager->boilManager = pot;
    barManager->panManager = pan;
    barManager->steamManager = steamer;

    // The board's journeys: over the cooker, then tipped towards it.
    board->dryPan = &pan->Object();
    board->boil = &pot->Object();
    board->steam = &steamer->Object();
    board->bowl = bowlObj;
    for (glm::vec3 p : {glm::vec3(1.6f, 1.6f, -0.8f), glm::vec3(2.6f, 1.8f, -1.0f)}) board->dryTargets.emplace_back(Marker(scene, bar, "CuttingBoard.dryTarget", p));
    for (glm::vec3 p : {glm::vec3(-1.6f, 1.8f, -0.8f), glm::vec3(-2.6f, 2.0f, -1.0f)}) board->boilTargets.emplace_back(Marker(scene, bar, "CuttingBoard.boilTarget", p));
    for (glm::vec3 p : {glm::vec3(-1.6f, 1.8f, -2.6f), glm::vec3(-2.6f, 2.0f, -4.5f)}) board->steamTargets.emplace_back(Marker(scene, bar, "CuttingBoard.steamTarget", p));
    for (glm::vec3 p : {glm::vec3(0.0f, 1.6f, -2.4f), glm::vec3(0.0f, 1.8f, -3.3f)}) board->bowlTargets.emplace_back(Marker(scene, bar, "CuttingBoard.bowlTarget", p));
    // A negative turn about z tips the board to +x, where the pan stands; the pot and the steamer
    // on the other side take the positive one.
    board->dryAngle = {0.0f, 0.0f, -70.0f};
    board->boilAngle = board->steamAngle = {0.0f, 0.0f, 70.0f};
    board->bowlAngle = {70.0f, 0.0f, 0.0f};
    board->fastZone->GetComponent<FastZone>();

    // Two guests at the far side of the counter; the serving view lines them
    // up behind the dish.
    SceneObject* guests = Marker(scene, bar, "BarManager.guests", kLastViewAt);
    for (int i = 0; i < 2; ++i) {
        SceneObject* guest = scene.Instantiate(kCustomerTemplate, guests);
        // If the template yields nothing, the guest is left out, so Customers can hold fewer than
        // two.
        if (guest == nullptr) continue;
        guest->SetName("BarManager.Customers_" + std::to_string(i));
        // At the counter's far side while the dish is made (the serving view
        // then brings them behind the dish).
        guest->SetLocalPosition(glm::vec3(-2.0f + 4.0f * static_cast<float>(i), 0.0f, 6.5f) - kLastViewAt);
        // Turned round to face the counter and the cameras, which look along +z.
        guest->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        if (auto* c = guest->GetComponent<TheCustomer>()) {
            c->NeedKeepOnScene = true;
            barManager->Customers.emplace_back(c);
        }
    }

    // Cameras.
    SceneObject* cams = scene.CreateObject("CameraSwitcher", bar);
    auto* switcher = cams->AddComponent<CameraSwitcher>();
    if (SceneObject* world = scene.Find("Main Camera", true)) switcher->worldCamera = world->GetComponent<Camera>();
    switcher->cameraBasic = BarCamera(scene, cams, "cameraBasic", {0.0f, 0.0f, 1.3f}, 52.0f, 14.0f, 5.0f);
    // All six cameras are created switched off; this is the one the bar opens with.
    switcher->cameraBasic->SetActive(true);
    switcher->cameraCuting = BarCamera(scene, cams, "cameraCuting", kBoardAt + glm::vec3(0, 0.2f, 0), 62.0f, 12.0f, 2.8f);
    switcher->cameraDrying = BarCamera(scene, cams, "cameraDrying", kPanAt + glm::vec3(-0.8f, 0.3f, 0), 58.0f, 12.0f, 3.2f);
    switcher->cameraBoiling = BarCamera(scene, cams, "cameraBoiling", kPotAt + glm::vec3(0.8f, 0.5f, 0), 58.0f, 12.0f, 3.2f);
    switcher->cameraSteaming = BarCamera(scene, cams, "cameraSteaming", kSteamerAt + glm::vec3(0.8f, 0.5f, 0), 58.0f, 12.0f, 3.4f);
    SceneObject* rig = scene.CreateObject("BarManager.lastCamera", cams);
    // The same frame as kLastViewAt, so the guests and this camera share one origin. The dish is
    // at (0, 0, 5.4) in it, which is the point the camera looks at.
    rig->SetLocalPosition(kBowlAt - glm::vec3(0.0f, 0.0f, 5.4f));
    SceneObject* bowlCam = BarCamera(scene, rig, "cameraBowl", glm::vec3(0.0f, 0.0f, 5.4f), 55.0f, 8.8f, 2.7f);
    switcher->cameraBowl = bowlCam;
    auto* follow = bowlCam->AddComponent<CameraFollow>();
    follow->isBarScene = true;
    follow->isOhterCamera = true;
    follow->mainCamera = bowlCam->GetComponent<Camera>();
    follow->targetCameraIpXAtBarScene = 3.2f;
    follow->lastCameraObject = Marker(scene, rig, "CameraFollow.lastCameraObject", {0.0f, 1.38f, 6.23f});
    barManager->lastCamera = follow;
    barManager->cameraSwitcher = switcher;
    player->cameraSwitcher = switcher;
    // Selection and the case both work through the basic view's camera. The dressing set gets the
    // bowl camera further down, because it is used in that view.
    player->myCamera = switcher->cameraBasic->GetComponent<Camera>();
    caseManager->myCamera = player->myCamera;
    pot->cameraSwitcher = pan->cameraSwitcher = steamer->cameraSwitcher = switcher;
    // The idle knife would otherwise be seen beside the cutting one.
    switcher->NeedHidenAtCutting = {player->defaultKnife};
    switcher->NeedHidenAtDecor = {};

    // The bar's UI.
    SceneObject* uiRoot = ui.Panel(ctx.canvas, "BarUI", {0, 0}, {0, 0}, 6);
    SceneObject* top = ui.Anchor(uiRoot, "BarUI.Top", UIAnchor::Side::Top, {0, 0});
    SceneObject* bottom = ui.Anchor(uiRoot, "BarUI.Bottom", UIAnchor::Side::Bottom, {0, 0});
    BuildRecipePanel(ui, top, *barManager);
    SceneObject* basicUi = ui.Node(bottom, "BarUI.Basic", {0, 0});
    // The recipe panel hangs from the top anchor and not from the basic node, so it is listed
    // separately to be switched along with it.
    switcher->BasicUIList = {basicUi, barManager->RecipeGroup};

    SceneObject* left = ui.Button(basicUi, "CaseManager.OnLeftArrowClick", "arrow_left", "", {-230, 560}, {80, 80}, 12);
    left->GetComponent<UIButton>()->onClick.Add(caseManager, &CaseManager::OnLeftArrowClick);
    SceneObject* right = ui.Button(basicUi, "CaseManager.OnRightArrowClick", "arrow_right", "", {230, 560}, {80, 80}, 12);
    right->GetComponent<UIButton>()->onClick.Add(caseManager, &CaseManager::OnRightArrowClick);
    caseManager->leftArrow = left;
    caseManager->rightArrow = right;
    SceneObject* dots = ui.Node(basicUi, "CaseManager.Dots", {0, 470});
    for (int i = 0; i < 3; ++i) caseManager->DotList.emplace_back(ui.Sprite(dots, "CaseManager.Dot_" + std::to_string(i), "dot", {0, 0}, {22, 22}, 12));

    SceneObject* buttons = ui.Node(bottom, "BarUI.DoneButtons", {190, 400});
    barManager->buttonSelectDone = DoneButton(ui, buttons, "BarManager.OnSelectDoneClicked", *barManager, &BarManager::OnSelectDoneClicked);
    barManager->buttonCuttingDone = DoneButton(ui, buttons, "BarManager.OnCuttingDoneClicked", *barManager, &BarManager::OnCuttingDoneClicked);
    barManager->buttonBakedDone = DoneButton(ui, buttons, "BarManager.OnBakedDoneClicked", *barManager, &BarManager::OnBakedDoneClicked);
    barManager->buttonBoilDone = DoneButton(ui, buttons, "BarManager.OnBoilDoneClicked", *barManager, &BarManager::OnBoilDoneClicked);
    barManager->buttonSteamDone = DoneButton(ui, buttons, "BarManager.OnSteamDoneClicked", *barManager, &BarManager::OnSteamDoneClicked);
    barManager->buttonBowlDone = DoneButton(ui, buttons, "BarManager.OnBowlDoneClicked", *barManager, &BarManager::OnBowlDoneClicked);

    player->fillSprite = ui.Sprite(bottom, "PlayerBar.fillSprite", "bar_fill", {0, 300}, {360, 30}, 12);
    player->fillSprite->Object().SetActive(false);
    knife2->fillSprite = ui.Sprite(top, "Knife2.fillSprite", "bar_fill", {0, -170}, {420, 34}, 12);
    knife2->fillSprite->Object().SetActive(false);
    Gauge(ui, bottom, "BoilManager", *pot);
    Gauge(ui, bottom, "PanManager", *pan);
    Gauge(ui, bottom, "SteamManager", *steamer);

    SceneObject* guide = ui.Panel(bottom, "BarManager.guideGroup", {-60, 520}, {420, 80}, 13);
    barManager->guideGroup = guide;
    barManager->guideLabel = ui.Label(guide, "BarManager.guideLabel", "", {0, 0}, 30, 14);
    // Both hands are drawn in the same spot and are active inside the hidden guide, so whoever
    // shows the guide must pick one and hide the other.
    barManager->handHold = &ui.Sprite(guide, "BarManager.handHold", "tut_hand", {-170, 0}, {70, 70}, 14)->Object();
    barManager->handHoldDrag = &ui.Sprite(guide, "BarManager.handHoldDrag", "tut_drag", {-170, 0}, {90, 70}, 14)->Object();
    guide->SetActive(false);
    SceneObject* working = ui.Panel(top, "BarManager.workingNameGroup", {0, -240}, {260, 70}, 13);
    barManager->workingNameGroup = working;
    barManager->workingNameLabel = ui.Label(working, "BarManager.workingNameLabel", "", {0, 0}, 34, 14);
    working->SetActive(false);

    // The quit confirmation.
    SceneObject* popup = ui.Panel(uiRoot, "BarManager.quitBarPopup", {0, 0}, {520, 420}, 40);
    popup->GetComponent<UIPanel>()->blocksTouches = true;
    popup->AddComponent<PopupView>();
    // One depth below the pop-up, so it lies behind the frame but over the bar's other widgets,
    // whose depths end at 33 with the review's button.
    ui.Backdrop(popup, 39);
    ui.Sprite(popup, "BarManager.quitBarPopup.frame", "popup_frame", {0, 0}, {520, 420}, 40);
    barManager->quitBarPopupText = ui.Label(popup, "BarManager.quitBarPopupText", "", {0, 60}, 34, 41);
    SceneObject* yes = ui.Button(popup, "BarManager.OnButtonQuitBarClick", "btn_get", TextKey{"ok"}, {-110, -130}, {190, 80}, 42);
    yes->GetComponent<UIButton>()->onClick.Add(barManager, &BarManager::OnButtonQuitBarClick);
    SceneObject* no = ui.Button(popup, "BarManager.OnButtonClosePopupClick", "btn_close", "", {110, -130}, {90, 80}, 42);
    no->GetComponent<UIButton>()->onClick.Add(barManager, &BarManager::OnButtonClosePopupClick);
    popup->SetActive(false);
    barManager->quitBarPopup = popup;
    // Shared with the game manager, not created here, so it must be set there before the bar is
    // built.
    barManager->ButtonQuitBar = ctx.gm.ButtonQuitBar;
    // Built after the cameras because it needs the bowl camera. The bar manager and the bowl refer
    // to the same set.
    DecorManager* decor = BuildDecorSet(scene, bar);
    decor->myCamera = switcher->cameraBowl->GetComponent<Camera>();
    barManager->decorManager = decor;
    bowl->decorManager = decor;
    BuildReview(ui, uiRoot, *barManager->foodReview);
    uiRoot->SetActive(false);
    // A single entry is enough, since all of the bar's widgets are under this root.
    ctx.gm.BarList.emplace_back(uiRoot);

    // The bar button on the farm and store screens.
    if (SceneObject* button = ctx.gm.ButtonGoToBar.Get()) {
        button->SetName("ButtonGoToBar.OnClick");
        // Taken off so that a click does not run the game manager's handler as well as what
        // ButtonGoToBar does.
        if (auto* b = button->GetComponent<UIButton>()) b->onClick.Remove(&ctx.gm, &GameManager::OnButtonBarClick);
        auto* goToBar = button->AddComponent<ButtonGoToBar>();
        SceneObject* time = ui.Panel(button, "ButtonGoToBar.timeGroup", {0, -95}, {140, 44}, 4);
        goToBar->timeGroup = time;
        goToBar->timeText = ui.Label(time, "ButtonGoToBar.timeText", "30:00", {0, 0}, 30, 5);
        auto* pulse = button->AddComponent<TweenScale>();
        // Shrinks from 1.25 to 1, so the button finishes at its normal size.
        pulse->from = glm::vec3(1.25f);
        pulse->to = glm::vec3(1.0f);
        pulse->duration = 0.4f;
        goToBar->buttonAnim = pulse;
        SceneObject* hand = &ui.Sprite(button, "ButtonGoToBar.handTut", "tut_hand", {30, 80}, {80, 80}, 6)->Object();
        hand->SetActive(false);
        goToBar->handTut = hand;
        // A child of the canvas and not of the button, so the pulse does not scale it; the hand
        // above, being on the button, does pulse along.
        SceneObject* hint = ui.Panel(ctx.canvas, "ButtonGoToBar.tutorialPop", {0, -300}, {460, 120}, 20);
        ui.Label(hint, "ButtonGoToBar.tutorialPop.text", TextKey{"bar.go_cooking"}, {0, 0}, 36, 21, 300);
        hint->SetActive(false);
        goToBar->tutorialPop = hint;
        // Found by name, so the early-entry pop-up has to be built before the bar; otherwise the
        // reference stays unset.
        if (SceneObject* early = scene.Find("PopupViewAds", true)) goToBar->popupViewAds = early->GetComponent<PopupViewAds>();
        if (auto* store = scene.FindObjectOfType<PlayerStore>(true)) {
            goToBar->playerStore = store;
        }
    }
}

}  // namespace vt
