#pragma once
// HouseAdProvider: the desktop's advertisements, our own full-screen panel over the game and
// its interface. An interstitial can be closed once INTERSTITIAL_CLOSE_SECONDS have passed; a
// rewarded one counts down REWARDED_SECONDS and then reports complete, or skip when closed
// before that. Either kind takes LOAD_SECONDS to become ready after a load. All timing is real
// time fed through Tick.
//
// A full-screen advertisement shows the next of the game's offers (SetOfferSource): its title,
// picture and detail over an opaque backdrop; without offers, the logo.
//
// The panel and the banner are an interface prefab (PANEL_PREFAB under the assets folder): a
// canvas above every other, made the first time it is needed and kept for the run. Its close
// button (CLOSE_BUTTON) is an ordinary Button, interactable while the panel may be closed, so a
// press on it through the event system closes the panel, as does the Escape / Back key. While
// the panel is up the game under it gets no press, move or key (releases pass on, so nothing
// stays held): only a press on one of the panel's buttons goes through, to the interface.

#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdProvider.h"
#include "engine/services/HousePanel.h"

namespace engine {

class GameObject;
class Prefab;

class HouseAdProvider final : public AdProvider {
public:
    static constexpr float LOAD_SECONDS = 0.5f;
    static constexpr float INTERSTITIAL_CLOSE_SECONDS = 3.0f;
    static constexpr float REWARDED_SECONDS = 5.0f;
    static constexpr const char* NETWORK = "house";
    static constexpr const char* PANEL_PREFAB = "prefabs/HouseAdvertisement.json";
    // Objects of the prefab, by path from its root.
    static constexpr const char* CLOSE_BUTTON = "Panel/CloseButton";

    // `panel`: the parsed prefab. Without one nothing can be shown: every show fails, saying so.
    explicit HouseAdProvider(std::shared_ptr<const Prefab> panel);
    // The prefab from `assetsFolder`; a missing or broken file is one logged line naming it, and
    // a provider without a panel.
    static std::unique_ptr<HouseAdProvider> FromAssets(const std::string& assetsFolder);
    ~HouseAdProvider() override;
    HouseAdProvider(const HouseAdProvider&) = delete;
    HouseAdProvider& operator=(const HouseAdProvider&) = delete;

    void LoadInterstitial() override { Load(interstitial_); }
    bool IsInterstitialReady() const override { return interstitial_.ready; }
    void ShowInterstitial() override { Show(AdKind::Interstitial, interstitial_); }
    void LoadRewarded() override { Load(rewarded_); }
    bool IsRewardedReady() const override { return rewarded_.ready; }
    void ShowRewarded() override { Show(AdKind::Rewarded, rewarded_); }
    bool IsShowing() const override { return showing_.has_value(); }

    void ShowBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;
    void DestroyBanner() override { HideBanner(); }
    bool IsBannerVisible() const override { return bannerVisible_; }

    void Tick(float realDeltaSeconds) override;
    void FilterInput(std::vector<InputEvent>& events) override;
    void SetOfferSource(HouseOfferSource source) override { offers_ = std::move(source); }

    // The offer on screen now; nothing when the panel shows the logo or is down.
    const std::optional<HouseOffer>& OfferShown() const { return offer_; }

    // Seconds the current advertisement has been up; 0 without one.
    float ShownSeconds() const { return showing_ ? shownFor_ : 0.0f; }
    // Whether the close button would close the panel now.
    bool CanClose() const;
    // The panel's root once made (the first show or banner), else null.
    GameObject* Panel() const;

private:
    struct Slot {
        bool ready = false;
        std::optional<float> loadingFor;  // seconds still to load
    };

    void Load(Slot& slot);
    void Show(AdKind kind, Slot& slot);
    void Close();
    // Makes the panel when it is not there (yet, or any more); false without a prefab.
    bool EnsurePanel();
    // Brings the panel's widgets up to the countdown and the banner's place.
    void Refresh();
    // Puts the offer (or the logo without one) on the panel.
    void ShowOffer();

    HousePanel panel_;
    Slot interstitial_, rewarded_;
    std::optional<AdKind> showing_;
    float shownFor_ = 0.0f;
    std::optional<AdKind> failing_;
    std::string failReason_;
    bool bannerVisible_ = false;
    BannerSize bannerSize_ = BannerSize::Banner;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    float artWidth_ = 0.0f;     // the art's width as the prefab made it
    HouseOfferSource offers_;
    std::optional<HouseOffer> offer_;
};

}  // namespace engine
