// The settings store that lives only in memory, and the slot holding the store
// the running game uses.
#include "engine/settings_store_values.h"
#include "platform/settings_store.h"

namespace vt {
namespace {

class MemorySettingsStore final : public engine::ValueBackedSettingsStore {
public:
    bool Save() override {
        values_.MarkSaved();
        return true;
    }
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
