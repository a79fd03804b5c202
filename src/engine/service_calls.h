#pragma once
// Answers of a simulated outside service, held until they are due and then
// delivered at the start of a frame on the main loop, never inside the call
// that asked.
#include <functional>
#include <utility>
#include <vector>

namespace vt::engine {

class ServiceCalls {
public:
    void After(double seconds, std::function<void()> call) { pending_.push_back({seconds, std::move(call)}); }
    void Next(std::function<void()> call) { After(0.0, std::move(call)); }

    // Runs, in the order they were made, the calls whose time has come.
    void Advance(double realSeconds) {
        std::vector<std::function<void()>> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            it->remaining -= realSeconds;
            if (it->remaining <= 1e-9) {
                due.push_back(std::move(it->call));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& call : due) call();
    }

private:
    struct Pending {
        double remaining;
        std::function<void()> call;
    };
    std::vector<Pending> pending_;
};

}  // namespace vt::engine
