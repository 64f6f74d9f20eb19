/*
 * Runs one advertisement request at a time over the engine's ad provider, next to the facade's
 * start-up and banner sizing. A request records its kind, raises IsStartAdvertise and starts a
 * watch, then shows at once or leaves a routine polling until the provider is ready. Provider
 * events, or the watch running out, lead to EndRequest, which lowers the flag, stops both routines
 * and informs a rewarded handler. The flag and pendingKind_ together decide whether an event still
 * belongs to the current request.
 */
#include "game/services/ExternalFunctions.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/platform/ScreenDpi.h"
#include "engine/services/Services.h"

namespace Velkra {

namespace {

// Density-independent units are pixels at this density.
constexpr float BASE_DPI = 160.0f;
// Adaptive banner heights, in density-independent units, by screen density.
constexpr float SMART_BANNER_LOW_DPI = 400.0f, SMART_BANNER_HIGH_DPI = 720.0f;
constexpr float SMART_BANNER_SMALL = 32.0f, SMART_BANNER_MEDIUM = 50.0f, SMART_BANNER_LARGE = 90.0f;

// An object marked for destruction can still be reached through its handle, so a non-null pointer
// alone does not make a usable facade.
bool IsLiving(const ExternalFunctions* facade) {
    return facade && !facade->gameObject->IsDestroyPending();
}

const char* KindName(engine::AdKind kind) {
    return kind == engine::AdKind::Rewarded ? "rewarded" : "interstitial";
}

}  // namespace

ExternalFunctions* ExternalFunctions::Instance() {
    // A stored facade that is being destroyed falls through to the search, which may find its
    // replacement.
    if (ExternalFunctions* stored = _instance.Get(); IsLiving(stored)) return stored;
    if (!engine::Runtime::HasCurrent()) return nullptr;
    std::vector<ExternalFunctions*> found;
    engine::Runtime::Current().FindObjectsOfType(found);
    for (ExternalFunctions* facade : found) {
        if (IsLiving(facade)) {
            _instance = facade;
            return facade;
        }
    }
    return nullptr;
}

void ExternalFunctions::Fields(engine::FieldVisitor& f) {
    f.Optional("InterstitialWaitCount", InterstitialWaitCount);
    f.Optional("_showLog", _showLog);
}

void ExternalFunctions::Awake() {
    // A duplicate stops here, so the store is set up by the surviving instance only.
    if (!engine::KeepSingleInstance(*this, _instance)) return;
    InitializePurchasing();
}

void ExternalFunctions::Start() {
    // A duplicate awaiting destruction must not go on: a second NotificationInit would show the
    // player an alert.
    if (gameObject->IsDestroyPending()) return;
    _interstitialCounter = 0;
    NotificationInit();
    StartAnalytics();
}

void ExternalFunctions::OnEnable() {
    // A duplicate that subscribed would handle provider events alongside the real instance.
    if (gameObject->IsDestroyPending()) return;
    engine::AdProvider& ads = engine::Services::Ads();
    skipped_ = ads.RewardedAdSkipped.Subscribe(
        [this](const std::string& n, const std::string& p) { OnRewardedAdSkipped(n, p); });
    completed_ = ads.RewardedAdCompleted.Subscribe(
        [this](const std::string& n, const std::string& p) { OnRewardedAdCompleted(n, p); });
    interstitialClosed_ = ads.InterstitialAdCompleted.Subscribe(
        [this](const std::string& n, const std::string& p) { OnInterstitialAdCompleted(n, p); });
    failed_ = ads.AdFailed.Subscribe(
        [this](engine::AdKind kind, const std::string& reason) { OnAdFailed(kind, reason); });
    SubscribePurchasing();
}

void ExternalFunctions::OnDisable() {
    // Ending a subscription to a provider that has since been replaced is harmless.
    skipped_.End();
    completed_.End();
    interstitialClosed_.End();
    failed_.End();
    UnsubscribePurchasing();
}

void ExternalFunctions::OnDestroy() {
    // A duplicate being destroyed must not clear the survivor's registration.
    if (_instance.Get() == this) _instance.Reset();
}

void ExternalFunctions::DebugLog(const std::string& log) {
    if (_showLog) engine::LogInfo("%s", log.c_str());
}

// ---- Advertising ----

void ExternalFunctions::ShowInterstitial() {
    if (engine::Services::AdsRemoved() || IsStartAdvertise || !CheckNetworkState()) return;
    // With a wait count of 2 and the counter at 0, two calls only raise it to 1 and 2; the third
    // shows and resets it. With 0 every accepted call shows.
    if (_interstitialCounter < InterstitialWaitCount) {
        ++_interstitialCounter;
        return;
    }
    _interstitialCounter = 0;
    pendingKind_ = engine::AdKind::Interstitial;
    // The kind and the busy flag are set before the provider is called, because the event handlers
    // drop whatever arrives without them.
    BeginRequest();
    DebugLog("ShowInterstitial");
    engine::AdProvider& ads = engine::Services::Ads();
    if (ads.IsInterstitialReady())
        ads.ShowInterstitial();
    else
        loadRoutine_ = StartRoutine(InterstitialAdLoadAndPlay());
}

bool ExternalFunctions::CheckEndOfAd() const {
    return !IsStartAdvertise;
}

bool ExternalFunctions::CheckNetworkState() const {
    return engine::Services::NetworkReachable();
}

void ExternalFunctions::ShowVideo(std::function<void(RewardAdResult)> result) {
    // Tested before the handler is stored, so a refused call cannot replace the handler of the
    // request in progress.
    if (IsStartAdvertise) return;
    advertiseResult = std::move(result);
    pendingKind_ = engine::AdKind::Rewarded;
    BeginRequest();
    DebugLog("ShowVideo");
    engine::AdProvider& ads = engine::Services::Ads();
    if (ads.IsRewardedReady())
        ads.ShowRewarded();
    else
        loadRoutine_ = StartRoutine(RewardAdLoadAndPlay());
}

void ExternalFunctions::ShowBanner(engine::BannerSize size, engine::BannerPosition position) {
    if (engine::Services::AdsRemoved()) return;
    DebugLog("ShowBanner");
    engine::Services::Ads().ShowBanner(size, position);
}

// Not held back by removed advertisements, so a banner already up can still be taken down.
void ExternalFunctions::HideBanner() {
    engine::Services::Ads().HideBanner();
}

void ExternalFunctions::DestroyBanner() {
    engine::Services::Ads().DestroyBanner();
}

float ExternalFunctions::BannerHeight(float size_dpi_height) const {
    // Density over 160 is the scale: a height of 50 at 320 dpi gives 100 pixels.
    return engine::ScreenDpi() / BASE_DPI * size_dpi_height;
}

float ExternalFunctions::SmartBannerHeight() const {
    return SmartBannerHeight(engine::ScreenDpi());
}

float ExternalFunctions::SmartBannerHeight(float dpi) {
    if (!std::isfinite(dpi) || dpi <= 0.0f) return 0.0f;
    // The density picks the height, which is then scaled to pixels: 320 dpi takes 32 and gives 64
    // pixels, 480 dpi takes 50 and gives 150. Exactly 400 and 720 stay in the lower band.
    const float dp = dpi <= SMART_BANNER_LOW_DPI    ? SMART_BANNER_SMALL
                     : dpi <= SMART_BANNER_HIGH_DPI ? SMART_BANNER_MEDIUM
                                                    : SMART_BANNER_LARGE;
    return dp * dpi / BASE_DPI;
}

// ---- Provider events ----
// An end event settles the request of its own kind only: a late one, after the request was
// given up, must not hand a second outcome to the handler.

void ExternalFunctions::OnRewardedAdSkipped(const std::string& /*network*/,
                                            const std::string& /*placement*/) {
    if (!IsStartAdvertise || pendingKind_ != engine::AdKind::Rewarded) return;
    // The handler runs inside this call and may already have begun another request by the time the
    // next load is asked for.
    EndRequest(engine::AdKind::Rewarded, RewardAdResult::Skip);
    engine::Services::Ads().LoadRewarded();
}

void ExternalFunctions::OnRewardedAdCompleted(const std::string& /*network*/,
                                              const std::string& /*placement*/) {
    if (!IsStartAdvertise || pendingKind_ != engine::AdKind::Rewarded) return;
    EndRequest(engine::AdKind::Rewarded, RewardAdResult::Complete);
    engine::Services::Ads().LoadRewarded();
}

void ExternalFunctions::OnInterstitialAdCompleted(const std::string& /*network*/,
                                                  const std::string& /*placement*/) {
    if (IsStartAdvertise && pendingKind_ == engine::AdKind::Interstitial)
        EndRequest(engine::AdKind::Interstitial, RewardAdResult::Cancel);
    // Outside the test: even a late close asks for the next interstitial, unlike the rewarded
    // events, which return early.
    engine::Services::Ads().LoadInterstitial();
}

void ExternalFunctions::OnAdFailed(engine::AdKind kind, const std::string& reason) {
    DebugLog(std::string("Advertisement failed (") + KindName(kind) + "): " + reason);
    // A failed load of the other kind, such as one made ahead of time, must not end the current
    // request.
    if (!IsStartAdvertise || pendingKind_ != kind) return;
    EndRequest(kind, RewardAdResult::Cancel);
}

// ---- Requests ----

void ExternalFunctions::BeginRequest() {
    IsStartAdvertise = true;
    // Clears routines left from an earlier request, so an old watch cannot cut the new one short.
    StopRequestRoutines();
    watchRoutine_ = StartRoutine(GiveUpWatch());
}

void ExternalFunctions::EndRequest(engine::AdKind kind, RewardAdResult rewardResult) {
    // Lowered before the handler is called; otherwise a ShowVideo made from inside it would be
    // ignored as busy.
    IsStartAdvertise = false;
    StopRequestRoutines();
    // The handler stays stored; a copy is called so it may start the next request itself.
    if (kind == engine::AdKind::Rewarded && advertiseResult) {
        std::function<void(RewardAdResult)> handler = advertiseResult;
        handler(rewardResult);
    }
}

void ExternalFunctions::StopRequestRoutines() {
    // The member is emptied as its handle is taken, so repeated calls never stop the same handle
    // twice.
    StopRoutine(std::exchange(loadRoutine_, {}));
    StopRoutine(std::exchange(watchRoutine_, {}));
}

engine::Routine ExternalFunctions::InterstitialAdLoadAndPlay() {
    return LoadAndPlay(engine::AdKind::Interstitial);
}

engine::Routine ExternalFunctions::RewardAdLoadAndPlay() {
    return LoadAndPlay(engine::AdKind::Rewarded);
}

engine::Routine ExternalFunctions::LoadAndPlay(engine::AdKind kind) {
    const bool rewarded = kind == engine::AdKind::Rewarded;
    engine::AdProvider* ads = &engine::Services::Ads();
    rewarded ? ads->LoadRewarded() : ads->LoadInterstitial();
    // The loop leaves by itself only once the advertisement is ready; otherwise EndRequest stops
    // it, at the latest through the watch.
    while (true) {
        // No fixed steps run while time stands still: poll each frame then.
        if (engine::Time::timeScale > 0.0f)
            co_await engine::FixedStep{};
        else
            co_await engine::NextFrame{};
        // Fetched again after each wait, since the provider may have been replaced meanwhile.
        ads = &engine::Services::Ads();
        if (rewarded ? ads->IsRewardedReady() : ads->IsInterstitialReady()) {
            rewarded ? ads->ShowRewarded() : ads->ShowInterstitial();
            co_return;
        }
    }
}

engine::Routine ExternalFunctions::GiveUpWatch() {
    // Only the wait for an advertisement to come on screen counts: one that is showing is the
    // player's to watch or close, however long it takes, and reports its own end.
    float waited = 0.0f;
    while (waited < AD_GIVE_UP_SECONDS) {
        co_await engine::NextFrame{};
        // Unscaled time keeps counting while the game is paused. After 20 seconds of loading and
        // 30 on screen, waited stands at 20, leaving 40.
        if (!engine::Services::Ads().IsShowing()) waited += engine::Time::unscaledDeltaTime;
    }
    if (!IsStartAdvertise) co_return;
    DebugLog(std::string("Advertisement given up (") + KindName(pendingKind_) + "): no end came");
    EndRequest(pendingKind_, RewardAdResult::Cancel);
}

}  // namespace Velkra
