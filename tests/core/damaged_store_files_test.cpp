// Damaged store files, one table: a real late-game save (two generations,
// the file and its kept copy as the game leaves them) is damaged in each way a
// disk or a crash can damage it, and the store is opened on it. Every start
// must come up on the newest generation that verifies, with exactly the rows
// that generation held, setting each damaged file aside once with one log
// line, and the store it comes up on must open cleanly the next time.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "../bench/late_game_save.h"
#include "core/user_data.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// A file's rows as raw SQLite reads them: key -> (kind, value).
using Row = std::variant<std::monostate, sqlite3_int64, double, std::string>;
using Rows = std::map<std::string, std::vector<Row>>;

// Reads the settings table over a separate SQLite connection, so the expected rows don't depend on
// the store under test. A file that can't be opened or queried gives an empty map, and an error
// partway through the read ends it with the rows read so far.
Rows ReadRows(const fs::path& file) {
    Rows rows;
    sqlite3* db = nullptr;
    // With immutable=1 SQLite takes no locks and ignores any -wal file, so only what has reached
    // the main file is seen and no journal is created beside it. The parameter works only because
    // SQLITE_OPEN_URI is passed.
    const std::string uri = "file:" + file.string() + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, real_value, text_value FROM settings", -1, &s,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::vector<Row> row;
                // Column 0 is the key, so a row's index is the column minus one: [0] kind, [1]
                // int_value, [2] real_value, [3] text_value. The test below indexes rows by these
                // positions, so the SELECT order must stay.
                for (int c = 1; c < 5; ++c) {
                    switch (sqlite3_column_type(s, c)) {
                        case SQLITE_INTEGER: row.emplace_back(sqlite3_column_int64(s, c)); break;
                        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(s, c)); break;
                        case SQLITE_TEXT:
                            // The length comes from SQLite, not from a terminator, so text with an
                            // embedded NUL is kept whole.
                            row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                                         static_cast<std::size_t>(sqlite3_column_bytes(s, c))));
                            break;
                        // A NULL column still adds an entry, which keeps the later columns at
                        // their fixed positions.
                        default: row.emplace_back(std::monostate{});
                    }
                }
                rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = row;
            }
        }
        // Finalizing a null statement does nothing, so this also serves when the prepare failed.
        sqlite3_finalize(s);
    }
    // SQLite normally hands back a handle even when opening fails, so the close stands outside the
    // success branch.
    sqlite3_close(db);
    return rows;
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content, or creates the file if it is absent. The stream closes on return, so
// the bytes are written out before the store is opened.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The output of mt19937 is fixed by the standard, so a seed gives the same bytes on each run; the
// cast keeps the low eight bits of each number.
std::string Noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

int CountDamaged(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // A kept file and the journals kept with it count once.
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
            ++n;
    }
    return n;
}

// The save every case starts from, made once: generation 1 is the late-game
// save, generation 2 the same save a little later (coins spent, a stock
// moved). `older` holds the file as generation 1 left it.
struct Saves {
    // The process id in the directory name keeps test processes running at the same time apart.
    fs::path root;
    fs::path pristine;  // settings.db and settings.db.previous at generation 2
    fs::path older;     // settings.db at generation 1
    // What ReadRows found in each generation's file; restored stores are compared with these maps.
    Rows generation1, generation2;
};

// Built on the first call and shared afterwards. Cases must damage a copy, since a change to these
// files would reach every later case.
const Saves& TheSaves() {
    static const Saves saves = [] {
        Saves s;
        s.root = fs::temp_directory_path() / ("vt-damaged-files-" + std::to_string(::getpid()));
        fs::remove_all(s.root);
        s.pristine = s.root / "pristine";
        s.older = s.root / "older";
        fs::create_directories(s.older);
        auto store = OpenSqliteSettingsStore((s.pristine / "settings.db").string());
        // WriteLateGameFarm is passed no store, so this one is made current first, and the
        // UserData cache is reset so that values cached earlier don't carry over.
        SettingsStore::SetCurrent(store.get());
        UserData::ResetCache();
        bench::WriteLateGameFarm();
        store->SetInt("KEY_COIN_AMOUNT", 123456);
        EXPECT_TRUE(store->Save());
        // Copied between the two saves, which fixes generation 1 in its own file. The coin amount
        // then tells the generations apart: 123456 in the first, 120001 in the second.
        fs::copy_file(s.pristine / "settings.db", s.older / "settings.db");
        store->SetInt("KEY_COIN_AMOUNT", 120001);
        store->SetInt("KEY_SaladKho", 77);
        EXPECT_TRUE(store->Save());
        store.reset();
        SettingsStore::SetCurrent(nullptr);
        UserData::ResetCache();
        // Both files are read only after the store has been closed.
        s.generation1 = ReadRows(s.older / "settings.db");
        s.generation2 = ReadRows(s.pristine / "settings.db");
        return s;
    }();
    return saves;
}

