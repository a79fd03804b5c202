// Settings, installation and look-up of the simulated outside services.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/simulated_ad_network.h"
#include "engine/simulated_telemetry.h"
#include "platform/log.h"

namespace vt {
namespace {
using nlohmann::json;

// The warning in ApplyFlags spells out these same four words; change them together.
constexpr const char* kFetchResults[] = {"success", "error", "throttled", "pending"};

bool KnownFetchResult(const std::string& r) {
    for (const char* known : kFetchResults)
        if (r == known) return true;
    return false;
}

// Both bounds are allowed, and a missing value changes nothing. A refused one keeps what the
// target already held, which may come from the file rather than the defaults. NaN fails both
// comparisons and is refused too.
void SetNumber(double& target, std::optional<double> value, double lo, double hi, const char* name) {
    if (!value) return;
    if (*value >= lo && *value <= hi) {
        target = *value;
    } else {
        Log::Warn(std::string("services: ") + name + " must lie between " + std::to_string(lo) + " and " +
                  std::to_string(hi) + "; kept " + std::to_string(target));
    }
}

// A member of the wrong type warns and then counts as absent, so callers handle a single empty
// case.
std::optional<double> NumberMember(const json& file, const char* name) {
    if (!file.contains(name)) return std::nullopt;
    const json& v = file.at(name);
    if (!v.is_number()) {
        Log::Warn(std::string("services.json: ") + name + " must be a number; ignored");
        return std::nullopt;
    }
    return v.get<double>();
}

// Replaces in place, so a key set again takes the later value instead of gaining a second entry.
void SetRemote(ServiceSettings& s, const std::string& key, const std::string& value) {
    for (auto& [k, v] : s.remote) {
        if (k == key) {
            v = value;
            return;
        }
    }
    s.remote.emplace_back(key, value);
}

// Numbers and remote_fetch only go into fromFile, unchecked, for ApplyFlags to test; analytics_cap
// and the remote entries are written straight to the settings. A file that can't be opened is
// passed over without a warning.
void ApplyFile(ServiceSettings& s, ServiceFlags& fromFile, const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return;
    // The last argument turns parse exceptions off; broken text comes back as a discarded value,
    // tested next.
    const json file = json::parse(in, nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        Log::Warn("services.json is not a JSON object; the default services are used");
        return;
    }
    fromFile.adLoadDelay = NumberMember(file, "ad_load_delay");
    fromFile.adFillRate = NumberMember(file, "ad_fill_rate");
    fromFile.adDisplayFailRate = NumberMember(file, "ad_display_fail_rate");
    fromFile.adRewardAfter = NumberMember(file, "ad_reward_after");
    if (file.contains("remote_fetch")) {
        if (file["remote_fetch"].is_string()) {
            fromFile.remoteFetch = file["remote_fetch"].get<std::string>();
        } else {
            Log::Warn("services.json: remote_fetch must be a text; ignored");
        }
    }
    if (auto cap = NumberMember(file, "analytics_cap")) {
        // The range is tested before the cast, since converting a double that doesn't fit an int
        // is undefined. Fractions are cut off: 2.9 becomes 2.
        if (*cap >= 1 && *cap <= 1'000'000) {
            s.analyticsCap = static_cast<int>(*cap);
        } else {
            Log::Warn("services.json: analytics_cap must lie between 1 and 1000000; ignored");
        }
    }
    if (file.contains("remote")) {
        if (!file["remote"].is_object()) {
            Log::Warn("services.json: remote must be an object; ignored");
        } else {
            // Strings are taken with get because dump would keep their quotation marks. Other
            // values go through dump, so true becomes the text "true".
            for (const auto& [key, value] : file["remote"].items()) {
                // The server holds texts; a number stands for its digits.
                SetRemote(s, key, value.is_string() ? value.get<std::string>() : value.dump());
            }
        }
    }
}

// Serves the file's values and the caller's flags alike, so both meet the same limits.
void ApplyFlags(ServiceSettings& s, const ServiceFlags& f) {
    SetNumber(s.adLoadDelay, f.adLoadDelay, 0.0, 600.0, "ad_load_delay");
    SetNumber(s.adFillRate, f.adFillRate, 0.0, 1.0, "ad_fill_rate");
    SetNumber(s.adDisplayFailRate, f.adDisplayFailRate, 0.0, 1.0, "ad_display_fail_rate");
    SetNumber(s.adRewardAfter, f.adRewardAfter, 0.0, 600.0, "ad_reward_after");
    if (f.remoteFetch) {
        if (KnownFetchResult(*f.remoteFetch)) {
            s.remoteFetch = *f.remoteFetch;
        } else {
            Log::Warn("services: remote_fetch must be success, error, throttled or pending; kept " + s.remoteFetch);
        }
    }
    for (const std::string& kv : f.remote) {
        // Splits at the first equals sign: "a=b=c" sets a to "b=c", and "a=" sets an empty text.
        // An empty key is refused.
        const auto eq = kv.find('=');
        if (eq == std::string::npos || eq == 0) {
            Log::Warn("services: a remote setting must read KEY=VALUE; ignored");
            continue;
        }
        SetRemote(s, kv.substr(0, eq), kv.substr(eq + 1));
    }
}

template <typename T>
T* Find() {
    // Looked up afresh on each call, so no pointer is kept here past the life of an application.
    return Application::HasCurrent() ? Application::Current().GetSubsystem<T>() : nullptr;
}

engine::TelemetryHub* Hub() { return Find<engine::TelemetryHub>(); }
}  // namespace

// Later layers win: defaults, then the file, then the flags. With ad_fill_rate at 0.5 in the file,
// a flag of 0.8 gives 0.8, while a flag of 2 warns and leaves 0.5. An empty dataDir skips the
// file.
ServiceSettings LoadServiceSettings(const std::string& dataDir, const ServiceFlags& flags) {
    ServiceSettings s;
    if (!dataDir.empty()) {
        ServiceFlags fromFile;
        ApplyFile(s, fromFile, std::filesystem::path(dataDir) / "services.json");
        ApplyFlags(s, fromFile);
    }
    ApplyFlags(s, flags);
    return s;
}

// Registers the concrete types that the look-ups below ask for.
void InstallSimulatedServices(Application& app, const ServiceInstallOptions& options) {
    app.AddSubsystem<engine::SimulatedAdNetwork>(options.settings, options.interactiveAds, options.seed);
    app.AddSubsystem<engine::TelemetryHub>(options.settings, options.analyticsPath);
}

// Hands out the same object as SimulatedAds, seen through the game's interface instead of the
// screen's.
AdMediationService* AdMediation() { return Find<engine::SimulatedAdNetwork>(); }
SimulatedAdScreen* SimulatedAds() { return Find<engine::SimulatedAdNetwork>(); }
SimulatedTelemetry* SimulatedServicesTelemetry() { return Hub(); }
// The hub is tested first because the address of a member can't be formed from a null hub; callers
// get null instead.
AnalyticsService* Analytics() { return Hub() ? &Hub()->analytics : nullptr; }
SocialService* Social() { return Hub() ? &Hub()->social : nullptr; }
RemoteSettingsService* RemoteSettings() { return Hub() ? &Hub()->remoteSettings : nullptr; }
AttributionService* Attribution() { return Hub() ? &Hub()->attribution : nullptr; }

}  // namespace vt
