/*
 * Holds the run's advertising provider, network override and frame module in function-local slots,
 * which the static Services methods read and replace. InstallServices fills the advertising slot,
 * leaves the other services to their own installers, then puts one ServicesModule into the
 * runtime. From then on each frame's Animate raises what was posted from other threads before it
 * ticks the providers that are present. UninstallServices undoes this, module first, and clears
 * the network override too.
 */
#include "engine/services/Services.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/services/HouseAdProvider.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/ScriptedAdProvider.h"

namespace engine {

namespace {

// The outcome is a template argument, so each scripted row of AD_PROVIDERS gets a maker of its own
// that takes nothing but the request.
template <ScriptedAdOutcome OUTCOME>
std::unique_ptr<AdProvider> MakeScriptedAds(const ServiceRequest&) {
    return std::make_unique<ScriptedAdProvider>(OUTCOME);
}

std::unique_ptr<AdProvider> MakeHouseAds(const ServiceRequest& request) {
    return HouseAdProvider::FromAssets(request.assetsFolder);
}

// The house row is the one not marked demand-only, which makes it the default for an empty name; a
// scripted row has to be asked for by name.
const ProviderEntry<AdProvider> AD_PROVIDERS[] = {
    {HouseAdProvider::NETWORK, MakeHouseAds, false},
    {"ready-complete", MakeScriptedAds<ScriptedAdOutcome::ReadyComplete>, true},
    {"ready-skip", MakeScriptedAds<ScriptedAdOutcome::ReadySkip>, true},
    {"fail", MakeScriptedAds<ScriptedAdOutcome::Fail>, true},
    {"never", MakeScriptedAds<ScriptedAdOutcome::Never>, true},
    {"not-ready", MakeScriptedAds<ScriptedAdOutcome::NotReady>, true},
};

// What answers for advertisements when none is installed (a programming error, reported
// where it is found): nothing ever loads or shows, and nothing is ticked to report it.
class NoAdProvider final : public AdProvider {
public:
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    void LoadRewarded() override {}
    bool IsRewardedReady() const override { return false; }
    void ShowRewarded() override {}
    bool IsShowing() const override { return false; }
    void ShowBanner(BannerSize, BannerPosition) override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    bool IsBannerVisible() const override { return false; }
};

// Built on first use, so code that runs during static initialization finds a constructed slot. The
// reference lets SetAds replace what Ads reads.
std::unique_ptr<AdProvider>& AdsSlot() {
    static std::unique_ptr<AdProvider> provider;
    return provider;
}

// Three states: empty asks the system, while true and false are both fixed answers.
std::optional<bool>& NetworkOverride() {
    static std::optional<bool> reachable;
    return reachable;
}

std::unique_ptr<ServicesModule>& ModuleSlot() {
    static std::unique_ptr<ServicesModule> module;
    return module;
}

}  // namespace

std::span<const ProviderEntry<AdProvider>> AdProviders() {
    return AD_PROVIDERS;
}

AdProvider& Services::Ads() {
    if (AdProvider* provider = AdsSlot().get()) return *provider;
    assert(false && "Services::Ads() before InstallServices");
    static bool reported = false;
    if (!reported) {
        reported = true;
        LogError("advertisements asked for before any provider is installed; none will show");
    }
    static NoAdProvider none;
    return none;
}

bool Services::HasAds() {
    return AdsSlot() != nullptr;
}

void Services::SetAds(std::unique_ptr<AdProvider> provider) {
    AdsSlot() = std::move(provider);
}

bool Services::NetworkReachable() {
    // Tests whether an override is set, not its value: an override of false enters the branch and
    // returns false.
    if (const std::optional<bool>& fixed = NetworkOverride()) return *fixed;
    return IsNetworkReachable();
}

void Services::SetNetworkOverride(std::optional<bool> reachable) {
    NetworkOverride() = reachable;
}

bool Services::AdsRemoved() {
    return SettingsStore::Main().GetInt(ADS_REMOVED_KEY, 0) != 0;
}

void Services::SetAdsRemoved(bool removed) {
    SettingsStore& store = SettingsStore::Main();
    store.SetInt(ADS_REMOVED_KEY, removed ? 1 : 0);
    store.Save();  // logs its own failure; the state stays in memory for the next save
}

void ServicesModule::Animate(float /*deltaTime*/) {
    // Flushed before the ticks, so handlers of posted events run first; the Has checks come after
    // it because such a handler may have taken a provider out.
    MainThreadQueue::Main().Flush();
    if (Services::HasAds()) Services::Ads().Tick(Time::unscaledDeltaTime);
    Services::TickMessaging(Time::unscaledDeltaTime);
    if (Services::HasRating()) Services::Rating().Tick(Time::unscaledDeltaTime);
    if (Services::HasStore()) Services::Store().Tick(Time::unscaledDeltaTime);
}

bool InstallServices(Runtime& runtime, const ServiceRequest& request) {
    bool known = true;
    ChosenProvider<AdProvider> ads =
        ChooseOrDefault(AdProviders(), request.ads, request, "advertisements", &known);
    // A scripted run chooses what the advertisements do: whether this machine happens to be
    // online must not change the outcome.
    if (ads.entry && ads.entry->demandOnly) Services::SetNetworkOverride(true);
    Services::SetAds(std::move(ads.provider));
    if (!InstallMessagingServices(request)) known = false;
    // The call stands left of && so that an earlier unknown name cannot skip it: with known
    // already false, the rating provider is still installed and the result stays false.
    known = InstallRating(request) && known;
    known = InstallStore(request) && known;

    std::unique_ptr<ServicesModule>& module = ModuleSlot();
    // On a repeated install the old module leaves the runtime before the assignment below destroys
    // it; the runtime was handed a reference to it, not ownership.
    if (module) runtime.RemoveModule(*module);
    module = std::make_unique<ServicesModule>();
    runtime.AddModule(*module);
    return known;
}

void UninstallServices(Runtime& runtime) {
    if (std::unique_ptr<ServicesModule>& module = ModuleSlot()) {
        runtime.RemoveModule(*module);
        module.reset();
    }
    Services::SetAds(nullptr);
    Services::SetRating(nullptr);
    Services::SetStore(nullptr);
    Services::SetNetworkOverride(std::nullopt);
    Services::SetWebView(nullptr);
    Services::SetNotifications(nullptr);
    Services::SetPush(nullptr);
    Services::SetAnalytics(nullptr);
}

}  // namespace engine
