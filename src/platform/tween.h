#pragma once
// Tweens: timed moves, jumps, scales, rotations, paths and plain values, each
// owned by a target object and gone with it (or with its use, for an object
// parked in a pool). Start values are read when a tween
// begins (after its delay). Completion fires once, after the last loop; a killed
// tween fires it only when asked to, and never once its target is gone. A
// tween keeps running while its target is inactive.
//
//   Tweens::Move(coin, icon, 0.3f).SetEase(Ease::InQuad).SetDelay(0.4f).OnComplete([&] { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace vt {
namespace engine {

enum class Ease {
    Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine, InBack, OutBack, OutBounce, OutElastic,
};
// An ease given as a curve (a scene's animation curve): progress 0..1 in, value out.
using EaseCurve = std::function<float(float)>;
enum class LoopType { Restart, Yoyo };
enum class PathType { Linear, CatmullRom };
// Fast turns the shortest way; FastBeyond360 runs the euler angles as given
// (a full turn to 360 spins once).
enum class RotateMode { Fast, FastBeyond360 };

// The eased value of progress t; t is clamped to 0..1, so every ease starts at
// 0 and ends at 1.
float Evaluate(Ease ease, float t);

class TweenSystem;

// A value handle to a running tween. Copies are cheap; a handle whose tween has
// ended, or whose system is gone, does nothing.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseCurve curve);
    Tween& SetDelay(float seconds);
    // Number of legs; -1 loops forever. Yoyo plays every second leg backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: runs on real time and ignores the time scale.
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& OnComplete(std::function<void()> action);
    // Stops the tween; with complete it jumps to its end and fires its completion.
    void Kill(bool complete = false);
    bool IsActive() const;
    std::uint64_t Id() const { return id_; }

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::uint64_t id);
    TweenSystem* Live() const;

    TweenSystem* system_ = nullptr;
    std::weak_ptr<bool> alive_;
    std::uint64_t id_ = 0;
};

// What the common tweens do (moves, jumps and scales): one vector of the
// target eased from where it stands when the tween begins to `to`, with
// `jumps` arcs of height `power` on the way. The system steps these itself,
// with no call through a function object per step.
struct TweenMotion {
    enum class Channel : std::uint8_t { Position, LocalPosition, LocalScale };
    Channel channel = Channel::Position;
    glm::vec3 to{0.0f};
    float power = 0.0f;
    int jumps = 0;  // 0: a straight move
    Ease ease = Ease::OutQuad;
};

// Advances every tween after the frame's sequences. Add it once to the
// application; the Tweens facade finds it there.
class TweenSystem : public Subsystem, public Trackable {
public:
    using Apply = std::function<void(float eased)>;
    // Runs when the tween begins and returns its apply step; capture start values there.
    using Starter = std::function<Apply()>;

    TweenSystem();
    ~TweenSystem() override;

    Tween Add(SceneObject& target, float duration, Starter start);
    Tween Add(SceneObject& target, float duration, const TweenMotion& motion);
    void KillAll(const SceneObject& target, bool complete = false);
    std::size_t ActiveCount() const;
    std::size_t ActiveCount(const SceneObject& target) const;

    void AfterSequences() override;
    void OnSceneCleared() override;

private:
    friend class Tween;
    struct Entry;
    Entry* Get(std::uint64_t id);
    Entry& NewEntry(SceneObject& target, float duration);
    void Finish(Entry& e, bool complete);
    void Compact();
    void TakePending();

    // Tweens by value, in id order; the ones added while a frame's tweens are
    // stepped wait in pending_ and join after the pass, so the pass never sees
    // its vector move.
    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    std::uint64_t nextId_ = 0;
    bool stepping_ = false;
};

// A path through points, walked at an even speed along its length. Catmull-Rom
// paths pass through every point and are sampled `subdivisions` times a segment.
class PathCurve {
public:
    PathCurve(std::vector<glm::vec3> points, PathType type, int subdivisions = 10);
    glm::vec3 At(float t) const;  // t 0..1 along the length
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

private:
    std::vector<glm::vec3> samples_;
    std::vector<float> cumulative_;
};

}  // namespace engine

using engine::Ease;
using engine::EaseCurve;
using engine::LoopType;
using engine::PathCurve;
using engine::PathType;
using engine::RotateMode;
using engine::Tween;
using engine::TweenMotion;
using engine::TweenSystem;

// Tweens on the running application; without a tween system they return an
// empty handle and do nothing. The default ease is OutQuad; jumps and paths
// default to Linear, for even arcs and an even speed along the way.
class Tweens {
public:
    static Tween Move(SceneObject& target, const glm::vec3& to, float duration);
    static Tween LocalMove(SceneObject& target, const glm::vec3& to, float duration);
    // Arcs of height `power` while moving to `to`; lands exactly there.
    static Tween Jump(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration);
    static Tween LocalJump(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration);
    static Tween Scale(SceneObject& target, const glm::vec3& to, float duration);
    static Tween Rotate(SceneObject& target, const glm::vec3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(SceneObject& target, const glm::vec3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    // From where the target is through every point; lookAhead turns the target
    // along its way.
    static Tween Path(SceneObject& target, std::vector<glm::vec3> points, float duration,
                      PathType type = PathType::Linear, bool lookAhead = false);
    static Tween LocalPath(SceneObject& target, std::vector<glm::vec3> points, float duration,
                           PathType type = PathType::Linear, bool lookAhead = false);
    // A plain value whose life is tied to `target`.
    static Tween To(SceneObject& target, float from, float to, float duration, std::function<void(float)> setter);
    // The same, starting from the getter's value when the tween begins.
    static Tween To(SceneObject& target, std::function<float()> getter, std::function<void(float)> setter,
                    float to, float duration);
    static void Kill(SceneObject& target, bool complete = false);
    static bool IsTweening(const SceneObject& target);
};

}  // namespace vt
