/*
 * Carries out protocol requests against the running game and reports its state as JSON. Dispatch
 * picks a handler by the "op" field; the handler returns an answer object or throws ProtocolError,
 * whose text becomes the client's error. Step and Click run game frames through Frames, while
 * Touch only hands over input for a later frame to use. Much of what the handlers read or change
 * is reached through process-wide access points, such as the current scene, the settings store,
 * the user data and the clock, and not through game_ alone.
 */
#include "headless/protocol_ops.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/game_manager.h"
#include "core/main_manager.h"
#include "core/user_data.h"
#include "headless/object_json.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/settings_store.h"
#include "platform/simulated_services.h"
#include "platform/ui.h"
#include "presentation/popup_view.h"
#include "presentation/screen_fit.h"

namespace vt::headless {
namespace {
using nlohmann::json;

json Ok() { return {{"ok", true}}; }

// The returned reference points into the request and lives no longer than it. An explicit null
// counts as present here and is then refused by the callers' type checks.
const json& Required(const json& r, const char* field) {
    if (!r.contains(field)) throw ProtocolError(std::string("missing field \"") + field + "\"");
    return r.at(field);
}

std::string RequireString(const json& r, const char* field) {
    const json& v = Required(r, field);
    if (!v.is_string()) throw ProtocolError(std::string("field \"") + field + "\" must be a string");
    return v.get<std::string>();
}

long long RequireInt(const json& r, const char* field) {
    const json& v = Required(r, field);
    // A number written as 60.0 is a floating-point value to the JSON library and is refused; 60
    // passes.
    if (!v.is_number_integer()) throw ProtocolError(std::string("field \"") + field + "\" must be an integer");
    return v.get<long long>();
}

double RequireNumber(const json& r, const char* field) {
    const json& v = Required(r, field);
    if (!v.is_number()) throw ProtocolError(std::string("field \"") + field + "\" must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) throw ProtocolError(std::string("field \"") + field + "\" must be finite");
    return d;
}

json ColorJson(const Color& c) { return {c.r, c.g, c.b, c.a}; }

const char* SceneName(GameManager::SceneType t) {
    switch (t) {
        case GameManager::SceneType::Farm: return "Farm";
        case GameManager::SceneType::Store: return "Store";
        case GameManager::SceneType::Bar: return "Bar";
    }
    return "Farm";
}

// Destroyed, or parked in a pool between two uses: not a live object.
bool Gone(const SceneObject& o) { return o.IsDestroyed() || o.Parked(); }

// Searches in scene order and stops at the first live object that has a live component of this
// type. Null tells the client there is none.
json PositionOfFirst(const char* typeName) {
    for (const auto& o : CurrentScene().Objects()) {
        if (Gone(*o)) continue;
        for (const auto& c : o->Components()) {
            if (!c->IsDestroyed() && c->TypeName() == typeName) return {{"position", Vec3Json(o->Position())}};
        }
    }
    return nullptr;
}
}  // namespace

// A new operation needs a handler with this signature and an entry in the table; names are
// compared exactly, including case.
json ProtocolOps::Dispatch(const json& request) {
    if (!request.is_object()) throw ProtocolError("a request must be a JSON object");
    const std::string op = RequireString(request, "op");
    using Handler = json (ProtocolOps::*)(const json&);
    static const std::pair<const char*, Handler> kOps[] = {
        {"step", &ProtocolOps::Step},
        {"touch", &ProtocolOps::Touch},
        {"click", &ProtocolOps::Click},
        {"state", &ProtocolOps::State},
        {"find", &ProtocolOps::Find},
        {"ui", &ProtocolOps::Ui},
        {"project", &ProtocolOps::Project},
        {"store_get", &ProtocolOps::StoreGet},
        {"store_set", &ProtocolOps::StoreSet},
        {"store_delete_all", &ProtocolOps::StoreDeleteAll},
        {"save", &ProtocolOps::Save},
        {"reload", &ProtocolOps::Reload},
        {"app", &ProtocolOps::AppEvent},
        {"clock", &ProtocolOps::ClockOp},
        {"ad", &ProtocolOps::Ad},
        {"analytics", &ProtocolOps::Analytics},
        {"services", &ProtocolOps::Services},
    };
    for (const auto& [name, handler] : kOps) {
        if (op == name) return (this->*handler)(request);
    }
    throw ProtocolError("unknown op \"" + op + "\"");
}

