#pragma once
// Services: the run's mobile-services package, reached from anywhere on the main thread.
//
//   engine::Services::Ads().ShowRewarded();
//
// Until the app installs the run's providers (and in tests) the advertising provider is a
// ScriptedAdProvider that loads at once and completes every advertisement, and the network is
// whatever the system reports.
//
// The app's part (see InstallServices): choose the provider from the command line, tick it
// every frame with real time, hand it each frame's input first, and take it down before the
// render module goes.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/services/AdProvider.h"

namespace engine {

class RenderModule;
struct Sprite;

// The settings-store key of the advertisements-removed state (1 removed, absent or 0 not).
inline constexpr const char* ADS_REMOVED_KEY = "ServicesAdsRemoved";

class Services {
public:
    static AdProvider& Ads();
    // Replaces the provider (null: the default scripted one). Not while one of its events is
    // being raised.
    static void SetAds(std::unique_ptr<AdProvider> provider);

    // The system's answer, unless a test or script has fixed it.
    static bool NetworkReachable();
    static void SetNetworkOverride(std::optional<bool> reachable);

    // Advertisements bought away: kept in the main settings store, saved at once on a change.
    static bool AdsRemoved();
    static void SetAdsRemoved(bool removed);
};

// Ticks the advertising provider once a frame with the frame's real time (in the animate step,
// so a time scale of 0 does not stop it).
class ServicesModule final : public FrameModule {
public:
    void Animate(float deltaTime) override;
};

// The app's set-up in one call: `adsOutcome` empty gives the house provider drawn on `render`
// (null: not drawn) with `art` on its panel, otherwise the scripted provider of that name
// (CommandLine --ads), with the network taken as reachable so that the script alone decides.
// Adds a ServicesModule to `runtime`. False, with one logged line, for an
// unknown outcome name (the house provider is used then).
bool InstallServices(Runtime& runtime, RenderModule* render, const std::string& adsOutcome,
                     std::shared_ptr<const Sprite> art);
// Takes the module out of the runtime and puts the default provider back; call before the
// render module and the runtime are destroyed.
void UninstallServices(Runtime& runtime);

}  // namespace engine
