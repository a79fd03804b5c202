// The application object: frame loop, time, templates, scene loading.
#include <algorithm>
#include <random>

#include "platform/engine.h"
#include "platform/log.h"

namespace vt {
namespace engine {
namespace {
// The innermost application alive. The constructor saves the former value in previous_ and the
// destructor puts it back, so applications can nest.
Application* current = nullptr;
// Stands in for an application's clock when none is running. Being static, it keeps what the Time
// setters write between calls.
TimeState& FallbackTime() {
    static TimeState t;
    return t;
}
}  // namespace

double CurrentGameTime() { return current ? current->Time().time : 0.0; }
double CurrentRealTime() { return current ? current->Time().realtime : 0.0; }
std::int64_t CurrentFrame() { return current ? current->Time().frameCount : 0; }

// Rethrowing is the only standard way to look inside an exception_ptr. The pointer must not be
// null.
void ReportSequenceException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("a sequence stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("a sequence stopped on an unknown exception");
    }
}

// current changes only in the body, after previous_ has saved the old value and the scene has been
// built.
Application::Application() : scene_(std::make_unique<Scene>(*this)), previous_(current) { current = this; }

Application::~Application() {
    // The scene goes first because its objects may still call into subsystems as they die; a bound
    // AudioSource, for one, detaches itself from the audio system in its destructor.
    scene_.reset();
    foundSubsystems_.clear();
    subsystems_.clear();
    if (current == this) current = previous_;
}

Application& Application::Current() {
    if (current == nullptr) {
        Log::Error("no application is running");
        std::abort();
    }
    return *current;
}

bool Application::HasCurrent() { return current != nullptr; }

void Application::Frame(float realDeltaSeconds) {
    auto& t = time_;
    // A stall counts for at most maximumDeltaTime and a negative delta for zero. realtime adds up
    // the clamped value too, so it falls behind the wall clock after a long stall.
    t.unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0f, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.time += t.deltaTime;
    t.realtime += t.unscaledDeltaTime;
    ++t.frameCount;

    for (auto& s : subsystems_) s->BeginFrame();
    scene_->RunStarts();

    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // Runs as many fixed steps as the accumulated game time covers and carries the rest over: with
    // a step of 0.02 and 0.05 accumulated, two steps run and about 0.01 remains. The small
    // tolerance lets a step run when rounding leaves the sum just short.
    while (t.fixedAccumulator + 1e-6 >= t.fixedDeltaTime && steps < 8) {
        scene_->RunFixedUpdate();
        for (auto& s : subsystems_) s->FixedStep(t.fixedDeltaTime);
        t.fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
    }
    if (steps == 8) t.fixedAccumulator = 0.0;  // never spiral after a long stall

    // The order matters to callers: sequences see the results of Update, LateUpdate sees both, and
    // subsystems render after all three. Destroyed objects are flushed only after rendering.
    scene_->RunUpdate();
    scene_->RunSequences();
    for (auto& s : subsystems_) s->AfterSequences();
    scene_->RunLateUpdate();
    for (auto& s : subsystems_) s->Render();
    scene_->FlushDestroyed();
    for (auto& s : subsystems_) s->EndFrame();

    // Loading waits until the frame's passes are over, so the scene is not cleared while its
    // objects are being run. The request is copied and reset first, so a LoadScene call made
    // during the load is kept for the next frame.
    if (pendingLoad_) {
        const std::string name = *pendingLoad_;
        pendingLoad_.reset();
        LoadSceneNow(name);
    }
}

void Application::RegisterTemplate(const std::string& path, TemplateFactory factory) {
    // Registering a path again replaces its factory in place, so each path has one entry.
    for (auto& [p, f] : templates_) {
        if (p == path) {
            f = std::move(factory);
            return;
        }
    }
    templates_.emplace_back(path, std::move(factory));
}

bool Application::HasTemplate(const std::string& path) const { return FindTemplate(path) != nullptr; }

// The result points into templates_; registering the same path again changes the factory behind
// it.
const TemplateFactory* Application::FindTemplate(const std::string& path) const {
    for (const auto& [p, f] : templates_)
        if (p == path) return &f;
    return nullptr;
}

void Application::RegisterSceneBuilder(const std::string& name, std::function<void(Scene&)> builder) {
    for (auto& [n, b] : sceneBuilders_) {
        if (n == name) {
            b = std::move(builder);
            return;
        }
    }
    sceneBuilders_.emplace_back(name, std::move(builder));
}

// Only the last request in a frame counts, as each call overwrites the one before.
void Application::LoadScene(const std::string& name) { pendingLoad_ = name; }

void Application::LoadSceneNow(const std::string& name) {
    const std::function<void(Scene&)>* builder = nullptr;
    for (const auto& [n, b] : sceneBuilders_)
        if (n == name) builder = &b;
    // The name is checked before anything is cleared, so an unknown scene leaves the present one
    // running.
    if (builder == nullptr) {
        Log::Warn("no scene is registered under \"" + name + "\"");
        return;
    }
    // The old objects go first, then subsystems are told, and only then does the builder fill the
    // same Scene object. currentScene_ still holds the old name while the builder runs.
    scene_->Clear();
    for (auto& s : subsystems_) s->OnSceneCleared();
    OnSceneCleared();
    (*builder)(*scene_);
    currentScene_ = name;
    OnSceneLoaded(name);
}

void Application::Pause(bool paused) { scene_->BroadcastPause(paused); }

void Application::Quit() {
    if (quitRequested_) return;
    // Set before the broadcast, so a handler that calls Quit again returns at once and does not
    // start a second broadcast.
    quitRequested_ = true;
    scene_->BroadcastQuit();
}

}  // namespace engine

namespace {
// HasCurrent is asked first because Current aborts the process when there is no application.
engine::TimeState& T() { return engine::Application::HasCurrent() ? engine::Application::Current().Time() : engine::FallbackTime(); }

std::mt19937_64& Generator() {
    // The fixed seed gives the same sequence on each run until InitState is called. Both Range
    // overloads and Value draw from this one generator, so an extra draw anywhere shifts the
    // results that follow.
    static std::mt19937_64 generator{0x5eed};
    return generator;
}
}  // namespace

float Time::DeltaTime() { return T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
double Time::GameTime() { return T().time; }
double Time::Realtime() { return T().realtime; }
std::int64_t Time::FrameCount() { return T().frameCount; }
float Time::TimeScale() { return T().timeScale; }
// A negative scale becomes 0, which stops game time while realtime goes on.
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
int Time::TargetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }

void Random::InitState(std::uint64_t seed) { Generator().seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns the minimum without using up a draw. Otherwise the upper
    // bound drops by one because the distribution includes both ends: Range(0, 3) gives 0, 1 or 2.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}
float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(Generator());
}
float Random::Value() { return Range(0.0f, 1.0f); }

Scene& CurrentScene() { return engine::Application::Current().GetScene(); }
SceneObject* Instantiate(const std::string& path, SceneObject* parent) {
    return CurrentScene().Instantiate(path, parent);
}
// Through the object's own scene: a component may destroy an object while its
// scene is being torn down, when there is no current scene any more.
void Destroy(SceneObject* object) {
    if (object != nullptr) object->GetScene().Destroy(object);
}

}  // namespace vt
