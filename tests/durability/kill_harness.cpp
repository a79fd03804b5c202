// The kill -9 harness: runs the real headless game on one data folder, plays
// random input (touches, drags, clicks on the widgets that are visible,
// steps, pauses), and kills it with SIGKILL at random moments: between
// requests, in the middle of a step, and right after a pause has asked it to
// save. Each restart on the same folder must load the save without setting
// anything aside, must come back on a state the game itself saved no more
// than 30 s of play before the kill (its values, and every field's and
// stall's record), and must hold the invariants of a save.
//
//   vt_kill_harness --binary PATH [--trials N] [--seed S] [--dir DIR]
//   vt_kill_harness --binary PATH --soak-hours H [--memory-limit PCT] [--seed S]
//
// Prints one line: trials, unloadable, worst loss (s of play), kills in a
// save, invariant violations. Exits 1 when any start was unloadable, lost
// more than 30 s, or broke an invariant.
//
// With --soak-hours the same random input plays one long session instead,
// in large steps with the wall clock moved on now and then, crossing between
// the farm, the store and the cooking bar by their buttons, checking the
// invariants after every input (a few hundred frames at most) and the
// game's resident memory between the first and the last tenth of the run
// (judged against --memory-limit when given: a sanitizer build's allocator
// keeps freed memory in quarantine, so only a plain build's figure means
// anything). On top of a save's invariants the soak holds produce to be
// conserved (what was harvested is carried, in the barn, in the store stock,
// sold to customers or bought by the buyer) and the number of scene objects
// under a bound, growing by at most a small margin between the first and the
// last tenth. Each violation prints what broke and at which game time.
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/save_ranges.h"
#include "scenario/child_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using vt::testing::ChildProcess;

constexpr double kAutosaveSeconds = 30.0;
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kCrops[] = {"Salad",  "Tomato",   "Carrot",      "Potato",  "Pumpkin",
                                  "Burdock", "Mushroom", "PurpleOnion", "Avocado", "LotusRoot"};

// Keys that hold an instant (written as a 64-bit binary date, which may read
// as a negative number): a start or any save writes them.
bool IsClockKey(const std::string& key) {
    return key.find("TIME") != std::string::npos || key == "Key_next_date_reward" ||
           key == "KEY_SO_PEC_SI_AL_OP_PHO" || key == "KEY_BONUS_GAME";
}

// A date-time key: named so, or holding a 64-bit binary date form.
bool IsClockValue(const std::string& key, const json& value) {
    std::string upper = key;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find("TIME") != std::string::npos || upper.find("DATE") != std::string::npos) return true;
    return value.is_number_integer() && (value.get<long long>() > std::numeric_limits<int>::max() ||
                                         value.get<long long>() < std::numeric_limits<int>::min());
}

// The values of the game state the harness compares: clock values are left
// out, a start writes them.
json Progress(const json& userData) {
    json kept = json::object();
    for (const auto& [key, value] : userData.items()) {
        if (IsClockValue(key, value) || key == "PLAY_COUNT_KEY") continue;
        kept[key] = value;
    }
    return kept;
}

int Int(const json& userData, const std::string& key) { return userData.value(key, 0); }

// Every broken invariant of a state, as text (empty when it holds).
std::vector<std::string> Violations(const json& userData) {
    std::vector<std::string> broken;
    if (Int(userData, "KEY_COIN_AMOUNT") < 0) broken.push_back("coins < 0");
    const int barn = vt::BarnCapacity(Int(userData, "KEY_StoreOfFarmLevel"));
    int carried = 0;
    for (const char* crop : kCrops) {
        const std::string c(crop);
        for (const char* stock : {"Kho", "CuaHang", "ThuHoach", "ThuHoachStaff"}) {
            if (Int(userData, "KEY_" + c + stock) < 0) broken.push_back("KEY_" + c + stock + " < 0");
        }
        if (Int(userData, "KEY_" + c + "Kho") > barn) broken.push_back("KEY_" + c + "Kho above the barn's capacity");
        carried += Int(userData, "KEY_" + c + "ThuHoach");
    }
    // A harvest frame may end one frame's yield above the cap (save_ranges.h).
    if (carried > vt::CarryCapacity(Int(userData, "KEY_PlayerStackLv")) + vt::save_range::kMostHarvestInOneFrame)
        broken.push_back("carried " + std::to_string(carried) + " above the stack cap");
    return broken;
}

