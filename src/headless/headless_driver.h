#pragma once
// The JSON-lines driver: one request object per line in, one answer line out.
// Every answer has "ok"; a failure has "error" and changes nothing.
#include <iosfwd>
#include <string>

#include "scene/game_app.h"

namespace vt::headless {

class HeadlessDriver {
public:
    explicit HeadlessDriver(const GameOptions& options);
    ~HeadlessDriver();

    // Handles one protocol line and returns the answer line (without newline).
    std::string Handle(const std::string& line);
    // Reads lines until end of input, a quit op or a termination signal; then
    // delivers the application quit. Returns the process exit code.
    int Run(int inputFd, std::ostream& out);
    bool Finished() const { return finished_; }
    GameApp& Game() { return game_; }

private:
    struct Impl;
    // Pins the wall clock before the game reads it; unpinned again at the end.
    struct PinnedClock {
        explicit PinnedClock(const GameOptions& options);
        ~PinnedClock();
    };
    PinnedClock clock_;
    GameApp game_;
    bool finished_ = false;
};

// Installs SIGINT/SIGTERM handlers that ask the running driver or window to quit.
void InstallQuitSignals();
bool QuitSignalled();

}  // namespace vt::headless
