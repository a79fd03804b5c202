#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "platform/tween.h"

namespace vt {
namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float s = 1.70158f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { const float u = t - 1.0f; return u * u * u + 1.0f; }
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f + 4.0f * (t - 1.0f) * (t - 1.0f) * (t - 1.0f);
        case Ease::InSine: return 1.0f - std::cos(t * pi / 2.0f);
        case Ease::OutSine: return std::sin(t * pi / 2.0f);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: { const float u = t - 1.0f; return u * u * ((s + 1.0f) * u + s) + 1.0f; }
        case Ease::OutBounce: {
            if (t < 1.0f / 2.75f) return 7.5625f * t * t;
            if (t < 2.0f / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
            if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
            t -= 2.625f / 2.75f;
            return 7.5625f * t * t + 0.984375f;
        }
        case Ease::OutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * pi / 3.0f)) + 1.0f;
    }
    return t;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* e = system_ ? system_->Get(id_) : nullptr) e->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* e = system_ ? system_->Get(id_) : nullptr) e->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* e = system_ ? system_->Get(id_) : nullptr) {
        e->loops = loops < 0 ? -1 : std::max(1, loops);
        e->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto* e = system_ ? system_->Get(id_) : nullptr) e->unscaled = ignoreTimeScale;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto* e = system_ ? system_->Get(id_) : nullptr) e->onComplete = std::move(action);
    return *this;
}
void Tween::Kill(bool complete) {
    if (auto* e = system_ ? system_->Get(id_) : nullptr) system_->Finish(*e, complete);
}
bool Tween::IsActive() const { return system_ != nullptr && system_->Get(id_) != nullptr; }

Tween TweenSystem::Add(SceneObject& target, float duration, std::function<void(float)> apply) {
    Entry e;
    e.id = ++nextId_;
    e.target = Ref<SceneObject>(&target);
    e.targetKey = &target;
    e.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    e.apply = std::move(apply);
    entries_.push_back(std::move(e));
    return Tween(this, nextId_);
}

TweenSystem::Entry* TweenSystem::Get(std::uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}
const TweenSystem::Entry* TweenSystem::Get(std::uint64_t id) const {
    for (const auto& e : entries_)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}

void TweenSystem::Finish(Entry& e, bool complete) {
    if (e.dead) return;
    e.dead = true;
    if (complete) {
        if (e.target && e.apply) e.apply(e.loopType == LoopType::Yoyo && e.loops > 0 && e.loops % 2 == 0 ? 0.0f : 1.0f);
        auto done = std::move(e.onComplete);
        if (done) done();
    }
}

void TweenSystem::KillAll(const SceneObject& target, bool complete) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].targetKey == &target) Finish(entries_[i], complete);
}

std::size_t TweenSystem::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void TweenSystem::AfterSequences() {
    // Index loop: callbacks may add tweens (the vector may grow while we walk it).
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].dead) continue;
        if (!entries_[i].target) {
            entries_[i].dead = true;  // the target is gone: no update, no completion
            continue;
        }
        Entry& e = entries_[i];
        float dt = e.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        if (e.delay > 0.0f) {
            e.delay -= dt;
            if (e.delay > 0.0f) continue;
            dt = -e.delay;
            e.delay = 0.0f;
        }
        e.elapsed += dt;
        const bool legDone = e.elapsed >= e.duration;
        const float t = e.duration > 0.0f ? std::min(e.elapsed / e.duration, 1.0f) : 1.0f;
        const bool backwards = e.loopType == LoopType::Yoyo && (e.loopsDone % 2 == 1);
        const float eased = Evaluate(e.ease, backwards ? 1.0f - t : t);
        // Moved out while it runs: the callback may grow entries_.
        auto apply = std::move(e.apply);
        if (apply) apply(eased);
        Entry& again = entries_[i];
        again.apply = std::move(apply);
        if (again.dead || !legDone) continue;
        ++again.loopsDone;
        if (again.loops < 0 || again.loopsDone < again.loops) {
            again.elapsed = again.duration > 0.0f ? std::fmod(again.elapsed - again.duration, again.duration) : 0.0f;
            continue;
        }
        again.dead = true;
        auto done = std::move(again.onComplete);
        if (done) done();
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void TweenSystem::OnSceneCleared() {
    std::erase_if(entries_, [](const Entry& e) { return !e.target; });
}

}  // namespace engine

