// The house advertisements timed by the engine's own frame loop, their panel pressed through
// the interface like any other, and the scripted outcomes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenDpi.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/services/HouseAdProvider.h"
#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/Services.h"
#include "engine/ui/Ui.h"
#include "tests/engine/core/Probe.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/services/PanelTest.h"
#include "tests/engine/services/ServiceRequests.h"
#include "tests/support/LogCapture.h"

namespace {

using servicestest::Request;

// Drives two advertisement providers frame by frame and compares the events they raise with
// expected text. The house tests go through a fixture that installs the services, hands each
// frame's input to the provider, then to the engine, and runs the runtime for one step. EventLog
// turns the provider's callbacks into lines, so a test loads, lets time pass, shows, taps or
// waits, and reads the joined lines. The scripted tests need no runtime: they call Tick on the
// provider directly. Loading has to come some frames before showing, since a show without a loaded
// advertisement ends in a failure event.
constexpr float FRAME = 1.0f / 60.0f;

// Every event a provider raises, as one line each.
struct EventLog {
    std::vector<std::string> lines;
    std::vector<engine::Subscription> subscriptions;
    // The handlers capture this, so the log has to stay at the same address for as long as the
    // provider can call them. The subscriptions are kept in the log for the same span.
    void Attach(engine::AdProvider& ads) {
        subscriptions.push_back(
            ads.InterstitialAdCompleted.Subscribe([this](const std::string& n, const std::string&) {
                lines.push_back(std::string("closed ").append(n));
            }));
        subscriptions.push_back(
            ads.RewardedAdCompleted.Subscribe([this](const std::string& n, const std::string&) {
                lines.push_back(std::string("complete ").append(n));
            }));
        subscriptions.push_back(
            ads.RewardedAdSkipped.Subscribe([this](const std::string& n, const std::string&) {
                lines.push_back(std::string("skip ").append(n));
            }));
        subscriptions.push_back(
            ads.AdFailed.Subscribe([this](engine::AdKind kind, const std::string& reason) {
                lines.push_back(kind == engine::AdKind::Rewarded ? "fail rewarded"
                                                                 : "fail interstitial");
                // The wording is stored apart from the line, so tests can compare Joined() exactly
                // without depending on the text of the reason.
                reasons.push_back(reason);
            }));
    }
    // The separator goes in only once something has been written: no events give an empty string,
    // and two failures give "fail rewarded, fail rewarded".
    std::string Joined() const {
        std::string out;
        for (const std::string& line : lines)
            out.append(out.empty() ? "" : ", ").append(line);
        return out;
    }
    std::vector<std::string> reasons;
};

// The house provider installed the way the app does it, with the shipped panel, drawn offscreen
// over an empty interface with an event system, ticked by the runtime's frames; the frame's
// input goes through the provider first, as the app hands it.
class HouseAds : public servicestest::PanelTest {
protected:
    // A fatal assertion cannot be used in a constructor, so a provider of another type just leaves
    // house null here and SetUp stops the test before its body uses the pointer.
    HouseAds() {
        render.Sprites().Add(rendertest::SolidSprite("logo", {1, 1, 1, 1}, {4, 2}));
        EXPECT_TRUE(engine::InstallServices(fixture.runtime, Request("", LILY_CONTENT_DIR)));
        house = dynamic_cast<engine::HouseAdProvider*>(&engine::Services::Ads());
        if (house) log.Attach(*house);
    }
    // The destructor body runs before the members and the base class are destroyed, so the runtime
    // and the log still exist while the services are taken down.
    ~HouseAds() override { engine::UninstallServices(fixture.runtime); }
    void SetUp() override { ASSERT_NE(house, nullptr) << "the house provider is the default"; }

    // The order matters: FilterInput edits the list in place, and what is left is both recorded in
    // passed and given to Input before the runtime frame reads it. The record grows from frame to
    // frame until a test or Tap clears it.
    void Frame(std::vector<engine::InputEvent> events = {}) {
        house->FilterInput(events);
        passed.insert(passed.end(), events.begin(), events.end());
        engine::Input::BeginFrame(events);
        fixture.runtime.Frame(FRAME);
    }
    // Whole frames covering `seconds` of real time.
    void Run(float seconds) {
        // Adding a half rounds to the nearest whole frame instead of cutting down: 0.2 seconds is
        // 12 frames, and Run(FRAME) is exactly one even if the division comes out slightly under
        // 1.
        for (int i = static_cast<int>(seconds / FRAME + 0.5f); i > 0; --i)
            Frame();
    }
    // A tap at (x, y) from the top-left, pressed in one frame and let go in the next.
    void Tap(glm::vec2 at) {
        // Clearing first means that passed afterwards holds this tap alone: two events if the
        // provider let both through, one if it kept the press.
        passed.clear();
        Frame({engine::InputEvent::PointerDown(at.x, at.y)});
        Frame({engine::InputEvent::PointerUp()});
    }
    // Null when there is no panel, no child of that name or no Button on it, so tests assert on it
    // before they use CloseCentre, which does not check.
    engine::Button* CloseButton() const {
        engine::GameObject* close =
            house->Panel() ? house->Panel()->FindChild(engine::HouseAdProvider::CLOSE_BUTTON)
                           : nullptr;
        return close ? close->GetComponent<engine::Button>() : nullptr;
    }
    // The close button's centre, from the top-left, found as a player sees it: on screen.
    glm::vec2 CloseCentre() const {
        glm::vec3 corners[4];
        CloseButton()->gameObject->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal, so their mean is the centre. World y grows upwards while
        // taps count from the top, hence the flip: corners (10, 20) and (30, 40) give (20, H -
        // 30).
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        return {centre.x, H - centre.y};
    }
    // The drawn pixel at (x, y) from the top-left.
    glm::u8vec4 At(glm::vec2 p) const {
        // Rows are read from the bottom, so y = 0 from the top is row H - 1. Fractions of a pixel
        // are cut off.
        return backend->ReadPixel(static_cast<int>(p.x), H - 1 - static_cast<int>(p.y));
    }
    void LoadBoth() {
        house->LoadInterstitial();
        house->LoadRewarded();
        // The extra 0.05 seconds is three frames, so rounding in Run cannot leave the loads just
        // short of ready.
        Run(engine::HouseAdProvider::LOAD_SECONDS + 0.05f);
    }

