// The services package's shared state: reachability, the advertisements-removed switch kept in
// the settings store, and the event lists the providers raise.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/SettingsStore.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/ServiceEvent.h"
#include "engine/services/Services.h"

namespace {

TEST(Services, ReachabilityAnswersAndCanBeFixed) {
    const bool system = engine::IsNetworkReachable();  // whatever this machine has; no crash
    EXPECT_EQ(engine::Services::NetworkReachable(), system);
    engine::Services::SetNetworkOverride(false);
    EXPECT_FALSE(engine::Services::NetworkReachable());
    engine::Services::SetNetworkOverride(true);
    EXPECT_TRUE(engine::Services::NetworkReachable());
    engine::Services::SetNetworkOverride(std::nullopt);
    EXPECT_EQ(engine::Services::NetworkReachable(), system);
}

TEST(Services, AdsRemovedIsSavedInTheSettingsFile) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "lilyvault-services-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string file = folder + "/settings.txt";

    engine::SettingsStore::SetMain(engine::SettingsStore::Open(file));
    EXPECT_FALSE(engine::Services::AdsRemoved()) << "a fresh store has advertisements";
    engine::Services::SetAdsRemoved(true);
    EXPECT_TRUE(engine::Services::AdsRemoved());

    // The next run reads it back from the file.
    engine::SettingsStore::SetMain(engine::SettingsStore::Open(file));
    EXPECT_TRUE(engine::Services::AdsRemoved());
    EXPECT_EQ(engine::SettingsStore::Main().GetInt(engine::ADS_REMOVED_KEY), 1);

    engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
    std::filesystem::remove_all(folder);
}

TEST(Services, DefaultProviderIsScriptedAndReplaceable) {
    engine::Services::SetAds(nullptr);
    auto* scripted = dynamic_cast<engine::ScriptedAdProvider*>(&engine::Services::Ads());
    ASSERT_NE(scripted, nullptr);
    EXPECT_EQ(scripted->outcome, engine::ScriptedAdOutcome::ReadyComplete);

    auto skip = std::make_unique<engine::ScriptedAdProvider>(engine::ScriptedAdOutcome::ReadySkip);
    engine::AdProvider* installed = skip.get();
    engine::Services::SetAds(std::move(skip));
    EXPECT_EQ(&engine::Services::Ads(), installed);
    engine::Services::SetAds(nullptr);
}

TEST(ServiceEvent, HandlersRemovedDuringARaiseAreNotCalled) {
    engine::ServiceEvent<int> event;
    std::string calls;
    engine::EventToken second = 0;
    const engine::EventToken first = event.Subscribe([&](int v) {
        calls.append("a").append(std::to_string(v));
        event.Unsubscribe(second);
        event.Subscribe([&](int w) { calls.append("c").append(std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { calls.append("b").append(std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(calls, "a1") << "b was removed, c joined after the raise began";

    calls.clear();
    event.Unsubscribe(first);
    event.Raise(2);
    EXPECT_EQ(calls, "c2");

    // A token from another event removes nothing here.
    engine::ServiceEvent<int> other;
    other.Unsubscribe(other.Subscribe([](int) {}) + 0);
    event.Unsubscribe(first);
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
