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
// in large steps with the wall clock moved on now and then, checking the
// invariants after every input (a few hundred frames at most) and the
// game's resident memory between the first and the last tenth of the run
// (judged against --memory-limit when given: a sanitizer build's allocator
// keeps freed memory in quarantine, so only a plain build's figure means
// anything).
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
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

// The values of the game state the harness compares: clock keys are left
// out, a start writes them.
json Progress(const json& userData) {
    json kept = json::object();
    for (const auto& [key, value] : userData.items()) {
        if (IsClockKey(key) || key == "PLAY_COUNT_KEY") continue;
        kept[key] = value;
    }
    return kept;
}

int Int(const json& userData, const std::string& key) { return userData.value(key, 0); }

// Every broken invariant of a state, as text (empty when it holds).
std::vector<std::string> Violations(const json& userData) {
    std::vector<std::string> broken;
    for (const auto& [key, value] : userData.items()) {
        if (value.is_number_integer() && value.get<long long>() < 0 && !IsClockKey(key))
            broken.push_back(key + " < 0");
    }
    const int barn = vt::BarnCapacity(Int(userData, "KEY_StoreOfFarmLevel"));
    int carried = 0;
    for (const char* crop : kCrops) {
        const std::string c(crop);
        if (Int(userData, "KEY_" + c + "Kho") > barn) broken.push_back("KEY_" + c + "Kho above the barn's capacity");
        carried += Int(userData, "KEY_" + c + "ThuHoach");
    }
    // A harvest frame may end one frame's yield above the cap (save_ranges.h).
    if (carried > vt::CarryCapacity(Int(userData, "KEY_PlayerStackLv")) + vt::save_range::kMostHarvestInOneFrame)
        broken.push_back("carried " + std::to_string(carried) + " above the stack cap");
    return broken;
}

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
            {"FieldTag", {"isUnlocked", "unlockPrice", "status"}},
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

    // One start on the folder, judged against what the last session saved;
    // then, unless `play` is false, random play and a kill.
    // One long session of random play; answers the resident memory growth
    // in percent between the end of its first and its last tenth.
    double Soak(double gameSeconds, Totals& totals) {
        maxStep_ = 600;
        Session s(binary_, dir_, static_cast<unsigned>(rng_()));
        const json screen = s.Ask({{"op", "ui"}})["screen"];
        since_ = s.SinceSave();
        long firstRss = 0;
        while (playTime_ < gameSeconds) {
            RandomInput(s, screen);
            if (Uniform(0, 50) == 0) s.Ask({{"op", "clock"}, {"advance", Uniform(1, 4 * 3600)}});
            CheckInvariants(s.State()["userData"], totals);
            CheckPopups(s, totals);
            if (firstRss == 0 && playTime_ >= gameSeconds / 10) firstRss = ResidentKiB(s.Game().Pid());
        }
        const long lastRss = ResidentKiB(s.Game().Pid());
        s.Game().CloseInput();
        if (s.Game().Wait() != 0) {
            ++totals.unloadable;
            std::cerr << "the soaked game did not quit cleanly\n";
        }
        totals.trials = 1;
        firstRss_ = firstRss;
        lastRss_ = lastRss;
        return firstRss > 0 ? 100.0 * static_cast<double>(lastRss - firstRss) / static_cast<double>(firstRss) : 0.0;
    }

    double PlayTime() const { return playTime_; }
    long FirstRss() const { return firstRss_; }
    long LastRss() const { return lastRss_; }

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
    static void CheckPopups(Session& s, Totals& totals) {
        const json popups = s.State()["popups"];
        if (popups.empty()) return;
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
            if (!backed) {
                ++totals.violations;
                std::cerr << "pop-up " << popup.dump() << " is open without its backdrop\n";
            }
        }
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
        std::cerr << "trial " << totals.trials << ": came back on a state the game never saved\n";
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
            case 5:
                s.Ask({{"op", "ad"}, {"action", Uniform(0, 1) ? "close" : "reward"}});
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
    long firstRss_ = 0, lastRss_ = 0;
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
        const double growth = harness.Soak(soakHours * 3600.0, totals);
        std::printf(
            "soak game hours %.2f  invariant violations %d  memory growth %.1f %% (%ld -> %ld KiB)  open pop-ups "
            "checked %d\n",
            harness.PlayTime() / 3600.0, totals.violations, growth, harness.FirstRss(), harness.LastRss(),
            totals.popupsChecked);
        ok = totals.violations == 0 && totals.unloadable == 0 && (memoryLimit < 0.0 || growth < memoryLimit);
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