namespace {
TweenSystem* System() {
    return Application::HasCurrent() ? Application::Current().GetSubsystem<TweenSystem>() : nullptr;
}

Tween AddOn(SceneObject& target, float duration, std::function<void(float)> apply) {
    auto* system = System();
    return system ? system->Add(target, duration, std::move(apply)) : Tween();
}

float JumpOffset(float t, float power, int jumps) {
    const int n = std::max(1, jumps);
    const float phase = t * n - std::floor(t * n);
    return t >= 1.0f ? 0.0f : power * std::sin(phase * std::numbers::pi_v<float>);
}
}  // namespace

glm::vec3 PathPoint(const std::vector<glm::vec3>& pts, float t, PathType type) {
    if (pts.empty()) return glm::vec3(0.0f);
    if (pts.size() == 1 || t <= 0.0f) return pts.front();
    if (t >= 1.0f) return pts.back();
    const float segments = static_cast<float>(pts.size() - 1);
    const float at = t * segments;
    const std::size_t i = std::min(static_cast<std::size_t>(at), pts.size() - 2);
    const float u = at - static_cast<float>(i);
    if (type == PathType::Linear) return glm::mix(pts[i], pts[i + 1], u);
    const glm::vec3& p0 = pts[i == 0 ? 0 : i - 1];
    const glm::vec3& p1 = pts[i];
    const glm::vec3& p2 = pts[i + 1];
    const glm::vec3& p3 = pts[std::min(i + 2, pts.size() - 1)];
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

Tween Tweens::Move(SceneObject& target, const glm::vec3& to, float duration) {
    const glm::vec3 from = target.Position();
    return AddOn(target, duration, [&target, from, to](float t) { target.SetPosition(glm::mix(from, to, t)); });
}
Tween Tweens::LocalMove(SceneObject& target, const glm::vec3& to, float duration) {
    const glm::vec3 from = target.LocalPosition();
    return AddOn(target, duration, [&target, from, to](float t) { target.SetLocalPosition(glm::mix(from, to, t)); });
}
Tween Tweens::Jump(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration) {
    const glm::vec3 from = target.Position();
    return AddOn(target, duration, [&target, from, to, power, jumps](float t) {
        glm::vec3 p = glm::mix(from, to, t);
        p.y += JumpOffset(t, power, jumps);
        target.SetPosition(p);
    }).SetEase(Ease::Linear);
}
Tween Tweens::LocalJump(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration) {
    const glm::vec3 from = target.LocalPosition();
    return AddOn(target, duration, [&target, from, to, power, jumps](float t) {
        glm::vec3 p = glm::mix(from, to, t);
        p.y += JumpOffset(t, power, jumps);
        target.SetLocalPosition(p);
    }).SetEase(Ease::Linear);
}
Tween Tweens::Scale(SceneObject& target, const glm::vec3& to, float duration) {
    const glm::vec3 from = target.LocalScale();
    return AddOn(target, duration, [&target, from, to](float t) { target.SetLocalScale(glm::mix(from, to, t)); });
}
Tween Tweens::Rotate(SceneObject& target, const glm::vec3& euler, float duration) {
    const glm::quat from = target.Rotation();
    const glm::quat to(glm::radians(euler));
    return AddOn(target, duration, [&target, from, to](float t) { target.SetRotation(glm::slerp(from, to, t)); });
}
Tween Tweens::LocalRotate(SceneObject& target, const glm::vec3& euler, float duration) {
    const glm::quat from = target.LocalRotation();
    const glm::quat to(glm::radians(euler));
    return AddOn(target, duration, [&target, from, to](float t) { target.SetLocalRotation(glm::slerp(from, to, t)); });
}
Tween Tweens::Path(SceneObject& target, std::vector<glm::vec3> points, float duration, PathType type, bool lookAhead) {
    points.insert(points.begin(), target.Position());
    return AddOn(target, duration, [&target, pts = std::move(points), type, lookAhead](float t) {
        const glm::vec3 p = PathPoint(pts, t, type);
        if (lookAhead) {
            const glm::vec3 ahead = PathPoint(pts, std::min(1.0f, t + 0.01f), type);
            glm::vec3 flat = ahead - p;
            flat.y = 0.0f;
            target.SetPosition(p);
            if (glm::dot(flat, flat) > 1e-8f) target.LookAt(p + flat);
            return;
        }
        target.SetPosition(p);
    }).SetEase(Ease::Linear);
}
Tween Tweens::To(SceneObject& target, float from, float to, float duration, std::function<void(float)> setter) {
    return AddOn(target, duration, [from, to, setter = std::move(setter)](float t) { setter(from + (to - from) * t); });
}
void Tweens::Kill(SceneObject& target, bool complete) {
    if (auto* system = System()) system->KillAll(target, complete);
}

}  // namespace vt
