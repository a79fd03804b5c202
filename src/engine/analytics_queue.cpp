/*
 * Keeps analytics events as rows of a SQLite table and hands them back in the order they were
 * added. The constructor settles on one database, trying the given path, then a fresh file at that
 * path, then memory, and later calls share that connection. Append pairs an insert with a trim in
 * one transaction, so the row count and the cap change together. Events only reads.
 */
#include "engine/analytics_queue.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/sqlite_journal.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace vt::engine {
namespace {
struct Statement {
    // The member initialisers run before this body, so a failed prepare leaves stmt null, and
    // sqlite3_finalize accepts null.
    Statement(sqlite3* db, const char* sql) { ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
};

// A file that is not a queue is kept beside the fresh one, with its journals.
bool MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(Clock::UtcNow().time_since_epoch()).count();
    const std::string target = path + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return false;
    // SQLite looks for these names next to the database, so side files left behind would be taken
    // for the fresh file's own. Only the rename of the main file decides the result.
    for (const char* side : {"-wal", "-shm"}) {
        if (fs::exists(path + side, ec)) fs::rename(path + side, target + side, ec);
    }
    return true;
}

std::string Text(sqlite3_stmt* stmt, int column) {
    // A NULL column yields a null pointer, which std::string cannot be built from. The text is
    // copied because SQLite may free it on the next step.
    const auto* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}
}  // namespace

// A cap of 0 would make the trim in Append delete the event just inserted, so at least one row is
// kept.
AnalyticsQueue::AnalyticsQueue(const std::string& path, int cap) : cap_(std::max(1, cap)) {
    if (path.empty()) {
        Open(":memory:");
        return;
    }
    if (Open(path)) return;
    // The connection has to be closed before the file is renamed; some platforms refuse to move an
    // open file.
    db_.reset();
    if (MoveAside(path) && Open(path)) {
        Log::Warn("analytics queue: the file was damaged; kept it beside a fresh queue");
        return;
    }
    Log::Warn("analytics queue: the file could not be opened; events stay in memory");
    Open(":memory:");
}

bool AnalyticsQueue::Open(const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually returns a handle even when opening fails, and it still needs closing, so db_
    // takes it before rc is checked.
    db_.reset(raw);
    if (rc != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_.get(), 2000);
    // Full sync: a committed event survives the process being killed.
    return Exec(engine::kJournalModePragma) && Exec("PRAGMA synchronous=FULL") &&
           Exec("CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, service TEXT NOT NULL, "
                "name TEXT NOT NULL, time_ms INTEGER NOT NULL)");
}

bool AnalyticsQueue::Exec(const char* sql) const {
    return db_ && sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void AnalyticsQueue::Append(const std::string& service, const std::string& name, std::int64_t unixMillis) {
    // IMMEDIATE takes the write lock at once, so a database locked by another connection fails
    // here, after the busy timeout, and not halfway through.
    if (!Exec("BEGIN IMMEDIATE")) {
        Log::Warn("analytics queue: could not start a transaction; the event is dropped");
        return;
    }
    Statement insert(db_.get(), "INSERT INTO events (service, name, time_ms) VALUES (?1, ?2, ?3)");
    // The subquery finds the newest row beyond the cap: with a cap of 3 and ids 5 to 8, offset 3
    // gives 5, and that row goes. With no more rows than the cap it gives NULL, which matches
    // nothing.
    Statement trim(db_.get(),
                   "DELETE FROM events WHERE id <= (SELECT id FROM events ORDER BY id DESC LIMIT 1 OFFSET ?1)");
    bool ok = insert.ok && trim.ok;
    if (ok) {
        sqlite3_bind_text(insert.stmt, 1, service.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.stmt, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert.stmt, 3, unixMillis);
        sqlite3_bind_int(trim.stmt, 1, cap_);
        // The insert must run first so that the trim counts the new row.
        ok = sqlite3_step(insert.stmt) == SQLITE_DONE && sqlite3_step(trim.stmt) == SQLITE_DONE;
    }
    if (!ok || !Exec("COMMIT")) {
        // Undoes an insert whose trim failed, and closes a transaction left open by a failed
        // commit, which would make the next BEGIN fail.
        Exec("ROLLBACK");
        Log::Warn("analytics queue: an event could not be written");
    }
}

std::vector<QueuedAnalyticsEvent> AnalyticsQueue::Events() const {
    std::vector<QueuedAnalyticsEvent> out;
    Statement select(db_.get(), "SELECT id, service, name, time_ms FROM events ORDER BY id");
    if (!select.ok) return out;
    while (sqlite3_step(select.stmt) == SQLITE_ROW) {
        out.push_back({sqlite3_column_int64(select.stmt, 0), Text(select.stmt, 1), Text(select.stmt, 2),
                       sqlite3_column_int64(select.stmt, 3)});
    }
    return out;
}

}  // namespace vt::engine
