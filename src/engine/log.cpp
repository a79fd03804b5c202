/*
 * Sends messages to stderr through one shared spdlog logger, built on first use, and counts
 * warnings and errors together.
 */
#include "platform/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdlib>

namespace vt {
namespace {
std::shared_ptr<spdlog::logger>& Logger() {
    // The static runs the setup once; spdlog throws if the name "vt" is registered twice.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("vt");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        const char* env = std::getenv("VT_LOG_LEVEL");
        // spdlog maps an unknown level name to off, which silences the log.
        l->set_level(env ? spdlog::level::from_str(env) : spdlog::level::info);
        return l;
    }();
    return logger;
}
std::atomic<int> warnings{0};
}  // namespace

void Log::Debug(const std::string& m) { Logger()->debug(m); }
void Log::Info(const std::string& m) { Logger()->info(m); }
void Log::Warn(const std::string& m) {
    // Counted before the level filter, so muted warnings count too.
    ++warnings;
    Logger()->warn(m);
}
void Log::Error(const std::string& m) {
    ++warnings;
    Logger()->error(m);
}
int Log::WarningCount() { return warnings.load(); }
void Log::SetLevel(int level) {
    static const spdlog::level::level_enum levels[] = {spdlog::level::debug, spdlog::level::info,
                                                       spdlog::level::warn, spdlog::level::err,
                                                       spdlog::level::off};
    // Out-of-range levels are clamped: -3 acts as 0 (debug), 9 as 4 (off).
    Logger()->set_level(levels[level < 0 ? 0 : (level > 4 ? 4 : level)]);
}

}  // namespace vt
