// The services facade driven through the real frame loop with the scripted advertisements:
// the interstitial interval, rewarded outcomes, requests that never end, and paused time.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/Services.h"
#include "game/services/ExternalFunctions.h"
#include "game/services/InterstitialAdInterval.h"
#include "tests/engine/core/Probe.h"

namespace {

using Velkra::ExternalFunctions;
using Velkra::RewardAdResult;

// One step of the simulated clock, 0.02 s, so 50 frames make a second whatever the real time
// spent.
constexpr float FRAME = 1.0f / 50.0f;

// Turns an outcome into text, so that several answers can be joined and compared as one string and
// a failure prints names instead of numbers. The last return is reached by a value outside the
// three cases.
const char* ResultName(std::optional<RewardAdResult> result) {
    if (!result) return "none";
    switch (*result) {
        case RewardAdResult::Cancel:
            return "Cancel";
        case RewardAdResult::Skip:
            return "Skip";
        case RewardAdResult::Complete:
            return "Complete";
    }
    return "?";
}

// Runs the facade against scripted advertisements, with the network forced on and the clock
// stepped by hand. The constructor ends with one frame, so the facade has started before a test's
// first line; tests then make a request, step the frames and read the provider's counters or
// Results().
class Facade : public testing::Test {
protected:
    Facade() {
        engine::Time::Reset();
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        engine::Services::SetNetworkOverride(true);
        // Called while facade is still null, so the provider is in place when the facade starts
        // and no re-enable is needed.
        UseAds(engine::ScriptedAdOutcome::ReadyComplete);
        fixture.runtime.AddModule(module);
        engine::GameObject* object = engine::GameObject::Create("ExternalFunctions");
        facade = object->AddComponent<ExternalFunctions>();
        Frames(1);
    }
    ~Facade() override {
        // The module dies before the fixture, being declared after it, so the runtime has to let
        // go of it first. The other lines undo global state that would otherwise reach the next
        // test, such as a changed time scale.
        fixture.runtime.RemoveModule(module);
        engine::Services::SetNetworkOverride(std::nullopt);
        engine::Services::SetAds(nullptr);
        engine::Time::Reset();
    }

    // Before the facade subscribes, or with a re-enable after.
    engine::ScriptedAdProvider& UseAds(engine::ScriptedAdOutcome outcome) {
        auto provider = std::make_unique<engine::ScriptedAdProvider>(outcome);
        ads = provider.get();
        engine::Services::SetAds(std::move(provider));
        if (facade) {
            // Switching the component off and on makes the facade subscribe to the new provider;
            // without it the outcomes of that provider would not be heard.
            facade->SetEnabled(false);
            facade->SetEnabled(true);
        }
        return *ads;
    }
    void Frames(int count) { fixture.Frames(count, FRAME); }
    // Adding 0.5 rounds to the nearest frame: 0.9 / 0.02 may come out just under 45, and a plain
    // cast would then give 44.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }
    void Video() {
        // The handler appends instead of overwriting, so a request answered twice shows up as two
        // names.
        facade->ShowVideo([this](RewardAdResult r) { results.push_back(ResultName(r)); });
    }
    // Joins the answers with spaces in the order they came; an empty string means no answer yet.
    std::string Results() const {
        std::string out;
        for (const std::string& r : results)
            out.append(out.empty() ? "" : " ").append(r);
        return out;
    }

    enginetest::RuntimeFixture fixture;
    engine::ServicesModule module;
    engine::ScriptedAdProvider* ads = nullptr;
    ExternalFunctions* facade = nullptr;
    std::vector<std::string> results;
};

// One request of the interval, and what the waiting caller sees.
struct IntervalStep {
    bool online;
    // Also tells what CheckEndOfAd() has to say right after the request: false while an
    // advertisement is due, true at once when the request was just counted or ignored.
    bool shows;
};

TEST_F(Facade, InterstitialShownAtEveryThirdCountedRequest) {
    const IntervalStep steps[] = {
        {true, false},  {true, false},  {true, true},  // the third shows
        {false, false}, {false, false},                // offline: not counted
        {true, false},  {true, false},  {true, true},  // counting goes on from 0
        {true, false},
    };
    int shown = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        engine::Services::SetNetworkOverride(steps[i].online);
        facade->ShowInterstitial();
        // Read before any frame runs, so the facade has to be busy from the call itself, not from
        // the moment the advertisement appears.
        EXPECT_EQ(facade->CheckEndOfAd(), !steps[i].shows) << "request " << i + 1;
        Frames(3);
        EXPECT_TRUE(facade->CheckEndOfAd()) << "request " << i + 1 << " ended";
        if (steps[i].shows) ++shown;
        EXPECT_EQ(ads->interstitialShows, shown) << "request " << i + 1;
    }
}

