// The settings store backed by one SQLite file. Every value lives in memory;
// Save() writes the rows that changed since the last save in one transaction.
// The file runs in WAL mode with synchronous=FULL, so a committed save survives
// a power cut. Damage must not silently undo a save: every commit also writes
// a generation number and a digest of all rows, is checkpointed into the main
// file at once, and the checkpointed file is then copied beside it
// ("settings.db.previous"). At open the newest copy that verifies wins.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/save_digest.h"
#include "engine/settings_store_values.h"
#include "engine/sqlite_journal.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using engine::SettingsValue;
using engine::SettingsValues;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// One prepared statement; reset after every use so it can be run again.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        rc_ = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        stmt_.reset(raw);
    }

    bool Ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int PrepareResult() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_.get(); }

    void BindText(int index, const std::string& text) {
        sqlite3_bind_text(stmt_.get(), index, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }
    void BindInt(int index, sqlite3_int64 value) { sqlite3_bind_int64(stmt_.get(), index, value); }
    void BindReal(int index, double value) { sqlite3_bind_double(stmt_.get(), index, value); }
    void BindNull(int index) { sqlite3_bind_null(stmt_.get(), index); }

    int Step() { return sqlite3_step(stmt_.get()); }

    // Runs a statement that returns no rows; true when it completed.
    bool Run() {
        const int rc = Step();
        Reset();
        return rc == SQLITE_DONE;
    }

    void Reset() {
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
    }

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
    int rc_ = SQLITE_MISUSE;
};

// Why a file could not be opened as a store. A damaged file is not ours to
// read and is moved aside; an unavailable one (locked, no permission, disk
// error) is left alone.
struct OpenFailure {
    bool damaged = false;
    std::string reason;
};

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

OpenFailure FailureFrom(sqlite3* db, int rc, const std::string& what) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {IsDamageCode(rc), what + ": " + message};
}

constexpr const char* kColumns[] = {"key", "kind", "int_value", "real_value", "text_value"};

// The kept copy of the last checkpointed generation.
fs::path PreviousPath(const fs::path& path) { return path.string() + ".previous"; }

