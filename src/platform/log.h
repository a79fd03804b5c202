#pragma once
// The game's log wrapper. Everything goes to stderr (stdout belongs to the
// headless protocol). Tests can count warnings through WarningCount().
#include <string>

namespace vt {

class Log {
public:
    static void Debug(const std::string& message);
    static void Info(const std::string& message);
    static void Warn(const std::string& message);
    static void Error(const std::string& message);

    static int WarningCount();
    // Raises or lowers the threshold: 0 debug, 1 info, 2 warn, 3 error, 4 off.
    static void SetLevel(int level);
};

}  // namespace vt
