#pragma once
// Tweens: timed moves, jumps, scales, rotations, paths and plain values, each
// owned by a target object and gone with it. Completion fires once, after the
// last loop; a killed tween fires it only when asked to.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine.h"

namespace vt {
namespace engine {

enum class Ease {
    Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine, InBack, OutBack, OutBounce, OutElastic,
};
enum class LoopType { Restart, Yoyo };
enum class PathType { Linear, CatmullRom };

float Evaluate(Ease ease, float t);

class TweenSystem;

// A value handle: stale handles are harmless.
class Tween {
public:
    Tween() = default;
    Tween(TweenSystem* system, std::uint64_t id) : system_(system), id_(id) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops forever
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& OnComplete(std::function<void()> action);
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    TweenSystem* system_ = nullptr;
    std::uint64_t id_ = 0;
};

class TweenSystem : public Subsystem {
public:
    // apply receives the eased progress 0..1 (already reversed on yoyo legs).
    Tween Add(SceneObject& target, float duration, std::function<void(float)> apply);
    void KillAll(const SceneObject& target, bool complete = false);
    std::size_t ActiveCount() const;

    void AfterSequences() override;
    void OnSceneCleared() override;

private:
    friend class Tween;
    struct Entry {
        std::uint64_t id = 0;
        Ref<SceneObject> target;
        const SceneObject* targetKey = nullptr;
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        int loopsDone = 0;
        LoopType loopType = LoopType::Restart;
        bool unscaled = false;
        bool dead = false;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };
    Entry* Get(std::uint64_t id);
    const Entry* Get(std::uint64_t id) const;
    void Finish(Entry& e, bool complete);

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 0;
};

}  // namespace engine

using engine::Ease;
using engine::LoopType;
using engine::PathType;
using engine::Tween;
using engine::TweenSystem;

// Tweens on the running application; without a tween system they do nothing.
class Tweens {
public:
    static Tween Move(SceneObject& target, const glm::vec3& to, float duration);
    static Tween LocalMove(SceneObject& target, const glm::vec3& to, float duration);
    static Tween Jump(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration);
    static Tween LocalJump(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration);
    static Tween Scale(SceneObject& target, const glm::vec3& to, float duration);
    static Tween Rotate(SceneObject& target, const glm::vec3& eulerDegrees, float duration);
    static Tween LocalRotate(SceneObject& target, const glm::vec3& eulerDegrees, float duration);
    // From the current position through every point; lookAhead turns the target
    // along the path.
    static Tween Path(SceneObject& target, std::vector<glm::vec3> points, float duration,
                      PathType type = PathType::Linear, bool lookAhead = false);
    // A plain value carried by the target's lifetime.
    static Tween To(SceneObject& target, float from, float to, float duration, std::function<void(float)> setter);
    static void Kill(SceneObject& target, bool complete = false);
};

// A point on the path through `points` at progress t (0..1), per segment.
glm::vec3 PathPoint(const std::vector<glm::vec3>& points, float t, PathType type);

}  // namespace vt
