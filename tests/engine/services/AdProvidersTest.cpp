// The house advertisements timed by the engine's own frame loop, and the scripted outcomes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/HouseAdProvider.h"
#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/Services.h"
#include "tests/engine/core/Probe.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Every event a provider raises, as one line each.
struct EventLog {
    std::vector<std::string> lines;
    void Attach(engine::AdProvider& ads) {
        ads.InterstitialAdCompleted.Subscribe([this](const std::string& n, const std::string&) {
            lines.push_back(std::string("closed ").append(n));
        });
        ads.RewardedAdCompleted.Subscribe([this](const std::string& n, const std::string&) {
            lines.push_back(std::string("complete ").append(n));
        });
        ads.RewardedAdSkipped.Subscribe([this](const std::string& n, const std::string&) {
            lines.push_back(std::string("skip ").append(n));
        });
        ads.AdFailed.Subscribe([this](engine::AdKind kind, const std::string&) {
            lines.push_back(kind == engine::AdKind::Rewarded ? "fail rewarded"
                                                             : "fail interstitial");
        });
    }
    std::string Joined() const {
        std::string out;
        for (const std::string& line : lines)
            out.append(out.empty() ? "" : ", ").append(line);
        return out;
    }
};

// The house provider installed the way the app does it, ticked by the runtime's frames.
class HouseAds : public testing::Test {
protected:
    HouseAds() {
        engine::Time::Reset();
        engine::InstallServices(fixture.runtime, nullptr, "", nullptr);
        house = static_cast<engine::HouseAdProvider*>(&engine::Services::Ads());
        house->SetScreenSize({1080.0f, 1920.0f});
        log.Attach(*house);
    }
    ~HouseAds() override {
        engine::UninstallServices(fixture.runtime);
        engine::Time::Reset();
    }
    // Whole frames covering `seconds` of real time.
    void Run(float seconds) { fixture.Frames(static_cast<int>(seconds / FRAME + 0.5f), FRAME); }
    void Press(float x, float y) {
        std::vector<engine::InputEvent> events = {engine::InputEvent::PointerDown(x, y),
                                                  engine::InputEvent::PointerUp()};
        house->FilterInput(events);
        passed = events;
    }
    void TapClose() {
        const glm::vec2 min = house->CloseButtonMin();
        const float half = house->CloseButtonSide() * 0.5f;
        Press(min.x + half, min.y + half);
    }
    void LoadBoth() {
        house->LoadInterstitial();
        house->LoadRewarded();
        Run(engine::HouseAdProvider::LOAD_SECONDS + 0.05f);
    }

    enginetest::RuntimeFixture fixture;
    engine::HouseAdProvider* house = nullptr;
    EventLog log;
    std::vector<engine::InputEvent> passed;
};

TEST_F(HouseAds, LoadsAfterTheDelayEvenWithTimeStandingStill) {
    engine::Time::timeScale = 0.0f;
    house->LoadRewarded();
    Run(engine::HouseAdProvider::LOAD_SECONDS - 0.1f);
    EXPECT_FALSE(house->IsRewardedReady());
    Run(0.2f);
    EXPECT_TRUE(house->IsRewardedReady());
    EXPECT_FALSE(house->IsInterstitialReady());
}

TEST_F(HouseAds, InterstitialClosesOnlyAfterItsWait) {
    LoadBoth();
    house->ShowInterstitial();
    EXPECT_TRUE(house->IsShowing());
    EXPECT_FALSE(house->IsInterstitialReady());  // used up by the show

    Run(engine::HouseAdProvider::INTERSTITIAL_CLOSE_SECONDS - 0.5f);
    TapClose();
    EXPECT_TRUE(house->IsShowing());
    EXPECT_EQ(log.Joined(), "");

    Run(0.6f);
    TapClose();
    EXPECT_FALSE(house->IsShowing());
    EXPECT_EQ(log.Joined(), "closed house");
}