    engine::HouseAdProvider* house = nullptr;
    EventLog log;
    std::vector<engine::InputEvent> passed;  // what the game got of the input
};

TEST_F(HouseAds, LoadsAfterTheDelayEvenWithTimeStandingStill) {
    // With the scale at zero the game's scaled time does not advance, so the load can finish only
    // if it is timed by real frame time. The two runs look 0.1 seconds before and 0.1 seconds
    // after the delay.
    engine::Time::timeScale = 0.0f;
    house->LoadRewarded();
    Run(engine::HouseAdProvider::LOAD_SECONDS - 0.1f);
    EXPECT_FALSE(house->IsRewardedReady());
    Run(0.2f);
    EXPECT_TRUE(house->IsRewardedReady());
    EXPECT_FALSE(house->IsInterstitialReady());
}

TEST_F(HouseAds, InterstitialClosesByItsButtonOnlyAfterItsWait) {
    LoadBoth();
    house->ShowInterstitial();
    EXPECT_TRUE(house->IsShowing());
    EXPECT_FALSE(house->IsInterstitialReady());  // used up by the show
    ASSERT_NE(CloseButton(), nullptr);

    Run(engine::HouseAdProvider::INTERSTITIAL_CLOSE_SECONDS - 0.5f);
    EXPECT_FALSE(CloseButton()->IsInteractable());
    // Sampled while the button is still locked, as the baseline for the brightness check further
    // down. The tap that follows must change nothing, neither the showing state nor the log.
    const glm::u8vec4 waiting = At(CloseCentre());
    Tap(CloseCentre());
    EXPECT_TRUE(house->IsShowing());
    EXPECT_EQ(log.Joined(), "");

    // The earlier run stopped 0.5 seconds short, so 0.6 more passes the wait whatever the two
    // frames of the tap added.
    Run(0.6f);
    EXPECT_TRUE(CloseButton()->IsInteractable());
    EXPECT_GT(At(CloseCentre()).r, waiting.r + 100) << "the cross lights up once it may be used";
    Tap(CloseCentre());
    EXPECT_FALSE(house->IsShowing());
    EXPECT_EQ(log.Joined(), "closed house");
    EXPECT_FALSE(house->Panel()->FindChild("Panel")->ActiveSelf()) << "the panel is put away";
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
    struct Case {
        const char* how;
        bool byKey;
    };
    // Both cases use the same provider, so the second one also shows that a skipped advertisement
    // can be loaded and shown again. The log is emptied each time because it would otherwise still
    // hold the first skip.
    for (const Case c : {Case{"the close button", false}, Case{"the Escape key", true}}) {
        SCOPED_TRACE(c.how);
        log.lines.clear();
        LoadBoth();
        house->ShowRewarded();
        Run(2.0f);
        EXPECT_TRUE(CloseButton()->IsInteractable()) << "a rewarded one may be closed at once";
        // Frame only appends to passed, so without this the key branch would see events left from
        // earlier input.
        passed.clear();
        if (c.byKey) {
            Frame({engine::InputEvent::KeyDown(engine::Key::Escape)});
            EXPECT_TRUE(passed.empty()) << "the key is the panel's";
        } else {
            Tap(CloseCentre());
        }
        EXPECT_FALSE(house->IsShowing());
        EXPECT_EQ(log.Joined(), "skip house");
        Run(4.0f);  // the countdown no longer runs
        EXPECT_EQ(log.Joined(), "skip house");
    }
}

TEST_F(HouseAds, PanelKeepsPressesFromTheGameButLetsItsButtonsHaveThem) {
    Tap({270.0f, 500.0f});
    ASSERT_EQ(passed.size(), 2u) << "no panel: everything passes";

    LoadBoth();
    house->ShowInterstitial();
    Frame();
    Tap({270.0f, 500.0f});
    ASSERT_EQ(passed.size(), 1u);
    // The press is swallowed but the release gets through. Were the release held back too, a
    // pointer that went down before the panel appeared would stay down for the game.
    EXPECT_EQ(passed[0].type, engine::InputEvent::Type::PointerUp);  // nothing stays held
    EXPECT_TRUE(house->IsShowing()) << "a press off the close button does not close";

    Tap(CloseCentre());
    ASSERT_EQ(passed.size(), 2u) << "a press on the close button goes to the interface";
    EXPECT_EQ(passed[0].type, engine::InputEvent::Type::PointerDown);
    EXPECT_TRUE(house->IsShowing()) << "not yet closable";
}

TEST_F(HouseAds, ShowingWhatIsNotLoadedFailsOnTheNextFrame) {
    house->ShowRewarded();
    EXPECT_FALSE(house->IsShowing());
    EXPECT_EQ(log.Joined(), "") << "not from inside the call";
    // One frame exactly: the failure is queued by the call and must be raised by the very next
    // tick.
    Run(FRAME);
    EXPECT_EQ(log.Joined(), "fail rewarded");
}

TEST_F(HouseAds, BannerSitsAtItsEdgeAtItsHeightWithoutTakingTouches) {
    // 50 density-independent units at the screen's dots per inch.
    const float height = 50.0f * engine::ScreenDpi() / 160.0f;
    ASSERT_LT(height, H / 4.0f);
    const glm::vec3 banner{0.12f, 0.32f, 0.27f};  // over black
    for (const auto position : {engine::BannerPosition::Bottom, engine::BannerPosition::Top}) {
        const bool top = position == engine::BannerPosition::Top;
        house->ShowBanner(engine::BannerSize::Banner, position);
        Frame();
        // The first probe is the middle of the strip, the second lies four pixels beyond its inner
        // edge, so a banner that is too tall or at the wrong edge fails. The factor 0.95 below is
        // what a 95% opaque colour leaves over black.
        const float inside = top ? height * 0.5f : H - height * 0.5f;
        const float outside = top ? height + 4.0f : H - height - 4.0f;
        EXPECT_TRUE(rendertest::ColorNear(At({20.0f, inside}), banner * 0.95f)) << top;
        EXPECT_TRUE(rendertest::ColorNear(At({20.0f, outside}), rendertest::BLACK)) << top;
        Tap({20.0f, inside});
        EXPECT_EQ(passed.size(), 2u) << "a banner is no panel";
    }
    house->HideBanner();
    Frame();
    EXPECT_FALSE(house->IsBannerVisible());
    // The top banner was shown last, so this samples just below the top edge, where it had been.
    EXPECT_TRUE(rendertest::ColorNear(At({20.0f, 4.0f}), rendertest::BLACK));
}

TEST(HouseAdsWithoutPanel, EveryShowFailsAndTheMissingFileIsNamed) {
    enginetest::RuntimeFixture fixture;
    testsupport::LogCapture errors(engine::LogLevel::Error);
    // Installing succeeds even though the panel file cannot be found. The fault is logged once
    // here and otherwise surfaces only when something is shown.
    EXPECT_TRUE(engine::InstallServices(fixture.runtime, Request("house", "/no/such/assets")));
    EXPECT_EQ(errors.Count("/no/such/assets/prefabs/HouseAdvertisement.json"), 1)
        << errors.Joined();
    EventLog log;
    engine::AdProvider& ads = engine::Services::Ads();
    log.Attach(ads);
    ads.LoadInterstitial();
    // Sixty frames are one second, enough for the load to finish. It becomes ready without a
    // panel, so the failure below comes from the show and not from the load.
    fixture.Frames(60, FRAME);
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    fixture.Frames(1, FRAME);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(log.Joined(), "fail interstitial");
    ASSERT_EQ(log.reasons.size(), 1u);
    EXPECT_NE(log.reasons[0].find("panel"), std::string::npos) << log.reasons[0];
    engine::UninstallServices(fixture.runtime);
}

TEST(ScriptedAds, OutcomesNamesRoundTrip) {
    for (auto outcome : {engine::ScriptedAdOutcome::ReadyComplete,
                         engine::ScriptedAdOutcome::ReadySkip, engine::ScriptedAdOutcome::Fail,
                         engine::ScriptedAdOutcome::Never, engine::ScriptedAdOutcome::NotReady}) {
        // The lookup returns an optional, and an empty one never equals an outcome, so a name that
        // is not recognised fails here as well.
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
    // An interstitial has no skip, so ReadySkip still expects "closed". Never raises no event at
    // all, and NotReady expects two failures over the load and the show where Fail expects one.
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
            // A new provider and log for each combination, so no event or loaded state carries
            // over from the previous one.
            engine::ScriptedAdProvider ads(c.outcome);
            EventLog log;
            log.Attach(ads);
            if (rewarded) {
                ads.LoadRewarded();
                // The tick between loading and showing gives the load its chance to finish; the
                // two ticks after the show let its result be raised.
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
