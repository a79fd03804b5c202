#include <algorithm>
#include <cmath>

#include "platform/tween.h"

namespace vt::engine {

struct TweenSystem::Entry {
    std::uint64_t id = 0;
    Ref<SceneObject> target;
    const SceneObject* targetKey = nullptr;  // identity only, never dereferenced
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::OutQuad;
    EaseCurve curve;
    int loops = 1;  // -1: forever
    int leg = 0;    // legs finished so far
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool dead = false;
    Starter start;
    Apply apply;
    std::function<void()> onComplete;

    bool TargetAlive() const { return target && !target->IsDestroyed(); }
    // Eased value at progress t of leg `legIndex`; yoyo legs run backwards.
    float Value(int legIndex, float t) const {
        if (loopType == LoopType::Yoyo && legIndex % 2 == 1) t = 1.0f - t;
        if (curve) {
            const float v = curve(std::clamp(t, 0.0f, 1.0f));
            return std::isfinite(v) ? v : t;
        }
        return Evaluate(ease, t);
    }
    // Where a finished tween rests: the end of its last leg.
    float EndValue() const { return Value(loops > 0 ? loops - 1 : leg, 1.0f); }
    void Begin() {
        if (start) apply = start();
        start = nullptr;
    }
};

namespace {
float Sanitize(float seconds) { return std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f; }
}  // namespace

// ---------------------------------------------------------------- Tween handle

Tween::Tween(TweenSystem* system, std::uint64_t id) : system_(system), alive_(system->AliveToken()), id_(id) {}

TweenSystem* Tween::Live() const {
    const auto alive = alive_.lock();
    return alive && *alive ? system_ : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = Live())
        if (auto* e = s->Get(id_)) {
            e->ease = ease;
            e->curve = nullptr;
        }
    return *this;
}
Tween& Tween::SetEase(EaseCurve curve) {
    if (auto* s = Live())
        if (auto* e = s->Get(id_)) e->curve = std::move(curve);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* s = Live())
        if (auto* e = s->Get(id_)) e->delay = Sanitize(seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = Live())
        if (auto* e = s->Get(id_)) {
            e->loops = loops < 0 ? -1 : std::max(1, loops);
            e->loopType = type;
        }
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto* s = Live())
        if (auto* e = s->Get(id_)) e->unscaled = ignoreTimeScale;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto* s = Live())
        if (auto* e = s->Get(id_)) e->onComplete = std::move(action);
    return *this;
}
void Tween::Kill(bool complete) {
    if (auto* s = Live())
        if (auto* e = s->Get(id_)) s->Finish(*e, complete);
}
bool Tween::IsActive() const {
    auto* s = Live();
    auto* e = s ? s->Get(id_) : nullptr;
    return e != nullptr && e->TargetAlive();
}

// ---------------------------------------------------------------- system

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

Tween TweenSystem::Add(SceneObject& target, float duration, Starter start) {
    auto e = std::make_unique<Entry>();
    e->id = ++nextId_;
    e->target = Ref<SceneObject>(&target);
    e->targetKey = &target;
    e->duration = Sanitize(duration);
    e->start = std::move(start);
    entries_.push_back(std::move(e));
    return Tween(this, nextId_);
}

TweenSystem::Entry* TweenSystem::Get(std::uint64_t id) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const std::unique_ptr<Entry>& e, std::uint64_t key) { return e->id < key; });
    return it != entries_.end() && (*it)->id == id && !(*it)->dead ? it->get() : nullptr;
}

void TweenSystem::Finish(Entry& e, bool complete) {
    if (e.dead) return;
    e.dead = true;
    if (!complete || !e.TargetAlive()) return;
    e.Begin();
    if (e.apply) e.apply(e.EndValue());
    if (auto done = std::move(e.onComplete)) done();
}

void TweenSystem::KillAll(const SceneObject& target, bool complete) {
    // By index: a completion may start new tweens on the same target, which stay.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (entries_[i]->targetKey == &target) Finish(*entries_[i], complete);
}

std::size_t TweenSystem::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead && e->TargetAlive(); }));
}

std::size_t TweenSystem::ActiveCount(const SceneObject& target) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return !e->dead && e->targetKey == &target && e->TargetAlive();
    }));
}

void TweenSystem::Step(Entry& e, float scaledDt, float unscaledDt) {
    float dt = e.unscaled ? unscaledDt : scaledDt;
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    if (e.delay > 0.0f) {
        e.delay -= dt;
        if (e.delay > 0.0f) return;
        dt = -e.delay;
        e.delay = 0.0f;
    }
    if (e.start) {
        e.Begin();
        if (e.dead || !e.TargetAlive()) return;
    }
    e.elapsed += dt;
    int finishedLegs = 1;  // a zero-length leg ends the step it begins
    if (e.duration > 0.0f) {
        if (e.elapsed < e.duration) {
            if (e.apply) e.apply(e.Value(e.leg, e.elapsed / e.duration));
            return;
        }
        finishedLegs = static_cast<int>(std::min(std::floor(e.elapsed / e.duration), 1.0e6f));
    }
    const bool last = e.loops > 0 && e.leg + finishedLegs >= e.loops;
    if (last) {
        e.leg = e.loops - 1;
        e.dead = true;
        if (e.apply) e.apply(e.EndValue());
        if (auto done = std::move(e.onComplete)) done();
        return;
    }
    e.leg += finishedLegs;
    if (e.loops < 0) e.leg %= 2;  // only the yoyo direction matters
    e.elapsed = e.duration > 0.0f ? e.elapsed - static_cast<float>(finishedLegs) * e.duration : 0.0f;
    if (e.apply) e.apply(e.Value(e.leg, e.duration > 0.0f ? e.elapsed / e.duration : 0.0f));
}

void TweenSystem::AfterSequences() {
    stepping_ = true;
    // The frame's time steps hold for the whole frame: read them once.
    const float scaledDt = Time::DeltaTime();
    const float unscaledDt = Time::UnscaledDeltaTime();
    // Entries are heap-allocated, so callbacks may add tweens while we walk;
    // the ones they add start next frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.dead) continue;
        if (!e.TargetAlive()) {
            e.dead = true;  // the target is gone: no more steps, no completion
            continue;
        }
        Step(e, scaledDt, unscaledDt);
    }
    stepping_ = false;
    Compact();
}

void TweenSystem::OnSceneCleared() {
    for (auto& e : entries_)
        if (!e->TargetAlive()) e->dead = true;
    if (!stepping_) Compact();
}

void TweenSystem::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

}  // namespace vt::engine
