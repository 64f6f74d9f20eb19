#pragma once
// ExternalFunctions: the one door from the game to the platform's services (advertisements and
// the store here; analytics, notifications and rating beside them). It wraps the run's
// providers (engine::Services::Ads(), engine::Services::Store()).
//
// One instance for the run, placed in the game scene and never created by code: Instance()
// finds it among the loaded objects; a later copy removes its own object at creation.
//
// Interstitials are shown at an interval: InterstitialWaitCount requests are passed over before
// one is shown. While an advertisement of either kind is loading or on screen (IsStartAdvertise)
// every further request is ignored. A request that cannot end (nothing loads, the show fails, or
// nothing comes on screen within AD_GIVE_UP_SECONDS of real time; the time on screen does not
// count) clears the busy state, and a rewarded handler then hears Cancel, so a caller waiting on
// CheckEndOfAd or a handler never waits for ever. Loading is polled each fixed step, or each frame
// of real time while the time scale is 0.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/services/AdProvider.h"
#include "engine/services/ServiceEvent.h"
#include "engine/services/StoreProvider.h"
#include "game/services/InappProductInformation.h"
#include "game/services/Results.h"

namespace engine {
class FieldVisitor;
struct PushMessage;
enum class AnalyticsDependencyStatus;
}  // namespace engine

namespace Velkra {

class ExternalFunctions final : public engine::Behaviour {
public:
    // Real seconds of waiting for an advertisement to come on screen before it is given up.
    static constexpr float AD_GIVE_UP_SECONDS = 60.0f;

    // The instance of the run: the stored one, or else the first ExternalFunctions among the
    // loaded objects (stored from then on). Null when the scene holds none.
    static ExternalFunctions* Instance();

    // ---- Fields (scene data where noted) ----
    int InterstitialWaitCount = 2;  // scene data; 0 from stage 11 on
    int _interstitialCounter = 0;
    bool _showLog = false;  // scene data
    std::function<void(RewardAdResult)> advertiseResult;
    std::function<void(const std::string&)> productGive;
    std::function<void(PurchaseResult)> iapResult;
    bool IsAnalyticsInitialized = false;
    bool IsStartAdvertise = false;

    // ---- Component ----
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& fields) override;

    // Writes `log` to the engine's log only while _showLog is on.
    void DebugLog(const std::string& log);

    // ---- Advertising ----
    // Counts the request; shows an interstitial when the interval is reached. Ignored (and not
    // counted) with advertisements removed, one already in progress, or no network.
    void ShowInterstitial();
    // True when no advertisement is in progress; callers poll it once per frame.
    bool CheckEndOfAd() const;
    // Any network reachable (carrier data or local network).
    bool CheckNetworkState() const;
    // Shows a rewarded advertisement and reports its outcome to `result`. Dropped without calling
    // `result` while another advertisement is in progress. Not affected by removed advertisements.
    void ShowVideo(std::function<void(RewardAdResult)> result);

    void ShowBanner(engine::BannerSize size, engine::BannerPosition position);
    void HideBanner();
    void DestroyBanner();
    // Density-independent height to pixels at the screen's density.
    float BannerHeight(float size_dpi_height) const;
    // Pixel height of an adaptive banner at the screen's density.
    float SmartBannerHeight() const;
    // The same rule for a given density (0 or less: the screen reports nothing usable).
    static float SmartBannerHeight(float dpi);

    // ---- Rating ----
    // Asks for the store-rating dialog with its nine texts, shown in the player's language;
    // whether and when it shows is the rating service's decision (it waits for the player to
    // be off the stage, see RatingMoment.h).
    static void OpenStarRate(const std::string& title, const std::string& message,
                             const std::string& lowRatingMessage,
                             const std::string& highRatingMessage,
                             const std::string& postponeButtonText,
                             const std::string& refuseButtonText, const std::string& rateButtonText,
                             const std::string& cancelButtonText,
                             const std::string& feedbackButtonText);

