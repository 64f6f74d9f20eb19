#pragma once
// Services: the run's mobile-services package, reached from anywhere on the main thread.
//
//   engine::Services::Ads().ShowRewarded();
//
// Each service is an interface (AdProvider.h; the store, analytics, notifications, rating and
// the web view follow the same shape) with one provider a run, chosen by InstallServices from
// the service's table of providers (ProviderTable.h). Nothing is chosen silently: asking for a
// service before one is installed is a programming error (an assertion in debug builds, one
// logged line, and an answer that has nothing to offer: every advertisement fails).
//
// The app's part: InstallServices at start (providers by name from the command line), which
// adds the ServicesModule to the frame: it raises what worker threads have posted (see
// MainThreadQueue) and ticks the providers with real time; hand the frame's input to
// Ads().FilterInput first; UninstallServices before the runtime goes.

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/services/AdProvider.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/NotificationProvider.h"
#include "engine/services/ProviderTable.h"
#include "engine/services/PushChannel.h"
#include "engine/services/WebView.h"
#include "engine/services/RatingProvider.h"
#include "engine/services/StoreProvider.h"

namespace engine {

// The settings-store key of the advertisements-removed state (1 removed, absent or 0 not).
inline constexpr const char* ADS_REMOVED_KEY = "ServicesAdsRemoved";

// What a run asks of its services.
struct ServiceRequest {
    // The advertising provider by name (empty: the first that is not demand-only, the house
    // advertisements): "house", or a scripted outcome ("ready-complete", ... see
    // ScriptedAdProvider.h).
    std::string ads;
    // Where the house providers find their panels.
    std::string assetsFolder;

    // ---- Analytics, push messages, notifications, the web view (ServicesMessaging.cpp) ----
    // Providers by name (empty: the desktop ones; "scripted": the tests' doubles).
    std::string analytics, push, notifications, webView;
    // --push-message: a message the game is opened with; empty: none.
    std::string pushMessageFile;
    // Alerts as message boxes (a window run); off headless.
    bool alertBoxes = true;

    // The rating provider by name (empty: the house dialog): "house", or "scripted".
    std::string rating;

    // The store provider by name (empty: the first that is not demand-only, the house store):
    // "house", or a scripted outcome ("succeed", ... see ScriptedStoreProvider.h).
    std::string store;
    // The player's files: the store's purchase ledger, the analytics events, the notification
    // schedule, the push inbox. Empty: the store keeps its ledger in memory only (tests), the
    // others use the data folder.
    std::string dataFolder;
    // The file the game saves its grants in (its save file), which tells the ledger whether a
    // grant reached the disk (PurchaseLedger.h).
    std::string grantFile;
};

class Services {
public:
    static AdProvider& Ads();
    static bool HasAds();
    // Installs a provider directly (tests); null takes it out.
    static void SetAds(std::unique_ptr<AdProvider> provider);

    // The system's answer, unless a test or script has fixed it.
    static bool NetworkReachable();
    static void SetNetworkOverride(std::optional<bool> reachable);

    // The store (StoreServices.cpp); asking before one is installed is a programming error, and
    // the answer a store that never gets ready.
    static StoreProvider& Store();
    static bool HasStore();
    static void SetStore(std::unique_ptr<StoreProvider> provider);

    // Advertisements bought away: kept in the main settings store, saved at once on a change.
    static bool AdsRemoved();
    static void SetAdsRemoved(bool removed);

    // ---- Analytics, push messages, notifications, the web view (ServicesMessaging.cpp) ----
    // Each asked for before one is installed is a programming error, as with Ads().
    static AnalyticsClient& Analytics();
    static PushChannel& Push();
    static NotificationProvider& Notifications();
    static WebViewProvider& WebView();
    static bool HasMessaging();
    // Install directly (tests); null takes one out.
    static void SetAnalytics(std::unique_ptr<AnalyticsClient> client);
    static void SetPush(std::unique_ptr<PushChannel> channel);
    static void SetNotifications(std::unique_ptr<NotificationProvider> provider);
    static void SetWebView(std::unique_ptr<WebViewProvider> provider);
    // Each of the four as the scripted doubles (tests that drive the game without them).
    static void SetScriptedMessaging();
    // Ticks the four with real time (the module does it each frame).
    static void TickMessaging(float realDeltaSeconds);

    // The store-rating service (RatingService.cpp). Asked for before one is installed: an
    // assertion in debug builds, one logged line, and a service that never shows a dialog.
    static RatingProvider& Rating();
    static bool HasRating();
    static void SetRating(std::unique_ptr<RatingProvider> provider);
};

// The providers of the four, in order of preference.
std::span<const ProviderEntry<AnalyticsClient>> AnalyticsClients();
std::span<const ProviderEntry<PushChannel>> PushChannels();
std::span<const ProviderEntry<NotificationProvider>> NotificationProviders();
std::span<const ProviderEntry<WebViewProvider>> WebViewProviders();
// Installs the four `request` names; false, with one logged line each, for a name no table has.
bool InstallMessagingServices(const ServiceRequest& request);

// The rating providers, in order of preference.
std::span<const ProviderEntry<RatingProvider>> RatingProviders();
// Installs the rating provider `request` names; false, logged, for an unknown name (the
// default serves then).
bool InstallRating(const ServiceRequest& request);

// The advertising providers, in order of preference.
std::span<const ProviderEntry<AdProvider>> AdProviders();

// The store providers, in order of preference.
std::span<const ProviderEntry<StoreProvider>> StoreProviders();
// Installs the store `request` names (InstallServices does); false, with one logged line, for a
// name the table does not have (the default serves then).
bool InstallStore(const ServiceRequest& request);

// Once a frame, in the animate step (so a time scale of 0 stops nothing): raises what worker
// threads posted, then ticks the providers with the frame's real time.
class ServicesModule final : public FrameModule {
public:
    void Animate(float deltaTime) override;
};

// Installs the providers `request` names and adds a ServicesModule to `runtime`. A demand-only
// advertising provider (scripted) decides the outcome alone: the network is taken as
// reachable. False, with one logged line, for a name no table has (the default serves then).
bool InstallServices(Runtime& runtime, const ServiceRequest& request);
// Takes the module out of the runtime and the providers down.
void UninstallServices(Runtime& runtime);

}  // namespace engine
