/*
 * Checks settings stores from the outside: values by kind, what a save leaves on disk, and how the
 * SQLite store deals with files it cannot use. Tests shared by the memory and SQLite stores run
 * once for each through a factory parameter. The SQLite tests work in a temporary folder of their
 * own, and often close and reopen the store, or edit its file directly, to tell what was written
 * from what is only in memory. The damage tests spoil a file first, then check the warning, the
 * file set aside and the fresh store that replaces it.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"
#include "param_name.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Owns a folder for one test and removes it with everything in it. The process id and a random
// number keep test processes running side by side out of each other's folders.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("vt-store-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing, which matters here
        // because an exception leaving a destructor ends the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps the bytes as they are, so damaged files can be compared exactly. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files in `dir` whose name starts with `prefix` and ends with `suffix`.
std::vector<fs::path> FilesLike(const fs::path& dir, const std::string& prefix, const std::string& suffix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(suffix)) found.push_back(entry.path());
    }
    return found;
}

// Raw SQL against a store file, to build files the game never writes.
void ExecSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which lets a test build a database from nothing. A
    // failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before its buffer is freed, and the database is closed before the
    // result is asserted, so a failed statement leaves no connection open on the file.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// ---- Behaviour shared by both stores ----------------------------------------

using StoreFactory = std::function<std::unique_ptr<SettingsStore>(const fs::path& dir)>;

struct NamedFactory {
    const char* name;
    StoreFactory make;
};
// GoogleTest finds this overload through the namespace of the type and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const NamedFactory& f, std::ostream* os) { *os << f.name; }

class AnySettingsStore : public ::testing::TestWithParam<NamedFactory> {
protected:
    // The folder belongs to the fixture, so it outlives a store held in a local variable of the
    // test: the store closes its file before the folder goes.
    std::unique_ptr<SettingsStore> Make() { return GetParam().make(dir_.Path()); }
    TempDir dir_;
};

TEST_P(AnySettingsStore, ValuesReadBackByKindAndOtherKindsReadAsDefault) {
    auto store = Make();
    store->SetInt("i", -7);
    store->SetFloat("f", 2.5f);
    store->SetString("t", "text");

    EXPECT_EQ(store->GetInt("i", 1), -7);
    EXPECT_FLOAT_EQ(store->GetFloat("f", 1.0f), 2.5f);
    EXPECT_EQ(store->GetString("t", "d"), "text");
    EXPECT_EQ(store->KindOf("i"), SettingsStore::Kind::Int);
    EXPECT_EQ(store->KindOf("f"), SettingsStore::Kind::Float);
    EXPECT_EQ(store->KindOf("t"), SettingsStore::Kind::Text);
    EXPECT_EQ(store->KindOf("missing"), std::nullopt);

    // A key read as the wrong kind behaves as missing.
    EXPECT_EQ(store->GetInt("t", 42), 42);
    // No conversion takes place between kinds: "i" holds -7, yet it reads as "d" for text and 3.0
    // for a float.
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_FLOAT_EQ(store->GetFloat("i", 3.0f), 3.0f);
    EXPECT_EQ(store->GetInt("missing", 5), 5);

    // Setting another kind replaces the value.
    store->SetString("i", "now text");
    EXPECT_EQ(store->KindOf("i"), SettingsStore::Kind::Text);
}

TEST_P(AnySettingsStore, DeleteKeyAndDeleteAll) {
    auto store = Make();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting a key that does not exist must do nothing, and in particular must leave "b" in
    // place.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("c", 3);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("c", 0), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, AnySettingsStore,
    ::testing::Values(
        NamedFactory{"Memory", [](const fs::path&) { return MakeMemorySettingsStore(); }},
        NamedFactory{"Sqlite",
                     [](const fs::path& dir) { return OpenSqliteSettingsStore((dir / "s.db").string()); }}),
    testing::PrintedParamName());

TEST(SettingsStoreCurrent, FallsBackToOneMemoryStoreWhenNoneIsInstalled) {
    SettingsStore::SetCurrent(nullptr);
    SettingsStore::Current().SetInt("fallback-probe", 9);
    EXPECT_EQ(SettingsStore::Current().GetInt("fallback-probe", 0), 9);

    auto installed = MakeMemorySettingsStore();
    SettingsStore::SetCurrent(installed.get());
    EXPECT_EQ(&SettingsStore::Current(), installed.get());
    EXPECT_FALSE(SettingsStore::Current().HasKey("fallback-probe"));
    // SetCurrent is given a plain pointer and the test keeps ownership, so the store must be
    // uninstalled before it is destroyed at the end of the test. The probe then reads 9 again,
    // which shows the fallback store kept its contents meanwhile.
    SettingsStore::SetCurrent(nullptr);
    EXPECT_EQ(SettingsStore::Current().GetInt("fallback-probe", 0), 9);
    // The fallback store outlives this test, so the probe is removed to keep it from later tests
    // in the same process.
    SettingsStore::Current().DeleteKey("fallback-probe");
}

// ---- SQLite file ------------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir_.Path() / "save" / "settings.db"; }
    std::unique_ptr<SettingsStore> Open() const { return OpenSqliteSettingsStore(File().string()); }
    TempDir dir_;
};

TEST_F(SqliteStoreTest, SavedValuesSurviveReopenAndUnsavedOnesDoNot) {
    // Quotes and a semicolon in the key would break or change a statement built by joining
    // strings; the key must come back as plain data.
    const std::string awkwardKey = "it's \"quoted\"; DROP TABLE settings; --";
    // The length is given because the text holds a zero byte: without it the string would stop
    // after "zero", 4 characters instead of 10.
    const std::string awkwardText = std::string("zero\0byte ", 10) + "日本語 ✓";
    {
        auto store = Open();  // also creates the missing "save" folder
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // negating it would not give an int literal.
        store->SetInt("int", -2147483647 - 1);
        store->SetInt("max", 2147483647);
        store->SetFloat("float", 0.1f);
        store->SetString(awkwardKey, awkwardText);
        store->SetString("empty", "");
        ASSERT_TRUE(store->Save());
        // Set after the last save, so closing the store must drop it: closing is not saving.
        store->SetInt("unsaved", 1);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("int", 0), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("max", 0), 2147483647);
    // Compared exactly, not nearly: a float widened to a double and narrowed again keeps its
    // value, so storage has no reason to change it.
    EXPECT_EQ(store->GetFloat("float", 0.0f), 0.1f);
    EXPECT_EQ(store->GetString(awkwardKey, "d"), awkwardText);
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "d"), "");
    EXPECT_FALSE(store->HasKey("unsaved"));
}

// What a crash right after Save() leaves on disk (the file and its -wal, the
// store never closed) must already hold the saved values.
TEST_F(SqliteStoreTest, SavedValuesAreOnDiskBeforeTheStoreCloses) {
    auto store = Open();
    store->SetInt("coins", 120);
    ASSERT_TRUE(store->Save());
    store->SetInt("coins", 999);  // not saved

    const fs::path copy = dir_.Path() / "copy.db";
    fs::copy_file(File(), copy);
    // In SQLite's write-ahead mode, committed rows can sit in the -wal file until a checkpoint
    // moves them. The copy needs it too, under a name that matches copy.db, or SQLite would not
    // find it.
    if (fs::exists(File().string() + "-wal")) fs::copy_file(File().string() + "-wal", copy.string() + "-wal");
    EXPECT_EQ(OpenSqliteSettingsStore(copy.string())->GetInt("coins", 0), 120);
}

TEST_F(SqliteStoreTest, DeletionsAreDurable) {
    {
        auto store = Open();
        for (const char* k : {"a", "b", "c"}) store->SetInt(k, 1);
        ASSERT_TRUE(store->Save());
        store->DeleteKey("b");
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        store->DeleteAll();
        // Set after DeleteAll but before the save, so one save has to drop the old rows and still
        // keep this new one.
        store->SetInt("after", 2);
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("c"));
        EXPECT_EQ(store->GetInt("after", 0), 2);
        store->DeleteAll();
        ASSERT_TRUE(store->Save());
    }
    EXPECT_FALSE(Open()->HasKey("after"));
}

// A save writes only what changed: a row edited behind the store's back stays
// as edited when the store saves other keys.
TEST_F(SqliteStoreTest, SaveWritesOnlyChangedKeys) {
    auto store = Open();
    store->SetInt("untouched", 1);
    store->SetInt("changed", 1);
    ASSERT_TRUE(store->Save());
    // Changes the row through a second connection while the store is open. The store still holds 1
    // in memory, so a save that rewrote every key would turn 99 back into 1.
    ExecSql(File(), "UPDATE settings SET int_value = 99 WHERE key = 'untouched'");
    store->SetInt("changed", 2);
    ASSERT_TRUE(store->Save());
    store.reset();

    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("untouched", 0), 99);
    EXPECT_EQ(reopened->GetInt("changed", 0), 2);
}

TEST_F(SqliteStoreTest, EmptyFileOpensAsNewStoreWithoutWarning) {
    fs::create_directories(File().parent_path());
    // SQLite treats a file of zero bytes as a valid empty database, so it counts as new and is not
    // set aside as damaged.
    WriteFile(File(), "");
    // The counter covers the whole process, so the test compares it before and after instead of
    // expecting a fixed number.
    const int warnings = Log::WarningCount();
    auto store = Open();
    EXPECT_EQ(Log::WarningCount(), warnings);
    EXPECT_TRUE(FilesLike(File().parent_path(), "settings.db.damaged-", "").empty());
    store->SetInt("k", 1);
    EXPECT_TRUE(store->Save());
}

TEST_F(SqliteStoreTest, UnopenablePathIsLeftAloneAndPlayGoesOnInMemory) {
    fs::create_directories(File());  // a folder where the file should be
    const int warnings = Log::WarningCount();
    auto store = Open();
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_TRUE(fs::is_directory(File()));
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k", 0), 1);
}

// ---- Damaged files ----------------------------------------------------------

struct Damage {
    const char* name;
    // Leaves an unreadable store at the path.
    std::function<void(const fs::path& file, const std::function<std::unique_ptr<SettingsStore>()>& open)>
        make;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

std::string Garbage(std::size_t n) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. Two calls
    // with the same length also return the same string.
    std::mt19937 rng(7);
    std::string bytes(n, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// A store with enough rows to span many pages.
void WriteBigStore(const std::function<std::unique_ptr<SettingsStore>()>& open) {
    auto store = open();
    // 2000 rows of 100 characters come to 200,000 bytes of text, many times the 4096 bytes at
    // which CorruptPages starts to overwrite. The store closes when this function returns, before
    // the caller touches the file.
    for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
    ASSERT_TRUE(store->Save());
}

const Damage kDamages[] = {
    {"Garbage", [](const fs::path& f, const auto&) { WriteFile(f, Garbage(8192)); }},
    {"ShortGarbage", [](const fs::path& f, const auto&) { WriteFile(f, "not a database"); }},
    {"TruncatedDatabase",
     [](const fs::path& f, const auto& open) {
         WriteBigStore(open);
         // The start of the file stays intact, so it still looks like a database, but two thirds
         // of its content is gone.
         fs::resize_file(f, fs::file_size(f) / 3);
     }},
    {"OverwrittenHeader",
     [](const fs::path& f, const auto& open) {
         WriteBigStore(open);
         std::string bytes = ReadFile(f);
         // Exactly 16 bytes, the length of the signature that opens each SQLite file, so the rest
         // of the file keeps its place.
         bytes.replace(0, 16, "Not SQLite here!");
         WriteFile(f, bytes);
     }},
    {"CorruptPages",
     [](const fs::path& f, const auto& open) {
         WriteBigStore(open);
         std::string bytes = ReadFile(f);
         const std::string noise = Garbage(bytes.size() / 2);
         // Starts past the header, which stays valid, so the file still passes for a database
         // until its later pages are read. The noise replaces as many bytes as it brings, so the
         // size does not change.
         bytes.replace(4096, noise.size(), noise);
         WriteFile(f, bytes);
     }},
    {"ForeignTables",
     [](const fs::path& f, const auto&) { ExecSql(f, "CREATE TABLE scores (name TEXT, points INT)"); }},
    {"WrongColumns",
     [](const fs::path& f, const auto&) { ExecSql(f, "CREATE TABLE settings (key TEXT, value BLOB)"); }},
    {"RowOfUnknownKind",
     [](const fs::path& f, const auto& open) {
         // Creates a valid empty store; the returned pointer is dropped at once, which closes the
         // file before the row is inserted.
         open();
         ExecSql(f, "INSERT INTO settings VALUES ('k', 7, NULL, NULL, NULL)");
     }},
    {"IntRowHoldingText",
     [](const fs::path& f, const auto& open) {
         open();
         // SQLite column types are not strict by default: 'seven' cannot be turned into a number,
         // so it is stored as text even in an integer column.
         ExecSql(f, "INSERT INTO settings VALUES ('k', 0, 'seven', NULL, NULL)");
     }},
};

class DamagedStoreTest : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        fs::create_directories(dir_.Path());
        Clock::Pin(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{10});
    }
    // The pinned time is shared by the process, so leaving it set would freeze the clock for later
    // tests.
    void TearDown() override { Clock::Unpin(); }
    fs::path File() const { return dir_.Path() / "settings.db"; }
    std::unique_ptr<SettingsStore> Open() const { return OpenSqliteSettingsStore(File().string()); }
    TempDir dir_;
};

// Without a kept copy to fall back on (a save from before copies were kept),
// a damaged file can only be kept and play starts afresh.
TEST_P(DamagedStoreTest, WithoutACopyIsKeptBesideAndAFreshStoreStarts) {
    GetParam().make(File(), [this] { return Open(); });
    // Creating the damage may have left a kept copy beside the file. With that gone, the store has
    // nothing to recover from; removing a file that is not there is no error.
    fs::remove(File().string() + ".previous");
    ASSERT_TRUE(fs::exists(File()));
    // Read before the store opens, because opening moves the damaged file to another name.
    const std::string damagedBytes = ReadFile(File());

    const int warnings = Log::WarningCount();
    auto store = Open();
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    // "k" comes from the cases that insert a row and "key1" from those that write the big store:
    // neither may leak into the fresh one.
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_FALSE(store->HasKey("key1"));

    const auto kept = FilesLike(dir_.Path(), "settings.db.damaged-", "");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(),
                                 std::regex(R"(settings\.db\.damaged-\d{8}-\d{6})")));
    // Comparing inside EXPECT_TRUE makes a failure print the short message and not the binary
    // content of both files.
    EXPECT_TRUE(ReadFile(kept[0]) == damagedBytes) << "kept file differs from the damaged one";

    // The fresh store is a normal store again.
    store->SetInt("fresh", 5);
    ASSERT_TRUE(store->Save());
    store.reset();
    // Opening again must add no warning, which shows that the replacement file itself is sound.
    const int before = Log::WarningCount();
    EXPECT_EQ(Open()->GetInt("fresh", 0), 5);
    EXPECT_EQ(Log::WarningCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest, ::testing::ValuesIn(kDamages), testing::PrintedParamName());

TEST_F(SqliteStoreTest, DamagedFilesOfTheSameSecondGetCountedNamesAndTheirJournals) {
    // With the clock held still, both rounds ask for the same time stamp, which forces the second
    // one to take a counted name.
    Clock::Pin(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5});
    fs::create_directories(File().parent_path());
    for (int round = 0; round < 2; ++round) {
        WriteFile(File(), Garbage(4096));
        WriteFile(File().string() + "-wal", "wal of round " + std::to_string(round));
        // Opening sets the garbage and its journal aside; the store then closes at once, so the
        // next round can overwrite the fresh file.
        Open();
    }
    // Unpinned before the first ASSERT, which could otherwise return early and leave the clock
    // pinned.
    Clock::Unpin();

    const auto kept = FilesLike(File().parent_path(), "settings.db.damaged-", "");
    std::vector<std::string> names;
    for (const auto& p : kept) names.push_back(p.filename().string());
    // Directory order is unspecified, so the names are sorted. A name sorts before its longer
    // forms, and "-2" before "-wal", which gives the order expected below.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 4u) << ::testing::PrintToString(names);
    const std::string first = names[0];
    EXPECT_EQ(names[1], first + "-2");
    // The counter goes before "-wal", so each journal's name is still its database's name plus
    // "-wal". The contents checked below prove that each one stayed with its own round.
    EXPECT_EQ(names[2], first + "-2-wal");
    EXPECT_EQ(names[3], first + "-wal");
    EXPECT_EQ(ReadFile(File().parent_path() / names[3]), "wal of round 0");
    EXPECT_EQ(ReadFile(File().parent_path() / names[2]), "wal of round 1");
}

}  // namespace
}  // namespace vt
