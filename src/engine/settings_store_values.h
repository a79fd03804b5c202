#pragma once
// The in-memory side shared by both settings stores: typed values under text
// keys, plus the bookkeeping of what changed since the last save so that the
// SQLite store only writes those rows.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/settings_store.h"

namespace vt::engine {

using SettingsValue = std::variant<int, float, std::string>;

inline SettingsStore::Kind KindOfValue(const SettingsValue& v) {
    return static_cast<SettingsStore::Kind>(v.index());
}

class SettingsValues {
public:
    SettingsValues() = default;
    // The index points into this object's own map. A move hands the map's
    // nodes over as they are, so the moved index still points at them.
    SettingsValues(const SettingsValues&) = delete;
    SettingsValues& operator=(const SettingsValues&) = delete;
    SettingsValues(SettingsValues&&) noexcept = default;
    SettingsValues& operator=(SettingsValues&&) noexcept = default;

    // A read of the wrong kind answers the default, as a missing key does.
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const {
        const SettingsValue* found = Find(key);
        if (found == nullptr) return defaultValue;
        if (const T* v = std::get_if<T>(found)) return *v;
        return defaultValue;
    }

    // Setting a key to the value it holds changes nothing: the record keepers
    // write every member on each save, and only real changes reach the file.
    void Set(const std::string& key, SettingsValue value) {
        if (const SettingsValue* held = Find(key); held != nullptr && *held == value) return;
        Put(key, std::move(value));
        dirty_.insert(key);
    }

    bool Has(const std::string& key) const { return Find(key) != nullptr; }

    std::optional<SettingsStore::Kind> KindOf(const std::string& key) const {
        const SettingsValue* found = Find(key);
        if (found == nullptr) return std::nullopt;
        return KindOfValue(*found);
    }

    void Erase(const std::string& key) {
        index_.erase(key);
        if (values_.erase(key) > 0) dirty_.insert(key);
    }

    // After a delete-all every stored row goes, so single-key changes made
    // before it no longer matter.
    void Clear() {
        index_.clear();
        values_.clear();
        dirty_.clear();
        clearPending_ = true;
    }

    // Loading from disk must not mark anything as changed.
    void LoadClean(const std::string& key, SettingsValue value) { Put(key, std::move(value)); }

    const std::map<std::string, SettingsValue>& All() const { return values_; }
    const std::set<std::string>& Dirty() const { return dirty_; }
    bool ClearPending() const { return clearPending_; }
    bool HasChanges() const { return clearPending_ || !dirty_.empty(); }

    void MarkSaved() {
        dirty_.clear();
        clearPending_ = false;
    }

private:
    // The game reads some values many times a frame: the hash index finds a
    // key without the ordered map's string comparisons down its tree.
    const SettingsValue* Find(const std::string& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    void Put(const std::string& key, SettingsValue value) {
        const auto [it, added] = values_.insert_or_assign(key, std::move(value));
        if (added) index_.emplace(key, &it->second);
    }

    std::map<std::string, SettingsValue> values_;       // in key order, as saves list them
    std::unordered_map<std::string, SettingsValue*> index_;  // into values_, whose nodes stay put
    std::set<std::string> dirty_;
    bool clearPending_ = false;
};

// Every read and write of a store goes to its SettingsValues; only Save()
// differs between the stores.
class ValueBackedSettingsStore : public SettingsStore {
public:
    int GetInt(const std::string& key, int defaultValue) const override { return values_.Get(key, defaultValue); }
    void SetInt(const std::string& key, int value) override { values_.Set(key, value); }
    float GetFloat(const std::string& key, float defaultValue) const override {
        return values_.Get(key, defaultValue);
    }
    void SetFloat(const std::string& key, float value) override { values_.Set(key, value); }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return values_.Get(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override { values_.Set(key, value); }
    bool HasKey(const std::string& key) const override { return values_.Has(key); }
    void DeleteKey(const std::string& key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }
    std::optional<Kind> KindOf(const std::string& key) const override { return values_.KindOf(key); }

protected:
    SettingsValues values_;
};

}  // namespace vt::engine