void ProtocolOps::Frames(int n) {
    // The headless wall clock moves with the frames, so runs are reproducible.
    constexpr Clock::Offset kFrame = std::chrono::duration<std::int64_t, std::ratio<1, 60>>(1);
    // The clock moves after each frame, so a frame sees the time as it was before its own sixtieth
    // of a second. 600 frames move the clock by ten seconds.
    for (int i = 0; i < n; ++i) {
        game_.Frame(1.0f / 60.0f);
        Clock::Advance(kFrame);
    }
}

json ProtocolOps::Step(const json& r) {
    const long long frames = RequireInt(r, "frames");
    // The range is checked on the wide integer, before the cast to int could cut it. Zero is
    // allowed and just reports the current frame and time; the upper limit is a little over four
    // and a half hours of frames.
    if (frames < 0 || frames > 1'000'000) throw ProtocolError("frames must be between 0 and 1000000");
    Frames(static_cast<int>(frames));
    const auto& t = game_.App().Time();
    return {{"ok", true}, {"frame", t.frameCount}, {"time", t.time}};
}

// No frame runs here, so the client has to follow with a step before the game can react to the
// pointer. A tap takes a down, a step, an up and another step.
json ProtocolOps::Touch(const json& r) {
    const std::string phase = RequireString(r, "phase");
    const float x = static_cast<float>(RequireNumber(r, "x"));
    const float y = static_cast<float>(RequireNumber(r, "y"));
    auto* input = game_.App().GetSubsystem<InputSystem>();
    if (input == nullptr) throw ProtocolError("no input system");
    if (phase == "down") {
        input->PointerDown(x, y);
    } else if (phase == "move") {
        input->PointerMove(x, y);
    } else if (phase == "up") {
        input->PointerUp(x, y);
    } else {
        throw ProtocolError("phase must be down, move or up");
    }
    return Ok();
}

// Acts through the pointer at the widget's centre and not by calling the widget directly. The
// request moves the game and the clock on by two frames.
json ProtocolOps::Click(const json& r) {
    const std::string name = RequireString(r, "name");
    auto* ui = game_.App().GetSubsystem<UISystem>();
    auto* input = game_.App().GetSubsystem<InputSystem>();
    if (ui == nullptr || input == nullptr) throw ProtocolError("no UI");
    SceneObject* object = CurrentScene().Find(name);
    Widget* widget = object ? object->GetComponent<Widget>() : nullptr;
    // One message covers a missing object, an object without a widget and a hidden widget.
    if (widget == nullptr || !widget->Visible()) throw ProtocolError("widget \"" + name + "\" is not visible");
    // Computed once, so the release lands where the press did even if the first frame moves the
    // widget. The object is not touched again after that frame, which may have destroyed it.
    const glm::vec2 at = ui->WidgetScreenCenter(*object);
    input->PointerDown(at.x, at.y);
    // Press and release each get a frame of their own, so the game can see the pointer held down
    // before it comes up.
    Frames(1);
    input->PointerUp(at.x, at.y);
    Frames(1);
    return Ok();
}

json ProtocolOps::State(const json&) {
    json userData = json::object();
    for (const auto& [key, value] : UserData::Snapshot()) {
        // Each value is a variant, and visit stores whichever type it holds as the matching JSON
        // type. The key is captured by an initialiser because C++17 lambdas cannot capture a
        // structured binding directly.
        std::visit([&, &key = key](const auto& v) { userData[key] = v; }, value);
    }
    json popups = json::array();
    for (PopupView* p : CurrentScene().FindObjectsOfType<PopupView>()) popups.push_back(p->Object().Name());
    // The manager may not exist yet; the scene is then reported as Farm.
    const auto* gm = GameManager::InstanceIfAny();
    const auto& t = game_.App().Time();
    const UserData::ProduceFlow& flow = UserData::Flow();
    std::size_t objects = 0;
    // Counts live objects by the same test that find uses, so the number agrees with the length of
    // a find "all" list taken at the same moment.
    for (const auto& o : CurrentScene().Objects()) objects += Gone(*o) ? 0 : 1;
    return {{"ok", true},
            {"scene", SceneName(gm ? gm->sceneType : GameManager::SceneType::Farm)},
            {"frame", t.frameCount},
            {"timeScale", t.timeScale},
            {"userData", userData},
            {"player", PositionOfFirst("Player")},
            {"playerStore", PositionOfFirst("PlayerStore")},
            {"popups", popups},
            {"objects", objects},
            {"produce", {{"harvested", flow.harvested}, {"sold", flow.sold}, {"bought", flow.bought}}}};
}

