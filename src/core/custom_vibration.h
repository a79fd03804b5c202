#pragma once
// Short haptic cues. None of the named kinds vibrates on its own; the one plain
// vibration the player feels comes from switching vibration on in the settings.
namespace vt {

enum class EVibrationType {
    VibrateSuperLight_Peek = 0,
    VibrateLight_Pop = 1,
    VibrateLightLong_Cancelled = 2,
    Success = 3,
    Failed = 4,
};

class CustomVibration {
public:
    static void Do(EVibrationType type, bool fallback = false);
    static void Vibrate();
};

}  // namespace vt
