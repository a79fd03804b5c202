// The store's objects: stalls, the store player, the ground and decor, the
// delivery truck on its road, and the produce buyer on the farm. Logic objects
// (stalls, truck, managers) sit outside the Store group so they keep running
// whichever scene is shown; the group holds only what the Store scene shows.
#include <algorithm>
#include <cmath>

#include "farm/player.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "presentation/popup_view.h"
#include "presentation/small_visuals.h"
#include "scene/guide_marker.h"
#include "scene/object_builders.h"
#include "scene/store_builders.h"
#include "store/car_manager.h"
#include "store/player_store.h"
#include "store/store_manager.h"
#include "store/the_store.h"
#include "store/vendor_manager.h"

namespace vt {
namespace {


// The returned label is kept by the caller in a field of the stall, so its text can be set later.
TextMesh* SizedText(Scene& scene, SceneObject* parent, const std::string& name, const glm::vec3& local, float size) {
    TextMesh* t = Text(scene, parent, name, "", local);
    t->characterSize = size;
    return t;
}

// Builds a stall as two separate trees at one position: the logic under stallsRoot and the visuals
// under the Store group, joined only by the references stored in TheStore. Group3D, the price and
// the lock all start inactive, so a new stall shows none of them until they are switched on.
// Moving the logic object later would not move its visuals.
TheStore* BuildStall(SceneContext& ctx, const StoreLayout& layout, const StallLayout& s, SceneObject* stallsRoot,
                     SceneObject* coinParent) {
    Scene& scene = ctx.scene;
    // Names come from storeIndex, not from the level, and prefix the objects made here. Two stalls
    // with the same index would end up with identical object names.
    const std::string key = "Store_" + std::to_string(s.storeIndex);

    // Logic: the stall, its trigger, its coin-pile trigger and (later) its customers.
    SceneObject* stallObject = scene.CreateObject(key, stallsRoot);
    stallObject->SetTag("StoreTag");
    stallObject->SetLocalPosition(s.position);
    auto* box = stallObject->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    // Triggers float a little above the ground so they never report touching it.
    box->SetCenter({0.0f, 0.6f, 0.0f});
    SceneObject* pile = scene.CreateObject(key + ".coinPile", stallObject);
    pile->SetTag("GEM");
    // A local offset from the stall. As long as the parents stay unmoved, the pile lands at the
    // stall's position plus this offset, the same sum that ValidateStoreLayout tests against the
    // bounds.
    pile->SetLocalPosition(layout.coinPileCenter);
    auto* pileBox = pile->AddComponent<BoxCollider>();
    pileBox->SetIsTrigger(true);
    pileBox->SetSize(layout.coinPileSize);

    auto* stall = stallObject->AddComponent<TheStore>();
    stall->NeedUnlockByAd = s.needUnlockByAd;
    stall->WayPaths = layout.wayPaths;
    stall->MyLevel = s.myLevel;
    stall->storeIndex = s.storeIndex;
    stall->storeCollider = box;
    stall->coinPile = pile;
    // One object shared by all stalls. It lies in the Store group, unlike the stall itself, so
    // coins placed under it hide with the scene.
    stall->coinParent = coinParent;

    // Visuals, in the Store group at the same spot.
    SceneObject* view = scene.CreateObject(key + ".view", ctx.store);
    view->SetPosition(s.position);
    SceneObject* group3D = scene.CreateObject(key + ".Group3D", view);
    group3D->SetActive(false);
    stall->Group3D = group3D;
    stall->Store3D = scene.CreateObject(key + ".Store3D", group3D);
    // Takes a world position, hence the stall's position in the sum; the badge below is given a
    // bare offset from its parent instead.
    SceneObject* bowl = ModelAt(scene, group3D, key + ".bowl3D", "price_ring", s.position + glm::vec3(0, 1.2f, -2.0f));
    bowl->SetLocalScale(glm::vec3(0.3f));
    bowl->SetActive(false);
    stall->bowl3D = bowl;
    // The levels are a sign over the awning: each number beside its icon.
    SceneObject* info = Model(scene, group3D, key + ".infoGroup", "stall_badge", {0.0f, 3.6f, -0.5f});
    info->GetComponent<MeshRenderer>()->castShadow = false;
    stall->infoGroup = info;
    stall->storeLevelLabel = SizedText(scene, info, key + ".storeLevelLabel", {-0.75f, 0.0f, -0.1f}, 0.9f);
    stall->speedLevelLabel = SizedText(scene, info, key + ".speedLevelLabel", {0.85f, 0.0f, -0.1f}, 0.9f);
    for (TextMesh* label : {stall->storeLevelLabel.Get(), stall->speedLevelLabel.Get()})
        label->color = {0.3f, 0.2f, 0.16f, 1.0f};
    SceneObject* speedUp = scene.CreateObject(key + ".speedUpParticle", group3D);
    speedUp->AddComponent<ParticleEffect>()->effect = "speed_up";
    stall->speedUpParticle = speedUp;
    SceneObject* waitRing = scene.CreateObject(key + ".popUpCircleGroup", group3D);
    waitRing->SetLocalPosition({0.0f, 0.05f, -3.0f});
    waitRing->SetActive(false);
    stall->popUpCircleGroup = waitRing;
    // Reads the ring's world position, so the local position above has to be set first. For a
    // stall at (10, 0, 5) the fill lands at (10, 0.05, 2); read too early, it would sit at the
    // stall's centre.
    SceneObject* waitFill = ModelAt(scene, waitRing, key + ".popUpCircleFill", "price_ring", waitRing->Position());
    stall->popUpCircleFill = waitFill->GetComponent<MeshRenderer>();

    // Hangs from the view and not from Group3D, so the price can be shown while the stall's own
    // models are still hidden. The lock below is placed the same way.
    SceneObject* price = scene.CreateObject(key + ".priceGroup", view);
    price->SetLocalPosition({0.0f, 0.05f, 0.0f});
    price->SetActive(false);
    stall->priceGroup = price;
    stall->circleFill = ModelAt(scene, price, key + ".circleFill", "price_ring", price->Position())
                            ->GetComponent<MeshRenderer>();
    stall->priceLabel = SizedText(scene, price, key + ".priceLabel", {0.0f, 0.2f, -0.6f}, 1.2f);
    stall->iconCash = ModelAt(scene, price, key + ".iconCash", "coin", price->Position() + glm::vec3(0, 0.2f, 0.6f));
    // The price's coin turns on the spot while the stall waits to be bought.
    stall->iconCash->AddComponent<Spinner>()->EulersPerSecond = {0.0f, 120.0f, 0.0f};
    // Occupies the same spot as the coin, so the two are alternatives: showing the sign without
    // hiding the coin would draw one through the other.
    stall->iconAds = ModelAt(scene, price, key + ".iconAds", "sign", price->Position() + glm::vec3(0, 0.2f, 0.6f));
    stall->iconAds->SetActive(false);

    SceneObject* lock = ModelAt(scene, view, key + ".lockGroup", "lock", s.position + glm::vec3(0, 1.0f, 0));
    lock->SetActive(false);
    stall->lockGroup = lock;
    return stall;
}

// Needs the pop-ups and the stalls to exist already, since it copies a widget reference out of the
// manager and aims the tutorial at stall objects. Either stall may be null, as happens when the
// layout could not be read.
void BuildStorePlayer(SceneContext& ctx, const StoreLayout& layout, StoreManager& manager, TheStore* first,
                      TheStore* second) {
    Scene& scene = ctx.scene;
    SceneObject* o = scene.CreateObject("PlayerStore", ctx.store);
    o->SetPosition(layout.playerStart);
    auto* player = o->AddComponent<PlayerStore>();
    // The model turns to face the walk; the body, which the camera follows, does not.
    player->animator = Model(scene, o, "PlayerStore.animator", "store_player")->AddComponent<Animator>();
    player->rig = WalkerBody(o);

    // A child of the player's body, so it travels along; the small lift keeps it from lying in the
    // same plane as the ground.
    SceneObject* arrow =
        ModelAt(scene, o, "PlayerStore.ArrowTut", "guide_arrow", layout.playerStart + glm::vec3(0, 0.05f, 0));
    arrow->SetActive(false);
    MakeGuideArrow(ctx, arrow, "store");
    player->ArrowTut = arrow;
    // Without a first stall the two hovering arrows and the target list are left unset, and the
    // rest of the player is still built.
    if (first != nullptr) {
        const glm::vec3 at = first->Object().Position();
        // Parented to the Store group and not to the stall, whose logic object lies outside it, so
        // the arrow disappears when another scene is shown.
        SceneObject* over = ModelAt(scene, ctx.store, "PlayerStore.Arrow3D", "arrow", at + glm::vec3(0, 4.0f, 0));
        over->SetActive(false);
        player->Arrow3D = over;
        SceneObject* cash = ModelAt(scene, ctx.store, "PlayerStore.Arrow3DAtCash", "arrow",
                                  at + layout.coinPileCenter + glm::vec3(0, 3.0f, 0));
        cash->SetActive(false);
        player->Arrow3DAtCash = cash;
        player->TargetTutorial.emplace_back(&first->Object());
        // Falls back to the first stall so the list keeps three entries and the coin pile stays at
        // index 2.
        player->TargetTutorial.emplace_back(second != nullptr ? &second->Object() : &first->Object());
        player->TargetTutorial.emplace_back(first->coinPile);
    }
    player->farmButton = scene.Find("GameManager.OnButtonFarmClick", true);
    // Copied once, so BuildStoreUi must have filled the manager before this point; a later change
    // there would not reach the player.
    player->handUpgradeUI = manager.handUpgradeUI;
    if (SceneObject* cam = scene.Find("Main Camera", true)) player->myCamera = cam->GetComponent<Camera>();
    manager.playerStore = player;
}

void BuildGroundAndDecor(SceneContext& ctx, const StoreLayout& layout) {
    Scene& scene = ctx.scene;
    SceneObject* ground = ModelAt(scene, ctx.store, "StoreGround", "ground_store", layout.groundCenter);
    ground->SetTag("Ground");
    // The layout's size goes to the collider alone. Changing it alters where things can stand, not
    // how large the ground model looks.
    ground->AddComponent<BoxCollider>()->SetSize(layout.groundSize);
    for (std::size_t i = 0; i < layout.trees.size(); ++i)
        ModelAt(scene, ctx.store, "StoreTree_" + std::to_string(i), "tree", layout.trees[i]);
    ModelAt(scene, ctx.store, "StoreSign", "sign", layout.sign);
}

void BuildTruck(SceneContext& ctx, const StoreLayout& layout) {
    Scene& scene = ctx.scene;
    // The road is seen from the farm and from the store, so it sits in neither group.
    // Laid in short pieces, so the centre line stays dashed.
    SceneObject* road = scene.CreateObject("Road", ctx.root);
    int pieces = 0;
    // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty road.
    // With fewer than two points no road is laid.
    for (std::size_t i = 0; i + 1 < layout.road.size(); ++i) {
        const glm::vec3 a = layout.road[i], b = layout.road[i + 1];
        const float length = glm::length(b - a);
        // Pieces are at most 5 long: a stretch of 12 gives ceil(2.4) = 3 pieces of 4. The lower
        // limit of 1 keeps the divisions by n valid when two points coincide.
        const int n = std::max(1, static_cast<int>(std::ceil(length / 5.0f)));
        for (int k = 0; k < n; ++k) {
            // Adding 0.5 gives the middle of each piece. In the stretch of 12 the centres fall at
            // 2, 6 and 10, so pieces 4 long meet without gaps.
            const glm::vec3 at = a + (b - a) * ((static_cast<float>(k) + 0.5f) / static_cast<float>(n));
            SceneObject* piece = ModelAt(scene, road, "Road_" + std::to_string(pieces++), "road", at);
            // The angle is measured from +z, hence x before z: a stretch along +z gives 0 degrees
            // and one along +x gives 90. This lines the model's z axis up with the road, and the
            // scale below stretches that axis.
            piece->SetEulerAngles({0.0f, glm::degrees(std::atan2(b.x - a.x, b.z - a.z)), 0.0f});
            piece->SetLocalScale({4.0f, 1.0f, length / static_cast<float>(n)});
        }
    }
    SceneObject* truck = ModelAt(scene, ctx.root, "CarManager", "truck", layout.truckCenter);
    auto* car = truck->AddComponent<CarManager>();
    car->inPos = layout.truckIn;
    car->centerPos = layout.truckCenter;
    car->outPos = layout.truckOut;
    car->outPos2 = layout.truckOut2;
    // Leaving eases at both ends, while arriving starts fast and brakes to a stop: halfway through
    // the time the standard curves give 0.5 on the way out and 0.75 on the way in.
    car->movingOutCurve = [](float t) { return engine::Evaluate(Ease::InOutQuad, t); };
    car->movingInCurve = [](float t) { return engine::Evaluate(Ease::OutQuad, t); };
    for (int i = 0; i < layout.truckBoxes; ++i) {
        SceneObject* box = scene.CreateObject("CarManager.BoxList_" + std::to_string(i), truck);
        // Stacks the boxes in layers of two. Boxes 0 and 1 sit at height 1.4, at z -0.6 and -1.5,
        // and box 2 starts the next layer at 2.1. The division must stay in integers before the
        // cast, or box 1 would float half a layer up.
        box->SetLocalPosition({0.0f, 1.4f + 0.7f * static_cast<float>(i / 2), -0.6f - 0.9f * static_cast<float>(i % 2)});
        box->AddComponent<MeshRenderer>()->model = "truck_box";
        auto* grow = box->AddComponent<TweenScale>();
        grow->from = glm::vec3(0.0f);
        grow->to = glm::vec3(1.0f);
        grow->duration = 0.3f;
        // Staggers the boxes so they pop up in turn: the third starts at 0.2 seconds and is full
        // size at 0.5.
        grow->delay = 0.1f * static_cast<float>(i);
        car->BoxList.emplace_back(grow);
    }
}

void BuildVendor(SceneContext& ctx, const StoreLayout& layout, SceneObject* logic) {
    Scene& scene = ctx.scene;
    auto* vendor = scene.CreateObject("VendorManager", logic)->AddComponent<VendorManager>();
    vendor->fruitFullBase = kCartFullTemplate;
    // The buyer's pop-up freezes the farmer, and waits while another one does.
    vendor->farmerIsOtherPopUp = [] {
        const Player* farmer = Player::InstanceIfAny();
        return farmer != nullptr && farmer->IsOtherPopUp();
    };
    vendor->setFarmerIsOtherPopUp = [](bool frozen) {
        if (Player* farmer = Player::InstanceIfAny()) farmer->SetIsOtherPopUp(frozen);
    };
    // Laid out at a tenth so the full cart's offset lands beside the buyer.
    SceneObject* content = scene.CreateObject("VendorManager.content", ctx.farm);
    content->SetPosition(layout.vendorContent);
    content->SetLocalScale(glm::vec3(0.1f));
    SceneObject* buyer = ModelAt(scene, content, "VendorManager.theBuyer", "vendor", layout.vendorContent);
    // Undoes the parent's tenth: 0.1 * 10 brings the buyer back to normal size. The cart needs the
    // same factor.
    buyer->SetLocalScale(glm::vec3(10.0f));
    vendor->theBuyer = buyer->AddComponent<Animator>();
    SceneObject* cart = ModelAt(scene, content, "VendorManager.cart", "cart", layout.vendorContent);
    // Replaces the position given to ModelAt. Offsets here shrink with the parent, so (-30, 0, 15)
    // puts the cart 3 units to one side and 1.5 along z from the buyer.
    cart->SetLocalPosition({-30.0f, 0.0f, 15.0f});
    cart->SetLocalScale(glm::vec3(10.0f));
    content->SetActive(false);
    vendor->content = content;
    // Kept apart from the content, so the spot and its ring can be shown or hidden independently
    // of the buyer.
    SceneObject* point = scene.CreateObject("VendorManager.vendorPoint", ctx.farm);
    point->SetPosition(layout.vendorPoint);
    vendor->popUpCircleFill = ModelAt(scene, point, "VendorManager.popUpCircleFill", "price_ring", layout.vendorPoint)
                                  ->GetComponent<MeshRenderer>();
    point->SetActive(false);
    vendor->vendorPoint = point;
    BuildVendorUi(ctx, *vendor);
}

}  // namespace

// Assembles the store in dependency order: the pop-ups fill the manager, the stalls follow, and
// the player comes after both because it refers to them. The truck and the vendor use only the
// layout and the context's groups.
void BuildStoreContent(SceneContext& ctx) {
    const StoreLayout& layout = LoadedStoreLayout();
    Scene& scene = ctx.scene;
    SceneObject* logic = scene.CreateObject("StoreLogic", ctx.root);
    auto* manager = scene.CreateObject("StoreManager", logic)->AddComponent<StoreManager>();
    manager->theCustomerBase = kCustomerTemplate;

    // Store widgets show and hide with the Store group.
    SceneObject* storeUi = scene.CreateObject("StoreUI", ctx.canvas);
    storeUi->SetActive(false);
    // Registers the widgets with the list that switches the Store scene, which is why they can
    // start hidden here.
    ctx.gm.StoreList.emplace_back(storeUi);
    BuildStoreUi(ctx, storeUi, *manager);

    BuildGroundAndDecor(ctx, layout);
    SceneObject* coins = scene.CreateObject("StoreCoins", ctx.store);
    SceneObject* stalls = scene.CreateObject("StoreStalls", logic);
    TheStore* first = nullptr;
    TheStore* second = nullptr;
    for (const auto& s : layout.stalls) {
        TheStore* stall = BuildStall(ctx, layout, s, stalls, coins);
        // Chosen by level and not by place in the list, so stalls may be listed in any order in
        // the data. A missing level leaves the pointer null, which BuildStorePlayer accepts.
        if (s.myLevel == 1) first = stall;
        if (s.myLevel == 2) second = stall;
    }
    BuildStorePlayer(ctx, layout, *manager, first, second);
    BuildTruck(ctx, layout);
    BuildVendor(ctx, layout, logic);
}

}  // namespace vt
