#pragma once
// Autosave: the desktop client saves progress every 30 s of play, with the same
// persistence a pause runs but without the pause's other reactions. A component
// that keeps records (fields, land tiles, stalls) opts in by also deriving from
// SavesProgress and saving them in SaveProgress(), usually the same call its
// OnApplicationPause(true) makes. UserData::Save() runs after them.
#include "platform/engine.h"

namespace vt {

class SavesProgress {
public:
    virtual ~SavesProgress() = default;
    virtual void SaveProgress() = 0;
};

// Every active opted-in component of the scene saves its records.
inline int RunSaveProgress(Scene& scene) {
    const auto savers = scene.FindObjectsOfType<SavesProgress>();
    for (SavesProgress* s : savers) s->SaveProgress();
    return static_cast<int>(savers.size());
}

}  // namespace vt