// Every unit of produce the game holds: carried by the farmer and the staff,
// in the barn and in the store stock.
long long ProduceHeld(const json& userData) {
    long long held = 0;
    for (const char* crop : kCrops) {
        for (const char* stock : {"Kho", "CuaHang", "ThuHoach", "ThuHoachStaff"})
            held += Int(userData, "KEY_" + std::string(crop) + stock);
    }
    return held;
}

// What the soak follows over the session: produce held plus what has left the
// game must equal what was held at the start plus what has come in.
struct ProduceBook {
    long long startHeld = 0;
    json startFlow;  // the game's counters when the soak began

    static ProduceBook Open(const json& state) { return {ProduceHeld(state["userData"]), state["produce"]}; }
    // Units that appeared (> 0) or vanished (< 0) since the start.
    long long Imbalance(const json& state) const {
        const json& flow = state["produce"];
        auto since = [&](const char* k) { return flow.value(k, 0LL) - startFlow.value(k, 0LL); };
        return ProduceHeld(state["userData"]) + since("sold") + since("bought") - startHeld - since("harvested");
    }
};

// A state the game saved, and how much play had passed when it did.
struct Saved {
    double playTime;
    json progress;
};

struct Totals {
    int trials = 0;
    int unloadable = 0;
    int unexplained = 0;
    int violations = 0;
    int killsInSave = 0;
    int popupsChecked = 0;
    double worstLoss = 0.0;
};

// What a soak saw of the game besides its invariants.
struct SoakFigures {
    double memoryGrowth = 0.0;  // % of resident memory, first tenth to last
    long firstRss = 0, lastRss = 0;
    std::size_t firstObjects = 0, lastObjects = 0, mostObjects = 0;
    long long harvested = 0, sold = 0, bought = 0;
    int crossings = 0;             // scene switches seen
    int inputsIn[3] = {0, 0, 0};   // inputs played on the farm, in the store, in the bar
};

// Scene objects a long session may hold at once: the scene's own few
// thousand, plus what comes and goes (customers' coins, produce in flight,
// the bar's pieces). A leak of one object a second passes it within the hour.
constexpr std::size_t kMostObjects = 20000;
// How much the object count may grow between the first and the last tenth
// of a soak: what is alive at any moment differs, a steady climb does not.
constexpr std::size_t kObjectGrowthMargin = 500;

class Session {
public:
    Session(const std::string& binary, const fs::path& dir, unsigned seed)
        : game_({binary, "--headless", "--data-dir", dir.string(), "--seed", std::to_string(seed)}) {}

    json Ask(const json& request) {
        const std::string answer = game_.Ask(request.dump());
        if (answer.empty()) return json::object();
        return json::parse(answer, nullptr, false);
    }
    json State() { return Ask({{"op", "state"}}); }
    double SinceSave() {
        const json found = Ask({{"op", "find"}, {"name", "MainManager"}});
        return found["objects"][0]["components"]["MainManager"].value("sinceSave", 0.0);
    }
    ChildProcess& Game() { return game_; }

    // What the game saved besides its values: each field's and each stall's
    // record as the objects hold it.
    json Records() {
        json records = json::object();
        const std::pair<const char*, std::vector<const char*>> kinds[] = {
            {"FieldTag", {"isUnlocked", "unlockPrice"}},  // "status" is the tiles' view, not saved
            {"StoreTag", {"isUnlocked", "unlockPrice", "storeLevel", "coinGet", "coinCount"}},
        };
        for (const auto& [tag, members] : kinds) {
            const json found = Ask({{"op", "find"}, {"tag", tag}});
            for (const auto& object : found["objects"]) {
                for (const auto& [component, fields] : object["components"].items()) {
                    if (component != "TheField" && component != "TheStore") continue;
                    json kept = json::object();
                    for (const char* m : members) kept[m] = fields.value(m, json());
                    records[object.value("name", "")] = kept;
                }
            }
        }
        return records;
    }
    // The state a save holds, read between frames.
    json Saved() { return {{"values", Progress(State()["userData"])}, {"records", Records()}}; }

private:
    ChildProcess game_;
};

