#pragma once
// Collects the engine's log lines for as long as it lives, for tests that check what was
// reported (and that nothing else was).

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class LogCapture {
public:
    // Lines below `minimum` are not kept.
    explicit LogCapture(engine::LogLevel minimum = engine::LogLevel::Info)
        : previous_(engine::SetLogSink([this, minimum](engine::LogLevel level,
                                                       const std::string& line) {
              if (level >= minimum) lines.push_back(line);
          })) {}
    ~LogCapture() { engine::SetLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // How many lines contain `text`.
    int Count(const std::string& text) const {
        int count = 0;
        for (const auto& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    std::string Joined() const {
        std::string out;
        for (const auto& line : lines) out.append(line).append("\n");
        return out;
    }

    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

}  // namespace testsupport
