// Fuzzes the headless protocol: each input is one request line handed to the
// line parser and dispatcher of one live game, which plays on between inputs.
// Every answer must be one JSON object with "ok"; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "headless/headless_driver.h"
#include "platform/log.h"

namespace {

vt::headless::HeadlessDriver& Game() {
    static vt::headless::HeadlessDriver* driver = [] {
        vt::GameOptions options;
        options.seed = 7;
        return new vt::headless::HeadlessDriver(options);
    }();
    return *driver;
}

// A request that would run for minutes of frames is valid but only slows the
// search; those are left out.
bool TooLong(const nlohmann::json& request) {
    if (!request.is_object()) return false;
    const auto frames = request.find("frames");
    return frames != request.end() && frames->is_number() && frames->get<double>() > 120;
}

}  // namespace

// Unreadable values are logged; millions of lines would only slow the search.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vt::Log::SetLevel(4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    if (line.find('\n') != std::string::npos) return -1;  // one line per request
    if (TooLong(nlohmann::json::parse(line, nullptr, false))) return -1;
    const auto answer = nlohmann::json::parse(Game().Handle(line), nullptr, false);
    if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) std::abort();
    return 0;
}
