#pragma once
// Sounds and haptics through the running managers, when there are any.
#include <string>

#include "core/custom_vibration.h"
#include "core/se_manager.h"

namespace vt::farm {

inline void PlaySE(const std::string& name, float delay = 0.0f, float pitch = 1.0f, float volume = 1.0f) {
    if (auto* se = SEManager::InstanceIfAny()) se->PlaySE(name, delay, pitch, volume);
}
inline void StopSE(const std::string& name) {
    if (auto* se = SEManager::InstanceIfAny()) se->StopSE(name);
}
inline void Vibrate(EVibrationType type) { CustomVibration::Do(type); }

}  // namespace vt::farm
