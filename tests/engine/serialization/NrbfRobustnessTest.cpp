// Real files cut short and damaged at random: every input ends in a graph or a clean error, and
// every graph the reader accepts can be written and read back unchanged.

#include <gtest/gtest.h>

#include <random>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/NrbfBytes.h"

namespace nrbf = engine::nrbf;

namespace {

const char* const REAL_FILES[] = {"player5.nrbf", "kitchen.nrbf"};

// A graph the reader accepted must survive a write and a second read, and the writer's output
// must be a fixed point.
void ExpectRoundTrip(const nrbf::Graph& graph, const std::string& what) {
    std::string error;
    const auto written = nrbf::Write(graph, error);
    ASSERT_TRUE(written.has_value()) << what << ": " << error;
    const auto again = nrbf::Read(*written, error);
    ASSERT_TRUE(again.has_value()) << what << ": " << error;
    const auto rewritten = nrbf::Write(*again, error);
    ASSERT_TRUE(rewritten.has_value()) << what << ": " << error;
    EXPECT_EQ(*rewritten, *written) << what;
}

TEST(NrbfRobustness, EveryTruncationOfARealFileIsACleanError) {
    for (const char* name : REAL_FILES) {
        const std::vector<std::uint8_t> bytes = nrbftest::Fixture(name);
        ASSERT_FALSE(bytes.empty()) << name;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + length);
            std::string error;
            EXPECT_FALSE(nrbf::Read(cut, error).has_value()) << name << " cut at " << length;
            EXPECT_FALSE(error.empty()) << name << " cut at " << length;
        }
    }
}

TEST(NrbfRobustness, SeededMutationsEndInAGraphOrACleanError) {
    std::mt19937 random(20240229);
    int accepted = 0;
    int refused = 0;
    for (const char* name : REAL_FILES) {
        const std::vector<std::uint8_t> original = nrbftest::Fixture(name);
        ASSERT_FALSE(original.empty()) << name;
        for (int round = 0; round < 2000; ++round) {
            std::vector<std::uint8_t> bytes = original;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits && !bytes.empty(); ++e) {
                const std::size_t at = random() % bytes.size();
                switch (random() % 5) {
                    case 0:
                        bytes[at] = static_cast<std::uint8_t>(random());
                        break;
                    case 1:
                        bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                        break;
                    case 2:
                        bytes.insert(bytes.begin() + at, static_cast<std::uint8_t>(random()));
                        break;
                    case 3:
                        bytes.erase(bytes.begin() + at);
                        break;
                    // Counts and lengths are where readers go wrong: make one huge or negative.
                    case 4:
                        bytes[at] = (random() % 2) ? 0xFF : 0x7F;
                        break;
                }
            }
            const std::string what = std::string(name) + " mutation " + std::to_string(round);
            std::string error;
            const std::optional<nrbf::Graph> graph = nrbf::Read(bytes, error);
            if (graph) {
                ++accepted;
                ExpectRoundTrip(*graph, what);
            } else {
                ++refused;
                EXPECT_FALSE(error.empty()) << what;
            }
        }
    }
    // Both outcomes must occur, or the mutations test nothing.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
    std::printf("mutations: %d read, %d refused\n", accepted, refused);
}

}  // namespace
