#pragma once
// Progress is made durable in one place, the application object: when the
// application pauses, when it quits and every 30 s of game time. A component
// that holds records in memory (a field with its tiles, a stall with its
// earnings, coin pile and partly paid price) derives from SavesProgress and
// writes them in SaveProgress(); every one of them writes, hidden ones too (a
// stall keeps selling while the farm is shown), before the store is committed.
#include "platform/engine.h"

namespace vt {

class SavesProgress {
public:
    virtual ~SavesProgress() = default;
    virtual void SaveProgress() = 0;
};

// Every record keeper of the scene, active or not, writes its records.
inline int RunSaveProgress(Scene& scene) {
    const auto savers = scene.FindObjectsOfType<SavesProgress>(true);
    for (SavesProgress* s : savers) s->SaveProgress();
    return static_cast<int>(savers.size());
}

}  // namespace vt
