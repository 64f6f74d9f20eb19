#pragma once
// AdProvider: what the game may ask of an advertising package. One provider serves the run
// (Services::Ads()); on the desktop it is the house provider, in headless tests a scripted one.
//
// Contract: every call and every event happens on the main thread (a provider's worker thread
// hands its reports over with ServiceEvent::Post). Show* of a kind that is not ready raises
// AdFailed for that kind instead of showing nothing silently. A shown interstitial ends with
// InterstitialAdCompleted once closed; a shown rewarded advertisement ends with
// RewardedAdCompleted (watched to the end) or RewardedAdSkipped (closed early).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ServiceEvent.h"

namespace engine {

struct InputEvent;
struct Sprite;

// What an advertisement of the game's own shows: one of the game's offers. The game supplies
// them; the engine knows nothing of what is on offer.
struct HouseOffer {
    std::string title;                      // the offer's name, as the player reads it
    std::string detail;                     // a price or a line under it; may be empty
    std::string detailIcon;                 // a sprite by name shown before the detail
    std::shared_ptr<const Sprite> picture;  // the offer's picture; or else
    std::string image;                      // a sprite by name
};
// Gives the next offer to show each time it is called; nothing when there is none.
using HouseOfferSource = std::function<std::optional<HouseOffer>()>;

enum class AdKind { Interstitial, Rewarded };

// Banner sizes in density-independent units, as the packages name them.
enum class BannerSize { Banner, LargeBanner, MediumRectangle, SmartBanner };
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class AdProvider {
public:
    virtual ~AdProvider() = default;

    // Starts loading; a kind already loaded or loading stays as it is.
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual void ShowRewarded() = 0;

    // Whether a full-screen advertisement is on screen now.
    virtual bool IsShowing() const = 0;

    virtual void ShowBanner(BannerSize size, BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual bool IsBannerVisible() const = 0;

    // Advances load delays and countdowns by real seconds; the app calls it once per frame.
    virtual void Tick(float realDeltaSeconds) { (void)realDeltaSeconds; }
    // Takes out the input events meant for an advertisement on screen, before the game sees
    // them; the app calls it with each frame's events ahead of Input::BeginFrame.
    virtual void FilterInput(std::vector<InputEvent>& events) { (void)events; }
    // Where a provider that shows the game's own advertisements (the house one) takes what
    // to advertise; others have their own and ignore it. An empty source withdraws it.
    virtual void SetOfferSource(HouseOfferSource source) { (void)source; }

    // Network name and placement name.
    ServiceEvent<const std::string&, const std::string&> InterstitialAdCompleted;
    ServiceEvent<const std::string&, const std::string&> RewardedAdCompleted;
    ServiceEvent<const std::string&, const std::string&> RewardedAdSkipped;
    // The kind and a one-line reason: it could not load, or could not be shown.
    ServiceEvent<AdKind, const std::string&> AdFailed;
};

// Height of a banner of `size` in density-independent units (0 for an adaptive banner, whose
// height depends on the screen).
float BannerDpHeight(BannerSize size);

}  // namespace engine
