/*
 * Starts the whole game in the constructor and shuts it down in the destructor. Device settings
 * and the random seed come first, then the settings store is made current, because user data and
 * the language depend on it. Subsystems, services and templates follow, and the scene is loaded
 * last, when everything it builds on is in place.
 */
#include "scene/game_app.h"

#include <filesystem>

#include "core/main_manager.h"
#include "core/user_data.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scene/ad_overlay.h"
#include "scene/game_scene.h"
#include "scene/sound_bank.h"
#include "presentation/localization.h"
#include "core/debug_tools.h"

namespace vt {
namespace {
// Only the exact strings "ja" and "en" are tested; anything else, "zh" and the empty string
// included, gives Simplified Chinese.
SystemLanguage ParseLanguage(const std::string& lang) {
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "en") return SystemLanguage::English;
    return SystemLanguage::ChineseSimplified;
}
}  // namespace

std::string GameApp::StorePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "settings.db").string();
}

std::string GameApp::AnalyticsPath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "analytics.db").string();
}

GameApp::GameApp(const GameOptions& options) {
    Screen::SetSize(options.screenWidth, options.screenHeight);
    Device::SetLanguage(ParseLanguage(options.language));
    Device::SetModel(options.deviceModel);
    DebugTools::SetEnabled(options.debug);
    Random::InitState(options.seed);

    store_ = options.dataDir.empty() ? MakeMemorySettingsStore() : OpenSqliteSettingsStore(StorePath(options.dataDir));
    SettingsStore::SetCurrent(store_.get());
    // The cache is dropped after the new store becomes current, so values read from an earlier
    // store in the same process do not linger.
    UserData::ResetCache();
    Localization::UseSavedOrSystem();

    app_ = std::make_unique<Application>();
    // Input first: the UI routes this frame's pointer in its own BeginFrame.
    app_->AddSubsystem<InputSystem>();
    app_->AddSubsystem<UISystem>();
    app_->AddSubsystem<PhysicsWorld>();
    app_->AddSubsystem<TweenSystem>();
    auto& audio = app_->AddSubsystem<AudioSystem>();
    // Clips are synthesised only for a device that plays them, and the device
    // keeps the only copy; headless and without sound the bank costs nothing.
    for (std::size_t i = 0; i < SoundBankSize(); ++i) {
        SynthClipInfo info = SoundBankClipInfo(i);
        audio.AddClip(AudioClip(std::move(info.name), std::move(info.folder), info.sampleRate, info.channels, info.frames,
                                [i] { return SynthesizeBankClip(kSoundBankSeed, i).samples; }));
    }
    ServiceInstallOptions services;
    services.settings = LoadServiceSettings(options.dataDir, options.services);
    services.analyticsPath = options.dataDir.empty() ? std::string() : AnalyticsPath(options.dataDir);
    services.interactiveAds = options.interactiveAds;
    services.seed = options.seed;
    InstallSimulatedServices(*app_, services);
    RegisterGameTemplates(*app_);
    app_->RegisterSceneBuilder("Game", BuildGameScene);
    MainManager::CreateSelf();
    InstallAdOverlay(app_->GetScene());
    // Finds BuildGameScene by its registered name, so this has to come after RegisterSceneBuilder.
    app_->LoadSceneNow("Game");
}

// The order matters: the quit is delivered while application and store both live, the application
// is torn down while the store is still current, and only then is the global pointer cleared. The
// store itself goes last, as a member.
GameApp::~GameApp() {
    Quit();
    app_.reset();
    SettingsStore::SetCurrent(nullptr);
}

// The QuitRequested test makes a second call harmless, such as the destructor's after an explicit
// Quit.
void GameApp::Quit() {
    if (app_ && !app_->QuitRequested()) app_->Quit();
}

}  // namespace vt
