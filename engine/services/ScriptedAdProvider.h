#pragma once
// ScriptedAdProvider: advertisements that behave as a test asks, with no screen. Every kind
// loads at once (NOT_READY: the load fails); a shown advertisement ends on the next Tick (or after
// endDelaySeconds of ticks) the way the outcome says. Events are never raised from inside Show,
// as a real package never calls back before the call returns.

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AdProvider.h"

namespace engine {

enum class ScriptedAdOutcome {
    ReadyComplete,  // loads, shows, watched to the end (an interstitial is closed)
    ReadySkip,      // loads, shows, closed early (an interstitial is closed as well)
    Fail,           // loads, but showing it fails
    Never,          // loads, shows, and never ends
    NotReady,       // every load fails, and so does showing
};

// The command-line names: "ready-complete", "ready-skip", "fail", "never", "not-ready".
std::optional<ScriptedAdOutcome> ScriptedAdOutcomeFromName(std::string_view name);
std::string_view ScriptedAdOutcomeName(ScriptedAdOutcome outcome);

class ScriptedAdProvider final : public AdProvider {
public:
    static constexpr const char* NETWORK = "scripted";

    explicit ScriptedAdProvider(ScriptedAdOutcome outcome = ScriptedAdOutcome::ReadyComplete);

    ScriptedAdOutcome outcome;
    // Real seconds a shown advertisement stays up before it ends; 0 = the next Tick.
    float endDelaySeconds = 0.0f;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    void LoadRewarded() override;
    bool IsRewardedReady() const override { return rewardedReady_; }
    void ShowRewarded() override;
    bool IsShowing() const override { return showing_.has_value(); }

    void ShowBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override { bannerVisible_ = false; }
    void DestroyBanner() override { bannerVisible_ = false; }
    bool IsBannerVisible() const override { return bannerVisible_; }

    void Tick(float realDeltaSeconds) override;

    // What the game asked for, for tests.
    int interstitialLoads = 0, rewardedLoads = 0;
    int interstitialShows = 0, rewardedShows = 0;
    BannerSize bannerSize = BannerSize::Banner;
    BannerPosition bannerPosition = BannerPosition::Bottom;

private:
    void Show(AdKind kind, bool& ready);

    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
    bool bannerVisible_ = false;
    std::optional<AdKind> showing_;
    // A failure to report on the next Tick.
    std::optional<AdKind> failing_;
    float shownFor_ = 0.0f;
};

}  // namespace engine
