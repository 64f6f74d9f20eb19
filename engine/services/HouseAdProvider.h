#pragma once
// HouseAdProvider: the desktop's advertisements, our own full-screen panel drawn over the game
// and its interface. An interstitial can be closed once INTERSTITIAL_CLOSE_SECONDS have passed;
// a rewarded one counts down REWARDED_SECONDS and then reports complete, or skip when closed
// before that. Either kind takes LOAD_SECONDS to become ready after a load.
//
// All timing is real time fed through Tick. While the panel is up it takes every press, move
// and key from the frame's input (releases pass on, so nothing stays held), and closes on a
// press of its close button or the Escape / Back key.
//
// Layout, in screen pixels from the top-left (scripts tap it there): the close button is a
// square of side CLOSE_SIZE x the screen width, CLOSE_MARGIN x the width in from the top and
// right edges.

#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Overlay.h"
#include "engine/services/AdProvider.h"

namespace engine {

class RenderModule;
struct Sprite;

class HouseAdProvider final : public AdProvider, public Overlay {
public:
    static constexpr float LOAD_SECONDS = 0.5f;
    static constexpr float INTERSTITIAL_CLOSE_SECONDS = 3.0f;
    static constexpr float REWARDED_SECONDS = 5.0f;
    static constexpr float CLOSE_SIZE = 0.12f;
    static constexpr float CLOSE_MARGIN = 0.03f;
    // Above the interface.
    static constexpr int OVERLAY_ORDER = 1000;
    static constexpr const char* NETWORK = "house";

    // Draws on `render` when given (it must outlive this provider), showing `art` in the middle
    // of the panel (null: the panel alone). Without a module nothing is drawn; timing and input
    // work the same.
    HouseAdProvider(RenderModule* render, std::shared_ptr<const Sprite> art);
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
    void HideBanner() override { bannerVisible_ = false; }
    void DestroyBanner() override { bannerVisible_ = false; }
    bool IsBannerVisible() const override { return bannerVisible_; }

    void Tick(float realDeltaSeconds) override;
    void FilterInput(std::vector<InputEvent>& events) override;
    void DrawOverlay(OverlayCanvas& canvas) override;

    // The screen the panel lays itself out on, in pixels (the app keeps it current; drawing
    // updates it too).
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    // Seconds the current advertisement has been up; 0 without one.
    float ShownSeconds() const { return showing_ ? shownFor_ : 0.0f; }
    // Whether the close button would close the panel now.
    bool CanClose() const;
    // The close button, top-left corner and size, in pixels from the top-left.
    glm::vec2 CloseButtonMin() const;
    float CloseButtonSide() const;

private:
    struct Slot {
        bool ready = false;
        std::optional<float> loadingFor;  // seconds still to load
    };

    void Load(Slot& slot);
    void Show(AdKind kind, Slot& slot);
    void Close();
    void DrawBanner(OverlayCanvas& canvas) const;
    void DrawPanel(OverlayCanvas& canvas) const;

    RenderModule* render_;
    std::shared_ptr<const Sprite> art_;
    Slot interstitial_, rewarded_;
    std::optional<AdKind> showing_;
    float shownFor_ = 0.0f;
    std::optional<AdKind> failing_;
    std::string failReason_;
    bool bannerVisible_ = false;
    BannerSize bannerSize_ = BannerSize::Banner;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    glm::vec2 pointer_{0.0f};
};

}  // namespace engine
