#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace fi {

enum class LogLevel { Info, Warning, Error };

/// One line of the game's log with the level it was written at.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;

    bool operator==(const LogLine&) const = default;
};

/// The game's one log sink. Lines are kept in memory (newest last, oldest dropped past the capacity) so
/// tests and the headless runner can read them; front ends may also echo them to stderr.
class Log {
public:
    static void Info(std::string text);
    static void Warning(std::string text);
    static void Error(std::string text);
    static void Write(LogLevel level, std::string text);

    /// A copy of the kept lines, oldest first.
    static std::vector<LogLine> Lines();
    /// Only the texts of the kept lines, oldest first.
    static std::vector<std::string> Texts();
    static void Clear();

    /// Echo every new line at `from` or above to stderr as "[level] text" (off until a front end turns it
    /// on; the headless runner echoes only warnings and errors, so its own output stays the report).
    static void SetEchoToStderr(bool echo, LogLevel from = LogLevel::Info);
    static bool EchoToStderr();

    /// How many lines are kept; older ones are dropped first.
    static void SetCapacity(std::size_t lines);
    static constexpr std::size_t kDefaultCapacity = 100000;

    static const char* LevelName(LogLevel level);

private:
    static Log& Sink();

    std::mutex mutex_;
    std::deque<LogLine> lines_;
    std::size_t capacity_ = kDefaultCapacity;
    bool echoToStderr_ = false;
    LogLevel echoFrom_ = LogLevel::Info;
};

}  // namespace fi
