/*
 * Holds the run's advertising provider, network override and frame module in function-local
 * statics, each created on first use. Calls therefore work before InstallServices, when Ads makes
 * a scripted provider on demand. InstallServices chooses the provider and registers a module that
 * ticks whichever provider is current; UninstallServices takes the module out first and then
 * empties the other slots.
 */
#include "engine/services/Services.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/services/HouseAdProvider.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/ScriptedAdProvider.h"

namespace engine {

namespace {

std::unique_ptr<AdProvider>& AdsSlot() {
    static std::unique_ptr<AdProvider> provider;
    return provider;
}

std::optional<bool>& NetworkOverride() {
    static std::optional<bool> reachable;
    return reachable;
}

std::unique_ptr<ServicesModule>& ModuleSlot() {
    static std::unique_ptr<ServicesModule> module;
    return module;
}

}  // namespace

// SetAds destroys the object this refers to, so fetch it again for each use instead of keeping the
// reference. An empty slot is refilled here, so there is no null to check for.
AdProvider& Services::Ads() {
    std::unique_ptr<AdProvider>& slot = AdsSlot();
    if (!slot) slot = std::make_unique<ScriptedAdProvider>();
    return *slot;
}

void Services::SetAds(std::unique_ptr<AdProvider> provider) {
    AdsSlot() = std::move(provider);
}

bool Services::NetworkReachable() {
    // Tests whether an override exists, not what it says: an override of false returns false
    // without asking the system.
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
    Services::Ads().Tick(Time::unscaledDeltaTime);
}

bool InstallServices(Runtime& runtime, RenderModule* render, const std::string& adsOutcome,
                     std::shared_ptr<const Sprite> art) {
    bool known = true;
    if (adsOutcome.empty()) {
        Services::SetAds(std::make_unique<HouseAdProvider>(render, std::move(art)));
    } else if (const auto outcome = ScriptedAdOutcomeFromName(adsOutcome)) {
        Services::SetAds(std::make_unique<ScriptedAdProvider>(*outcome));
        // A scripted run chooses what the advertisements do: whether this machine happens to
        // be online must not change the outcome.
        Services::SetNetworkOverride(true);
    } else {
        LogError("advertisements: unknown scripted outcome '%s'; using the house ones",
                 adsOutcome.c_str());
        Services::SetAds(std::make_unique<HouseAdProvider>(render, std::move(art)));
        known = false;
    }
    std::unique_ptr<ServicesModule>& module = ModuleSlot();
    // On a repeated install the earlier module leaves the runtime before the assignment below
    // destroys it.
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
    // A house provider is destroyed here, which is why the render module it draws on must still
    // exist.
    Services::SetAds(nullptr);
    Services::SetNetworkOverride(std::nullopt);
}

}  // namespace engine
