#pragma once
// One-line log messages with a level. Everything the engine reports for content and run-time
// failures goes through here, so tests can capture it and headless runs keep stdout clean.

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where messages go (standard error by default); an empty function restores it.
// Returns the previous sink so tests can restore it.
using LogSink = std::function<void(LogLevel, const std::string&)>;
LogSink SetLogSink(LogSink sink);

// Messages below this level are dropped (Info by default).
void SetLogLevel(LogLevel minimum);

}  // namespace engine
