#pragma once
// The journal the game's SQLite files run with. WAL on the desktop. The
// browser keeps each file in IndexedDB and writes it back whole after a commit,
// so there a rollback journal keeps a save to the one file; a WAL file (a save
// brought from the desktop) is turned into one when it is opened.
namespace vt::engine {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kJournalMode = "delete";
inline constexpr const char* kJournalModePragma = "PRAGMA journal_mode=DELETE";
#else
inline constexpr const char* kJournalMode = "wal";
inline constexpr const char* kJournalModePragma = "PRAGMA journal_mode=WAL";
#endif

}  // namespace vt::engine