class Harness {
public:
    Harness(std::string binary, fs::path dir, unsigned seed) : binary_(std::move(binary)), dir_(std::move(dir)), rng_(seed) {}

    // One long session of random play, its figures in `figures`.
    void Soak(double gameSeconds, Totals& totals, SoakFigures& figures) {
        maxStep_ = 600;
        Session s(binary_, dir_, static_cast<unsigned>(rng_()));
        const json screen = s.Ask({{"op", "ui"}})["screen"];
        since_ = s.SinceSave();
        json state = s.State();
        const ProduceBook book = ProduceBook::Open(state);
        std::string scene = state.value("scene", "");
        std::map<std::string, long> firstCensus;
        while (playTime_ < gameSeconds) {
            RandomInput(s, screen);
            if (Uniform(0, 50) == 0) s.Ask({{"op", "clock"}, {"advance", Uniform(1, 4 * 3600)}});
            if (Uniform(0, 8) == 0) CrossScenes(s);
            if (Uniform(0, 3) == 0) Errand(s, screen);
            state = s.State();
            if (!state.value("ok", false)) {
                Violate(totals, "the game stopped answering");
                break;
            }
            CheckInvariants(state["userData"], totals);
            CheckPopups(s, totals);
            CheckSoak(state, book, totals, figures);
            const std::string now = state.value("scene", "");
            figures.crossings += now != scene ? 1 : 0;
            scene = now;
            ++figures.inputsIn[now == "Bar" ? 2 : now == "Store" ? 1 : 0];
            if (figures.firstRss == 0 && playTime_ >= gameSeconds / 10) {
                figures.firstRss = ResidentKiB(s.Game().Pid());
                figures.firstObjects = state.value("objects", std::size_t{0});
                firstCensus = Census(s);
            }
        }
        figures.lastRss = ResidentKiB(s.Game().Pid());
        figures.lastObjects = state.value("objects", std::size_t{0});
        const std::map<std::string, long> lastCensus = Census(s);
        s.Game().CloseInput();
        if (s.Game().Wait() != 0) {
            ++totals.unloadable;
            std::cerr << "the soaked game did not quit cleanly\n";
        }
        totals.trials = 1;
        const json& flow = state["produce"];
        figures.harvested = flow.value("harvested", 0LL) - book.startFlow.value("harvested", 0LL);
        figures.sold = flow.value("sold", 0LL) - book.startFlow.value("sold", 0LL);
        figures.bought = flow.value("bought", 0LL) - book.startFlow.value("bought", 0LL);
        if (figures.firstRss > 0)
            figures.memoryGrowth = 100.0 * static_cast<double>(figures.lastRss - figures.firstRss) /
                                   static_cast<double>(figures.firstRss);
        if (figures.firstObjects > 0 && figures.lastObjects > figures.firstObjects + kObjectGrowthMargin)
            Violate(totals, "scene objects grew from " + std::to_string(figures.firstObjects) + " to " +
                                std::to_string(figures.lastObjects) + " between the first and the last tenth; most grown: " +
                                MostGrown(firstCensus, lastCensus));
        std::cerr << "scene objects that grew most between the first and the last tenth: "
                  << MostGrown(firstCensus, lastCensus) << "\n";
    }

    double PlayTime() const { return playTime_; }

