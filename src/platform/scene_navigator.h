#pragma once
// Loads a scene by name. The farm, store and bar are object groups of one scene
// and are not switched through it; reloading "Game" rebuilds that scene while the
// application object and what it created survive.
#include <string>

#include "platform/engine.h"

namespace vt {

class SceneNavigator : public Component {
public:
    void LoadScene(const std::string& name) { Application::Current().LoadScene(name); }
    const std::string& CurrentSceneName() const { return Application::Current().CurrentSceneName(); }
    // Raised when the old scene is gone and before the new one is built.
    static Event<>& OnSceneCleared() { return Application::Current().OnSceneCleared; }
    // Raised after a scene has been built.
    static Event<const std::string&>& OnSceneLoaded() { return Application::Current().OnSceneLoaded; }
};

}  // namespace vt
