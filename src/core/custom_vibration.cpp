#include "core/custom_vibration.h"

#include "core/user_data.h"
#include "platform/device.h"

namespace vt {

void CustomVibration::Do(EVibrationType, bool) {
    // Named cues are requested throughout the game but have no device haptic;
    // the setting is still read so that a future mapping honours it.
    if (!UserData::IsVibrate()) return;
}

void CustomVibration::Vibrate() {
    if (UserData::IsVibrate()) Device::Vibrate();
}

}  // namespace vt
