// The services package's shared state: reachability, the advertisements-removed switch kept in
// the settings store, the provider table, the events the providers raise and the queue that
// brings worker threads' reports to the main thread.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "engine/services/HouseStoreProvider.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/ScriptedStoreProvider.h"
#include "engine/services/ServiceEvent.h"
#include "engine/services/Services.h"
#include "tests/engine/services/ServiceRequests.h"
#include "tests/support/LogCapture.h"

namespace {

using servicestest::Request;

// These tests cover the process-wide state behind engine::Services and the event and queue types
// that carry reports from the providers. The network override, the main settings store and the
// installed providers outlive a single test, so the tests that change them put them back or
// uninstall them at the end. InstallServices picks a provider from a table by name, and
// UninstallServices takes it away. ServiceEvent::Raise calls the handlers at once, while Post
// leaves the call for the main thread's queue, which a frame of a runtime with the services
// installed flushes.
TEST(Services, ReachabilityAnswersAndCanBeFixed) {
    const bool system = engine::IsNetworkReachable();  // whatever this machine has; no crash
    EXPECT_EQ(engine::Services::NetworkReachable(), system);
    engine::Services::SetNetworkOverride(false);
    EXPECT_FALSE(engine::Services::NetworkReachable());
    engine::Services::SetNetworkOverride(true);
    EXPECT_TRUE(engine::Services::NetworkReachable());
    // nullopt lifts the override, so the machine's own answer counts again. A fixed value left
    // here would carry over into later tests in the same process.
    engine::Services::SetNetworkOverride(std::nullopt);
    EXPECT_EQ(engine::Services::NetworkReachable(), system);
}

TEST(Services, AdsRemovedIsSavedInTheSettingsFile) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "lilyvault-services-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why folder is not const and is
    // passed through data().
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string file = folder + "/settings.txt";

    engine::SettingsStore::SetMain(engine::SettingsStore::Open(file));
    EXPECT_FALSE(engine::Services::AdsRemoved()) << "a fresh store has advertisements";
    // No save is called after this. The second Open below is evaluated before SetMain replaces the
    // store, so the flag must be in the file by then; writing it when the old store is destroyed
    // would be too late.
    engine::Services::SetAdsRemoved(true);
    EXPECT_TRUE(engine::Services::AdsRemoved());

    // The next run reads it back from the file.
    engine::SettingsStore::SetMain(engine::SettingsStore::Open(file));
    EXPECT_TRUE(engine::Services::AdsRemoved());
    EXPECT_EQ(engine::SettingsStore::Main().GetInt(engine::ADS_REMOVED_KEY), 1);

    // The store over the file is replaced before its folder is deleted, so later tests do not use
    // a settings file that is gone.
    engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
    std::filesystem::remove_all(folder);
}

TEST(Services, InstallChoosesTheProviderFromTheTableAndNeverADoubleByDefault) {
    // Scripted providers serve only when named; the first of the others is the default.
    const auto table = engine::AdProviders();
    // Both table[0] and subspan(1) need at least one entry, so an empty table ends the test here.
    ASSERT_FALSE(table.empty());
    EXPECT_STREQ(table[0].name, "house");
    EXPECT_FALSE(table[0].demandOnly);
    for (const auto& entry : table.subspan(1)) {
        EXPECT_TRUE(engine::ScriptedAdOutcomeFromName(entry.name)) << entry.name;
        EXPECT_TRUE(entry.demandOnly) << entry.name;
    }

    struct Case {
        const char* asked;
        // The value InstallServices must return. It is false for a name the table lacks, although
        // the default provider is installed all the same.
        bool known;
        const char* network;                               // of the provider installed
        std::optional<engine::ScriptedAdOutcome> outcome;  // when scripted
        bool networkFixed;
    };
    // An empty name takes the default without an error. \"Ready-Skip\" differs from a real entry
    // only in its capitals, so names are matched exactly: it gets the house provider, a false
    // result and one logged error.
    const Case cases[] = {
        {"", true, "house", std::nullopt, false},
        {"house", true, "house", std::nullopt, false},
        {"ready-skip", true, "scripted", engine::ScriptedAdOutcome::ReadySkip, true},
        {"not-ready", true, "scripted", engine::ScriptedAdOutcome::NotReady, true},
        {"Ready-Skip", false, "house", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("asked for '") + c.asked + "'");
        engine::Runtime runtime;
        testsupport::LogCapture errors(engine::LogLevel::Error);
        EXPECT_EQ(engine::InstallServices(runtime, Request(c.asked, "/no/assets")), c.known);
        ASSERT_TRUE(engine::Services::HasAds());
        // Casting the address gives null for a provider of another type, where casting the
        // reference would throw std::bad_cast.
        auto* scripted = dynamic_cast<engine::ScriptedAdProvider*>(&engine::Services::Ads());
        EXPECT_EQ(scripted ? "scripted" : "house", std::string(c.network));
        if (scripted && c.outcome) {
            EXPECT_EQ(scripted->outcome, *c.outcome);
        }
        // Checked for the scripted rows only, since with the house provider the answer depends on
        // the machine.
        if (c.networkFixed) {
            EXPECT_TRUE(engine::Services::NetworkReachable()) << "the script decides";
        }
        EXPECT_EQ(errors.Count("Ready-Skip"), c.known ? 0 : 1) << errors.Joined();
        // Uninstalled while the runtime still exists, and so that the next row starts with no
        // provider.
        engine::UninstallServices(runtime);
        EXPECT_FALSE(engine::Services::HasAds());
    }
}

