// Every game test process plays from a data folder of its own, so a save written by one test
// never reaches another, nor the player's real folder; resources come from this build's assets.
// Each test starts with the scripted advertisements (every one loads and is watched to the end)
// unless it installs a provider of its own: game tests never wait on the house panel. Analytics,
// push messages, notifications and the web view are the scripted ones too.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/ScriptedStoreProvider.h"
#include "engine/services/Services.h"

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

// Scripted advertisements, a scripted store (the shipped catalogue, orders kept in memory) and
// the scripted analytics, push messages, notifications and web view.
class ScriptedServicesForEveryTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::Services::SetAds(std::make_unique<engine::ScriptedAdProvider>());
        engine::Services::SetStore(std::make_unique<engine::ScriptedStoreProvider>(
            engine::ScriptedStoreOutcome::Succeed,
            engine::LoadStoreCatalogue(LILY_ASSETS_DIR, nullptr)));
        engine::Services::SetScriptedMessaging();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::Services::SetAds(nullptr);
        engine::Services::SetStore(nullptr);
        engine::Services::SetScriptedMessaging();
    }
};

const auto* const registered =
    ::testing::AddGlobalTestEnvironment(std::make_unique<GameTestEnvironment>().release());
const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(
        std::make_unique<ScriptedServicesForEveryTest>().release());
    return true;
}();

}  // namespace
