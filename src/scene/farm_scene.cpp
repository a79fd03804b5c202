// The farm's objects, wired from the layout data: ground, crop groups and
// fields, the barn with its board and spots, the farmer, the staff manager and
// the tutorial guidance.
#include "scene/farm_scene.h"

#include <cmath>
#include <string>

#include "core/define.h"
#include "core/user_data.h"
#include "farm/item_kho.h"
#include "farm/player.h"
#include "farm/staff_manager.h"
#include "farm/store_of_farm.h"
#include "farm/the_field.h"
#include "farm/the_field_group_status.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/assets.h"
#include "scene/farm_layout.h"
#include "scene/farm_ui.h"
#include "scene/guide_marker.h"
#include "scene/object_builders.h"
#include "scene/scene_context.h"
#include "scene/tutorial_glow.h"

namespace vt {
namespace {

// The position is applied through SetPosition once the parent is set, so layout coordinates are
// used as world coordinates under any parent.
SceneObject* Object(Scene& scene, SceneObject* parent, const std::string& name, glm::vec3 worldPos) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetPosition(worldPos);
    return o;
}



// Builds one field with all its views and links it to its group. The views that stand for a state
// start inactive; nothing here chooses which one to show.
TheField* BuildField(Scene& scene, SceneObject* groupObj, TheFieldGroupStatus& group, FieldType crop,
                     const FarmFieldLayout& f) {
    // This key names the field and prefixes the names of its children, which keeps them distinct
    // across crops and indexes.
    const std::string key = UserData::FieldKey(crop, f.index);
    SceneObject* o = Object(scene, groupObj, key, f.position);
    o->SetTag("FieldTag");
    auto* box = o->AddComponent<BoxCollider>();
    // A square of 2.5 by 2.5, the same one InBuyRing measures from, so both must keep using
    // kFieldHalfSize. With a height of 1 and a centre at 0.6, the box runs from 0.1 to 1.1 above
    // the field's position.
    box->SetSize({2.0f * kFieldHalfSize, 1.0f, 2.0f * kFieldHalfSize});
    // Above the ground, so that ninety fields make no contact pairs with it.
    box->SetCenter({0.0f, 0.6f, 0.0f});
    auto* field = o->AddComponent<TheField>();
    field->MyLevel = f.level;
    field->fieldType = crop;
    field->fieldIndex = f.index;
    field->theFieldGroupStatus = &group;
    field->fieldCollider = box;
    field->lockGroup = Model(scene, o, key + ".lockGroup", "lock", {0, 0.5f, 0});
    field->lockGroup->SetActive(false);
    // The ring and the label hang under this object and have no switch of their own here, so the
    // one SetActive on priceGroup covers both.
    SceneObject* price = scene.CreateObject(key + ".priceGroup", o);
    price->SetLocalPosition({0.0f, 0.05f, 0.0f});
    field->priceGroup = price;
    field->circleFill = Model(scene, price, key + ".circleFill", "price_ring")->GetComponent<MeshRenderer>();
    field->priceLabel = Text(scene, price, key + ".priceLabel", "", {0.0f, 0.3f, 0.0f});
    price->SetActive(false);
    // Soil and water views are both built for every crop, widened threefold in x and z but not in
    // height.
    field->landView = Model(scene, o, key + ".landView", "field_soil");
    field->landView->SetLocalScale({3.0f, 1.0f, 3.0f});
    field->landView->SetActive(false);
    field->lakeView = Model(scene, o, key + ".lakeView", "field_water");
    field->lakeView->SetLocalScale({3.0f, 1.0f, 3.0f});
    field->lakeView->SetActive(false);
    SceneObject* effect = scene.CreateObject(key + ".speedUpEffect", o);
    effect->AddComponent<ParticleEffect>()->effect = "speed_up";
    effect->SetActive(false);
    field->speedUpEffect = effect;
    return field;
}

// Carries what later wiring needs from the groups. The single pointers stay null when the layout
// has no salad or tomato group, so users must test them.
struct Built {
    std::vector<TheFieldGroupStatus*> groups;
    TheField* salad0 = nullptr;
    TheField* tomato0 = nullptr;
    SceneObject* tomatoGroup = nullptr;
};

// Creates the groups in the layout's order, which ReadGroups has already made the staff order, and
// keeps that order in Built::groups.
Built BuildGroups(Scene& scene, SceneObject* farm, const FarmLayout& layout) {
    Built built;
    for (const FarmGroupLayout& g : layout.groups) {
        const std::string cropName(FieldTypeName(g.crop));
        const bool tomato = g.crop == FieldType::Tomato;
        // The group object is given no position; its sign and fields are placed in world
        // coordinates instead.
        SceneObject* groupObj = scene.CreateObject(tomato ? "Player.TomatoGroup" : cropName + "Group", farm);
        auto* group = groupObj->AddComponent<TheFieldGroupStatus>();
        group->fieldType = g.crop;
        SceneObject* info = Model(scene, groupObj, cropName + "Group.fieldInfo", "sign");
        info->SetPosition(g.info);
        SetLocalizedText(Text(scene, info, cropName + "Group.fieldInfo.text", "", {0.0f, 1.2f, 0.0f}), "crop." + cropName);
        info->SetActive(false);
        group->fieldInfo = info;
        for (const FarmFieldLayout& f : g.fields) {
            TheField* field = BuildField(scene, groupObj, *group, g.crop, f);
            group->FieldList.emplace_back(field);
            // Matched by index and not by place in the list, because a group's fields keep the
            // file's order and index 0 need not come first.
            if (f.index == 0 && g.crop == FieldType::Salad) built.salad0 = field;
            if (f.index == 0 && tomato) built.tomato0 = field;
        }
        if (tomato) {
            built.tomatoGroup = groupObj;
            // Shown from the tomato step of the tutorial on.
            groupObj->SetActive(false);
        }
        // The tomato group is added as well, although its object is inactive, so the farmer and
        // the staff manager both receive it.
        built.groups.push_back(group);
    }
    return built;
}

// Builds the barn and its stock board. Three nested objects split the board's transform: the
// anchor has place and scale, mainGroup the on/off state, and face the lean, so each can change
// without disturbing the others.
StoreOfFarm* BuildBarn(SceneContext& ctx, const FarmLayout& layout) {
    Scene& scene = ctx.scene;
    SceneObject* barnObj = Object(scene, ctx.farm, "StoreOfFarm", layout.barn);
    barnObj->AddComponent<MeshRenderer>()->model = "barn";
    auto* barn = barnObj->AddComponent<StoreOfFarm>();
    barn->storeLevelLabel = Text(scene, barnObj, "StoreOfFarm.storeLevelLabel", "", {0.0f, 4.2f, -1.6f});
    SetLocalizedText(barn->storeLevelLabel, "level", {"1"});

    // The board's pieces move and stretch by fixed numbers as crops come,
    // from this anchor. At full size, leaning back to face the camera, a row
    // is tall enough for its stock text and its crop; the anchor is moved so
    // that the board still floats just above the barn's roof, clear of the
    // fields behind it, where the layout's three-quarter-size board stood.
    constexpr float kBoardScale = 1.0f, kLayoutScale = 0.75f;
    const glm::vec3 firstPlace(-11.0f, 3.5f, 12.0f);  // the board's place for up to three rows
    // The shift is -0.25 * (-11, 3.5, 12) = (2.75, -0.875, -3). At full scale firstPlace then
    // lands at boardAnchor + (-8.25, 2.625, 9), exactly where a scale of 0.75 put it without the
    // shift.
    SceneObject* anchor = Object(scene, ctx.farm, "StoreOfFarm.boardAnchor",
                                 layout.boardAnchor + (kLayoutScale - kBoardScale) * firstPlace);
    anchor->SetLocalScale(glm::vec3(kBoardScale));
    SceneObject* board = scene.CreateObject("StoreOfFarm.mainGroup", anchor);
    board->SetActive(false);
    barn->mainGroup = board;
    // The lean turns about the board's middle, so the board keeps its place.
    constexpr float kLean = 35.0f, kMiddle = 6.8f;
    SceneObject* face = scene.CreateObject("StoreOfFarm.face", board);
    face->SetLocalEulerAngles({kLean, 0.0f, 0.0f});
    const float lean = glm::radians(kLean);
    // Turning the point (0, 6.8, 0) by 35 degrees about x takes it to about (0, 5.57, 3.90). This
    // offset of about (0, 1.23, -3.90) brings it back, so a change to kLean or kMiddle needs no
    // other edit here.
    face->SetLocalPosition({0.0f, kMiddle * (1.0f - std::cos(lean)), -kMiddle * std::sin(lean)});
    barn->topFrame = Model(scene, face, "StoreOfFarm.topFrame", "barn_board_top", {0.0f, 8.0f, 0.0f});
    barn->centerFrame = Model(scene, face, "StoreOfFarm.centerFrame", "barn_board_mid", {0.0f, 7.15f, 0.0f});
    barn->bottomFrame = Model(scene, face, "StoreOfFarm.bottomFrame", "barn_board_bottom", {0.0f, 5.5f, 0.0f});
    // It floats over the roof: no blob shadow on the ground below.
    for (SceneObject* piece : {barn->topFrame.Get(), barn->centerFrame.Get(), barn->bottomFrame.Get()})
        piece->GetComponent<MeshRenderer>()->castShadow = false;
    SceneObject* grid = scene.CreateObject("StoreOfFarm.myGrid", face);
    grid->SetLocalPosition({0.0f, 7.6f, -0.1f});
    barn->myGrid = grid;
    // The list belongs to the game manager, not to the new barn, so old icons must go before this
    // build adds its own.
    ctx.gm.FruitListIcon.clear();
    // Runs over all crops, not just the groups in the layout, so a crop whose group was rejected
    // still has a row. The row and the icon are appended together, which gives a crop the same
    // position in itemList and FruitListIcon.
    for (FieldType crop : kAllFieldTypes) {
        const std::string name = "ItemKho." + std::string(FieldTypeName(crop));
        SceneObject* row = scene.CreateObject(name, grid);
        auto* item = row->AddComponent<ItemKho>();
        item->fieldType = crop;
        // Each row: the crop on the left, then its gauge with the stock text
        // over it; the text is sized to fit between its neighbours' rows.
        SceneObject* icon = Model(scene, row, name + ".icon", ProduceModel(crop), {-0.8f, -0.2f, -0.05f});
        icon->SetLocalScale(glm::vec3(kBoardIconScale));
        // Burdock lies along the view and lotus root across the gauge.
        if (crop == FieldType::Burdock) icon->SetLocalEulerAngles({0.0f, 60.0f, 0.0f});
        // Replaces the scale set above instead of multiplying it, so lotus root ends at three
        // quarters of kBoardIconScale.
        if (crop == FieldType::LotusRoot) icon->SetLocalScale(glm::vec3(kBoardIconScale * 0.75f));
        icon->GetComponent<MeshRenderer>()->castShadow = false;
        // The pieces of a gauge are layered by z: the bar at 0, its cover at -0.03 and the text at
        // -0.1. Equal values would put them in the same plane.
        Model(scene, row, name + ".bar", "stock_bar", {0.3f, 0.0f, 0.0f})->GetComponent<MeshRenderer>()->castShadow = false;
        item->fillSprite = Model(scene, row, name + ".fillSprite", "stock_bar_cover", {0.3f, 0.0f, -0.03f})
                               ->GetComponent<MeshRenderer>();
        item->fillSprite->castShadow = false;
        item->amountLabel = Text(scene, row, name + ".amountLabel", "0/100", {0.3f, 0.0f, -0.1f});
        item->amountLabel->characterSize = kBoardTextSize;
        // Switched off after its children are attached; the row's icon, gauge and text go with it.
        row->SetActive(false);
        barn->itemList.emplace_back(item);
        ctx.gm.FruitListIcon.emplace_back(icon);
    }
    return barn;
}

// Builds the farmer with the parts that depend on no other farm object. The barn, spots, groups
// and tutorial targets are linked by BuildFarmContent afterwards.
Player* BuildFarmer(SceneContext& ctx, SceneObject* origin, const FarmLayout& layout) {
    Scene& scene = ctx.scene;
    // Parented to the farm origin, yet farmerStart is still a world position.
    SceneObject* o = Object(scene, origin, "Player", layout.farmerStart);
    auto* player = o->AddComponent<Player>();
    // Only stored here; the farmer is placed at farmerStart.
    player->startWithStore = layout.farmerStartWithStore;
    SceneObject* model = Model(scene, o, "Player.animator", "farmer");
    player->animator = model->AddComponent<Animator>();
    // The carry anchor and the tools hang under the model, not the player object, so they follow
    // the model's own transform.
    player->stack.stackParrent = BuildCarryAnchor(scene, model, "Player.stackParrent");
    TextMesh* maxText = Text(scene, o, "Player.maxText", "", {0.0f, 2.8f, 0.0f});
    SetLocalizedText(maxText, "full");
    maxText->Object().SetActive(false);
    player->stack.maxText = &maxText->Object();
    // The position in this list is the tool's index in ToolList. The first three entries share a
    // model but still get separate objects, so indexes 0 to 4 are all filled.
    static constexpr const char* kTools[5] = {"seed_bag", "seed_bag", "seed_bag", "watering_can", "sickle"};
    for (int i = 0; i < 5; ++i) {
        SceneObject* tool = Model(scene, model, "Player.ToolList." + std::to_string(i), kTools[i], {0.35f, 0.8f, 0.3f});
        tool->SetActive(false);
        player->ToolList.emplace_back(tool);
    }
    SceneObject* arrow = Model(scene, o, "Player.ArrowTut", "guide_arrow", {0.0f, 0.1f, 0.0f});
    MakeGuideArrow(ctx, arrow, "farm");
    player->ArrowTut = arrow;
    return player;
}

}  // namespace