TEST(Services, TheStoreIsChosenFromItsOwnTableAndNeverADoubleByDefault) {
    const auto table = engine::StoreProviders();
    ASSERT_FALSE(table.empty());
    EXPECT_STREQ(table[0].name, "house");
    EXPECT_FALSE(table[0].demandOnly);
    for (const auto& entry : table.subspan(1)) {
        EXPECT_TRUE(engine::ScriptedStoreOutcomeFromName(entry.name)) << entry.name;
        EXPECT_TRUE(entry.demandOnly) << entry.name;
    }
    struct Case {
        const char* asked;
        bool known;
        std::optional<engine::ScriptedStoreOutcome> outcome;  // empty: the house store
    };
    const Case cases[] = {
        {"", true, std::nullopt},
        {"house", true, std::nullopt},
        {"cancel", true, engine::ScriptedStoreOutcome::Cancel},
        {"restore-no-ads", true, engine::ScriptedStoreOutcome::RestoreNoAds},
        {"Succeed", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("asked for '") + c.asked + "'");
        engine::Runtime runtime;
        testsupport::LogCapture errors(engine::LogLevel::Error);
        // The advertisements stay on their default here, so only the store's name can make the
        // result false.
        EXPECT_EQ(engine::InstallServices(runtime, Request("", "/no/assets", c.asked)), c.known);
        ASSERT_TRUE(engine::Services::HasStore());
        auto* scripted = dynamic_cast<engine::ScriptedStoreProvider*>(&engine::Services::Store());
        auto* house = dynamic_cast<engine::HouseStoreProvider*>(&engine::Services::Store());
        if (c.outcome) {
            // Has to stop the test on null, because the next line reads through the pointer.
            ASSERT_NE(scripted, nullptr);
            EXPECT_EQ(scripted->outcome, *c.outcome);
        } else {
            EXPECT_NE(house, nullptr);
        }
        EXPECT_EQ(errors.Count("no provider named 'Succeed'"), c.known ? 0 : 1) << errors.Joined();
        engine::UninstallServices(runtime);
        EXPECT_FALSE(engine::Services::HasStore());
    }
}

TEST(Services, AdvertisementsAskedForBeforeInstallingAreAMistakeThatFailsLoudly) {
    // Makes sure there is no provider, whatever tests ran before this one in the process.
    engine::Services::SetAds(nullptr);
#ifdef NDEBUG
    testsupport::LogCapture errors(engine::LogLevel::Error);
    // With NDEBUG defined, Ads() still returns a usable provider, one that accepts calls but never
    // has an advertisement ready.
    engine::AdProvider& none = engine::Services::Ads();
    none.LoadRewarded();
    EXPECT_FALSE(none.IsRewardedReady()) << "nothing to offer, no scripted stand-in";
    engine::Services::Ads();
    // At most one line rather than exactly one: the error is logged once in a process, and an
    // earlier call may already have used it up.
    EXPECT_LE(errors.lines.size(), 1u) << "said once a run: " << errors.Joined();
#else
    // EXPECT_DEATH makes the call in a child process and looks for the text in what it writes to
    // stderr, so the test program itself lives on.
    EXPECT_DEATH(engine::Services::Ads(), "before InstallServices");
#endif
}

