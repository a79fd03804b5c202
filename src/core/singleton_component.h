#pragma once
// Base of every manager: one instance per class, found in the scene on first use,
// with a one-time Init that runs on wake-up or first access, whichever is first.
#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace vt {

template <typename T>
class SingletonComponent : public Component {
public:
    static T* Instance() {
        T* instance = remembered_.Get();
        if (instance == nullptr) {
            if (!Application::HasCurrent()) return nullptr;
            instance = CurrentScene().template FindObjectOfType<T>();
            if (instance == nullptr) {
                Log::Warn(ClassName() + " is nothing");
                return nullptr;
            }
            remembered_ = Ref<T>(instance);
        }
        instance->InitIfNeeded();
        return instance;
    }

    // Instance() without the " is nothing" report, for code that may legitimately
    // run without the manager (tools, teardown).
    static T* InstanceIfAny() {
        T* instance = remembered_.Get();
        if (instance == nullptr && Application::HasCurrent()) {
            instance = CurrentScene().template FindObjectOfType<T>();
            if (instance != nullptr) remembered_ = Ref<T>(instance);
        }
        if (instance != nullptr) instance->InitIfNeeded();
        return instance;
    }

    void Awake() override {
        if (Instance() != static_cast<T*>(this)) Log::Warn(ClassName() + " is duplicated");
    }

    void InitIfNeeded() {
        if (initialised_) return;
        // Flag first: an Init that reaches Instance() must not run Init again.
        initialised_ = true;
        Init();
    }
    bool Initialised() const { return initialised_; }

protected:
    virtual void Init() {}

private:
    static std::string ClassName() { return engine::ShortTypeName(typeid(T)); }

    static inline Ref<T> remembered_;
    bool initialised_ = false;
};

}  // namespace vt
