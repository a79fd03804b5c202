#pragma once
// A running application with the engine services and the game's sound bank, on
// an in-memory store: what the core managers need to run for real.
#include <memory>

#include "core/main_manager.h"
#include "core/user_data.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "scene/sound_bank.h"

namespace vt::testing {

class CoreFixture {
public:
    CoreFixture() : store_(MakeMemorySettingsStore()) {
        SettingsStore::SetCurrent(store_.get());
        UserData::ResetCache();
        app_ = std::make_unique<Application>();
        audio_ = &app_->AddSubsystem<AudioSystem>();
        for (auto& clip : SoundBank()) audio_->AddClip(clip.name, clip.folder, clip.sampleRate, clip.channels, clip.samples);
    }
    ~CoreFixture() {
        app_.reset();
        SettingsStore::SetCurrent(nullptr);
        UserData::ResetCache();
    }

    Application& App() { return *app_; }
    AudioSystem& Audio() { return *audio_; }
    SettingsStore& Store() { return *store_; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->Frame(1.0f / 60.0f);
    }

private:
    static const std::vector<SynthClip>& SoundBank() {
        static const std::vector<SynthClip> bank = BuildSoundBank();
        return bank;
    }
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Application> app_;
    AudioSystem* audio_ = nullptr;
};

}  // namespace vt::testing
