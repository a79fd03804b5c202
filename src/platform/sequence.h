#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence TheSeed::SeedingSeq() {
//       co_await Wait(0.5f);      // game time: stands still at time scale 0
//       seed->SetActive(true);
//   }
//   StartSequence(SeedingSeq());
//
// A sequence runs synchronously up to its first wait when it is started, and is
// resumed by its owner's scene once per frame, after Update. Disabling or
// destroying the owner destroys its suspended sequences, so a step never runs on
// a dead object. A sequence may co_await another Sequence, which runs inline and
// resumes its caller when it ends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace vt {

namespace engine {
struct WaitCondition {
    enum class Kind { None, GameTime, RealTime, Frames };
    Kind kind = Kind::None;
    double until = 0.0;          // game or real time at which to resume
    std::int64_t frame = 0;      // frame count at suspension, or the frame to resume at
};
double CurrentGameTime();
double CurrentRealTime();
std::int64_t CurrentFrame();
void ReportSequenceException(std::exception_ptr error);
}  // namespace engine

class Sequence {
public:
    struct promise_type {
        engine::WaitCondition wait;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto p = h.promise().parent) return p;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { engine::ReportSequenceException(std::current_exception()); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it inline; the caller resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept {
        caller.promise().child = handle_;
        handle_.promise().parent = caller;
        return handle_;
    }
    void await_resume() noexcept {
        if (handle_ && handle_.promise().parent) handle_.promise().parent.promise().child = {};
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace engine {
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        condition.frame = CurrentFrame();
        if (condition.kind == WaitCondition::Kind::GameTime) condition.until += CurrentGameTime();
        if (condition.kind == WaitCondition::Kind::RealTime) condition.until += CurrentRealTime();
        h.promise().wait = condition;
    }
    void await_resume() const noexcept {}
};
}  // namespace engine

// Seconds of game time (scaled; holds while the time scale is 0).
inline engine::WaitAwaiter Wait(float seconds) {
    return {{engine::WaitCondition::Kind::GameTime, static_cast<double>(seconds), 0}};
}
// Seconds of real time (ignores the time scale).
inline engine::WaitAwaiter WaitRealtime(float seconds) {
    return {{engine::WaitCondition::Kind::RealTime, static_cast<double>(seconds), 0}};
}
inline engine::WaitAwaiter WaitFrames(int frames) {
    engine::WaitAwaiter a{{engine::WaitCondition::Kind::Frames, static_cast<double>(frames < 1 ? 1 : frames), 0}};
    return a;
}
inline engine::WaitAwaiter NextFrame() { return WaitFrames(1); }

}  // namespace vt