    // ---- Analytics, push messages, local notifications (ExternalFunctionsAnalytics.cpp) ----
    // The analytics client's dependency check runs on the client's worker thread; only its
    // result comes back, to the main thread at the start of a frame, where InitializeAnalytics
    // runs. Nothing of the facade is touched off the main thread.
    void StartAnalytics();
    // Collection on, the push handlers subscribed, IsAnalyticsInitialized set; once.
    void InitializeAnalytics();
    // The push channel's registration token: noted, never logged.
    void OnTokenReceived(const std::string& token);
    // A message the player opened the game with: each data entry is logged, and "url" opens in
    // the in-app web view (addresses that are not plain web addresses are refused there).
    void OnMessageReceived(const engine::PushMessage& message);
    // Analytics events: nothing before IsAnalyticsInitialized. The overloads log one event per
    // key, in order; numbers as their decimal text.
    void LogEvent(const std::string& key);
    void LogEvent(std::span<const std::string> keys);
    void LogEvent(const std::vector<std::string>& keys);
    void LogEvent(int key);
    void LogEvent(std::span<const int> keys);
    void LogEvent(const std::vector<int>& keys);
    // Starts the notification module; a second call shows the alert "Already Initialized".
    void NotificationInit();
    // One notification `delay` seconds from now, with the icon's badge + 1. Nothing before
    // NotificationInit.
    void SetLocalNotification(int delay, const std::string& title, const std::string& subTitle,
                              const std::string& message);
    void CancelLocalNotifications();

    // ---- Provider events (subscribed while enabled) ----
    void OnRewardedAdSkipped(const std::string& network, const std::string& placement);
    void OnRewardedAdCompleted(const std::string& network, const std::string& placement);
    void OnInterstitialAdCompleted(const std::string& network, const std::string& placement);
    // Nothing loaded or the show failed: the request ends as if given up.
    void OnAdFailed(engine::AdKind kind, const std::string& reason);

    // ---- Purchasing (game/services/ExternalFunctionsPurchasing.cpp) ----
    // The store's reports go to productGive (every product reported bought, granted whether or
    // not this run asked for it) and to iapResult (the latest Purchase or Restore). A purchase
    // is granted between the store's BeginGrant and FinishGrant, so that a crash before its
    // grant is saved brings it back at the next start, and one after never does. The four
    // report lines are always logged.
    //
    // Buys `strProductID`. Before the store is ready: logs "IAP didn't initialized yet." and
    // neither stores nor calls `completeCallback`.
    void Purchase(const std::string& strProductID,
                  std::function<void(PurchaseResult)> completeCallback);
    // Asks the store to report the non-consumables bought again.
    void Restore(std::function<void(PurchaseResult)> completeCallback);
    // The catalogue, in its order, with the store's localized titles and prices.
    void GetInAppInformations(
        const std::function<void(const std::vector<InappProductInformation>&)>& item_callback);
    // One log line a subscription field, for every subscription product of the catalogue.
    void PrintSubscriptionInfo();

    // A purchase reported before the granting handler is installed (the store may be ready
    // before the shop) is granted as soon as it is.
    void Update() override;

    void OnPurchaseCompleted(const engine::StorePurchase& product);
    void OnPurchaseFailed(const std::string& product);
    void OnRestoreCompleted();
    void OnRestoreFailed();

private:
    // Initializes the store unless it is ready or on its way (at creation).
    void InitializePurchasing();
    // BeginGrant, the granting handler, FinishGrant.
    void Grant(const engine::StorePurchase& product);
    std::vector<engine::StorePurchase> ungranted_;
    void SubscribePurchasing();
    void UnsubscribePurchasing();
    // The store's four reports, while enabled.
    engine::Subscription purchaseCompleted_, purchaseFailed_, restoreCompleted_, restoreFailed_;

    // Load, then show once ready; polled each fixed step (each frame while time stands still).
    engine::Routine InterstitialAdLoadAndPlay();
    engine::Routine RewardAdLoadAndPlay();
    engine::Routine LoadAndPlay(engine::AdKind kind);  // the two above
    // Ends the busy state of a request that waited AD_GIVE_UP_SECONDS for its show.
    engine::Routine GiveUpWatch();

    void BeginRequest();
    // Clears the busy state; a rewarded request hears `rewardResult`.
    void EndRequest(engine::AdKind kind, RewardAdResult rewardResult);
    void StopRequestRoutines();

    static inline engine::Ref<ExternalFunctions> _instance;
    engine::AdKind pendingKind_ = engine::AdKind::Interstitial;
    engine::RoutineHandle loadRoutine_{};
    engine::RoutineHandle watchRoutine_{};
    // The package's four advertisement events, while enabled.
    engine::Subscription skipped_, completed_, interstitialClosed_, failed_;

    // ---- Analytics and push messages ----
    void OnDependenciesChecked(engine::AnalyticsDependencyStatus status);
    // The push channel's two events, from InitializeAnalytics on.
    engine::Subscription messageReceived_, tokenReceived_;
};

}  // namespace Velkra
