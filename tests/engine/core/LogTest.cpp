/*
 * Checks that a log sink receives messages already formatted, and that lines below the current
 * level never reach it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

TEST(Log, SinkReceivesFormattedLinesAndLevelFilters) {
    std::vector<std::string> lines;
    auto previous = engine::SetLogSink(
        [&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    engine::LogError("archive %s: %d", "respack/data", 3);
    engine::SetLogLevel(engine::LogLevel::Warning);
    engine::LogInfo("dropped");
    engine::SetLogLevel(engine::LogLevel::Info);
    // Put back before the ASSERT, whose early return would otherwise leave the sink holding a
    // reference to a dead vector.
    engine::SetLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "archive respack/data: 3");
}
