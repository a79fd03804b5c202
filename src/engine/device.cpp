/*
 * Keeps the simulated screen size, language, model name and vibration count in one process-wide
 * state, created with its defaults on first use and changed through the setters.
 */
#include "platform/device.h"

#include <utility>

namespace vt {
namespace {
struct DeviceState {
    int width = 1080;
    int height = 1920;
    SystemLanguage language = SystemLanguage::ChineseSimplified;
    std::string model = "Desktop";
    int vibrations = 0;
};
DeviceState& State() {
    static DeviceState state;
    return state;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
void Screen::SetSize(int width, int height) {
    // Sizes below 1 become 1, so the camera code can divide by width and height.
    State().width = width > 0 ? width : 1;
    State().height = height > 0 ? height : 1;
}

SystemLanguage Device::Language() { return State().language; }
void Device::SetLanguage(SystemLanguage language) { State().language = language; }
const std::string& Device::Model() { return State().model; }
void Device::SetModel(std::string model) { State().model = std::move(model); }
// Only counts the request, for VibrationCount() to report.
void Device::Vibrate() { ++State().vibrations; }
int Device::VibrationCount() { return State().vibrations; }

}  // namespace vt
