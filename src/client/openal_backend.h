#pragma once
// Sound on the desktop through OpenAL Soft.
#include <memory>

#include "platform/audio.h"

namespace vt::client {

// Null, with one log line, when no audio device can be opened.
std::unique_ptr<AudioBackend> MakeOpenAlAudioBackend();

// Puts the device backend under `audio`, or keeps the null backend (same timing,
// no sound) when there is no device. True when sound reaches a device.
bool UseDeviceAudio(AudioSystem& audio);

}  // namespace vt::client