// A file opened as immutable: SQLite neither locks it nor creates journals
// beside it, so a kept copy is read exactly as it is.
std::string ImmutableUri(const fs::path& path) {
    std::string uri = "file:";
    for (const char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool SyncFolderOf(const fs::path& path) {
    const int fd = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes `to` as a byte copy of `from` under a temporary name and renames it
// into place once it is on disk, so `to` is always a whole file.
bool CopyFileDurably(const fs::path& from, const fs::path& to) {
    const fs::path temp = to.string() + ".tmp";
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            ok = w > 0;
            done += w;
        }
    }
    ::close(in);
    if (out >= 0) {
        ok = ok && ::fsync(out) == 0;
        ok = ::close(out) == 0 && ok;
    }
    std::error_code ec;
    if (ok) fs::rename(temp, to, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return SyncFolderOf(to);
}

// What a file holds once it is known to be ours: its rows and the generation
// its digest names (0 for a save written before digests, accepted as it is).
struct Loaded {
    SettingsValues values;
    std::int64_t generation = 0;
    std::size_t rows = 0;
};

class SqliteSettingsStore final : public engine::ValueBackedSettingsStore {
public:
    using OpenResult = std::variant<std::unique_ptr<SqliteSettingsStore>, OpenFailure>;

    static OpenResult Open(const fs::path& path) {
        sqlite3* raw = nullptr;
        const int openRc = sqlite3_open_v2(path.c_str(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Database db(raw);
        if (openRc != SQLITE_OK) return FailureFrom(db.get(), openRc, "open");
        sqlite3_extended_result_codes(db.get(), 1);
        // Another instance holding the file briefly must not look like damage.
        sqlite3_busy_timeout(db.get(), 2000);
        // Closing would otherwise fold the -wal into the file and delete it,
        // changing a damaged file before it is kept.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        // Only read until the file is known to be ours and verifies: a damaged
        // file is kept exactly as it was found.
        auto loaded = ReadVerified(db.get());
        if (auto* failure = std::get_if<OpenFailure>(&loaded)) return *failure;
        const bool hasTable = std::get<1>(loaded).first;
        if (auto failure = Configure(db.get())) return *failure;
        if (!hasTable) {
            if (auto failure = CreateTable(db.get())) return *failure;
        }
        if (auto failure = CreateDigestTable(db.get())) return *failure;
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        auto store = std::unique_ptr<SqliteSettingsStore>(
            new SqliteSettingsStore(std::move(db), path, std::move(std::get<1>(loaded).second)));
        if (auto failure = store->PrepareWrites()) return *failure;
        return store;
    }

    // Reads a file without changing it (a kept copy): its generation when it
    // is a store that verifies.
    static std::variant<Loaded, OpenFailure> Inspect(const fs::path& path) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        Database db(raw);
        if (rc != SQLITE_OK) return FailureFrom(db.get(), rc, "open");
        sqlite3_extended_result_codes(db.get(), 1);
        auto loaded = ReadVerified(db.get());
        if (auto* failure = std::get_if<OpenFailure>(&loaded)) return *failure;
        return std::move(std::get<1>(loaded).second);
    }

    std::int64_t Generation() const { return generation_; }
    std::size_t Rows() const { return rows_; }

    bool Save() override {
        if (!values_.HasChanges()) return true;
        if (!begin_.Run()) return Fail("begin");
        bool ok = true;
        if (values_.ClearPending()) ok = deleteAll_.Run();
        for (const auto& key : values_.Dirty()) {
            if (!ok) break;
            const auto& all = values_.All();
            const auto it = all.find(key);
            ok = it == all.end() ? DeleteRow(key) : WriteRow(key, it->second);
        }
        // The digest covers the rows as the file holds them, including rows
        // this store did not write.
        std::optional<RowDigest> digest;
        if (ok) ok = (digest = DigestOfTable(db_.get())).has_value();
        if (ok) ok = WriteDigest(generation_ + 1, *digest);
        if (ok) ok = commit_.Run();
        if (!ok) {
            const std::string reason = sqlite3_errmsg(db_.get());
            rollback_.Run();
            return Fail("write (" + reason + ")");
        }
        values_.MarkSaved();
        ++generation_;
        rows_ = digest->rows;
        KeepCopy();
        return true;
    }

private:
    SqliteSettingsStore(Database db, fs::path path, Loaded loaded)
        : db_(std::move(db)), path_(std::move(path)), generation_(loaded.generation), rows_(loaded.rows) {
        values_ = std::move(loaded.values);
    }

    // The file's rows and generation, or why it is not a store of ours. The
    // bool tells whether the settings table exists yet.
    static std::variant<OpenFailure, std::pair<bool, Loaded>> ReadVerified(sqlite3* db) {
        if (auto failure = CheckIntegrity(db)) return *failure;
        bool hasTable = false;
        if (auto failure = InspectSchema(db, hasTable)) return *failure;
        Loaded loaded;
        if (!hasTable) return std::pair{false, std::move(loaded)};
        if (auto failure = LoadRows(db, loaded.values)) return *failure;
        const auto digest = DigestOfTable(db);
        if (!digest) return FailureFrom(db, sqlite3_errcode(db), "digest");
        loaded.rows = digest->rows;
        auto stored = ReadDigest(db);
        if (auto* failure = std::get_if<OpenFailure>(&stored)) return *failure;
        if (const auto& record = std::get<0>(stored)) {
            if (record->digest != *digest) {
                return OpenFailure{true, "rows do not match the digest of generation " +
                                             std::to_string(record->generation)};
            }
            loaded.generation = record->generation;
        }
        return std::pair{true, std::move(loaded)};
    }

    struct DigestRecord {
        std::int64_t generation;
        RowDigest digest;
    };

    // The digest row of the last commit; none in a save written before
    // digests.
    static std::variant<std::optional<DigestRecord>, OpenFailure> ReadDigest(sqlite3* db) {
        Statement exists(db, "SELECT count(*) FROM sqlite_master WHERE name = 'save_digest'");
        if (!exists.Ok()) return FailureFrom(db, exists.PrepareResult(), "digest");
        if (exists.Step() != SQLITE_ROW) return FailureFrom(db, sqlite3_errcode(db), "digest");
        if (sqlite3_column_int64(exists.Get(), 0) == 0) return std::optional<DigestRecord>{};
        Statement select(db, "SELECT generation, records, digest FROM save_digest WHERE id = 0");
        if (!select.Ok()) return OpenFailure{true, "digest table has unexpected columns"};
        const int rc = select.Step();
        if (rc == SQLITE_DONE) return std::optional<DigestRecord>{};
        if (rc != SQLITE_ROW) return FailureFrom(db, rc, "digest");
        sqlite3_stmt* s = select.Get();
        for (int c = 0; c < 3; ++c) {
            if (sqlite3_column_type(s, c) != SQLITE_INTEGER) return OpenFailure{true, "digest row holds no numbers"};
        }
        return std::optional<DigestRecord>{DigestRecord{
            sqlite3_column_int64(s, 0),
            RowDigest{static_cast<std::size_t>(sqlite3_column_int64(s, 1)),
                      static_cast<std::uint64_t>(sqlite3_column_int64(s, 2))}}};
    }

    // Every row in key order, folded into one digest.
    static std::optional<RowDigest> DigestOfTable(sqlite3* db) {
        Statement select(db,
                         "SELECT key, kind, int_value, real_value, text_value FROM settings ORDER BY key");
        if (!select.Ok()) return std::nullopt;
        sqlite3_stmt* s = select.Get();
        RowDigester digester;
        int rc;
        while ((rc = select.Step()) == SQLITE_ROW) {
            digester.BeginRow();
            for (int c = 0; c < 5; ++c) {
                switch (sqlite3_column_type(s, c)) {
                    case SQLITE_INTEGER: digester.AddInt(sqlite3_column_int64(s, c)); break;
                    case SQLITE_FLOAT: digester.AddReal(sqlite3_column_double(s, c)); break;
                    case SQLITE_NULL: digester.AddNull(); break;
                    default: {
                        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, c));
                        digester.AddBytes(std::string_view(
                            bytes != nullptr ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c))));
                    }
                }
            }
        }
        if (rc != SQLITE_DONE) return std::nullopt;
        return digester.Result();
    }

    static std::optional<OpenFailure> CreateDigestTable(sqlite3* db) {
        return Exec(db,
                    "CREATE TABLE IF NOT EXISTS save_digest ("
                    "id INTEGER PRIMARY KEY, generation INTEGER NOT NULL, records INTEGER NOT NULL, "
                    "digest INTEGER NOT NULL)",
                    "create digest table");
    }

    static std::optional<OpenFailure> Exec(sqlite3* db, const char* sql, const std::string& what) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return FailureFrom(db, sqlite3_errcode(db), what);
        }
        return std::nullopt;
    }

    bool WriteDigest(std::int64_t generation, const RowDigest& digest) {
        writeDigest_.BindInt(1, generation);
        writeDigest_.BindInt(2, static_cast<sqlite3_int64>(digest.rows));
        writeDigest_.BindInt(3, static_cast<sqlite3_int64>(digest.value));
        return writeDigest_.Run();
    }

    // Folds the commit into the main file, so the -wal never holds the only
    // copy, then keeps a copy of that file as the generation to fall back on.
    // A crash at any point leaves either the file or the copy whole.
    void KeepCopy() {
        int logFrames = 0, checkpointed = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                                 &logFrames, &checkpointed);
        if (rc != SQLITE_OK) return;  // the next save tries again
        if (!CopyFileDurably(path_, PreviousPath(path_))) {
            Log::Warn("Settings store could not keep a copy of " + path_.string());
        }
    }

    static std::optional<OpenFailure> CheckIntegrity(sqlite3* db) {
        Statement check(db, "PRAGMA quick_check");
        if (!check.Ok()) return FailureFrom(db, check.PrepareResult(), "integrity check");
        std::string verdict;
        int rc;
        while ((rc = check.Step()) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
            if (verdict.empty() && text != nullptr) verdict = text;
        }
        if (rc != SQLITE_DONE) return FailureFrom(db, rc, "integrity check");
        if (verdict != "ok") {
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the log takes one line
            return OpenFailure{true, "integrity check: " + verdict};
        }
        return std::nullopt;
    }

    static std::optional<OpenFailure> Configure(sqlite3* db) {
        Statement wal(db, engine::kJournalModePragma);
        if (!wal.Ok()) return FailureFrom(db, wal.PrepareResult(), "journal mode");
        const int rc = wal.Step();
        if (rc != SQLITE_ROW) return FailureFrom(db, rc, "journal mode");
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.Get(), 0));
        if (mode == nullptr || std::string(mode) != engine::kJournalMode) {
            Log::Info(std::string("Settings store runs in journal mode ") + (mode ? mode : "?"));
        }
        wal.Reset();
        if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return FailureFrom(db, sqlite3_errcode(db), "synchronous");
        }
        return std::nullopt;
    }

    // An empty file becomes a fresh store; a database holding anything but our
    // table is someone else's file.
    static std::optional<OpenFailure> InspectSchema(sqlite3* db, bool& hasTable) {
        Statement info(db, "PRAGMA table_info(settings)");
        if (!info.Ok()) return FailureFrom(db, info.PrepareResult(), "schema");
        std::vector<std::string> columns;
        int rc;
        while ((rc = info.Step()) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.Get(), 1));
            columns.emplace_back(name != nullptr ? name : "");
        }
        if (rc != SQLITE_DONE) return FailureFrom(db, rc, "schema");

        if (!columns.empty()) {
            const std::vector<std::string> expected(std::begin(kColumns), std::end(kColumns));
            if (columns != expected) return OpenFailure{true, "settings table has unexpected columns"};
            hasTable = true;
            return std::nullopt;
        }

        Statement count(db, "SELECT count(*) FROM sqlite_master");
        if (!count.Ok()) return FailureFrom(db, count.PrepareResult(), "schema");
        rc = count.Step();
        if (rc != SQLITE_ROW) return FailureFrom(db, rc, "schema");
        if (sqlite3_column_int64(count.Get(), 0) != 0) {
            return OpenFailure{true, "database holds no settings table"};
        }
        return std::nullopt;
    }

    static std::optional<OpenFailure> CreateTable(sqlite3* db) {
        return Exec(db,
                    "CREATE TABLE settings ("
                    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                    "int_value INTEGER, real_value REAL, text_value TEXT) WITHOUT ROWID",
                    "create table");
    }

    // Rows are checked as strictly as we write them: a row we could not have
    // written means the file is not what we think it is.
    static std::optional<OpenFailure> LoadRows(sqlite3* db, SettingsValues& values) {
        Statement select(db, "SELECT key, kind, int_value, real_value, text_value FROM settings");
        if (!select.Ok()) return FailureFrom(db, select.PrepareResult(), "read");
        sqlite3_stmt* s = select.Get();
        int rc;
        while ((rc = select.Step()) == SQLITE_ROW) {
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return OpenFailure{true, "row without a text key"};
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            auto value = ReadValue(s);
            if (!value) return OpenFailure{true, "row \"" + key + "\" holds no valid value"};
            values.LoadClean(key, std::move(*value));
        }
        if (rc != SQLITE_DONE) return FailureFrom(db, rc, "read");
        return std::nullopt;
    }

    static std::optional<SettingsValue> ReadValue(sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return std::nullopt;
        switch (sqlite3_column_int64(s, 1)) {
            case static_cast<int>(Kind::Int): {
                if (sqlite3_column_type(s, 2) != SQLITE_INTEGER) return std::nullopt;
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                    return std::nullopt;
                }
                return SettingsValue(static_cast<int>(v));
            }
            case static_cast<int>(Kind::Float): {
                const int type = sqlite3_column_type(s, 3);
                if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
                return SettingsValue(static_cast<float>(sqlite3_column_double(s, 3)));
            }
            case static_cast<int>(Kind::Text): {
                if (sqlite3_column_type(s, 4) != SQLITE_TEXT) return std::nullopt;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 4));
                return SettingsValue(
                    std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 4))));
            }
            default:
                return std::nullopt;
        }
    }

    std::optional<OpenFailure> PrepareWrites() {
        sqlite3* db = db_.get();
        begin_ = Statement(db, "BEGIN IMMEDIATE");
        commit_ = Statement(db, "COMMIT");
        rollback_ = Statement(db, "ROLLBACK");
        upsert_ = Statement(db,
                            "INSERT OR REPLACE INTO settings "
                            "(key, kind, int_value, real_value, text_value) VALUES (?1, ?2, ?3, ?4, ?5)");
        deleteOne_ = Statement(db, "DELETE FROM settings WHERE key = ?1");
        deleteAll_ = Statement(db, "DELETE FROM settings");
        writeDigest_ = Statement(db,
                                 "INSERT OR REPLACE INTO save_digest (id, generation, records, digest) "
                                 "VALUES (0, ?1, ?2, ?3)");
        for (const Statement* s :
             {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteAll_, &writeDigest_}) {
            if (!s->Ok()) return FailureFrom(db, s->PrepareResult(), "prepare");
        }
        return std::nullopt;
    }

    bool WriteRow(const std::string& key, const SettingsValue& value) {
        upsert_.BindText(1, key);
        upsert_.BindInt(2, static_cast<int>(engine::KindOfValue(value)));
        upsert_.BindNull(3);
        upsert_.BindNull(4);
        upsert_.BindNull(5);
        if (const int* i = std::get_if<int>(&value)) upsert_.BindInt(3, *i);
        if (const float* f = std::get_if<float>(&value)) upsert_.BindReal(4, *f);
        if (const std::string* t = std::get_if<std::string>(&value)) upsert_.BindText(5, *t);
        return upsert_.Run();
    }

    bool DeleteRow(const std::string& key) {
        deleteOne_.BindText(1, key);
        return deleteOne_.Run();
    }

    bool Fail(const std::string& step) {
        Log::Warn("Settings store could not " + step + "; changes stay in memory until the next save");
        return false;
    }

    Database db_;
    fs::path path_;
    std::int64_t generation_ = 0;
    std::size_t rows_ = 0;
    Statement begin_, commit_, rollback_, upsert_, deleteOne_, deleteAll_, writeDigest_;
};

