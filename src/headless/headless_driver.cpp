/*
 * Drives the game from JSON request lines read off a file descriptor. Run gathers raw bytes into
 * lines and passes each non-blank one to Handle, which parses it, lets ProtocolOps act on the game
 * and returns the answer text. The loop ends on end of input, on a read error, when a quit request
 * sets finished_, or when the signal handler sets the process-wide flag.
 */
#include "headless/headless_driver.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "core/user_data.h"
#include "headless/object_json.h"
#include "headless/protocol_ops.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace vt::headless {
namespace {
// A handler may do very little, so it just sets this flag. Nothing resets it: after one signal a
// later Run reads no input and goes straight to quitting.
volatile std::sig_atomic_t quitSignal = 0;
void OnQuitSignal(int) { quitSignal = 1; }
}  // namespace

void InstallQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocked read wakes up
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool QuitSignalled() { return quitSignal != 0; }

HeadlessDriver::PinnedClock::PinnedClock(const GameOptions& options) {
    Clock::Pin(options.now.value_or(std::chrono::system_clock::now()));
}
HeadlessDriver::PinnedClock::~PinnedClock() { Clock::Unpin(); }

// clock_ is declared before game_, so the clock is pinned before the game is built and unpinned
// after it is destroyed. Keep that member order.
HeadlessDriver::HeadlessDriver(const GameOptions& options) : clock_(options), game_(options) {}

// Quit can reach the game more than once, through the quit op, the end of Run and here, so it must
// tolerate repeats.
HeadlessDriver::~HeadlessDriver() { game_.Quit(); }

std::string HeadlessDriver::Handle(const std::string& line) {
    nlohmann::json answer;
    try {
        const auto request = nlohmann::json::parse(line);
        answer = ProtocolOps(game_).Dispatch(request);
        // The quit handler adds a "quit" member as a note to this driver. It is taken out again,
        // so the client sees a plain ok answer.
        if (answer.value("quit", false)) {
            answer.erase("quit");
            finished_ = true;
        }
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from std::exception, so this clause must stay ahead of the general
        // one.
        answer = {{"ok", false}, {"error", std::string("malformed line: ") + e.what()}};
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    // Indent -1 keeps the answer on one line. Invalid UTF-8 would make dump throw outside the try
    // block, so such bytes are replaced instead.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int HeadlessDriver::Run(int inputFd, std::ostream& out) {
    std::string buffer;
    char chunk[4096];
    bool eof = false;
    while (!finished_ && !eof && !QuitSignalled()) {
#ifndef __EMSCRIPTEN__
        // Waits in short turns, so a termination signal is seen between lines.
        pollfd pfd{inputFd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, 200);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) continue;
#endif
        // Under node poll() never reports stdin ready; its read blocks until
        // a line (or the end of input) comes, which is all the driver needs.
        const ssize_t n = ::read(inputFd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (n == 0) eof = true;
        buffer.append(chunk, static_cast<std::size_t>(n > 0 ? n : 0));
        std::size_t start = 0;
        // With "a\nb\nc" in the buffer, two lines are taken, start ends at 4, and the erase below
        // leaves "c" to be completed by the next read. Lines queued after a quit request get no
        // answer.
        for (std::size_t nl; !finished_ && (nl = buffer.find('\n', start)) != std::string::npos; start = nl + 1) {
            std::string line = buffer.substr(start, nl - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            out << Handle(line) << '\n' << std::flush;
        }
        buffer.erase(0, start);
        // A last request without a closing newline still gets its answer.
        if (eof && !finished_ && buffer.find_first_not_of(" \t\r") != std::string::npos) {
            out << Handle(buffer) << '\n' << std::flush;
            buffer.clear();
        }
    }
    if (QuitSignalled()) Log::Info("termination signal: quitting");
    game_.Quit();
    return 0;
}

}  // namespace vt::headless
