#pragma once
// The one screen-shape test the layout keys on: a notched tall phone, height /
// width above 2 (1080 x 2340, 1125 x 2436), whose head-up display steps down
// clear of the notch.
namespace vt {

// UI units the head-up display moves down on a tall screen.
inline constexpr float kTallScreenTopShift = 70.0f;

bool IsTallScreen();

}  // namespace vt
