/*
 * Swaps in a sink that collects log lines, logs through it, and puts the previous sink back before
 * comparing. The sink and the level are shared by the whole program, so a test has to restore
 * whichever of them it changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

TEST(Log, SinkReceivesFormattedLinesAndLevelFilters) {
    std::vector<std::string> lines;
    // SetLogSink hands back the sink it replaces. The lambda holds lines by reference, so the old
    // sink must be back before lines goes out of scope.
    auto previous = engine::SetLogSink(
        [&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    engine::LogError("archive %s: %d", "respack/data", 3);
    engine::SetLogLevel(engine::LogLevel::Warning);
    engine::LogInfo("dropped");
    engine::SetLogLevel(engine::LogLevel::Info);
    engine::SetLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "archive respack/data: 3");
}

TEST(Log, ControlCharactersFromFilesReachTheTerminalEscaped) {
    struct Case {
        const char* what;
        std::string text;  // as it came from a file
        std::string logged;
    };
    // The CSI literal is split because a hex escape takes every hex digit that follows, so \x9b2
    // would be read as one oversized character.
    const std::vector<Case> cases = {
        {"terminal title", "\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
        {"clear screen", "a\x1b[2Jb", "a\\x1B[2Jb"},
        {"line breaks and tabs", "one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
        {"delete", "x\x7fy", "x\\x7Fy"},
        {"C1 control (CSI) in UTF-8",
         "\xc2\x9b"
         "2J",
         "\\xC2\\x9B2J"},
        {"bytes that are not UTF-8", "\xff\xc3(", "\\xFF\\xC3("},
        {"text in any language stays", "개구리 grün 🐸", "개구리 grün 🐸"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        auto previous = engine::SetLogSink(
            [&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
        engine::LogError("asset '%s'", c.text.c_str());
        engine::SetLogSink(previous);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0], "asset '" + c.logged + "'") << c.what;
    }
}
