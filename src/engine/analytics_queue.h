#pragma once
// The analytics services' local queue: a SQLite file beside the save, each event
// appended in its own transaction, capped in size with the oldest dropped first,
// so what was logged survives a crash and never grows without bound.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/simulated_services.h"

namespace vt::engine {

class AnalyticsQueue {
public:
    // An empty path, or a file that cannot be opened, keeps the queue in memory.
    AnalyticsQueue(const std::string& path, int cap);

    void Append(const std::string& service, const std::string& name, std::int64_t unixMillis);
    std::vector<QueuedAnalyticsEvent> Events() const;

private:
    bool Open(const std::string& path);
    bool Exec(const char* sql) const;

    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
    int cap_;
};

}  // namespace vt::engine