TEST_F(Facade, CallerWaitsUntilTheInterstitialIsClosed) {
    ads->endDelaySeconds = 1.0f;
    // Fills the counter up to the limit, so the very next request shows instead of being counted.
    facade->_interstitialCounter = facade->InterstitialWaitCount;
    facade->ShowInterstitial();
    // 45 frames, short of the 50 that the advertisement stays; the 10 more below bring it to 1.1
    // s, past its end. The margins keep the check off the exact frame of closing.
    Seconds(0.9f);
    EXPECT_FALSE(facade->CheckEndOfAd());
    Seconds(0.2f);
    EXPECT_TRUE(facade->CheckEndOfAd());
    EXPECT_EQ(ads->interstitialLoads, 2) << "one to show, one for the next time";
}

TEST_F(Facade, RemovedAdvertisementsNeitherShowNorCount) {
    engine::Services::SetAdsRemoved(true);
    for (int i = 0; i < 5; ++i)
        facade->ShowInterstitial();
    // Requests made with advertisements removed leave no trace in the counter, and the caller has
    // nothing to wait for.
    EXPECT_EQ(facade->_interstitialCounter, 0);
    EXPECT_TRUE(facade->CheckEndOfAd());
    // Rewarded advertisements stay available.
    Video();
    Frames(3);
    EXPECT_EQ(Results(), "Complete");
}

TEST_F(Facade, FromStageElevenEveryRequestShows) {
    // The two calls take both sides of the border: at stage 10 two requests are counted and the
    // third shows, at 11 the count is 0 and none is skipped.
    SetInterstitialAdInterval(10);
    EXPECT_EQ(facade->InterstitialWaitCount, 2);
    SetInterstitialAdInterval(11);
    EXPECT_EQ(facade->InterstitialWaitCount, 0);
    for (int i = 1; i <= 3; ++i) {
        facade->ShowInterstitial();
        EXPECT_FALSE(facade->CheckEndOfAd()) << "request " << i;
        Frames(3);
        EXPECT_EQ(ads->interstitialShows, i);
    }
}

TEST_F(Facade, RewardedOutcomeReachesTheHandler) {
    struct Case {
        engine::ScriptedAdOutcome outcome;
        const char* result;
        int loadsAfter;  // a completed or skipped one asks for the next
    };
    const Case cases[] = {
        {engine::ScriptedAdOutcome::ReadyComplete, "Complete", 2},
        {engine::ScriptedAdOutcome::ReadySkip, "Skip", 2},
        {engine::ScriptedAdOutcome::Fail, "Cancel", 1},
        {engine::ScriptedAdOutcome::NotReady, "Cancel", 1},
    };
    for (const Case& c : cases) {
        const std::string name(engine::ScriptedAdOutcomeName(c.outcome));
        // A new provider for each case, so its load counter starts from zero and loadsAfter holds
        // for this request alone.
        UseAds(c.outcome);
        results.clear();
        Video();
        // Even a failing or unready provider answers in a later frame, not inside ShowVideo, so
        // the caller always sees a wait begin.
        EXPECT_FALSE(facade->CheckEndOfAd()) << name;
        Frames(5);
        EXPECT_EQ(Results(), c.result) << name;
        EXPECT_TRUE(facade->CheckEndOfAd()) << name;
        EXPECT_EQ(ads->rewardedLoads, c.loadsAfter) << name;
    }
}

// A store that takes the request and never has anything to show, and never says so.
class StuckAds final : public engine::AdProvider {
public:
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    void LoadRewarded() override {}
    bool IsRewardedReady() const override { return false; }
    void ShowRewarded() override {}
    bool IsShowing() const override { return false; }
    void ShowBanner(engine::BannerSize, engine::BannerPosition) override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    bool IsBannerVisible() const override { return false; }
};

TEST_F(Facade, RewardedThatNeverComesOnScreenIsCancelledAfterAMinuteOfRealTime) {
    engine::Services::SetAds(std::make_unique<StuckAds>());
    facade->SetEnabled(false);
    facade->SetEnabled(true);
    Video();
    // Measured in scaled time, the wait would last 20 times as long and the Cancel expected below
    // would not have come.
    engine::Time::timeScale = 0.05f;  // slow motion does not stretch the wait
    Seconds(ExternalFunctions::AD_GIVE_UP_SECONDS - 1.0f);
    EXPECT_EQ(Results(), "");
    facade->ShowInterstitial();  // busy: ignored, not counted
    // The handler is not even called with Cancel: Results() below holds a single Cancel, the one
    // of the first request.
    Video();                     // busy: dropped without an answer
    EXPECT_EQ(facade->_interstitialCounter, 0);
    // One second short of the limit plus 1.5 s ends half a second past it.
    Seconds(1.5f);
    EXPECT_EQ(Results(), "Cancel");
    EXPECT_TRUE(facade->CheckEndOfAd());
}