    void Trial(Totals& totals, bool play = true) {
        ++totals.trials;
        Session s(binary_, dir_, static_cast<unsigned>(rng_()));
        const json start = s.State();
        if (!start.value("ok", false) || !DamagedFilesAbsent()) {
            ++totals.unloadable;
            std::cerr << "trial " << totals.trials << ": the save did not load cleanly\n";
        }
        // Values read before the first frame; records once the objects have
        // read theirs in it.
        const json values = Progress(start["userData"]);
        s.Ask({{"op", "step"}, {"frames", 1}});
        const json progress = {{"values", values}, {"records", s.Records()}};
        if (!candidates_.empty()) Judge(progress, totals);
        CheckInvariants(start["userData"], totals);

        // What a start loads is what the last session saved: it is the first
        // state this session could come back on.
        candidates_ = {Saved{playTime_, progress}};
        since_ = s.SinceSave();
        if (play) Play(s, totals);
    }

private:
    static void CheckInvariants(const json& userData, Totals& totals) {
        for (const auto& v : Violations(userData)) {
            ++totals.violations;
            std::cerr << "trial " << totals.trials << ": " << v << "\n";
        }
    }

    // Every open pop-up still has its backdrop: a drawn widget of its own
    // that covers the whole screen.
    void CheckPopups(Session& s, Totals& totals) const {
        const json popups = s.State()["popups"];
        // A playing ad covers the screen itself; a pop-up may hide its
        // content behind it (the bar's early-entry offer while its ad plays).
        if (popups.empty() || s.Ask({{"op", "services"}})["ad"].value("showing", "none") != "none") return;
        const json ui = s.Ask({{"op", "ui"}});
        const json& screen = ui["screen"];
        for (const auto& popup : popups) {
            ++totals.popupsChecked;
            bool backed = false;
            for (const auto& w : ui["widgets"]) {
                if (w.value("popup", json()) != popup) continue;
                const std::string kind = w.value("kind", "");
                if (kind == "panel" || kind == "grid") continue;
                const json& r = w["rect"];
                backed = backed || (r.value("x", 1e9) <= screen.value("x", 0.0) && r.value("y", 1e9) <= screen.value("y", 0.0) &&
                                    r.value("x", 0.0) + r.value("width", 0.0) >= screen.value("x", 0.0) + screen.value("width", 0.0) &&
                                    r.value("y", 0.0) + r.value("height", 0.0) >= screen.value("y", 0.0) + screen.value("height", 0.0));
            }
            if (!backed) Violate(totals, "pop-up " + popup.dump() + " is open without its backdrop");
        }
    }

    // How many live objects of each name the scene holds.
    static std::map<std::string, long> Census(Session& s) {
        std::map<std::string, long> count;
        const json all = s.Ask({{"op", "find"}, {"all", true}})["objects"];
        for (const auto& o : all) ++count[o.value("name", "")];
        return count;
    }

    // The names whose count grew most between two censuses, as text.
    static std::string MostGrown(const std::map<std::string, long>& before, const std::map<std::string, long>& after) {
        std::vector<std::pair<long, std::string>> grown;
        for (const auto& [name, n] : after) {
            const auto it = before.find(name);
            const long was = it == before.end() ? 0 : it->second;
            if (n > was) grown.emplace_back(n - was, name);
        }
        std::sort(grown.rbegin(), grown.rend());
        std::string text;
        for (std::size_t i = 0; i < std::min<std::size_t>(grown.size(), 6); ++i)
            text += (i ? ", " : "") + grown[i].second + " +" + std::to_string(grown[i].first);
        return text.empty() ? "none" : text;
    }

    void Violate(Totals& totals, const std::string& what) const {
        ++totals.violations;
        std::cerr << "at " << static_cast<long>(playTime_) << " s of play: " << what << "\n";
    }