// "all" wins over "name", and "name" wins over "tag", when a request has several of them. Finding
// nothing is not an error: the answer is ok with an empty list.
json ProtocolOps::Find(const json& r) {
    json objects = json::array();
    if (r.contains("all")) {
        // "all": false is refused and does not fall back to a search by name or tag.
        if (!r["all"].is_boolean() || !r["all"].get<bool>()) throw ProtocolError("\"all\" must be true");
        // In the scene's own order (creation order), so two runs compare line by line.
        for (const auto& o : CurrentScene().Objects())
            if (!Gone(*o)) objects.push_back(DescribeObject(*o));
        return {{"ok", true}, {"objects", objects}};
    }
    const bool byName = r.contains("name");
    if (!byName && !r.contains("tag")) throw ProtocolError("find needs \"name\", \"tag\" or \"all\"");
    const std::string key = RequireString(r, byName ? "name" : "tag");
    for (const auto& o : CurrentScene().Objects()) {
        if (Gone(*o)) continue;
        if ((byName ? o->Name() : o->Tag()) == key) objects.push_back(DescribeObject(*o));
    }
    return {{"ok", true}, {"objects", objects}};
}

namespace {
// A rectangle in pixels, origin at the bottom left.
json RectJson(const UiRect& ui) {
    const UiRect px = UISystem::UIToScreen(ui);
    return {{"x", px.min.x}, {"y", px.min.y}, {"width", px.Size().x}, {"height", px.Size().y}};
}

// The box an object's widgets cover together, in UI units.
UiRect ObjectBounds(const SceneObject& object) {
    // Marks whether a box has been taken yet. The first widget replaces the default box, so that
    // box never stretches the result. Boxes (0,0)-(10,10) and (5,-5)-(20,8) join to
    // (0,-5)-(20,10). An object without live widgets gives the default box.
    bool any = false;
    UiRect box;
    for (const auto& c : object.Components()) {
        const auto* w = dynamic_cast<const Widget*>(c.get());
        if (w == nullptr || w->IsDestroyed()) continue;
        const UiRect r = w->UiBounds();
        box = any ? UiRect{glm::min(box.min, r.min), glm::max(box.max, r.max)} : r;
        any = true;
    }
    return box;
}

// The open pop-up an object belongs to, or null.
json PopupOf(const SceneObject& object) {
    // Starts at the object itself and climbs through its parents, so a pop-up belongs to itself
    // and the nearest one wins when they are nested.
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
        if (o->GetComponent<PopupView>() != nullptr) return o->Name();
    return nullptr;
}

// The order decides for objects with several widgets: one with both a button and a sprite is a
// button. A widget of none of these types is called a panel.
const char* KindOf(const SceneObject& object) {
    if (object.GetComponent<UIButton>() != nullptr) return "button";
    if (object.GetComponent<UILabel>() != nullptr) return "label";
    if (object.GetComponent<UISprite>() != nullptr) return "sprite";
    if (object.GetComponent<UIGrid>() != nullptr) return "grid";
    return "panel";
}

// Follows the draw list, so the client gets the objects in the order in which their first widgets
// are drawn.
json ListWidgets() {
    json widgets = json::array();
    std::vector<const SceneObject*> seen;
    for (const Widget* w : UISystem::DrawList()) {
        const SceneObject& o = w->Object();
        // The draw list has an entry per widget, but an object is listed once, since ObjectBounds
        // already joins all its widgets.
        if (std::find(seen.begin(), seen.end(), &o) != seen.end()) continue;
        seen.push_back(&o);
        widgets.push_back({{"name", o.Name()}, {"kind", KindOf(o)}, {"rect", RectJson(ObjectBounds(o))}, {"popup", PopupOf(o)}});
    }
    // UI units have their origin in the middle of the screen, so the full screen runs from minus
    // half to plus half its size. A canvas of 1000 by 600 units spans (-500,-300) to (500,300).
    const glm::vec2 half = Canvas::UnitsSize() * 0.5f;
    return {{"ok", true},
            {"screen", RectJson({-half, half})},
            {"safeArea", RectJson(SafeAreaRect())},
            {"widgets", widgets}};
}
}  // namespace