TEST(ServiceEvent, SubscriptionsEndThemselvesAndOutliveTheirEvent) {
    std::string calls;
    auto event = std::make_unique<engine::ServiceEvent<int>>();
    // The returned Subscription has to be kept in a variable, since its destruction ends the
    // subscription, as the scoped one below shows.
    engine::Subscription kept =
        event->Subscribe([&](int v) { calls.append("k").append(std::to_string(v)); });
    {
        engine::Subscription scoped =
            event->Subscribe([&](int v) { calls.append("s").append(std::to_string(v)); });
        event->Raise(1);
    }
    event->Raise(2);
    EXPECT_EQ(calls, "k1s1k2") << "the scoped one ended with its scope";
    EXPECT_EQ(event->Count(), 1u);

    // Moving hands the subscription over, so only one object can end it and destroying kept has no
    // effect on moved.
    engine::Subscription moved = std::move(kept);
    EXPECT_FALSE(kept.Active());
    EXPECT_TRUE(moved.Active());
    event.reset();  // the provider goes first
    EXPECT_FALSE(moved.Active());
    moved.End();  // harmless
}

TEST(ServiceEvent, HandlersEndedDuringARaiseAreNotCalled) {
    engine::ServiceEvent<int> event;
    std::string calls;
    // Declared ahead of first because its handler captures both by reference and changes them
    // while the event is being raised.
    engine::Subscription second, third;
    engine::Subscription first = event.Subscribe([&](int v) {
        calls.append("a").append(std::to_string(v));
        second.End();
        third = event.Subscribe([&](int w) { calls.append("c").append(std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { calls.append("b").append(std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(calls, "a1") << "b was ended, c joined after the raise began";

    calls.clear();
    // Were the first handler still subscribed, the second Raise would run it again, add \"a2\" to
    // the text and replace third with a new subscription.
    first.End();
    event.Raise(2);
    EXPECT_EQ(calls, "c2");
}

TEST(ServiceEvent, ReportsPostedFromAWorkerThreadAreRaisedOnTheMainThreadAtTheFlush) {
    engine::MainThreadQueue::Main().Flush();  // nothing left from elsewhere
    // The string is taken by const reference, so this event also shows that Post stores a value of
    // its own and not a reference to the worker's temporary.
    engine::ServiceEvent<int, const std::string&> report;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> seen;
    bool offMain = false;
    engine::Subscription subscription = report.Subscribe([&](int n, const std::string& what) {
        // Once true it stays true, so a single call on another thread among the 200 is enough to
        // fail the check below.
        offMain = offMain || std::this_thread::get_id() != main;
        seen.push_back(std::to_string(n) + " " + what);
    });
    auto gone = std::make_unique<engine::ServiceEvent<int>>();
    int goneCalls = 0;
    engine::Subscription toGone = gone->Subscribe([&](int) { ++goneCalls; });

    constexpr int REPORTS = 200;
    std::thread worker([&] {
        for (int i = 0; i < REPORTS; ++i)
            report.Post(i, i % 2 ? "odd" : "even");  // a temporary: copied when posted
        gone->Post(1);
    });
    // Joining first ensures that every report is queued before the checks, and that the worker has
    // finished with gone before it is destroyed.
    worker.join();
    EXPECT_TRUE(seen.empty()) << "nothing is raised before the frame flushes";
    gone.reset();  // an event gone before the flush raises nothing

    // The frame loop's module flushes once a frame.
    engine::Runtime runtime;
    ASSERT_TRUE(engine::InstallServices(runtime, Request("ready-complete", "")));
    // One frame is enough for all 200 reports. The last has i = 199, and 199 % 2 is 1, which gives
    // \"199 odd\".
    runtime.Frame(1.0f / 60.0f);
    engine::UninstallServices(runtime);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(REPORTS));
    EXPECT_EQ(seen.front(), "0 even");
    EXPECT_EQ(seen.back(), std::to_string(REPORTS - 1) + " odd") << "in the order posted";
    EXPECT_FALSE(offMain);
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(engine::MainThreadQueue::Main().Pending(), 0u);
}

TEST(MainThreadQueue, WorkPostedWhileFlushingWaitsForTheNextFlush) {
    engine::MainThreadQueue queue;
    std::string order;
    queue.Post([&] {
        order += "a";
        queue.Post([&] { order += "c"; });
    });
    queue.Post([&] { order += "b"; });
    // The first flush runs the two pieces of work queued before it, and \"c\", posted by the first
    // of them, stays for the second flush. Work that keeps posting itself therefore cannot hold a
    // flush up for ever.
    EXPECT_EQ(queue.Flush(), 2u);
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(queue.Flush(), 1u);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(queue.Flush(), 0u);
}

}  // namespace