    // The soak's own invariants, after one input.
    void CheckSoak(const json& state, const ProduceBook& book, Totals& totals, SoakFigures& figures) {
        const long long imbalance = book.Imbalance(state);
        if (imbalance != 0 && imbalance != lastImbalance_) {
            Violate(totals, "produce not conserved: " + std::to_string(std::llabs(imbalance)) + " units " +
                                (imbalance > 0 ? "appeared" : "vanished") + " (in the " + state.value("scene", "") +
                                ", held " + std::to_string(ProduceHeld(state["userData"])) + ", flow " +
                                state["produce"].dump() + ")");
        }
        lastImbalance_ = imbalance;
        const auto objects = state.value("objects", std::size_t{0});
        figures.mostObjects = std::max(figures.mostObjects, objects);
        if (objects > kMostObjects && !overBound_)
            Violate(totals, std::to_string(objects) + " scene objects, above " + std::to_string(kMostObjects));
        overBound_ = objects > kMostObjects;
    }

    // The finger drags the character (the farmer or the store player) a few
    // strokes towards the ground point (x, z) under the follow camera;
    // answers whether it got within reach.
    bool WalkTowards(Session& s, const json& screen, const std::string& who, double x, double z, int strokes) {
        const double fx = screen.value("width", 540) * 0.5, fy = screen.value("height", 960) * 0.45;
        for (int i = 0; i < strokes; ++i) {
            const json at = s.State()[who]["position"];
            if (!at.is_array()) return false;
            const double dist = std::hypot(x - at[0].get<double>(), z - at[2].get<double>());
            if (dist < 0.4) return true;
            const json from = s.Ask({{"op", "project"}, {"x", at[0]}, {"y", 0.0}, {"z", at[2]}});
            const json to = s.Ask({{"op", "project"}, {"x", x}, {"y", 0.0}, {"z", z}});
            const double sx = to.value("x", 0.0) - from.value("x", 0.0), sy = to.value("y", 0.0) - from.value("y", 0.0);
            const double len = std::hypot(sx, sy);
            if (len < 1e-6) return true;
            s.Ask({{"op", "touch"}, {"phase", "down"}, {"x", fx}, {"y", fy}});
            Step(s, 1);
            s.Ask({{"op", "touch"}, {"phase", "move"}, {"x", fx + 40.0 * sx / len}, {"y", fy + 40.0 * sy / len}});
            Step(s, std::clamp(static_cast<int>(dist / 0.06), 1, 40));
            s.Ask({{"op", "touch"}, {"phase", "up"}, {"x", fx + 40.0 * sx / len}, {"y", fy + 40.0 * sy / len}});
            Step(s, 20);
        }
        return false;
    }

    // A player with a purpose among the random ones: on the farm, walks to a
    // field (to buy it, or to take its job from the control button and work
    // across it) or to the barn to unload; in the store, to a stall to buy it
    // or to collect its coins.
    void Errand(Session& s, const json& screen) {
        const json state = s.State();
        if (!state["popups"].empty()) return ClosePopup(s);
        const std::string scene = state.value("scene", "");
        if (scene == "Bar") return;
        const bool farm = scene == "Farm";
        const char* component = farm ? "TheField" : "TheStore";
        // What can be worked or bought now: the unlocked ones and the priced.
        std::vector<json> places;
        const json found = s.Ask({{"op", "find"}, {"tag", farm ? "FieldTag" : "StoreTag"}})["objects"];
        for (const auto& o : found) {
            if (!o.value("active", false) || !o["components"].contains(component)) continue;
            const json& c = o["components"][component];
            if (c.value("isUnlocked", false) || c.value("unlockPrice", 0) > 0) places.push_back(o["position"]);
        }
        if (farm && Uniform(0, 3) == 0) places = {s.Ask({{"op", "find"}, {"name", "StoreOfFarm"}})["objects"][0]["position"]};
        const std::string who = farm ? "player" : "playerStore";
        // The travelling buyer, when it waits with an offer: stand at its
        // point until the offer opens.
        const json buyer = s.Ask({{"op", "find"}, {"name", "VendorManager.vendorPoint"}})["objects"];
        if (farm && !buyer.empty() && buyer[0].value("active", false) && Uniform(0, 1) == 0) {
            const json& p = buyer[0]["position"];
            if (WalkTowards(s, screen, who, p[0].get<double>(), p[2].get<double>(), 12)) Step(s, 100);
            return;
        }
        if (places.empty() || !places[0].is_array()) return;
        const json& at = places[Uniform(0, static_cast<int>(places.size()) - 1)];
        const double x = at[0].get<double>(), z = at[2].get<double>();
        if (!WalkTowards(s, screen, who, x + Uniform(-10, 10) / 10.0, z - Uniform(8, 20) / 10.0, 12)) return;
        Step(s, Uniform(30, 150));
        if (!farm) return;
        const json control = s.Ask({{"op", "ui"}, {"name", "Player.OnButtonControlClick"}});
        if (!control.value("visible", false)) return;
        if (kAutosaveSeconds - since_ < 4 * kFrame) Step(s, 4);
        s.Ask({{"op", "click"}, {"name", "Player.OnButtonControlClick"}});
        since_ = s.SinceSave();
        WalkTowards(s, screen, who, x, z + 2.3, 12);
        WalkTowards(s, screen, who, x, z - 2.3, 12);
    }

