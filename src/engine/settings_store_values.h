#pragma once
// The in-memory side shared by both settings stores: typed values under text
// keys, plus the bookkeeping of what changed since the last save so that the
// SQLite store only writes those rows.
#include <array>
#include <cstdint>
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
    // The recent-keys table goes with the nodes; the emptied side forgets it.
    SettingsValues(SettingsValues&& o) noexcept
        : values_(std::move(o.values_)), index_(std::move(o.index_)), recent_(o.recent_),
          dirty_(std::move(o.dirty_)), clearPending_(o.clearPending_) {
        o.Forget();
        o.values_.clear();
        o.index_.clear();
        o.dirty_.clear();
    }
    SettingsValues& operator=(SettingsValues&& o) noexcept {
        if (this == &o) return *this;
        values_ = std::move(o.values_);
        index_ = std::move(o.index_);
        recent_ = o.recent_;
        dirty_ = std::move(o.dirty_);
        clearPending_ = o.clearPending_;
        o.Forget();
        o.values_.clear();
        o.index_.clear();
        o.dirty_.clear();
        return *this;
    }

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
        Slot* slot = FindSlot(key);
        if (slot != nullptr) {
            if (*slot->value == value) return;
            *slot->value = std::move(value);
        } else {
            slot = Put(key, std::move(value));
        }
        if (!slot->dirty) {
            slot->dirty = true;
            dirty_.insert(key);
        }
    }

    bool Has(const std::string& key) const { return Find(key) != nullptr; }

    std::optional<SettingsStore::Kind> KindOf(const std::string& key) const {
        const SettingsValue* found = Find(key);
        if (found == nullptr) return std::nullopt;
        return KindOfValue(*found);
    }

    void Erase(const std::string& key) {
        Forget();
        index_.erase(key);
        if (values_.erase(key) > 0) dirty_.insert(key);
    }

    // After a delete-all every stored row goes, so single-key changes made
    // before it no longer matter.
    void Clear() {
        Forget();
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
        for (const std::string& key : dirty_)
            if (Slot* slot = FindSlot(key)) slot->dirty = false;
        dirty_.clear();
        clearPending_ = false;
    }

private:
    struct Slot {
        SettingsValue* value;  // into values_, whose nodes stay put
        bool dirty = false;    // listed in dirty_
    };
    using Index = std::unordered_map<std::string, Slot>;

    // The game reads some values many times a frame: the hash index finds a
    // key without the ordered map's string comparisons down its tree, and the
    // game's keys are mostly the same string objects each time (built once),
    // so a small table by the key's address skips hashing them: a hit still
    // compares the text, so a different key at a reused address only misses.
    Slot* FindSlot(const std::string& key) const {
        Recent& recent = recent_[(reinterpret_cast<std::uintptr_t>(&key) >> 4) % recent_.size()];
        if (recent.caller == &key && recent.entry->first == key) return &recent.entry->second;
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        recent = {&key, &*it};
        return &it->second;
    }
    const SettingsValue* Find(const std::string& key) const {
        const Slot* slot = FindSlot(key);
        return slot == nullptr ? nullptr : slot->value;
    }
    Slot* Put(const std::string& key, SettingsValue value) {
        const auto [it, added] = values_.insert_or_assign(key, std::move(value));
        if (added) return &index_.emplace(key, Slot{&it->second}).first->second;
        return FindSlot(key);
    }
    // Before index entries go: the recent table must not point at them.
    void Forget() { recent_.fill({}); }

    struct Recent {
        const std::string* caller = nullptr;
        Index::value_type* entry = nullptr;
    };
    std::map<std::string, SettingsValue> values_;  // in key order, as saves list them
    mutable Index index_;
    mutable std::array<Recent, 64> recent_{};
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
