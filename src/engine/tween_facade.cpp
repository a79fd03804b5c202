// The Tweens facade: each kind reads its start values when the tween begins.
#include <algorithm>
#include <cmath>

#include "platform/tween.h"

namespace vt {
namespace {
// Null when no application is running; the helpers below then hand back an empty Tween, whose
// setters do nothing, so callers can chain them without a check.
TweenSystem* System() {
    return Application::HasCurrent() ? Application::Current().GetSubsystem<TweenSystem>() : nullptr;
}

// `start` is only stored here. The system runs it once, on the first step after any delay or when
// an unbegun tween is killed with completion, and keeps the function it returns for the later
// steps.
Tween AddOn(SceneObject& target, float duration, TweenSystem::Starter start) {
    auto* system = System();
    return system ? system->Add(target, duration, std::move(start)) : Tween();
}

Tween WithEase(Ease ease, Tween t) { return t.SetEase(ease); }

// Unlike AddOn, this hands over plain data: the system reads the start value and writes the
// channel itself, with no function call per step.
Tween MotionOn(SceneObject& target, float duration, const TweenMotion& motion) {
    auto* system = System();
    return system ? system->Add(target, duration, motion) : Tween();
}

Tween VectorTween(SceneObject& target, const glm::vec3& to, float duration, TweenMotion::Channel channel) {
    return MotionOn(target, duration, TweenMotion{channel, to});
}

Tween JumpTween(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration,
                TweenMotion::Channel channel) {
    // At least one jump, since a count of 0 would skip the arc and slide straight. Linear ease
    // gives each arc equal time: with 2 jumps, t = 0.25 is the top of the first, at height
    // `power`.
    return MotionOn(target, duration, TweenMotion{channel, to, power, std::max(1, jumps), Ease::Linear});
}

// The captured object is only used while its tween runs, and the system stops
// a tween before its target is destroyed.
Tween RotateTween(SceneObject& target, const glm::vec3& euler, float duration, RotateMode mode, bool local) {
    return AddOn(target, duration, [&target, euler, mode, local]() -> TweenSystem::Apply {
        // Mixing the angles themselves keeps whole turns: from 0 to 720 degrees on one axis, t =
        // 0.5 gives 360, so the object spins twice.
        if (mode == RotateMode::FastBeyond360) {
            const glm::vec3 from = local ? target.LocalEulerAngles() : target.EulerAngles();
            return [&target, from, euler, local](float t) {
                const glm::vec3 e = glm::mix(from, euler, t);
                local ? target.SetLocalEulerAngles(e) : target.SetEulerAngles(e);
            };
        }
        // Quaternions hold no turn count and slerp takes the shorter way, so a target 270 degrees
        // ahead is reached by turning 90 degrees back.
        const glm::quat from = local ? target.LocalRotation() : target.Rotation();
        const glm::quat to(glm::radians(euler));
        return [&target, from, to, local](float t) {
            const glm::quat q = glm::slerp(from, to, t);
            local ? target.SetLocalRotation(q) : target.SetRotation(q);
        };
    });
}

Tween PathTween(SceneObject& target, std::vector<glm::vec3> points, float duration, PathType type, bool lookAhead,
                bool local) {
    // Linear ease keeps the speed along the path even; a later SetEase by the caller replaces it.
    // The lambda is mutable because it moves its points out, which works only because a starter
    // runs once.
    return WithEase(Ease::Linear, AddOn(target, duration, [&target, points = std::move(points), type, lookAhead, local]() mutable
                 -> TweenSystem::Apply {
        // The path begins where the object is now, read in the same space as the given points. If
        // the first point equals that position, PathCurve drops the duplicate.
        points.insert(points.begin(), local ? target.LocalPosition() : target.Position());
        PathCurve curve(std::move(points), type);
        return [&target, curve = std::move(curve), lookAhead, local](float t) {
            const glm::vec3 p = curve.At(t);
            local ? target.SetLocalPosition(p) : target.SetPosition(p);
            if (!lookAhead) return;
            const float step = 0.01f;
            // `step` is a fraction of the path's length. At t = 0.995 `ahead` stops at the end and
            // `here` moves back to 0.99, so the direction spans the last hundredth; at t = 1 it
            // would otherwise be zero.
            glm::vec3 ahead = curve.At(std::min(1.0f, t + step));
            glm::vec3 here = p;
            if (t + step > 1.0f) here = curve.At(std::max(0.0f, 1.0f - step));  // keep facing at the end
            glm::vec3 dir = ahead - here;
            // Closer than about 0.00001 units there is no usable direction, so the object keeps
            // its rotation.
            if (glm::dot(dir, dir) < 1e-10f) return;
            // Local points lie in the parent's space, while the sum below is built on Position().
            // The 3x3 part turns and scales the direction without adding the parent's translation.
            if (local && target.Parent() != nullptr) dir = glm::mat3(target.Parent()->LocalToWorld()) * dir;
            target.LookAt(target.Position() + dir);
        };
    }));
}
}  // namespace

Tween Tweens::Move(SceneObject& target, const glm::vec3& to, float duration) {
    return VectorTween(target, to, duration, TweenMotion::Channel::Position);
}
Tween Tweens::LocalMove(SceneObject& target, const glm::vec3& to, float duration) {
    return VectorTween(target, to, duration, TweenMotion::Channel::LocalPosition);
}
Tween Tweens::Jump(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration) {
    return JumpTween(target, to, power, jumps, duration, TweenMotion::Channel::Position);
}
Tween Tweens::LocalJump(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration) {
    return JumpTween(target, to, power, jumps, duration, TweenMotion::Channel::LocalPosition);
}
Tween Tweens::Scale(SceneObject& target, const glm::vec3& to, float duration) {
    return VectorTween(target, to, duration, TweenMotion::Channel::LocalScale);
}
Tween Tweens::Rotate(SceneObject& target, const glm::vec3& euler, float duration, RotateMode mode) {
    return RotateTween(target, euler, duration, mode, false);
}
Tween Tweens::LocalRotate(SceneObject& target, const glm::vec3& euler, float duration, RotateMode mode) {
    return RotateTween(target, euler, duration, mode, true);
}
Tween Tweens::Path(SceneObject& target, std::vector<glm::vec3> points, float duration, PathType type, bool lookAhead) {
    return PathTween(target, std::move(points), duration, type, lookAhead, false);
}
Tween Tweens::LocalPath(SceneObject& target, std::vector<glm::vec3> points, float duration, PathType type,
                        bool lookAhead) {
    return PathTween(target, std::move(points), duration, type, lookAhead, true);
}
// An empty setter gives an empty Tween, as calling it would throw. With the default OutQuad ease,
// going from 2 to 10 passes 8 at half time: 0.5 eases to 0.75.
Tween Tweens::To(SceneObject& target, float from, float to, float duration, std::function<void(float)> setter) {
    if (!setter) return {};
    return AddOn(target, duration, [from, to, setter = std::move(setter)]() -> TweenSystem::Apply {
        return [from, to, setter](float t) { setter(from + (to - from) * t); };
    });
}
Tween Tweens::To(SceneObject& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
    if (!getter || !setter) return {};
    return AddOn(target, duration, [getter = std::move(getter), setter = std::move(setter), to]() -> TweenSystem::Apply {
        // Read once, when the tween begins, so a change made during the delay still counts and
        // later ones do not.
        const float from = getter();
        return [from, to, setter](float t) { setter(from + (to - from) * t); };
    });
}
// With `complete` set, each tween on the target jumps to its end value and runs its completion
// callback, even if it had not begun; otherwise the value stays where it is.
void Tweens::Kill(SceneObject& target, bool complete) {
    if (auto* system = System()) system->KillAll(target, complete);
}
bool Tweens::IsTweening(const SceneObject& target) {
    auto* system = System();
    // Tweens still waiting out a delay, or added during the current step, count too.
    return system != nullptr && system->ActiveCount(target) > 0;
}

}  // namespace vt