// Defaults means that neither file verifies and the store starts without the saved keys.
enum class Expect { Generation2, Generation1, Defaults };

struct FileDamage {
    std::string name;
    std::function<void(const fs::path& dir)> damage;
    Expect comesUpOn;
    int setAside;  // -1: the damage may be harmless (0) or set aside (1)
    // Set explicitly where the two counts differ: a missing database leaves nothing to set aside
    // (0) but is still logged once (1).
    int logLines = -1;  // -1: one per file set aside
};

void Truncate(const fs::path& f, std::uintmax_t size) { fs::resize_file(f, size); }

// Builds the table: hand-written cases, then cuts at regular offsets, then single-byte changes.
// The last two groups are derived from the pristine file's size, so their number follows the save.
std::vector<FileDamage> Damages() {
    const Saves& s = TheSaves();
    const fs::path olderFile = s.older / "settings.db";
    std::vector<FileDamage> cases = {
        {"Garbage", [](const fs::path& d) { WriteBytes(d / "settings.db", Noise(16384, 1)); }, Expect::Generation2, 1},
        {"ShortGarbage", [](const fs::path& d) { WriteBytes(d / "settings.db", "not a save"); }, Expect::Generation2,
         1},
        {"NulFilled",
         [](const fs::path& d) {
             // The string is built before WriteBytes truncates the file, so file_size still gives
             // the original length.
             WriteBytes(d / "settings.db", std::string(fs::file_size(d / "settings.db"), '\0'));
         },
         Expect::Generation2, 1},
        {"WalWithoutItsDatabase",
         [](const fs::path& d) {
             fs::remove(d / "settings.db");
             WriteBytes(d / "settings.db-wal", Noise(8192, 2));
         },
         Expect::Generation2, 1},
        {"DatabaseWithoutItsWal", [](const fs::path& d) { fs::remove(d / "settings.db-wal"); }, Expect::Generation2,
         0},
        {"DatabaseMissing", [](const fs::path& d) { fs::remove(d / "settings.db"); }, Expect::Generation2, 0, 1},
        {"StaleWalOfGarbage", [](const fs::path& d) { WriteBytes(d / "settings.db-wal", Noise(8192, 3)); },
         Expect::Generation2, -1},
        {"OlderThanItsCopy",  // the frames of the last commit lost
         [olderFile](const fs::path& d) { fs::copy_file(olderFile, d / "settings.db", fs::copy_options::overwrite_existing); },
         Expect::Generation2, 1},
        {"CopyDamaged", [](const fs::path& d) { WriteBytes(d / "settings.db.previous", Noise(4096, 4)); },
         Expect::Generation2, 1},
        {"CopyOneGenerationBehindAndDatabaseDamaged",  // killed after the checkpoint, before the copy
         [olderFile](const fs::path& d) {
             // The only good file left is the older copy, so this case expects generation 1 and
             // its 123456 coins.
             fs::copy_file(olderFile, d / "settings.db.previous", fs::copy_options::overwrite_existing);
             WriteBytes(d / "settings.db", Noise(8192, 5));
         },
         Expect::Generation1, 1},
        {"BothDamaged",
         [](const fs::path& d) {
             WriteBytes(d / "settings.db", Noise(8192, 6));
             WriteBytes(d / "settings.db.previous", Noise(8192, 7));
         },
         Expect::Defaults, 2},
    };
    const auto size = fs::file_size(s.pristine / "settings.db");
    // Cuts at 0, 4096, 8192 and so on, strictly below the size, so each case really loses bytes;
    // the cut at 0 leaves an empty file.
    for (std::uintmax_t at = 0; at < size; at += 4096) {
        cases.push_back({"TruncatedAt" + std::to_string(at),
                         [at](const fs::path& d) { Truncate(d / "settings.db", at); }, Expect::Generation2, 1});
    }
    // The fixed seed repeats the same flips from run to run, though the distributions may give
    // other values under another standard library.
    std::mt19937 rng(20261223);
    for (int i = 0; i < 200; ++i) {
        const auto offset = std::uniform_int_distribution<std::uintmax_t>(0, size - 1)(rng);
        // The mask starts at 1 because XOR with 0 would change nothing; for example 0x41 with mask
        // 0x01 becomes 0x40.
        const auto mask = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
        // Offset and mask are captured by value because the lambda runs long after this iteration.
        // The index keeps names distinct if an offset repeats.
        cases.push_back({"ByteFlip" + std::to_string(i) + "At" + std::to_string(offset),
                         [offset, mask](const fs::path& d) {
                             std::string bytes = ReadBytes(d / "settings.db");
                             bytes[offset] = static_cast<char>(bytes[offset] ^ mask);
                             WriteBytes(d / "settings.db", bytes);
                         },
                         Expect::Generation2, -1});
    }
    return cases;
}