    // Presses one of an open pop-up's buttons: its close button half the time.
    void ClosePopup(Session& s) {
        std::vector<std::string> closers, others;
        const json widgets = s.Ask({{"op", "ui"}})["widgets"];
        for (const auto& w : widgets) {
            if (w.value("kind", "") != "button" || w.value("popup", json()).is_null()) continue;
            const std::string name = w.value("name", "");
            std::string lower = name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            (lower.find("close") != std::string::npos ? closers : others).push_back(name);
        }
        std::vector<std::string>& pick = !closers.empty() && (others.empty() || Uniform(0, 1) == 0) ? closers : others;
        if (pick.empty()) return;
        if (kAutosaveSeconds - since_ < 4 * kFrame) Step(s, 4);
        s.Ask({{"op", "click"}, {"name", pick[Uniform(0, static_cast<int>(pick.size()) - 1)]}});
        since_ = s.SinceSave();
    }

    // Now and then the player goes to another scene by its button: to the
    // store or the farm, into the bar (through its rewarded ad when it is
    // waiting) and back out of it.
    void CrossScenes(Session& s) {
        static constexpr const char* kSceneButtons[] = {
            "GameManager.OnButtonStoreClick", "GameManager.OnButtonFarmClick", "ButtonGoToBar.OnClick",
            "GameManager.OnButtonQuitBarClick", "BarManager.OnButtonQuitBarClick"};
        std::vector<std::string> visible;
        const json widgets = s.Ask({{"op", "ui"}})["widgets"];
        for (const auto& w : widgets) {
            const std::string name = w.value("name", "");
            if (w.value("kind", "") != "button") continue;
            if (std::find(std::begin(kSceneButtons), std::end(kSceneButtons), name) != std::end(kSceneButtons))
                visible.push_back(name);
        }
        if (visible.empty()) return;
        if (kAutosaveSeconds - since_ < 8 * kFrame) Step(s, 8);  // clicks and the ad's answer step frames
        s.Ask({{"op", "click"}, {"name", visible[Uniform(0, static_cast<int>(visible.size()) - 1)]}});
        since_ = s.SinceSave();
        s.Ask({{"op", "ad"}, {"action", "reward"}});
        Step(s, 1);
    }

