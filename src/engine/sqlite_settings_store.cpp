// The settings store backed by one SQLite file. Every value lives in memory;
// Save() writes the rows that changed since the last save in one transaction.
// The file runs in WAL mode with synchronous=FULL, so a committed save survives
// a power cut.
#include <sqlite3.h>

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

#include "engine/settings_store_values.h"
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

        // Only read until the file is known to be ours: a damaged file is kept
        // exactly as it was found.
        if (auto failure = CheckIntegrity(db.get())) return *failure;
        bool hasTable = false;
        if (auto failure = InspectSchema(db.get(), hasTable)) return *failure;
        if (auto failure = Configure(db.get())) return *failure;
        if (!hasTable) {
            if (auto failure = CreateTable(db.get())) return *failure;
        }
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        auto store = std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore(std::move(db)));
        if (auto failure = store->LoadRows()) return *failure;
        if (auto failure = store->PrepareWrites()) return *failure;
        return store;
    }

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
        if (ok) ok = commit_.Run();
        if (!ok) {
            const std::string reason = sqlite3_errmsg(db_.get());
            rollback_.Run();
            return Fail("write (" + reason + ")");
        }
        values_.MarkSaved();
        return true;
    }

private:
    explicit SqliteSettingsStore(Database db) : db_(std::move(db)) {}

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
        if (verdict != "ok") return OpenFailure{true, "integrity check: " + verdict};
        return std::nullopt;
    }

    static std::optional<OpenFailure> Configure(sqlite3* db) {
        Statement wal(db, "PRAGMA journal_mode=WAL");
        if (!wal.Ok()) return FailureFrom(db, wal.PrepareResult(), "journal mode");
        const int rc = wal.Step();
        if (rc != SQLITE_ROW) return FailureFrom(db, rc, "journal mode");
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.Get(), 0));
        if (mode == nullptr || std::string(mode) != "wal") {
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
        const char* create =
            "CREATE TABLE settings ("
            "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
            "int_value INTEGER, real_value REAL, text_value TEXT) WITHOUT ROWID";
        if (sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return FailureFrom(db, sqlite3_errcode(db), "create table");
        }
        return std::nullopt;
    }

    // Rows are checked as strictly as we write them: a row we could not have
    // written means the file is not what we think it is.
    std::optional<OpenFailure> LoadRows() {
        Statement select(db_.get(),
                         "SELECT key, kind, int_value, real_value, text_value FROM settings");
        if (!select.Ok()) return FailureFrom(db_.get(), select.PrepareResult(), "read");
        sqlite3_stmt* s = select.Get();
        int rc;
        while ((rc = select.Step()) == SQLITE_ROW) {
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return OpenFailure{true, "row without a text key"};
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            auto value = ReadValue(s);
            if (!value) return OpenFailure{true, "row \"" + key + "\" holds no valid value"};
            values_.LoadClean(key, std::move(*value));
        }
        if (rc != SQLITE_DONE) return FailureFrom(db_.get(), rc, "read");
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
        for (const Statement* s : {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteAll_}) {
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
    Statement begin_, commit_, rollback_, upsert_, deleteOne_, deleteAll_;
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

}  // namespace

std::unique_ptr<SettingsStore> OpenSqliteSettingsStore(const std::string& path) {
    const fs::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    const auto sides = ExistingSides(file);
    auto result = SqliteSettingsStore::Open(file);
    if (auto* store = std::get_if<0>(&result)) return std::move(*store);

    const OpenFailure failure = std::get<1>(std::move(result));
    if (!failure.damaged) {
        Log::Warn("Settings store " + path + " cannot be opened (" + failure.reason +
                  "); progress is kept in memory only");
        return MakeMemorySettingsStore();
    }

    const auto moved = MoveAside(file, sides);
    if (!moved) {
        Log::Warn("Settings store " + path + " is unreadable (" + failure.reason +
                  ") and could not be moved aside; progress is kept in memory only");
        return MakeMemorySettingsStore();
    }
    Log::Warn("Settings store " + path + " is unreadable (" + failure.reason + "); kept it as " +
              moved->string() + " and started from defaults");

    auto fresh = SqliteSettingsStore::Open(file);
    if (auto* store = std::get_if<0>(&fresh)) return std::move(*store);
    Log::Warn("Settings store " + path + " cannot be created (" + std::get<1>(fresh).reason +
              "); progress is kept in memory only");
    return MakeMemorySettingsStore();
}

}  // namespace vt
