#include <algorithm>
#include <cmath>

#include "platform/tween.h"

namespace vt::engine {

namespace {
float Sanitize(float seconds) { return std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f; }

// Height above the straight line at progress t: `jumps` parabolic arcs of a
// finite height `power`.
inline float JumpHeight(float t, float power, int jumps) {
    if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
    const float n = static_cast<float>(std::max(1, jumps));
    const float x = t * n;
    // x lies in (0, n): below 2^23 the cast is its floor, without a library
    // call; from there on every float is whole.
    const float u = x - (x < 8388608.0f ? static_cast<float>(static_cast<int>(x)) : std::floor(x));
    return power * 4.0f * u * (1.0f - u);
}

// Evaluate, with the two eases nearly every tween uses (jumps and paths run
// linear, the rest default to OutQuad) worked out here without the call.
float Eased(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (ease == Ease::Linear) return t;
    if (ease == Ease::OutQuad) return t * (2.0f - t);
    return Evaluate(ease, t);
}
}  // namespace

struct TweenSystem::Entry {
    // What only the tweens given as functions (or with an ease curve) need. On
    // the heap, so an entry stays small and a function running from here stays
    // where it is should the entry move.
    struct Custom {
        Starter start;
        Apply apply;
        EaseCurve curve;
    };

    std::uint64_t id = 0;
    // The target's life flag, held so that reading it needs no check that it
    // is still there; the target is dereferenced only while the flag is up.
    std::shared_ptr<const bool> alive;
    SceneObject* object = nullptr;
    std::uint32_t incarnation = 0;  // a pooled target's use the tween belongs to
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    int leg = 0;    // legs finished so far
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool dead = false;
    bool begun = false;
    bool motionTween = false;  // stepped from `motion`, not through `custom`
    TweenMotion motion;
    glm::vec3 from{0.0f};
    std::unique_ptr<Custom> custom;
    std::function<void()> onComplete;

    bool TargetAlive() const {
        return alive && *alive && !object->IsDestroyed() && object->Incarnation() == incarnation;
    }
    const EaseCurve* Curve() const { return custom && custom->curve ? &custom->curve : nullptr; }
    // Eased value at progress t of leg `legIndex`; yoyo legs run backwards.
    float Value(int legIndex, float t) const {
        if (loopType == LoopType::Yoyo && legIndex % 2 == 1) t = 1.0f - t;
        if (const EaseCurve* curve = Curve()) {
            const float v = (*curve)(std::clamp(t, 0.0f, 1.0f));
            return std::isfinite(v) ? v : t;
        }
        return Eased(ease, t);
    }
    // Where a finished tween rests: the end of its last leg.
    float EndValue() const { return Value(loops > 0 ? loops - 1 : leg, 1.0f); }
    // Reads the start values. A function tween's starter may call out, so
    // nothing of the entry is touched after it but its heap part.
    void Begin() {
        if (begun) return;
        begun = true;
        if (motionTween) {
            from = Read();
        } else if (custom && custom->start) {
            Custom& c = *custom;
            const Starter start = std::move(c.start);
            c.start = nullptr;
            c.apply = start();
        }
    }
    glm::vec3 Read() const {
        switch (motion.channel) {
            case TweenMotion::Channel::Position: return object->Position();
            case TweenMotion::Channel::LocalPosition: return object->LocalPosition();
            case TweenMotion::Channel::LocalScale: return object->LocalScale();
        }
        return glm::vec3(0.0f);
    }
    // Taken into each step: it runs hundreds of times a frame.
    [[gnu::always_inline]] void ApplyValue(float eased) {
        if (!motionTween) {
            if (custom && custom->apply) custom->apply(eased);
            return;
        }
        glm::vec3 p = glm::mix(from, motion.to, eased);
        if (motion.jumps > 0) p.y += JumpHeight(eased, motion.power, motion.jumps);
        switch (motion.channel) {
            case TweenMotion::Channel::Position: object->SetPosition(p); break;
            case TweenMotion::Channel::LocalPosition: object->SetLocalPosition(p); break;
            case TweenMotion::Channel::LocalScale: object->SetLocalScale(p); break;
        }
    }
    // One frame of `dt` seconds (already made usable).
    void Step(float dt) {
        // Most steps fall inside a begun leg: those take the short way.
        if (delay <= 0.0f && begun && duration > 0.0f) {
            const float at = elapsed + dt;
            if (at < duration) {
                elapsed = at;
                ApplyValue(Value(leg, at / duration));
                return;
            }
        }
        StepFully(dt);
    }
    void StepFully(float dt);
    void Release() {
        custom.reset();
        onComplete = nullptr;
        alive.reset();
    }
};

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
            if (e->custom) e->custom->curve = nullptr;
        }
    return *this;
}
Tween& Tween::SetEase(EaseCurve curve) {
    if (auto* s = Live())
        if (auto* e = s->Get(id_)) {
            if (!e->custom) e->custom = std::make_unique<TweenSystem::Entry::Custom>();
            e->custom->curve = std::move(curve);
        }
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

TweenSystem::Entry& TweenSystem::NewEntry(SceneObject& target, float duration) {
    // A pass over the tweens must not see its vector move under it.
    Entry& e = (stepping_ ? pending_ : entries_).emplace_back();
    e.id = ++nextId_;
    e.alive = target.AliveToken().lock();
    e.object = &target;
    e.incarnation = target.Incarnation();
    e.duration = Sanitize(duration);
    return e;
}

Tween TweenSystem::Add(SceneObject& target, float duration, Starter start) {
    Entry& e = NewEntry(target, duration);
    e.custom = std::make_unique<Entry::Custom>();
    e.custom->start = std::move(start);
    return Tween(this, e.id);
}

Tween TweenSystem::Add(SceneObject& target, float duration, const TweenMotion& motion) {
    Entry& e = NewEntry(target, duration);
    e.motionTween = true;
    e.motion = motion;
    // An arc of no usable height is no arc (the same zero every step).
    if (!std::isfinite(e.motion.power)) e.motion.power = 0.0f;
    e.ease = motion.ease;
    return Tween(this, e.id);
}

TweenSystem::Entry* TweenSystem::Get(std::uint64_t id) {
    for (std::vector<Entry>* list : {&entries_, &pending_}) {
        const auto it = std::lower_bound(list->begin(), list->end(), id,
                                         [](const Entry& e, std::uint64_t key) { return e.id < key; });
        if (it != list->end() && it->id == id) return it->dead ? nullptr : &*it;
    }
    return nullptr;
}

void TweenSystem::Finish(Entry& e, bool complete) {
    if (e.dead) return;
    e.dead = true;
    // An ended entry may wait a few frames to be dropped; what its completion
    // holds goes now.
    if (!complete || !e.TargetAlive()) {
        e.onComplete = nullptr;
        return;
    }
    // The calls below may add tweens, which can move `e`: take what follows
    // them out first.
    const auto done = std::move(e.onComplete);
    if (e.motionTween) {
        e.Begin();
        e.ApplyValue(e.EndValue());
    } else if (Entry::Custom* custom = e.custom.get()) {
        const float end = e.EndValue();
        e.Begin();
        if (custom->apply) custom->apply(end);
    }
    if (done) done();
}

void TweenSystem::KillAll(const SceneObject& target, bool complete) {
    // By index: a completion may start new tweens on the same target, which stay.
    const std::size_t n = entries_.size(), m = pending_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (entries_[i].object == &target) Finish(entries_[i], complete);
    for (std::size_t i = 0; i < m; ++i)
        if (pending_[i].object == &target) Finish(pending_[i], complete);
}

std::size_t TweenSystem::ActiveCount() const {
    const auto live = [](const Entry& e) { return !e.dead && e.TargetAlive(); };
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), live) +
                                    std::count_if(pending_.begin(), pending_.end(), live));
}

