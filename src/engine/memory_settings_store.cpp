// The settings store that lives only in memory, and the slot holding the store
// the running game uses.
#include "engine/settings_store_values.h"
#include "platform/settings_store.h"

namespace vt {
namespace {

class MemorySettingsStore final : public SettingsStore {
public:
    int GetInt(const std::string& key, int defaultValue) const override {
        return values_.Get(key, defaultValue);
    }
    void SetInt(const std::string& key, int value) override { values_.Set(key, value); }
    float GetFloat(const std::string& key, float defaultValue) const override {
        return values_.Get(key, defaultValue);
    }
    void SetFloat(const std::string& key, float value) override { values_.Set(key, value); }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return values_.Get(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        values_.Set(key, value);
    }
    bool HasKey(const std::string& key) const override { return values_.Has(key); }
    void DeleteKey(const std::string& key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }
    bool Save() override {
        values_.MarkSaved();
        return true;
    }
    std::optional<Kind> KindOf(const std::string& key) const override {
        return values_.KindOf(key);
    }

private:
    engine::SettingsValues values_;
};

SettingsStore*& CurrentSlot() {
    static SettingsStore* current = nullptr;
    return current;
}

}  // namespace

std::unique_ptr<SettingsStore> MakeMemorySettingsStore() {
    return std::make_unique<MemorySettingsStore>();
}

SettingsStore& SettingsStore::Current() {
    if (SettingsStore* store = CurrentSlot()) return *store;
    // Nothing installed yet (early start-up, a bare unit test): a process-wide
    // memory store keeps every caller working.
    static const std::unique_ptr<SettingsStore> fallback = MakeMemorySettingsStore();
    return *fallback;
}

void SettingsStore::SetCurrent(SettingsStore* store) { CurrentSlot() = store; }

}  // namespace vt
