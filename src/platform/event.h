#pragma once
// Multicast events. A handler is identified by its owner and method, so removal
// mirrors adding; or it is held by a Connection, which removes it when dropped.
// Raising walks a snapshot, so handlers may add or remove (themselves included)
// while the event is being raised. Owners that derive from Trackable are dropped
// automatically once they die, so no handler ever runs on a dead object.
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

namespace detail {
// What a Connection sees of an event: the list it can take its handler out of.
class HandlerList {
public:
    virtual ~HandlerList() = default;
    virtual void Drop(int key) = 0;
    virtual bool Holds(int key) const = 0;
};
}  // namespace detail

// One handler of one event, removed when the connection is disconnected,
// reassigned or destroyed. It holds the event's list weakly, so it may outlive
// the event (and then does nothing).
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept
        : list_(std::exchange(other.list_, {})), key_(std::exchange(other.key_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            list_ = std::exchange(other.list_, {});
            key_ = std::exchange(other.key_, 0);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto list = list_.lock()) list->Drop(key_);
        list_.reset();
        key_ = 0;
    }
    bool Connected() const {
        const auto list = list_.lock();
        return list && list->Holds(key_);
    }

private:
    template <typename...>
    friend class Event;
    Connection(std::weak_ptr<detail::HandlerList> list, int key) : list_(std::move(list)), key_(key) {}

    std::weak_ptr<detail::HandlerList> list_;
    int key_ = 0;
};

template <typename... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds owner->method. Adding the same pair twice keeps two entries, as a
    // multicast list does; each Remove takes one away.
    template <typename Owner, typename Method>
    void Add(Owner* owner, Method method) {
        Push(MakeHandler(owner, method));
    }

    template <typename Owner, typename Method>
    void Remove(Owner* owner, Method method) {
        const auto id = MethodId(method);
        auto& handlers = list_->handlers;
        for (auto it = handlers.begin(); it != handlers.end(); ++it) {
            if (it->owner == owner && it->id == id) {
                list_->Drop(it->key);
                return;
            }
        }
    }

    // Adds owner->method for as long as the returned connection is kept.
    template <typename Owner, typename Method>
    [[nodiscard]] Connection Connect(Owner* owner, Method method) {
        const int key = Push(MakeHandler(owner, method));
        return Connection(list_, key);
    }

    // Free handler; the returned key removes it. A Trackable guard ties its life
    // to an object.
    int AddFunction(Function fn, const Trackable* guard = nullptr) {
        Handler h;
        h.fn = std::move(fn);
        if (guard != nullptr) {
            h.guard = guard->AliveToken();
            h.guarded = true;
        }
        return Push(std::move(h));
    }

    void RemoveFunction(int key) { list_->Drop(key); }

    // Every handler present when the raise begins runs once, unless it is
    // removed (or its owner dies) before its turn; handlers added meanwhile
    // first hear the next raise.
    void Invoke(Args... args) const {
        PruneDead();
        const auto snapshot = list_->handlers;
        for (const auto& h : snapshot) {
            if (!*h.connected) continue;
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
        return list_->handlers.size();
    }
    void Clear() {
        for (auto& h : list_->handlers) *h.connected = false;
        list_->handlers.clear();
    }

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
        // Cleared on removal, so a raise under way skips it.
        std::shared_ptr<bool> connected = std::make_shared<bool>(true);
        Function fn;
    };
    struct List final : detail::HandlerList {
        std::vector<Handler> handlers;
        int lastKey = 0;
        void Drop(int key) override {
            for (auto it = handlers.begin(); it != handlers.end(); ++it) {
                if (it->key == key) {
                    *it->connected = false;
                    handlers.erase(it);
                    return;
                }
            }
        }
        bool Holds(int key) const override {
            return std::any_of(handlers.begin(), handlers.end(), [key](const Handler& h) { return h.key == key; });
        }
    };

    template <typename Method>
    static MethodKey MethodId(Method method) {
        static_assert(sizeof(Method) <= 2 * sizeof(void*));
        MethodKey k;
        k.type = typeid(Method);
        std::memcpy(k.bytes.data(), &method, sizeof(Method));
        return k;
    }

    template <typename Owner, typename Method>
    static Handler MakeHandler(Owner* owner, Method method) {
        Handler h;
        h.owner = owner;
        h.id = MethodId(method);
        if constexpr (std::is_base_of_v<Trackable, Owner>) {
            h.guard = owner->AliveToken();
            h.guarded = true;
        }
        h.fn = [owner, method](Args... args) { (owner->*method)(args...); };
        return h;
    }

    int Push(Handler h) {
        h.key = ++list_->lastKey;
        list_->handlers.push_back(std::move(h));
        return list_->lastKey;
    }

    void PruneDead() const {
        std::erase_if(list_->handlers, [](const Handler& h) {
            if (!h.guarded) return false;
            auto alive = h.guard.lock();
            if (alive && *alive) return false;
            *h.connected = false;
            return true;
        });
    }

    // Shared with the connections, which hold it weakly; const Invoke prunes it.
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace vt