// Without a name it lists what is being drawn; with one it describes a single widget in detail.
// Unlike click, it accepts a hidden widget and reports that in "visible".
json ProtocolOps::Ui(const json& r) {
    if (!r.contains("name")) return ListWidgets();
    const std::string name = RequireString(r, "name");
    SceneObject* object = CurrentScene().Find(name, true);
    Widget* widget = object ? object->GetComponent<Widget>() : nullptr;
    if (widget == nullptr) throw ProtocolError("no widget named \"" + name + "\"");
    json out = {{"ok", true}, {"name", name}, {"visible", widget->Visible()}};
    const glm::vec3 p = object->LocalPosition();
    out["position"] = {p.x, p.y};
    out["kind"] = KindOf(*object);
    out["rect"] = RectJson(ObjectBounds(*object));
    if (auto* label = object->GetComponent<UILabel>()) {
        out["text"] = label->Text();
        out["colour"] = ColorJson(label->GetColor());
    }
    // Runs after the label block, so on an object with both a label and a sprite "colour" is the
    // sprite's.
    if (auto* sprite = object->GetComponent<UISprite>()) {
        out["sprite"] = sprite->SpriteName();
        out["colour"] = ColorJson(sprite->GetColor());
        out["fill"] = sprite->FillAmount();
    }
    if (auto* button = object->GetComponent<UIButton>()) {
        out["enabled"] = button->IsEnabled();
        out["collider"] = button->ColliderEnabled();
    }
    return out;
}

json ProtocolOps::Project(const json& r) {
    const glm::vec3 world(static_cast<float>(RequireNumber(r, "x")), static_cast<float>(RequireNumber(r, "y")),
                          static_cast<float>(RequireNumber(r, "z")));
    Camera* camera = Camera::Main();
    if (camera == nullptr) throw ProtocolError("no main camera");
    // Only the screen position goes into the answer; the point's third component is dropped.
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return {{"ok", true}, {"x", s.x}, {"y", s.y}};
}

// The value is returned under a member named after its stored kind, so the client learns the type
// along with the value. An unknown key is a normal answer with "exists" false.
json ProtocolOps::StoreGet(const json& r) {
    const std::string key = RequireString(r, "key");
    const SettingsStore& store = SettingsStore::Current();
    const auto kind = store.KindOf(key);
    if (!kind) return {{"ok", true}, {"key", key}, {"exists", false}};
    json out = {{"ok", true}, {"key", key}, {"exists", true}};
    switch (*kind) {
        case SettingsStore::Kind::Int: out["int"] = store.GetInt(key); break;
        case SettingsStore::Kind::Float: out["float"] = store.GetFloat(key); break;
        case SettingsStore::Kind::Text: out["text"] = store.GetString(key); break;
    }
    return out;
}

json ProtocolOps::StoreSet(const json& r) {
    const std::string key = RequireString(r, "key");
    if (key.empty()) throw ProtocolError("key must not be empty");
    SettingsStore& store = SettingsStore::Current();
    // Exactly one value must be given, so the kind to store is never ambiguous: none or two of
    // them are refused before the store is touched.
    const int kinds = int(r.contains("int")) + int(r.contains("float")) + int(r.contains("text"));
    if (kinds != 1) throw ProtocolError("store_set needs exactly one of \"int\", \"float\" or \"text\"");
    if (r.contains("int")) {
        const long long v = RequireInt(r, "int");
        // Checked while still 64 bits wide; 2147483648 is refused here and would not fit the int
        // below.
        if (v < INT32_MIN || v > INT32_MAX) throw ProtocolError("int is out of the 32-bit range");
        store.SetInt(key, static_cast<int>(v));
    } else if (r.contains("float")) {
        // The number arrives as a double and is narrowed, so 0.1 is stored as the nearest float
        // and may not compare equal to the double sent.
        store.SetFloat(key, static_cast<float>(RequireNumber(r, "float")));
    } else {
        store.SetString(key, RequireString(r, "text"));
    }
    return Ok();
}

json ProtocolOps::StoreDeleteAll(const json&) {
    SettingsStore::Current().DeleteAll();
    return Ok();
}

json ProtocolOps::Save(const json&) {
    // What a pause saves: every record first, then the commit. Before the
    // application object exists there are no records to write.
    MainManager* main = MainManager::InstanceIfAny();
    // Going through the manager matters once it exists, because saving the store alone would leave
    // out records not yet written to it.
    const bool saved = main != nullptr ? main->SaveProgress() : SettingsStore::Current().Save();
    if (!saved) return {{"ok", false}, {"error", "the store could not be written"}};
    return Ok();
}