std::string LocalStamp() {
    const auto utc = Clock::UtcNow();
    const std::time_t local = std::chrono::system_clock::to_time_t(utc) +
                              static_cast<std::time_t>(Clock::LocalOffsetSeconds(utc));
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Which of the file's journals were there before we touched it.
std::vector<std::string> ExistingSides(const fs::path& path) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const char* suffix : kSideSuffixes) {
        if (fs::exists(path.string() + suffix, ec)) found.emplace_back(suffix);
    }
    return found;
}

// Keeps a damaged file, and the journals it came with, beside the new one so
// nothing the player had is thrown away. Journals that only our look at the
// file created are removed: SQLite would otherwise pair them with the fresh
// file.
std::optional<fs::path> MoveAside(const fs::path& path, const std::vector<std::string>& sides) {
    const std::string base = path.string() + ".damaged-" + LocalStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) return std::nullopt;
    for (const char* suffix : kSideSuffixes) {
        const fs::path side = path.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        if (std::find(sides.begin(), sides.end(), suffix) != sides.end()) {
            fs::rename(side, target + suffix, ec);
        } else {
            fs::remove(side, ec);
        }
    }
    return fs::path(target);
}


// Keeps the journal found without its database; the other journals beside
// it are only SQLite's scratch and go.
std::optional<fs::path> MoveAsideOrphanJournal(const fs::path& file, const std::vector<std::string>& sides) {
    const std::string suffix = std::find(sides.begin(), sides.end(), "-wal") != sides.end() ? "-wal" : sides.front();
    auto moved = MoveAside(file.string() + suffix, {});
    std::error_code ec;
    for (const char* side : kSideSuffixes) fs::remove(file.string() + side, ec);
    return moved;
}

