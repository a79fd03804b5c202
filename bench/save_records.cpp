// Cost of the save the game makes when it pauses: 1,000 changed stall and
// field records written through UserData, then one Save() on the SQLite store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/user_data.h"
#include "platform/settings_store.h"

namespace {

namespace fs = std::filesystem;

// Members are declared in the order they are needed: dir_ is built first because store_ opens its
// database path inside it.
class TempStore {
public:
    TempStore()
        : dir_(fs::temp_directory_path() /
               ("vt-bench-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()))),
          store_(vt::OpenSqliteSettingsStore((dir_ / "settings.db").string())) {
        // Only a raw pointer is passed on, so store_ stays the owner and must outlive its use as
        // the current store.
        vt::SettingsStore::SetCurrent(store_.get());
        vt::UserData::ResetCache();
    }
    ~TempStore() {
        // Undoes the constructor in reverse: the current pointer is cleared while the store still
        // exists, then the store is destroyed before its directory is deleted.
        vt::SettingsStore::SetCurrent(nullptr);
        vt::UserData::ResetCache();
        store_.reset();
        std::error_code ec;
        // The error_code overload reports a failed delete without a filesystem exception, which
        // must not escape a destructor.
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
    std::unique_ptr<vt::SettingsStore> store_;
};

void BM_SaveThousandRecords(benchmark::State& state) {
    const TempStore temp;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 500; ++i) {
            // The round number changes every record: stall 3 gets 10 in round 1 and 17 in round 2,
            // so no round repeats the previous one's values.
            vt::UserData::SaveStore(i, vt::StoreData{1, 2, -999, round * 7 + i, i % 5, 1});
            const auto crop = static_cast<vt::FieldType>(i % vt::kFieldTypeCount);
            vt::UserData::SaveField(vt::UserData::FieldKey(crop, i), vt::FieldData{1, 9, round});
        }
        if (!vt::UserData::Save()) state.SkipWithError("save failed");
    }
    // Each iteration writes 500 stalls and 500 fields, hence 1000 items.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SaveThousandRecords)->Unit(benchmark::kMillisecond);

// The same records on the memory store: what the encoding costs on its own.
void BM_EncodeThousandRecords(benchmark::State& state) {
    const auto store = vt::MakeMemorySettingsStore();
    vt::SettingsStore::SetCurrent(store.get());
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 500; ++i) {
            vt::UserData::SaveStore(i, vt::StoreData{1, 2, -999, round * 7 + i, i % 5, 1});
            vt::UserData::SaveField(vt::UserData::FieldKey(vt::FieldType::Tomato, i), vt::FieldData{1, 9, round});
        }
    }
    // Cleared before the local store is destroyed on return, so no dangling pointer stays current.
    vt::SettingsStore::SetCurrent(nullptr);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EncodeThousandRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