TEST_F(Facade, InterstitialThatNeverComesOnScreenReleasesTheWaitingCaller) {
    engine::Services::SetAds(std::make_unique<StuckAds>());
    facade->InterstitialWaitCount = 0;
    facade->ShowInterstitial();
    Seconds(ExternalFunctions::AD_GIVE_UP_SECONDS + 0.5f);
    EXPECT_TRUE(facade->CheckEndOfAd());
}

// The time on screen is the player's: a long video watched to the end and closed late still
// rewards, and one that stays up is waited for.
TEST_F(Facade, AdvertisementOnScreenIsWaitedForHoweverLong) {
    // The advertisement closes 30 s after the limit. The checks at 29 s and 31 s past it show that
    // the limit covers the wait for the screen, not the time on it.
    ads->endDelaySeconds = ExternalFunctions::AD_GIVE_UP_SECONDS + 30.0f;
    Video();
    Seconds(ExternalFunctions::AD_GIVE_UP_SECONDS + 29.0f);
    EXPECT_EQ(Results(), "");
    EXPECT_FALSE(facade->CheckEndOfAd());
    Seconds(2.0f);
    EXPECT_EQ(Results(), "Complete");

    // Swapped in after the first video has answered, so the facade is free to take the new
    // request.
    UseAds(engine::ScriptedAdOutcome::Never);
    results.clear();
    Video();
    Seconds(3 * ExternalFunctions::AD_GIVE_UP_SECONDS);
    EXPECT_EQ(Results(), "");
    EXPECT_FALSE(facade->CheckEndOfAd()) << "still on screen";
    EXPECT_EQ(ads->rewardedShows, 1);
}

TEST_F(Facade, RequestWhileTimeStandsStillStillShows) {
    engine::Time::timeScale = 0.0f;
    // Makes sure the request has to go through loading; that wait has to pass with a time scale of
    // 0, where scaled time does not move.
    ASSERT_FALSE(ads->IsRewardedReady());  // it has to be loaded first
    Video();
    Frames(3);
    EXPECT_EQ(ads->rewardedShows, 1);
    EXPECT_EQ(Results(), "Complete");

    // With a limit of 0 the first request shows, so no counting requests are needed before it.
    facade->InterstitialWaitCount = 0;
    facade->ShowInterstitial();
    Frames(3);
    EXPECT_EQ(ads->interstitialShows, 1);
    EXPECT_TRUE(facade->CheckEndOfAd());
}

TEST_F(Facade, HandlerHearsOneOutcomePerRequest) {
    ads->endDelaySeconds = 1.0f;
    Video();
    Frames(2);
    // The package fails the request; its late completion must not answer a second time.
    ads->AdFailed.Raise(engine::AdKind::Rewarded, "lost");
    Seconds(2.0f);
    EXPECT_EQ(Results(), "Cancel");
}

TEST_F(Facade, SecondCopyRemovesItselfAndTheFirstStays) {
    engine::GameObject* later = engine::GameObject::Create("LaterScene");
    later->AddComponent<ExternalFunctions>();
    // The copy gets one frame to find the first facade and be removed before the objects are
    // counted.
    Frames(1);
    EXPECT_EQ(ExternalFunctions::Instance(), facade);
    std::vector<ExternalFunctions*> all;
    fixture.runtime.FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(Facade, DebugLinesOnlyWithTheSwitchOn) {
    std::vector<std::string> lines;
    engine::LogSink previous = engine::SetLogSink(
        [&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    facade->DebugLog("off");
    facade->_showLog = true;
    facade->DebugLog("on");
    // Put back before the ASSERT, which may leave the test early: the sink refers to the local
    // lines and must not outlive it.
    engine::SetLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("on"), std::string::npos);
}

TEST(SmartBanner, HeightFollowsTheScreenDensity) {
    struct Case {
        float dpi, pixels;
    };
    // The heights fit dpi / 160 times a base of 32 up to 400 dpi, 50 from 480 to 720, and 90 at
    // 800: 400 gives 2.5 * 32 = 80, 480 gives 3 * 50 = 150, 800 gives 5 * 90 = 450. A density of
    // zero or below gives no height.
    for (const Case c : {Case{320, 64}, Case{400, 80}, Case{480, 150}, Case{720, 225},
                         Case{800, 450}, Case{0, 0}, Case{-1, 0}}) {
        EXPECT_FLOAT_EQ(ExternalFunctions::SmartBannerHeight(c.dpi), c.pixels) << c.dpi << " dpi";
    }
}

}  // namespace
