/*
 * Acts out ad loading and showing according to one chosen outcome. A load sets a ready flag or
 * notes a failure, a show uses the flag up and starts a clock, and Tick raises the resulting
 * events, so none comes from inside a load or show call. Counters and banner fields record what
 * was asked for.
 */
#include "engine/services/ScriptedAdProvider.h"

#include <utility>

#include "engine/services/OutcomeNames.h"

namespace engine {

namespace {

// Searched both by name and by outcome, so a new outcome needs a row with a name of its own.
constexpr OutcomeName<ScriptedAdOutcome> OUTCOME_NAMES[] = {
    {ScriptedAdOutcome::ReadyComplete, "ready-complete"},
    {ScriptedAdOutcome::ReadySkip, "ready-skip"},
    {ScriptedAdOutcome::Fail, "fail"},
    {ScriptedAdOutcome::Never, "never"},
    {ScriptedAdOutcome::NotReady, "not-ready"},
};

const std::string PLACEMENT_INTERSTITIAL = "interstitial";
const std::string PLACEMENT_REWARDED = "rewarded";

}  // namespace

std::optional<ScriptedAdOutcome> ScriptedAdOutcomeFromName(std::string_view name) {
    return OutcomeFromName<ScriptedAdOutcome>(OUTCOME_NAMES, name);
}

std::string_view ScriptedAdOutcomeName(ScriptedAdOutcome outcome) {
    return NameOfOutcome<ScriptedAdOutcome>(OUTCOME_NAMES, outcome);
}

ScriptedAdProvider::ScriptedAdProvider(ScriptedAdOutcome outcome) : outcome(outcome) {}

void ScriptedAdProvider::LoadInterstitial() {
    ++interstitialLoads;
    // Only NotReady fails at loading; Fail loads normally and is refused at the show.
    if (outcome == ScriptedAdOutcome::NotReady)
        failing_ = AdKind::Interstitial;
    else
        interstitialReady_ = true;
}

void ScriptedAdProvider::LoadRewarded() {
    ++rewardedLoads;
    if (outcome == ScriptedAdOutcome::NotReady)
        failing_ = AdKind::Rewarded;
    else
        rewardedReady_ = true;
}

void ScriptedAdProvider::ShowInterstitial() {
    ++interstitialShows;
    Show(AdKind::Interstitial, interstitialReady_);
}

void ScriptedAdProvider::ShowRewarded() {
    ++rewardedShows;
    Show(AdKind::Rewarded, rewardedReady_);
}

// `ready` is the flag of the kind being shown. It is cleared only when the show starts, so a show
// refused because another ad is running leaves the loaded ad available for later.
void ScriptedAdProvider::Show(AdKind kind, bool& ready) {
    if (showing_ || !ready || outcome == ScriptedAdOutcome::Fail) {
        failing_ = kind;
        return;
    }
    ready = false;
    showing_ = kind;
    shownFor_ = 0.0f;
}

void ScriptedAdProvider::ShowBanner(BannerSize size, BannerPosition position) {
    bannerSize = size;
    bannerPosition = position;
    bannerVisible_ = true;
}

void ScriptedAdProvider::Tick(float realDeltaSeconds) {
    if (failing_) {
        // Emptied before the raise, so a handler that loads or shows again can note a new failure
        // for the next Tick.
        const AdKind kind = *std::exchange(failing_, std::nullopt);
        AdFailed.Raise(kind, outcome == ScriptedAdOutcome::Fail ? "the script fails every show"
                                                                : "nothing could be loaded");
    }
    // Under Never, showing_ stays set: the ad does not end, and further shows are refused.
    if (!showing_ || outcome == ScriptedAdOutcome::Never) return;
    shownFor_ += realDeltaSeconds;
    // With a delay of 1 s and ticks of 0.4 s, the third tick reaches 1.2 s and ends the ad.
    if (shownFor_ < endDelaySeconds) return;
    // Cleared before the events below, so a handler may already start the next loaded ad.
    const AdKind kind = *std::exchange(showing_, std::nullopt);
    const std::string network = NETWORK;
    // Interstitials have no skipped ending here: they complete under ReadySkip too.
    if (kind == AdKind::Interstitial) {
        InterstitialAdCompleted.Raise(network, PLACEMENT_INTERSTITIAL);
    } else if (outcome == ScriptedAdOutcome::ReadySkip) {
        RewardedAdSkipped.Raise(network, PLACEMENT_REWARDED);
    } else {
        RewardedAdCompleted.Raise(network, PLACEMENT_REWARDED);
    }
}

}  // namespace engine