TEST_F(HouseAds, RewardedCompletesByItselfAfterTheCountdown) {
    LoadBoth();
    house->ShowRewarded();
    Run(engine::HouseAdProvider::REWARDED_SECONDS - 0.2f);
    EXPECT_TRUE(house->IsShowing());
    EXPECT_EQ(log.Joined(), "");
    Run(0.3f);
    EXPECT_FALSE(house->IsShowing());
    EXPECT_EQ(log.Joined(), "complete house");
}

TEST_F(HouseAds, RewardedClosedEarlyIsASkip) {
    LoadBoth();
    house->ShowRewarded();
    Run(2.0f);
    std::vector<engine::InputEvent> keys = {engine::InputEvent::KeyDown(engine::Key::Escape)};
    house->FilterInput(keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(house->IsShowing());
    EXPECT_EQ(log.Joined(), "skip house");
    Run(4.0f);  // the countdown no longer runs
    EXPECT_EQ(log.Joined(), "skip house");
}

TEST_F(HouseAds, PanelKeepsPressesFromTheGame) {
    Press(500.0f, 900.0f);
    ASSERT_EQ(passed.size(), 2u) << "no panel: everything passes";

    LoadBoth();
    house->ShowInterstitial();
    Press(500.0f, 900.0f);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].type, engine::InputEvent::Type::PointerUp);  // nothing stays held
    EXPECT_TRUE(house->IsShowing()) << "a press off the close button does not close";
}

TEST_F(HouseAds, ShowingWhatIsNotLoadedFailsOnTheNextFrame) {
    house->ShowRewarded();
    EXPECT_FALSE(house->IsShowing());
    EXPECT_EQ(log.Joined(), "") << "not from inside the call";
    Run(FRAME);
    EXPECT_EQ(log.Joined(), "fail rewarded");
}

TEST(ScriptedAds, OutcomesNamesRoundTrip) {
    for (auto outcome : {engine::ScriptedAdOutcome::ReadyComplete,
                         engine::ScriptedAdOutcome::ReadySkip, engine::ScriptedAdOutcome::Fail,
                         engine::ScriptedAdOutcome::Never, engine::ScriptedAdOutcome::NotReady}) {
        EXPECT_EQ(engine::ScriptedAdOutcomeFromName(engine::ScriptedAdOutcomeName(outcome)),
                  outcome);
    }
    EXPECT_FALSE(engine::ScriptedAdOutcomeFromName("Ready-Complete"));
    EXPECT_FALSE(engine::ScriptedAdOutcomeFromName(""));
}

TEST(ScriptedAds, EachOutcomeEndsAsScripted) {
    struct Case {
        engine::ScriptedAdOutcome outcome;
        const char* rewarded;      // events after loading, showing and two ticks
        const char* interstitial;  // the same for an interstitial
    };
    const Case cases[] = {
        {engine::ScriptedAdOutcome::ReadyComplete, "complete scripted", "closed scripted"},
        {engine::ScriptedAdOutcome::ReadySkip, "skip scripted", "closed scripted"},
        {engine::ScriptedAdOutcome::Fail, "fail rewarded", "fail interstitial"},
        {engine::ScriptedAdOutcome::Never, "", ""},
        {engine::ScriptedAdOutcome::NotReady, "fail rewarded, fail rewarded",
         "fail interstitial, fail interstitial"},
    };
    for (const Case& c : cases) {
        const std::string name(engine::ScriptedAdOutcomeName(c.outcome));
        for (bool rewarded : {true, false}) {
            engine::ScriptedAdProvider ads(c.outcome);
            EventLog log;
            log.Attach(ads);
            if (rewarded) {
                ads.LoadRewarded();
                ads.Tick(FRAME);
                ads.ShowRewarded();
            } else {
                ads.LoadInterstitial();
                ads.Tick(FRAME);
                ads.ShowInterstitial();
            }
            ads.Tick(FRAME);
            ads.Tick(FRAME);
            EXPECT_EQ(log.Joined(), rewarded ? c.rewarded : c.interstitial)
                << name << (rewarded ? " rewarded" : " interstitial");
            EXPECT_EQ(ads.IsShowing(), c.outcome == engine::ScriptedAdOutcome::Never) << name;
        }
    }
}

}  // namespace