    static long ResidentKiB(pid_t pid) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string word;
        while (status >> word) {
            if (word == "VmRSS:") {
                long kib = 0;
                status >> kib;
                return kib;
            }
        }
        return 0;
    }

    // The restored state must be one the game saved; the loss is the play
    // between it and the kill.
    void Judge(const json& progress, Totals& totals) {
        for (auto it = candidates_.rbegin(); it != candidates_.rend(); ++it) {
            if (it->progress != progress) continue;
            totals.worstLoss = std::max(totals.worstLoss, killedAt_ - it->playTime);
            return;
        }
        ++totals.unexplained;
        std::cerr << "trial " << totals.trials << ": came back on a state the game never saved; against the last: "
                  << json::diff(candidates_.back().progress, progress).dump() << "\n";
    }

    bool DamagedFilesAbsent() const {
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename().string().find(".damaged-") != std::string::npos) return false;
        }
        return true;
    }

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Steps, stopping on the frame the game saves by itself to note what it
    // saved (between frames the state read is the state saved).
    void Step(Session& s, int frames) {
        while (frames > 0) {
            const int room = static_cast<int>((kAutosaveSeconds - since_) / kFrame) - 2;
            const int chunk = room > 0 ? std::min(frames, room) : 1;
            s.Ask({{"op", "step"}, {"frames", chunk}});
            frames -= chunk;
            const double now = s.SinceSave();
            if (now < since_) {
                playTime_ += kAutosaveSeconds - since_ + now;
                candidates_.push_back({playTime_ - now, s.Saved()});
            } else {
                playTime_ += now - since_;
            }
            since_ = now;
        }
    }

    void RandomInput(Session& s, const json& screen) {
        const int w = screen.value("width", 540), h = screen.value("height", 960);
        switch (Uniform(0, 9)) {
            case 0:
            case 1: {  // a drag across the screen
                int x = Uniform(0, w - 1), y = Uniform(0, h - 1);
                s.Ask({{"op", "touch"}, {"phase", "down"}, {"x", x}, {"y", y}});
                for (int i = Uniform(1, 4); i > 0; --i) {
                    x = std::clamp(x + Uniform(-200, 200), 0, w - 1);
                    y = std::clamp(y + Uniform(-200, 200), 0, h - 1);
                    s.Ask({{"op", "touch"}, {"phase", "move"}, {"x", x}, {"y", y}});
                    Step(s, Uniform(5, 60));
                }
                s.Ask({{"op", "touch"}, {"phase", "up"}, {"x", x}, {"y", y}});
                break;
            }
            case 2: {  // a tap
                const int x = Uniform(0, w - 1), y = Uniform(0, h - 1);
                s.Ask({{"op", "touch"}, {"phase", "down"}, {"x", x}, {"y", y}});
                Step(s, 2);
                s.Ask({{"op", "touch"}, {"phase", "up"}, {"x", x}, {"y", y}});
                break;
            }
            case 3:
            case 4: {  // a visible button
                const json widgets = s.Ask({{"op", "ui"}})["widgets"];
                std::vector<std::string> buttons;
                for (const auto& wgt : widgets) {
                    if (wgt.value("kind", "") == "button") buttons.push_back(wgt.value("name", ""));
                }
                if (buttons.empty()) break;
                if (kAutosaveSeconds - since_ < 4 * kFrame) Step(s, 4);  // a click steps two frames
                s.Ask({{"op", "click"}, {"name", buttons[Uniform(0, static_cast<int>(buttons.size()) - 1)]}});
                since_ = s.SinceSave();
                break;
            }
            case 5:  // the ad's end reaches the game on its next frame
                s.Ask({{"op", "ad"}, {"action", Uniform(0, 1) ? "close" : "reward"}});
                Step(s, 1);
                break;
            case 6: {  // the player leaves for a while and comes back
                s.Ask({{"op", "app"}, {"event", "pause"}});
                candidates_.push_back({playTime_, s.Saved()});
                s.Ask({{"op", "app"}, {"event", "resume"}});
                since_ = s.SinceSave();
                break;
            }
            default:
                Step(s, Uniform(1, maxStep_));
        }
    }

    void Play(Session& s, Totals& totals) {
        const json screen = s.Ask({{"op", "ui"}})["screen"];
        const double playFor = std::uniform_real_distribution<double>(2.0, 50.0)(rng_);
        const double until = playTime_ + playFor;
        while (playTime_ < until) RandomInput(s, screen);
        CheckInvariants(s.State()["userData"], totals);

        killedAt_ = playTime_;
        int how = Uniform(0, 2);
        if (how == 1 && since_ + 1.1 > kAutosaveSeconds) how = 0;  // those frames would save
        switch (how) {
            case 0:  // between requests
                break;
            case 1:  // while it steps (no save in these frames)
                s.Game().Send(json({{"op", "step"}, {"frames", 60}}).dump());
                std::this_thread::sleep_for(std::chrono::microseconds(Uniform(0, 20000)));
                break;
            default: {  // while it saves
                candidates_.push_back({playTime_, s.Saved()});
                s.Game().Send(json({{"op", "app"}, {"event", "pause"}}).dump());
                std::this_thread::sleep_for(std::chrono::microseconds(Uniform(0, 1500)));
            }
        }
        s.Game().Signal(SIGKILL);
        s.Game().Wait();
        if (InTheMiddleOfASave()) ++totals.killsInSave;
    }

    // A kill that left a copy half written or a commit not yet checkpointed.
    bool InTheMiddleOfASave() const {
        std::error_code ec;
        const fs::path wal = dir_ / "settings.db-wal";
        return fs::exists(dir_ / "settings.db.previous.tmp", ec) || (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0);
    }

    std::string binary_;
    fs::path dir_;
    std::mt19937 rng_;
    double playTime_ = 0.0;   // seconds of play over every session
    double since_ = 0.0;      // the game's time since its last save
    double killedAt_ = 0.0;
    int maxStep_ = 240;       // frames of one plain step
    long long lastImbalance_ = 0;  // a broken balance is reported when it changes
    bool overBound_ = false;
    std::vector<Saved> candidates_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string binary;
    int trials = 50;
    unsigned seed = 1;
    double soakHours = 0.0;
    double memoryLimit = -1.0;
    fs::path dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--binary") binary = value;
        else if (flag == "--trials") trials = std::atoi(value.c_str());
        else if (flag == "--seed") seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (flag == "--dir") dir = value;
        else if (flag == "--soak-hours") soakHours = std::atof(value.c_str());
        else if (flag == "--memory-limit") memoryLimit = std::atof(value.c_str());
    }
    if (binary.empty()) {
        std::cerr << "usage: vt_kill_harness --binary PATH [--trials N | --soak-hours H] [--seed S] [--dir DIR]\n";
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    const bool ownDir = dir.empty();
    if (ownDir) dir = vt::testing::FreshDir("kill-harness");
    fs::create_directories(dir);

    Harness harness(binary, dir, seed);
    Totals totals;
    bool ok = true;
    if (soakHours > 0.0) {
        SoakFigures f;
        harness.Soak(soakHours * 3600.0, totals, f);
        std::printf(
            "soak game hours %.2f  invariant violations %d  memory growth %.1f %% (%ld -> %ld KiB)  open pop-ups "
            "checked %d  scene objects %zu -> %zu (most %zu)  produce harvested %lld sold %lld bought %lld  "
            "scene crossings %d  inputs farm %d store %d bar %d\n",
            harness.PlayTime() / 3600.0, totals.violations, f.memoryGrowth, f.firstRss, f.lastRss,
            totals.popupsChecked, f.firstObjects, f.lastObjects, f.mostObjects, f.harvested, f.sold, f.bought,
            f.crossings, f.inputsIn[0], f.inputsIn[1], f.inputsIn[2]);
        ok = totals.violations == 0 && totals.unloadable == 0 && (memoryLimit < 0.0 || f.memoryGrowth < memoryLimit);
    } else {
        for (int t = 0; t < trials; ++t) harness.Trial(totals);
        harness.Trial(totals, false);  // the last kill is judged by one more start
        --totals.trials;
        std::printf(
            "kill trials %d  unloadable %d  worst loss %.1f s  kills in a save %d  unexplained %d  violations %d\n",
            totals.trials, totals.unloadable + totals.unexplained, totals.worstLoss, totals.killsInSave,
            totals.unexplained, totals.violations);
        ok = totals.unloadable == 0 && totals.unexplained == 0 && totals.violations == 0 &&
             totals.worstLoss <= kAutosaveSeconds + 2 * kFrame;
    }
    if (ownDir) fs::remove_all(dir);
    return ok ? 0 : 1;
}
