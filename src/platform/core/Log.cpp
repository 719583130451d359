/*
 * Funnels each log call through Write, which echoes the line to stderr if asked, then stores it in
 * a bounded queue. One static instance holds the queue and settings, and its mutex guards them
 * all. Readers get copies, so they can iterate without the lock.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace fi {

// Built on the first call, thread-safely, so other statics' constructors can log too.
Log& Log::Sink() {
    static Log sink;
    return sink;
}

void Log::Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
void Log::Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
void Log::Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

void Log::Write(LogLevel level, std::string text) {
    Log& sink = Sink();
    std::lock_guard lock(sink.mutex_);
    // Relies on the enumerators' order: from Warning, Info is skipped and Error passes.
    if (sink.echoToStderr_ && level >= sink.echoFrom_) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    }
    // With capacity 0 the loop below would pop from an empty deque, since 0 >= 0 holds.
    if (sink.capacity_ == 0) return;
    while (sink.lines_.size() >= sink.capacity_) sink.lines_.pop_front();
    sink.lines_.push_back(LogLine{level, std::move(text)});
}

std::vector<LogLine> Log::Lines() {
    Log& sink = Sink();
    std::lock_guard lock(sink.mutex_);
    return {sink.lines_.begin(), sink.lines_.end()};
}

std::vector<std::string> Log::Texts() {
    Log& sink = Sink();
    std::lock_guard lock(sink.mutex_);
    std::vector<std::string> texts;
    texts.reserve(sink.lines_.size());
    for (const LogLine& line : sink.lines_) texts.push_back(line.text);
    return texts;
}

void Log::Clear() {
    Log& sink = Sink();
    std::lock_guard lock(sink.mutex_);
    sink.lines_.clear();
}

void Log::SetEchoToStderr(bool echo, LogLevel from) {
    Log& sink = Sink();
    std::lock_guard lock(sink.mutex_);
    sink.echoToStderr_ = echo;
    sink.echoFrom_ = from;
}

bool Log::EchoToStderr() {
    Log& sink = Sink();
    std::lock_guard lock(sink.mutex_);
    return sink.echoToStderr_;
}

void Log::SetCapacity(std::size_t lines) {
    Log& sink = Sink();
    std::lock_guard lock(sink.mutex_);
    // Capacity 3 with 5 lines held drops the oldest two.
    sink.capacity_ = lines;
    while (sink.lines_.size() > sink.capacity_) sink.lines_.pop_front();
}

// Takes no lock, as Write calls it while holding the non-recursive mutex.
const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace fi
