/*
 * Formats printf-style messages, escapes them and hands each to the installed sink or, without
 * one, to standard error. The public log functions differ only in the level they pass to Write,
 * which filters before formatting. Sink and minimum level are function-local statics, built on
 * first use, so even static initialisers elsewhere can log.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "engine/core/Utf8.h"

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

// Messages carry names and text from files (asset names, script lines, paths): a control
// character or a C1 code among them could retitle or clear the terminal. Those, and bytes that
// are not UTF-8, become visible escapes, so every message stays one harmless line.
std::string Escaped(std::string_view text) {
    static const char* const HEX = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        std::size_t length = Utf8SequenceLength(text);
        // U+0080 to U+009F encode as C2 80 to C2 9F, so C2 9B comes out as \xC2\x9B. Testing the
        // length first ensures text[1] exists.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F || length == 0 || c1) {
            // Length 0 marks a malformed byte; counting it as one keeps the loop advancing.
            if (length == 0) length = 1;
            for (std::size_t i = 0; i < length; ++i) {
                const unsigned char b = static_cast<unsigned char>(text[i]);
                out += "\\x";
                out += HEX[b >> 4];
                out += HEX[b & 0xF];
            }
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

void Write(LogLevel level, const char* format, va_list args) {
    if (level < Minimum()) return;
    // Holds 1023 characters; longer text is cut before escaping, so the final line can still be
    // longer.
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    const std::string line = Escaped(buffer);
    if (Sink()) {
        Sink()(level, line);
        return;
    }
    // Indexed by level, so the order must match LogLevel.
    static const char* const PREFIX[] = {"info", "warning", "error"};
    std::fprintf(stderr, "lilyvault: %s: %s\n", PREFIX[static_cast<int>(level)], line.c_str());
}

}  // namespace

// A macro because va_start must run in the variadic function itself; it relies on a parameter
// named format.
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
    // The moved-from sink is unspecified until the next line assigns it.
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void SetLogLevel(LogLevel minimum) {
    Minimum() = minimum;
}

}  // namespace engine
