// The store events' objects: the thief and the guard (their logic outside the
// Store group, so raids go on whichever scene is shown; their figures inside
// it), the dropped cash template, the gift box with its offer pop-up and
// countdown, the coin reward burst, and the offline reward pop-up with the
// loading cover.
#include <algorithm>

#include "core/coin_manager.h"
#include "events/coin_reward_manager.h"
#include "events/gift_box_manager.h"
#include "events/offline_reward_manager.h"
#include "events/the_security.h"
#include "events/the_thief.h"
#include "events/thief_manager.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "presentation/localized_text.h"
#include "presentation/small_visuals.h"
#include "scene/object_builders.h"
#include "scene/scene_context.h"
#include "scene/store_layout.h"
#include "store/player_store.h"
#include "store/the_store.h"

namespace vt {
namespace {

constexpr const char* kCashDropTemplate = "Prefabs/STORE/CashDrop";
constexpr const char* kRewardCoinTemplate = "Prefabs/UI/RewardCoin";

// A figure shown in the Store group that stands where its logic object is.
class MirrorTransform : public Component {
public:
    Ref<SceneObject> source;
    void LateUpdate() override {
        if (!source) return;
        Object().SetPosition(source->Position());
        Object().SetRotation(source->Rotation());
    }
};

// Logic object with a trigger body the queries find, and its figure in the Store group.
SceneObject* Walker(SceneContext& ctx, SceneObject* parent, const std::string& name, const std::string& model,
                    const std::string& tag, SceneObject*& figure) {
    Scene& scene = ctx.scene;
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetTag(tag);
    WalkerBody(o);
    SceneObject* view = scene.CreateObject(name + ".view", ctx.store);
    view->AddComponent<MirrorTransform>()->source = o;
    figure = Model(scene, view, name + ".model", model);
    return o;
}

void BuildThief(SceneContext& ctx, const StoreLayout& layout, SceneObject* logic, ThiefManager& manager) {
    SceneObject* figure = nullptr;
    SceneObject* o = Walker(ctx, logic, "TheThief", "thief", "ThiefTag", figure);
    auto* thief = o->AddComponent<TheThief>();
    thief->animator = figure->AddComponent<Animator>();
    thief->initPosition = layout.thiefStart;
    thief->approachOffset = layout.thiefApproachOffset;
    thief->exitX = layout.thiefExitX;
    thief->cash3DBase = kCashDropTemplate;
    thief->cashParent = ctx.scene.Find("StoreCoins", true);
    thief->thiefManager = &manager;
    // The bundle on his back, growing a piece per coin over 30.
    SceneObject* cash = Model(ctx.scene, figure, "TheThief.cash", "cash_bundle", {0.0f, 0.9f, -0.35f});
    for (int i = 0; i < 30; ++i) {
        SceneObject* piece = Model(ctx.scene, cash, "TheThief.cashList_" + std::to_string(i), "cash",
                                   {0.0f, 0.66f + 0.05f * static_cast<float>(i / 3), 0.0f});
        piece->SetEulerAngles({0.0f, 60.0f * static_cast<float>(i % 3), 0.0f});
        piece->SetActive(false);
        thief->cashList.emplace_back(piece);
    }
    cash->SetActive(false);
    thief->cash = cash;
    o->SetPosition(layout.thiefStart);
    o->SetActive(false);
    manager.theThief = thief;
}

TheSecurity* BuildGuard(SceneContext& ctx, const StoreLayout& layout, SceneObject* logic, TheThief* thief) {
    SceneObject* figure = nullptr;
    SceneObject* o = Walker(ctx, logic, "TheSecurity", "security", "Untagged", figure);
    auto* guard = o->AddComponent<TheSecurity>();
    guard->rig = o->GetComponent<Rigidbody>();
    guard->animator = figure->AddComponent<Animator>();
    guard->model = figure;
    guard->ThiefListFollow.emplace_back(thief);
    for (TheStore* stall : ctx.scene.FindObjectsOfType<TheStore>(true))
        if (stall->MyLevel == layout.guardNarrowsAfterStall) guard->theStoreNumber9 = stall;
    o->SetActive(false);
    return guard;
}

void BuildGiftBox(SceneContext& ctx, const StoreLayout& layout, GiftBoxManager& m) {
    Scene& scene = ctx.scene;
    SceneObject* spots = scene.CreateObject("GiftBoxManager.spots", ctx.store);
    spots->SetPosition(layout.giftOrigin);
    // The spots are 1.3 above the floor; the box itself lies on it, and its
    // trigger reaches down to the store player.
    SceneObject* box = scene.CreateObject("GiftBox", spots);
    Model(scene, box, "GiftBox.model", "gift_box", {0.0f, -1.3f, 0.0f});
    box->SetTag("GiftBox");
    auto* trigger = box->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({1.4f, 2.6f, 1.4f});
    trigger->SetCenter({0.0f, -0.6f, 0.0f});
    auto* gift = box->AddComponent<GiftBox>();
    gift->giftBoxManager = &m;
    box->SetActive(false);
    m.giftBox = gift;
    SceneObject* puff = scene.CreateObject("GiftBoxManager.showSecurityEffect", ctx.store);
    auto* effect = puff->AddComponent<ParticleEffect>();
    effect->effect = "security_puff";
    m.showSecurityEffect = effect;
}

// The offer pop-up: the guard's or the speed-up's picture and text, the ad
// button and the close button.
void BuildGiftPopup(SceneContext& ctx, GiftBoxManager& m) {
    UiBuilder& ui = ctx.ui;
    SceneObject* body = nullptr;
    SceneObject* popup = ui.PopupWithBody(ctx.canvas, "GiftBoxManager.giftPopupUI", {560, 560}, 40, body);
    body->AddComponent<SafeAreaFit>();
    ui.Label(body, "GiftBoxManager.title", TextKey{"gift.title"}, {0, 215}, 46, 42, 480);
    SceneObject* police = ui.Node(body, "GiftBoxManager.policeGroup", {0, 40});
    ui.Sprite(police, "GiftBoxManager.policeIcon", "pop_icon_security", {0, 40}, {150, 150}, 42);
    ui.Label(police, "GiftBoxManager.policeText", TextKey{"gift.security"}, {0, -75}, 32, 42, 480);
    SceneObject* speed = ui.Node(body, "GiftBoxManager.speedUpGroup", {0, 40});
    ui.Sprite(speed, "GiftBoxManager.speedUpIcon", "pop_icon_xspeed", {0, 40}, {150, 150}, 42);
    ui.Label(speed, "GiftBoxManager.speedUpText", TextKey{"gift.speed_up"}, {0, -75}, 32, 42, 480);
    speed->SetActive(false);
    SceneObject* ok = ui.Button(body, "GiftBoxManager.OnButtonOKClicked", "btn_ad", TextKey{"gift.free"}, {0, -175}, {260, 100}, 45);
    ok->GetComponent<UIButton>()->onClick.Add(&m, &GiftBoxManager::OnButtonOKClicked);
    SceneObject* close = ui.Button(body, "GiftBoxManager.OnClosePopupClicked", "btn_close", "", {225, 225}, {80, 80}, 45);
    close->GetComponent<UIButton>()->onClick.Add(&m, &GiftBoxManager::OnClosePopupClicked);
    m.giftPopupUI = popup;
    m.policeGroup = police;
    m.speedUpGroup = speed;
}

// The running offer's countdown under the top bar: the icon pops in, the
// group slides down.
void BuildOfferTimer(SceneContext& ctx, GiftBoxManager& m) {
    UiBuilder& ui = ctx.ui;
    SceneObject* parent = ctx.gm.SpecialTimerGroup ? ctx.gm.SpecialTimerGroup.Get() : ctx.canvas;
    SceneObject* group = ui.Node(parent, "GiftBoxManager.timeGroup", {0, 0});
    auto* slide = group->AddComponent<TweenPosition>();
    slide->from = {0.0f, 120.0f, 0.0f};
    slide->to = {0.0f, 0.0f, 0.0f};
    slide->duration = 0.3f;
    m.timeGroupMoving = slide;
    m.offerIcon = ui.Sprite(group, "GiftBoxManager.offerIcon", "pop_icon_xspeed", {-60, 0}, {70, 70}, 12);
    auto* pop = m.offerIcon->Object().AddComponent<TweenScale>();
    pop->from = glm::vec3(0.0f);
    pop->to = glm::vec3(1.0f);
    pop->duration = 0.2f;
    pop->ease = Ease::OutBack;
    m.offerIconScale = pop;
    m.timeText = ui.Label(group, "GiftBoxManager.timeText", "03:00", {35, 0}, 36, 12);
    group->SetActive(false);
    m.timeGroup = group;
}

// The offline reward's pop-up, and the cover over the screen while the game
// starts up (it lets touches through: it only hides the first frames).
void BuildOfflineReward(SceneContext& ctx, SceneObject* logic) {
    UiBuilder& ui = ctx.ui;
    auto* m = ctx.scene.CreateObject("OfflineRewardManager", logic)->AddComponent<OfflineRewardManager>();
    SceneObject* body = nullptr;
    SceneObject* popup = ui.PopupWithBody(ctx.canvas, "OfflineRewardManager.content", {540, 480}, 60, body);
    body->AddComponent<SafeAreaFit>();
    SetLocalizedText(ui.Label(body, "OfflineRewardManager.title", "", {0, 180}, 46, 62), "offline.title");
    ui.Sprite(body, "OfflineRewardManager.coinIcon", "icon_coin", {-150, 40}, {80, 80}, 62);
    // Laid out from the left of the coin icon; the check moves it by its length.
    SceneObject* label = ui.Node(body, "OfflineRewardManager.coinAnchor", {30, 40});
    m->coinText = ui.Label(label, "OfflineRewardManager.coinText", "+0", {0, 0}, 56, 62);
    SceneObject* get = ui.Button(body, "OfflineRewardManager.OnButtonGetClick", "btn_get", TextKey{"offline.get"}, {0, -150}, {240, 96}, 65);
    get->GetComponent<UIButton>()->onClick.Add(m, &OfflineRewardManager::OnButtonGetClick);
    get->SetActive(false);
    m->content = popup;
    m->buttonGet = get;

    SceneObject* cover = ui.Panel(ctx.canvas, "OfflineRewardManager.Loading", {0, 0}, {640, 1136}, 100);
    UISprite* sheet = ui.Sprite(cover, "OfflineRewardManager.Loading.cover", "popup_veil", {0, 0}, {2000, 3000}, 100);
    sheet->SetColor({0.98f, 0.86f, 0.55f, 1.0f});
    SetLocalizedText(ui.Label(cover, "OfflineRewardManager.Loading.text", "", {0, -300}, 40, 101), "loading");
    // A ring of dots going round above the text while the cover is up.
    UISprite* spinner = ui.Sprite(cover, "OfflineRewardManager.Loading.spinner", "loading_0", {0, -200}, {96, 96}, 101);
    auto* turning = spinner->Object().AddComponent<CustomSpriteAnimation>();
    turning->NameFormat = "loading_{0}";
    turning->Rate = 0.08f;
    turning->Min = 0;
    turning->Max = 7;
    turning->Loop = true;
    m->Loading = cover;
}

// The coin burst flies into the coin counter's icon.
void BuildCoinReward(SceneContext& ctx) {
    SceneObject* o = ctx.ui.Node(ctx.canvas, "CoinRewardManager", {0, 0});
    auto* m = o->AddComponent<CoinRewardManager>();
    m->BaseCoin = kRewardCoinTemplate;
    if (auto* counter = ctx.scene.FindObjectOfType<CoinManager>(true)) {
        m->coinManager = counter;
        if (counter->CoinIcon) m->Target = &counter->CoinIcon->Object();
    }
}

}  // namespace

void BuildEventsContent(SceneContext& ctx) {
    const StoreLayout& layout = LoadedStoreLayout();
    Scene& scene = ctx.scene;
    SceneObject* logic = scene.CreateObject("EventsLogic", ctx.root);
    auto* thiefs = scene.CreateObject("ThiefManager", logic)->AddComponent<ThiefManager>();
    std::vector<TheStore*> stalls = scene.FindObjectsOfType<TheStore>(true);
    std::sort(stalls.begin(), stalls.end(), [](TheStore* a, TheStore* b) { return a->storeIndex < b->storeIndex; });
    for (TheStore* s : stalls) thiefs->StoreList.emplace_back(s);
    if (SceneObject* player = scene.Find("PlayerStore", true)) thiefs->playerStore = player->GetComponent<PlayerStore>();
    BuildThief(ctx, layout, logic, *thiefs);
    TheSecurity* guard = BuildGuard(ctx, layout, logic, thiefs->theThief.Get());

    auto* gifts = scene.CreateObject("GiftBoxManager", logic)->AddComponent<GiftBoxManager>();
    gifts->playerStore = thiefs->playerStore;
    gifts->theSecurity = guard;
    BuildGiftBox(ctx, layout, *gifts);
    BuildGiftPopup(ctx, *gifts);
    BuildOfferTimer(ctx, *gifts);
    BuildOfflineReward(ctx, logic);
    BuildCoinReward(ctx);
}

void RegisterEventsTemplates(Application& app) {
    app.RegisterTemplate(kRewardCoinTemplate, [](Scene& scene, SceneObject* parent) {
        SceneObject* o = scene.CreateObject("RewardCoin", parent);
        auto* sprite = o->AddComponent<UISprite>();
        sprite->SetSpriteName("icon_coin");
        sprite->SetSize({48, 48});
        sprite->depth = 90;
        // The coins turn as they fly.
        auto* turning = o->AddComponent<CustomSpriteAnimation>();
        turning->NameFormat = "coin_spin_{0}";
        turning->Rate = 0.05f;
        turning->Min = 0;
        turning->Max = 7;
        turning->Loop = true;
        return o;
    });
    // One dropped banknote: a real body that falls, bounces and slides.
    app.RegisterTemplate(kCashDropTemplate, [](Scene& scene, SceneObject* parent) {
        SceneObject* o = Model(scene, parent, "CashDrop", "cash");
        o->SetTag("DropGem");
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({0.5f, 0.12f, 0.3f});
        box->SetCenter({0.0f, 0.06f, 0.0f});
        o->AddComponent<Rigidbody>()->SetMass(1.0f);
        return o;
    });
}

}  // namespace vt
