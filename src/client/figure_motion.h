#pragma once
// Which procedural motion a figure plays, from what its Animator was told and
// how fast it moves. The vertex shader turns the motion into limb swings.
#include <string_view>

namespace vt {
class Animator;
}

namespace vt::client {

enum class Motion { None = 0, Idle, Walk, Run, Seed, Water, Cut, Eat, Wave, Wait };

// A trigger or state name as the game sends it ("Walk", "isRun", "Harvest"...).
Motion MotionFromName(std::string_view name);
// The motion for this frame: a work, eat, wave or wait state wins; otherwise the
// speed decides between standing, walking and running.
Motion ChooseMotion(const Animator* animator, float speed);

}  // namespace vt::client