// Each case goes through the same steps: fresh copy, damage, first start, checks, save, raw read,
// second start. The raw read must follow the save and the closing of the store.
TEST(DamagedStoreFiles, EveryStartComesUpOnTheNewestSaveThatVerifies) {
    const Saves& saves = TheSaves();
    // Checks the starting save itself first, so that a bad fixture isn't taken for a failed
    // recovery.
    ASSERT_EQ(saves.generation2.at("KEY_COIN_AMOUNT")[1], Row(sqlite3_int64{120001}));
    ASSERT_GT(saves.generation2.size(), 500u);
    ASSERT_TRUE(fs::exists(saves.pristine / "settings.db.previous"));
    // ReadRows doesn't see a WAL and most cases damage only the main file, so both rely on the
    // commits being there.
    ASSERT_TRUE(!fs::exists(saves.pristine / "settings.db-wal") || fs::file_size(saves.pristine / "settings.db-wal") == 0)
        << "every commit is checkpointed into the main file";

    int restored = 0, harmless = 0;
    for (const FileDamage& c : Damages()) {
        SCOPED_TRACE(c.name);
        const fs::path dir = saves.root / "case";
        // Starting from an empty directory keeps files set aside by the previous case out of this
        // count.
        fs::remove_all(dir);
        fs::copy(saves.pristine, dir);
        c.damage(dir);

        const int warnings = Log::WarningCount();
        auto store = OpenSqliteSettingsStore((dir / "settings.db").string());
        const int setAside = CountDamaged(dir);
        EXPECT_EQ(Log::WarningCount() - warnings, c.logLines >= 0 ? c.logLines : setAside)
            << "one line per file set aside";
        if (c.setAside >= 0) {
            EXPECT_EQ(setAside, c.setAside);
        } else {
            EXPECT_LE(setAside, 1);
        }
        (setAside > 0 ? restored : harmless) += 1;

        // For Defaults this refers to generation 2 but is not compared with anything.
        const Rows& want = c.comesUpOn == Expect::Generation1 ? saves.generation1 : saves.generation2;
        if (c.comesUpOn == Expect::Defaults) {
            EXPECT_FALSE(store->HasKey("KEY_COIN_AMOUNT"));
        } else {
            EXPECT_EQ(store->GetInt("KEY_COIN_AMOUNT", 0), std::get<sqlite3_int64>(want.at("KEY_COIN_AMOUNT")[1]));
            EXPECT_EQ(store->GetString("KEY_OF_STORE_11", ""), std::get<std::string>(want.at("KEY_OF_STORE_11")[3]));
        }
        store->SetInt("after", 1);  // the store it came up on saves and opens cleanly
        ASSERT_TRUE(store->Save());
        // Closes the store before the file is read raw and opened again.
        store.reset();
        Rows after = ReadRows(dir / "settings.db");
        // The marker key belongs to neither generation, so it is dropped before the whole maps are
        // compared.
        after.erase("after");
        if (c.comesUpOn != Expect::Defaults) EXPECT_TRUE(after == want) << "rows differ from the generation restored";

        // The second start must add no warning and set nothing more aside, which shows that the
        // first one left files that verify.
        const int before = Log::WarningCount();
        EXPECT_EQ(OpenSqliteSettingsStore((dir / "settings.db").string())->GetInt("after", 0), 1);
        EXPECT_EQ(Log::WarningCount(), before);
        EXPECT_EQ(CountDamaged(dir), setAside);
        // Leaves the loop, not the test, so the summary and the removal of the directory still
        // run.
        if (HasFailure()) break;  // one case's trace is enough to mend it
    }
    std::cout << "[          ] damaged files: " << restored << " set aside and recovered, " << harmless
              << " harmless\n";
    fs::remove_all(saves.root);
}

}  // namespace
}  // namespace vt
