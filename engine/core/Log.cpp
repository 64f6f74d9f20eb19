/*
 * Formats a message into a stack buffer and passes it to the installed sink, or to standard error
 * when the sink is empty. The sink and threshold are function-local statics, built on first use.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

LogLevel& Minimum() {
    static LogLevel level = LogLevel::Info;
    return level;
}

void Write(LogLevel level, const char* format, va_list args) {
    if (level < Minimum()) return;
    // Longer messages are cut to 1023 characters.
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    if (Sink()) {
        Sink()(level, buffer);
        return;
    }
    // Indexed by the level's value, so the order must match LogLevel.
    static const char* const PREFIX[] = {"info", "warning", "error"};
    std::fprintf(stderr, "lilyvault: %s: %s\n", PREFIX[static_cast<int>(level)], buffer);
}

}  // namespace

// A macro because va_start must run in the variadic function itself.
#define LILY_LOG_BODY(level)    \
    va_list args;               \
    va_start(args, format);     \
    Write(level, format, args); \
    va_end(args)

void LogInfo(const char* format, ...) {
    LILY_LOG_BODY(LogLevel::Info);
}
void LogWarning(const char* format, ...) {
    LILY_LOG_BODY(LogLevel::Warning);
}
void LogError(const char* format, ...) {
    LILY_LOG_BODY(LogLevel::Error);
}

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void SetLogLevel(LogLevel minimum) {
    Minimum() = minimum;
}

}  // namespace engine