std::size_t TweenSystem::ActiveCount(const SceneObject& target) const {
    const auto live = [&](const Entry& e) { return !e.dead && e.object == &target && e.TargetAlive(); };
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), live) +
                                    std::count_if(pending_.begin(), pending_.end(), live));
}

void TweenSystem::Entry::StepFully(float dt) {
    if (delay > 0.0f) {
        delay -= dt;
        if (delay > 0.0f) return;
        dt = -delay;
        delay = 0.0f;
    }
    if (!begun) {
        Begin();
        if (dead || !TargetAlive()) return;
    }
    elapsed += dt;
    int finishedLegs = 1;  // a zero-length leg ends the step it begins
    if (duration > 0.0f) {
        if (elapsed < duration) {
            ApplyValue(Value(leg, elapsed / duration));
            return;
        }
        finishedLegs = static_cast<int>(std::min(std::floor(elapsed / duration), 1.0e6f));
    }
    const bool last = loops > 0 && leg + finishedLegs >= loops;
    if (last) {
        leg = loops - 1;
        dead = true;
        ApplyValue(EndValue());
        if (auto done = std::move(onComplete)) done();
        return;
    }
    leg += finishedLegs;
    if (loops < 0) leg %= 2;  // only the yoyo direction matters
    elapsed = duration > 0.0f ? elapsed - static_cast<float>(finishedLegs) * duration : 0.0f;
    ApplyValue(Value(leg, duration > 0.0f ? elapsed / duration : 0.0f));
}

void TweenSystem::AfterSequences() {
    stepping_ = true;
    // The frame's time steps hold for the whole frame: read them once.
    const auto usable = [](float dt) { return std::isfinite(dt) && dt >= 0.0f ? dt : 0.0f; };
    const float scaledDt = usable(Time::DeltaTime());
    const float unscaledDt = usable(Time::UnscaledDeltaTime());
    // Callbacks may add tweens while we walk; they wait in pending_ and start
    // next frame.
    std::size_t deadCount = 0;
    for (Entry& e : entries_) {
        if (!e.dead && !e.TargetAlive()) e.dead = true;  // the target is gone: no more steps, no completion
        if (e.dead) {
            // Nothing of an ended tween runs any more: what it holds goes now,
            // though the entry waits to be dropped.
            e.Release();
            ++deadCount;
            continue;
        }
        e.Step(e.unscaled ? unscaledDt : scaledDt);
    }
    stepping_ = false;
    // Ended tweens are dropped once they are a quarter of the list, so a frame
    // in which a few end does not move all the others.
    if (deadCount * 4 > entries_.size()) {
        Compact();
    } else {
        TakePending();
    }
}

void TweenSystem::OnSceneCleared() {
    for (auto* list : {&entries_, &pending_})
        for (auto& e : *list)
            if (!e.TargetAlive()) e.dead = true;
    if (!stepping_) Compact();
}

void TweenSystem::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    TakePending();
}

void TweenSystem::TakePending() {
    // Their ids follow every id before them, so the list stays in id order.
    for (auto& e : pending_)
        if (!e.dead) entries_.push_back(std::move(e));
    pending_.clear();
}

}  // namespace vt::engine
