// Every game test process plays from a data folder of its own, so a save written by one test
// never reaches another, nor the player's real folder; resources come from this build's assets.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"

namespace {

class GameTestEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lilyvault-game-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) FAIL() << "no temporary data folder";
        dataFolder_ = pattern;
        ASSERT_TRUE(engine::SetDataFolder(dataFolder_));
        ASSERT_TRUE(engine::SetAssetsFolder(LILY_ASSETS_DIR));
    }
    void TearDown() override {
        std::error_code ignored;
        if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ignored);
    }

private:
    std::string dataFolder_;
};

const auto* const registered =
    ::testing::AddGlobalTestEnvironment(std::make_unique<GameTestEnvironment>().release());

}  // namespace