json ProtocolOps::Reload(const json&) {
    game_.App().LoadSceneNow("Game");
    return Ok();
}

json ProtocolOps::AppEvent(const json& r) {
    const std::string event = RequireString(r, "event");
    if (event == "pause") {
        game_.App().Pause(true);
    } else if (event == "resume") {
        game_.App().Pause(false);
    } else if (event == "quit") {
        // The game quits at once, while the "quit" member asks the driver to stop reading lines.
        // The driver depends on that member to end its loop.
        game_.Quit();
        return {{"ok", true}, {"quit", true}};
    } else {
        throw ProtocolError("event must be pause, resume or quit");
    }
    return Ok();
}

// Moves the wall clock alone, with no frame run, so a client can let hours pass without stepping
// through them. Negative values are refused, which keeps this op from turning time back.
json ProtocolOps::ClockOp(const json& r) {
    const double seconds = RequireNumber(r, "advance");
    if (seconds < 0 || seconds > 1e9) throw ProtocolError("advance must be between 0 and 1e9 seconds");
    // The cast drops any part of the time finer than the clock's own unit.
    Clock::Advance(std::chrono::duration_cast<Clock::Offset>(std::chrono::duration<double>(seconds)));
    return Ok();
}

json ProtocolOps::Ad(const json& r) {
    const std::string action = RequireString(r, "action");
    AdAnswer answer = AdAnswer::Close;
    if (action == "reward") {
        answer = AdAnswer::Reward;
    } else if (action == "fail") {
        answer = AdAnswer::Fail;
    } else if (action != "close") {
        // An unknown action is refused before the ad network is looked up; "close" needs no branch
        // because it is the initial value.
        throw ProtocolError("action must be close, reward or fail");
    }
    SimulatedAdScreen* ads = SimulatedAds();
    if (ads == nullptr) throw ProtocolError("no ad network");
    // Answer returns the reason when it cannot apply the action, and an empty text on success. The
    // reason is passed to the client as the error.
    const std::string refused = ads->Answer(answer);
    if (!refused.empty()) throw ProtocolError(refused);
    return Ok();
}

// With "export" true the answer holds the telemetry's JSON Lines text as one string; with false or
// no such field it lists the queued events one by one.
json ProtocolOps::Analytics(const json& r) {
    SimulatedTelemetry* telemetry = SimulatedServicesTelemetry();
    if (telemetry == nullptr) throw ProtocolError("no analytics service");
    if (r.contains("export")) {
        if (!r["export"].is_boolean()) throw ProtocolError("field \"export\" must be a boolean");
        if (r["export"].get<bool>()) return {{"ok", true}, {"jsonl", telemetry->ExportJsonLines()}};
    }
    json events = json::array();
    for (const auto& e : telemetry->QueuedEvents()) {
        // Events carry milliseconds since the Unix epoch, which are turned into UTC text here.
        events.push_back({{"id", e.id}, {"service", e.service}, {"name", e.name},
                          {"time", Clock::FormatIsoUtc(Clock::TimePoint(std::chrono::milliseconds(e.unixMillis)))}});
    }
    return {{"ok", true}, {"events", events}};
}

json ProtocolOps::Services(const json&) {
    SimulatedAdScreen* ads = SimulatedAds();
    SimulatedTelemetry* telemetry = SimulatedServicesTelemetry();
    // Both services must be there, even though some of the answer needs just one of them.
    if (ads == nullptr || telemetry == nullptr) throw ProtocolError("no simulated services");
    const ShownAd shown = ads->Shown();
    const char* kind = shown.kind == ShownAdKind::Interstitial ? "interstitial"
                       : shown.kind == ShownAdKind::Rewarded   ? "rewarded"
                                                               : "none";
    // "now" comes from the game's pinned clock, so between two calls it shows what step, click and
    // clock requests have added and not the real time passed.
    return {{"ok", true},
            {"ad", {{"showing", kind}, {"seconds", shown.seconds}, {"rewardEarned", shown.rewardEarned}}},
            {"banner", ads->BannerVisible()},
            {"attributionConnects", telemetry->AttributionConnects()},
            {"remoteFetches", telemetry->RemoteFetches()},
            {"now", Clock::FormatIsoUtc(Clock::UtcNow())}};
}

}  // namespace vt::headless