// Replaces the file by its kept copy and opens it.
std::unique_ptr<SqliteSettingsStore> RestoreCopy(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : kSideSuffixes) fs::remove(file.string() + suffix, ec);
    if (!CopyFileDurably(PreviousPath(file), file)) return nullptr;
    auto restored = SqliteSettingsStore::Open(file);
    if (auto* store = std::get_if<0>(&restored)) return std::move(*store);
    return nullptr;
}

}  // namespace

std::unique_ptr<SettingsStore> OpenSqliteSettingsStore(const std::string& path) {
    const fs::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    const auto sides = ExistingSides(file);
    const bool orphanJournal = !fs::exists(file, ec) && !sides.empty();

    // The kept copy: the generation to fall back on when the file does not
    // verify, or when the file is older than it (frames of the -wal lost) or
    // came up empty.
    std::optional<Loaded> copy;
    std::optional<std::string> copyDamage;
    if (fs::exists(PreviousPath(file), ec)) {
        auto inspected = SqliteSettingsStore::Inspect(PreviousPath(file));
        if (auto* loaded = std::get_if<Loaded>(&inspected)) {
            copy = std::move(*loaded);
        } else {
            copyDamage = std::get<OpenFailure>(inspected).reason;
        }
    }

    // A file that is gone while its copy is kept: nothing to set aside.
    if (!orphanJournal && !fs::exists(file, ec) && copy && copy->rows > 0) {
        if (auto restored = RestoreCopy(file)) {
            Log::Warn("Settings store " + path + " is missing; restored generation " +
                      std::to_string(restored->Generation()) + " from its copy");
            return restored;
        }
    }

    std::optional<OpenFailure> failure;
    std::unique_ptr<SqliteSettingsStore> opened;
    if (orphanJournal) {
        failure = OpenFailure{true, "journal without its database"};
    } else {
        auto result = SqliteSettingsStore::Open(file);
        if (auto* store = std::get_if<0>(&result)) {
            opened = std::move(*store);
        } else {
            failure = std::get<1>(std::move(result));
        }
    }
    if (opened && copy && copy->rows > 0 && opened->Generation() < copy->generation) {
        failure = OpenFailure{true, opened->Rows() == 0 ? "came up empty" : "older than its copy"};
        opened.reset();
    }

    if (copyDamage) {
        const auto kept = MoveAside(PreviousPath(file), {});
        Log::Warn("Settings store copy " + PreviousPath(file).string() + " does not verify (" + *copyDamage +
                  (kept ? "); kept it as " + kept->string() : "); left it in place"));
    }
    if (opened) return opened;

    if (!failure->damaged) {
        Log::Warn("Settings store " + path + " cannot be opened (" + failure->reason +
                  "); progress is kept in memory only");
        return MakeMemorySettingsStore();
    }

    const auto moved = orphanJournal ? MoveAsideOrphanJournal(file, sides) : MoveAside(file, sides);
    if (!moved) {
        Log::Warn("Settings store " + path + " is unreadable (" + failure->reason +
                  ") and could not be moved aside; progress is kept in memory only");
        return MakeMemorySettingsStore();
    }
    if (copy) {
        if (auto restored = RestoreCopy(file)) {
            Log::Warn("Settings store " + path + " did not verify (" + failure->reason + "); kept it as " +
                      moved->string() + " and restored generation " + std::to_string(restored->Generation()) +
                      " from its copy");
            return restored;
        }
    }
    Log::Warn("Settings store " + path + " is unreadable (" + failure->reason + "); kept it as " +
              moved->string() + " and started from defaults");

    auto fresh = SqliteSettingsStore::Open(file);
    if (auto* store = std::get_if<0>(&fresh)) return std::move(*store);
    Log::Warn("Settings store " + path + " cannot be created (" + std::get<1>(fresh).reason +
              "); progress is kept in memory only");
    return MakeMemorySettingsStore();
}

}  // namespace vt
