#pragma once
// What the game may ask about the device: screen, language, model, platform,
// vibration. The backend fills it in at start-up; the headless driver takes it
// from its flags.
#include <string>

namespace vt {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

enum class SystemLanguage { English, Japanese, ChineseSimplified };

class Device {
public:
    static SystemLanguage Language();
    static void SetLanguage(SystemLanguage language);
    static const std::string& Model();
    static void SetModel(std::string model);
    // Plain device vibration; counted so that tests can see it.
    static void Vibrate();
    static int VibrationCount();
};

}  // namespace vt
