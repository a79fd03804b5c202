/*
 * A figure's motion is picked here from two sources: what its Animator was told and how fast it
 * moves. ChooseMotion takes the first flag that is set, or else the last trigger, and has
 * MotionFromName match that name by lower-case substrings. Task motions then override the speed,
 * while walking and running have to agree with it.
 */
#include "client/figure_motion.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/render.h"

namespace vt::client {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

// The tests run in order and the first match wins: "RunToWater" gives Water, not Run. An unknown
// name gives None.
Motion MotionFromName(std::string_view name) {
    const std::string n = Lower(name);
    if (n.empty()) return Motion::None;
    if (Has(n, "seed") || Has(n, "plant") || Has(n, "sow")) return Motion::Seed;
    if (Has(n, "water") || Has(n, "spray")) return Motion::Water;
    if (Has(n, "harvest") || Has(n, "cut")) return Motion::Cut;
    if (Has(n, "eat")) return Motion::Eat;
    if (Has(n, "wave") || Has(n, "hello") || Has(n, "happy") || Has(n, "cheer")) return Motion::Wave;
    if (Has(n, "wait") || Has(n, "queue")) return Motion::Wait;
    if (Has(n, "run")) return Motion::Run;
    if (Has(n, "walk") || Has(n, "move")) return Motion::Walk;
    if (Has(n, "idle") || Has(n, "stand") || Has(n, "normal") || Has(n, "stop")) return Motion::Idle;
    return Motion::None;
}

Motion ChooseMotion(const Animator* animator, float speed) {
    Motion told = Motion::None;
    if (animator != nullptr) {
        // Task flags stand before movement flags, so Harvesting set together with IsWalk yields
        // Cut.
        for (const char* flag : {"Seeding", "Spraying", "Harvesting", "Eat", "Wave", "Wait", "Run", "Walk", "IsRun", "IsWalk",
                                 "isRun", "isWalk", "IsMove", "isMove"}) {
            if (animator->GetBool(flag)) {
                told = MotionFromName(flag);
                break;
            }
        }
        if (told == Motion::None) told = MotionFromName(animator->LastTrigger());
    }
    const bool working = told == Motion::Seed || told == Motion::Water || told == Motion::Cut || told == Motion::Eat ||
                         told == Motion::Wave || told == Motion::Wait;
    if (working) return told;
    if (speed > 4.5f) return Motion::Run;
    if (speed > 0.3f) return told == Motion::Run ? Motion::Run : Motion::Walk;
    // Here the speed is at most 0.3. At 0.1 a figure told to walk keeps walking, while one told
    // nothing idles.
    if (told == Motion::Walk || told == Motion::Run) return speed > 0.05f ? told : Motion::Idle;
    return Motion::Idle;
}

}  // namespace vt::client
