#pragma once
// Multicast events. A handler is identified by its owner and method, so removal
// mirrors adding. Raising walks a snapshot, so handlers may add or remove
// (themselves included) while the event is being raised. Owners that derive from
// Trackable are dropped automatically once they die, so no handler ever runs on
// a dead object.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace vt {

// Liveness token shared with weak observers (events, Ref<T>, tweens).
class Trackable {
public:
    Trackable() : alive_(std::make_shared<bool>(true)) {}
    Trackable(const Trackable&) : alive_(std::make_shared<bool>(true)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { *alive_ = false; }

    std::weak_ptr<bool> AliveToken() const { return alive_; }
    bool IsAlive() const { return *alive_; }

protected:
    // Marks the object dead ahead of its destructor (deferred destroy).
    void MarkDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

template <typename... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    // Adds owner->method. Adding the same pair twice keeps two entries, as a
    // multicast list does; each Remove takes one away.
    template <typename Owner, typename Method>
    void Add(Owner* owner, Method method) {
        Handler h;
        h.owner = owner;
        h.id = MethodId(method);
        if constexpr (std::is_base_of_v<Trackable, Owner>) {
            h.guard = owner->AliveToken();
            h.guarded = true;
        }
        h.fn = [owner, method](Args... args) { (owner->*method)(args...); };
        handlers_->push_back(std::move(h));
    }

    template <typename Owner, typename Method>
    void Remove(Owner* owner, Method method) {
        const auto id = MethodId(method);
        auto& list = *handlers_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->owner == owner && it->id == id) {
                list.erase(it);
                return;
            }
        }
    }

    // Free handler; the returned key removes it. A Trackable guard ties its life
    // to an object.
    int AddFunction(Function fn, const Trackable* guard = nullptr) {
        Handler h;
        h.key = ++lastKey_;
        h.fn = std::move(fn);
        if (guard != nullptr) {
            h.guard = guard->AliveToken();
            h.guarded = true;
        }
        handlers_->push_back(std::move(h));
        return h.key;
    }

    void RemoveFunction(int key) {
        auto& list = *handlers_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [key](const Handler& h) { return h.key == key; }),
                   list.end());
    }

    void Invoke(Args... args) const {
        PruneDead();
        const auto snapshot = *handlers_;
        for (const auto& h : snapshot) {
            if (h.guarded && h.guard.expired()) continue;
            if (h.guarded) {
                auto alive = h.guard.lock();
                if (!alive || !*alive) continue;
            }
            h.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    std::size_t Count() const {
        PruneDead();
        return handlers_->size();
    }
    void Clear() { handlers_->clear(); }

private:
    struct MethodKey {
        std::type_index type = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
        bool operator==(const MethodKey&) const = default;
    };
    struct Handler {
        const void* owner = nullptr;
        MethodKey id;
        int key = 0;
        bool guarded = false;
        std::weak_ptr<bool> guard;
        Function fn;
    };

    template <typename Method>
    static MethodKey MethodId(Method method) {
        static_assert(sizeof(Method) <= 2 * sizeof(void*));
        MethodKey k;
        k.type = typeid(Method);
        std::memcpy(k.bytes.data(), &method, sizeof(Method));
        return k;
    }

    void PruneDead() const {
        auto& list = *handlers_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const Handler& h) {
                                      if (!h.guarded) return false;
                                      auto alive = h.guard.lock();
                                      return !alive || !*alive;
                                  }),
                   list.end());
    }

    // Held through a pointer so that const Invoke can prune.
    std::unique_ptr<std::vector<Handler>> handlers_ = std::make_unique<std::vector<Handler>>();
    int lastKey_ = 0;
};

}  // namespace vt