// Builds the whole farm from the asset, in dependency order: the groups, barn and trigger spots
// must exist before the farmer is linked to them, and the farmer before the controls and panels
// that take a reference to it.
void BuildFarmContent(SceneContext& ctx) {
    const auto text = FindAsset("scene/farm.json");
    // Without the asset the function leaves before creating anything, and the game manager's lists
    // stay as they were.
    if (!text) {
        Log::Error("farm.json is missing: the farm is empty");
        return;
    }
    const FarmLayoutResult parsed = ParseFarmLayout(*text);
    // Parse errors do not stop the build: rejected groups are absent, and a point that could not
    // be read keeps its default.
    for (const std::string& e : parsed.errors) Log::Error(e);
    const FarmLayout& layout = parsed.layout;
    Scene& scene = ctx.scene;

    SceneObject* ground = Object(scene, ctx.farm, "Ground", layout.groundPosition);
    ground->SetTag("Ground");
    ground->AddComponent<MeshRenderer>()->model = "ground_farm";
    // The layout's size goes to the collider only; the ground model is not scaled by it.
    ground->AddComponent<BoxCollider>()->SetSize(layout.groundSize);
    // Numbered by place in the accepted list. If the second of three entries in the file was bad,
    // the third becomes Fence.1.
    for (std::size_t i = 0; i < layout.fences.size(); ++i)
        Model(scene, ctx.farm, "Fence." + std::to_string(i), "fence")->SetPosition(layout.fences[i]);
    for (std::size_t i = 0; i < layout.trees.size(); ++i)
        Model(scene, ctx.farm, "Tree." + std::to_string(i), "tree")->SetPosition(layout.trees[i]);

    // Farm templates the game manager hands out by crop.
    ctx.gm.SeedList.clear();
    ctx.gm.FruitList.clear();
    ctx.gm.FruitListNoBody.clear();
    // The three lists are filled in step, so one position means the same crop in each of them. A
    // new template list has to be cleared and filled here too.
    for (FieldType crop : kAllFieldTypes) {
        ctx.gm.SeedList.push_back(SeedTemplate(crop));
        ctx.gm.FruitList.push_back(FruitTemplate(crop));
        ctx.gm.FruitListNoBody.push_back(FruitNoBodyTemplate(crop));
    }

    // Needed before BuildFarmer, which hangs the player under it.
    SceneObject* origin = Object(scene, ctx.farm, "FarmOrigin", layout.origin);
    const Built built = BuildGroups(scene, ctx.farm, layout);
    StoreOfFarm* barn = BuildBarn(ctx, layout);

    SceneObject* unload = Object(scene, ctx.farm, "Player.centerOfZoneSendToBarn", layout.unloadCentre);
    SceneObject* staffSpot = Object(scene, ctx.farm, "TheStaff.storeOfFarmTrigger", layout.staffSpot);
    // An existing trigger is reused, so the game manager and the player refer to the same object;
    // one is created only when there is none. Either way it moves to the layout's upgrade spot.
    SceneObject* upgrade = ctx.gm.barnUpgradeTrigger.Get();
    if (upgrade == nullptr) upgrade = scene.CreateObject("GameManager.barnUpgradeTrigger", ctx.farm);
    upgrade->SetPosition(layout.upgradeSpot);
    upgrade->AddComponent<MeshRenderer>()->model = "sign";
    auto* ring = Model(scene, upgrade, "Player.popUpCircleFill", "price_ring", {0.0f, 0.05f, 0.0f})
                     ->GetComponent<MeshRenderer>();
    ring->SetFloat("_Arc2", 360.0f);
    (void)staffSpot;

    Player* player = BuildFarmer(ctx, origin, layout);
    player->storeOfFarm = barn;
    player->storeOfFarmTrigger = upgrade;
    player->centerOfZoneSendToBarn = unload;
    player->popUpCircleFill = ring;
    // Both the child and its Camera component may be absent; myCamera is then left unset.
    if (Camera* cam = ctx.root->FindChild("Main Camera") ? ctx.root->FindChild("Main Camera")->GetComponent<Camera>() : nullptr)
        player->myCamera = cam;
    for (TheFieldGroupStatus* g : built.groups) player->fieldGroups.emplace_back(g);
    player->TomatoGroup = built.tomatoGroup;
    // The order is first salad field, unload zone, first tomato field, upgrade spot. A missing
    // field leaves a null in its slot so that the later targets keep their positions.
    player->TargetTutorial = {built.salad0 ? &built.salad0->Object() : nullptr, unload,
                              built.tomato0 ? &built.tomato0->Object() : nullptr, upgrade};
    player->Object().AddComponent<TutorialGlow>()->player = player;
    if (built.salad0) {
        // A child of the field, three units above it, so it needs no position from the layout.
        // Without a salad group, saladArrow stays unset.
        SceneObject* a = Model(scene, &built.salad0->Object(), "Player.saladArrow", "arrow", {0.0f, 3.0f, 0.0f});
        a->SetActive(false);
        player->saladArrow = a;
    }
    if (built.tomato0) {
        // Inside the tomato group: it shows with the group and goes off at the tomato unload.
        player->tomatoArrow = Model(scene, &built.tomato0->Object(), "Player.tomatoArrow", "arrow", {0.0f, 3.0f, 0.0f});
    }
    SceneObject* barnArrow = Model(scene, ctx.farm, "Player.barnArrow", "arrow");
    // Unlike the field arrows, this one hangs under the farm and takes its world position from the
    // layout.
    barnArrow->SetPosition(layout.barnArrow);
    barnArrow->SetActive(false);
    player->barnArrow = barnArrow;

    // Outside the farm group: the staff keep working while the store or the bar is shown.
    SceneObject* staffObj = Object(scene, ctx.root, "StaffManager", layout.staffManager);
    auto* staff = staffObj->AddComponent<StaffManager>();
    // The staff manager gets the same groups in the same order as the player. Sorting built.groups
    // before this point would change the order in which staff take them.
    for (TheFieldGroupStatus* g : built.groups) staff->TheFieldGroupsList.emplace_back(g);

    // These calls come last because they receive the player, and one the barn, with the links
    // above already set.
    BuildFarmControlButton(ctx, *player);
    BuildFarmHands(ctx, *player);
    BuildBarnPanel(ctx, *barn, *player);
    // The layout is local to this function, so whatever has to outlast the call needs its own copy
    // of the path.
    BuildDragHint(ctx, layout.dragPath);
}

}  // namespace vt
