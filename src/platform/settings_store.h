#pragma once
// The key-value settings store: the game's only save. Reads and writes hit
// memory; Save() makes every change since the last save durable at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vt {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Commits every change since the last Save in one transaction. False when the
    // backing file could not be written (the values stay in memory).
    virtual bool Save() = 0;

    // Which kind of value a key holds, for inspection tools (none when absent).
    enum class Kind { Int, Float, Text };
    virtual std::optional<Kind> KindOf(const std::string& key) const = 0;

    // The store the running game uses (owned by the application).
    static SettingsStore& Current();
    static void SetCurrent(SettingsStore* store);
};

// A store that lives only in memory (tests, and the fallback when no file can be
// opened at all).
std::unique_ptr<SettingsStore> MakeMemorySettingsStore();

// A store backed by a SQLite file at `path`. A file that is not a readable store
// is moved aside under a time-stamped name, one warning is logged, and a fresh
// store is created in its place.
std::unique_ptr<SettingsStore> OpenSqliteSettingsStore(const std::string& path);

}  // namespace vt
