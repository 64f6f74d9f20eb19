#include "engine/services/HouseAdProvider.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenDpi.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// How much of its colour the close cross keeps until it may be used.
constexpr float CLOSE_WAIT_ALPHA = 0.3f;
// Parts of the panel, by path from its root.
constexpr const char* PANEL = "Panel";
constexpr const char* ART = "Panel/Art";
constexpr const char* TITLE = "Panel/Title";
constexpr const char* DETAIL = "Panel/Detail";
constexpr const char* DETAIL_TEXT = "Panel/Detail/Text";
constexpr const char* DETAIL_ICON = "Panel/Detail/Icon";
constexpr const char* COUNTDOWN = "Panel/Bar/Left";
constexpr const char* CLOSE_STROKES[] = {"Panel/CloseButton/Stroke1", "Panel/CloseButton/Stroke2"};
constexpr const char* BANNER = "Banner";
constexpr const char* BANNER_ART = "Banner/Art";
// Shown without an offer.
constexpr const char* LOGO = "logo";
// The art is shown at most this many times its own size (a small icon is not blown up).
constexpr float MOST_ART_MAGNIFICATION = 3.0f;
// The art's share of the banner's height.
constexpr float BANNER_ART_HEIGHT = 0.8f;

const std::string PLACEMENT_INTERSTITIAL = "interstitial";
const std::string PLACEMENT_REWARDED = "rewarded";

// The sprite's height over its width; 1 without one.
float Aspect(const Image* image) {
    const Sprite* sprite = image ? image->Sprite().get() : nullptr;
    return sprite && sprite->rect.z > 0.0f ? sprite->rect.w / sprite->rect.z : 1.0f;
}

}  // namespace

HouseAdProvider::HouseAdProvider(std::shared_ptr<const Prefab> panel) : panel_(std::move(panel)) {}

std::unique_ptr<HouseAdProvider> HouseAdProvider::FromAssets(const std::string& assetsFolder) {
    return std::make_unique<HouseAdProvider>(
        HousePanel::LoadPrefab(assetsFolder, PANEL_PREFAB, "house advertisements"));
}

HouseAdProvider::~HouseAdProvider() = default;

GameObject* HouseAdProvider::Panel() const {
    return panel_.Root();
}

bool HouseAdProvider::EnsurePanel() {
    bool made = false;
    if (!panel_.Ensure(&made)) return false;
    if (!made) return true;
    if (auto* close = panel_.Part<Button>(CLOSE_BUTTON)) close->OnClick().Add([this] { Close(); });
    Refresh();
    return true;
}

void HouseAdProvider::Load(Slot& slot) {
    // Repeated calls neither restart a running countdown nor discard a loaded advertisement.
    if (slot.ready || slot.loadingFor) return;
    slot.loadingFor = LOAD_SECONDS;
}

void HouseAdProvider::Show(AdKind kind, Slot& slot) {
    if (showing_) {
        failing_ = kind;
        failReason_ = "another advertisement is on screen";
        return;
    }
    if (!slot.ready) {
        failing_ = kind;
        failReason_ = "none is loaded";
        return;
    }
    if (!EnsurePanel()) {
        failing_ = kind;
        failReason_ = "the house advertisement panel is missing";
        return;
    }
    slot.ready = false;
    showing_ = kind;
    shownFor_ = 0.0f;
    panel_.ResetPress();
    offer_ = offers_ ? offers_() : std::nullopt;
    ShowOffer();
    Refresh();
}

void HouseAdProvider::ShowOffer() {
    GameObject* root = panel_.Root();
    if (!root) return;
    if (auto* title = panel_.Part<Text>(TITLE)) {
        title->SetText(offer_ ? offer_->title : std::string());
        title->gameObject->SetActive(offer_.has_value());
    }
    if (auto* art = panel_.Part<Image>(ART)) {
        if (offer_ && offer_->picture)
            art->SetSprite(offer_->picture);
        else
            art->SetSprite(offer_ && !offer_->image.empty() ? offer_->image : LOGO);
    }
    const bool detail = offer_ && !offer_->detail.empty();
    if (GameObject* row = root->FindChild(DETAIL)) row->SetActive(detail);
    if (!detail) return;
    if (auto* text = panel_.Part<Text>(DETAIL_TEXT)) text->SetText(offer_->detail);
    if (auto* icon = panel_.Part<Image>(DETAIL_ICON)) {
        icon->gameObject->SetActive(!offer_->detailIcon.empty());
        if (!offer_->detailIcon.empty()) icon->SetSprite(offer_->detailIcon);
    }
}

bool HouseAdProvider::CanClose() const {
    if (!showing_) return false;
    // A rewarded panel may be closed at any time: that is a skip.
    return *showing_ == AdKind::Rewarded || shownFor_ >= INTERSTITIAL_CLOSE_SECONDS;
}

void HouseAdProvider::Close() {
    if (!CanClose()) return;
    const AdKind kind = *std::exchange(showing_, std::nullopt);
    offer_.reset();
    Refresh();
    const std::string network = NETWORK;
    if (kind == AdKind::Interstitial) {
        InterstitialAdCompleted.Raise(network, PLACEMENT_INTERSTITIAL);
    } else if (shownFor_ >= REWARDED_SECONDS) {
        RewardedAdCompleted.Raise(network, PLACEMENT_REWARDED);
    } else {
        RewardedAdSkipped.Raise(network, PLACEMENT_REWARDED);
    }
}

void HouseAdProvider::ShowBanner(BannerSize size, BannerPosition position) {
    bannerSize_ = size;
    bannerPosition_ = position;
    bannerVisible_ = true;
    EnsurePanel();
    Refresh();
}

void HouseAdProvider::HideBanner() {
    bannerVisible_ = false;
    Refresh();
}

void HouseAdProvider::Tick(float realDeltaSeconds) {
    const float dt = std::isfinite(realDeltaSeconds) ? std::max(realDeltaSeconds, 0.0f) : 0.0f;
    for (Slot* slot : {&interstitial_, &rewarded_}) {
        if (!slot->loadingFor) continue;
        *slot->loadingFor -= dt;
        if (*slot->loadingFor <= 0.0f) {
            slot->loadingFor.reset();
            slot->ready = true;
        }
    }
    // Reported here rather than inside Show, so the caller's request has returned first.
    if (failing_) {
        const AdKind kind = *std::exchange(failing_, std::nullopt);
        AdFailed.Raise(kind, failReason_);
    }
    if (showing_) {
        shownFor_ += dt;
        // A rewarded advertisement watched to the end closes itself.
        if (*showing_ == AdKind::Rewarded && shownFor_ >= REWARDED_SECONDS) Close();
    }
    Refresh();
}

void HouseAdProvider::Refresh() {
    GameObject* root = panel_.Root();
    if (!root) return;
    if (GameObject* panel = root->FindChild(PANEL)) {
        if (panel->ActiveSelf() != showing_.has_value()) panel->SetActive(showing_.has_value());
    }
    if (showing_) {
        // The bar empties as the countdown runs: to the reward, or to the close button.
        const float total =
            *showing_ == AdKind::Rewarded ? REWARDED_SECONDS : INTERSTITIAL_CLOSE_SECONDS;
        if (auto* left = panel_.Part<Image>(COUNTDOWN))
            left->SetFillAmount(std::clamp(1.0f - shownFor_ / total, 0.0f, 1.0f));
        // The close cross is faint until it may be used.
        const bool canClose = CanClose();
        if (auto* close = panel_.Part<Button>(CLOSE_BUTTON)) close->SetInteractable(canClose);
        // The art keeps its sprite's shape within the prefab's width (its sprite is known once
        // the panel has been woken), and a small picture is not blown up.
        if (auto* art = panel_.Part<Image>(ART)) {
            RectTransform* rect = art->Rect();
            if (artWidth_ <= 0.0f) artWidth_ = rect->SizeDelta().x;
            const Sprite* sprite = art->Sprite().get();
            const float width =
                sprite ? std::min(artWidth_, sprite->rect.z * MOST_ART_MAGNIFICATION) : artWidth_;
            rect->SetSizeDelta({width, width * Aspect(art)});
        }
        for (const char* path : CLOSE_STROKES) {
            if (auto* stroke = panel_.Part<Image>(path)) {
                stroke->SetAlpha(canClose ? 1.0f : CLOSE_WAIT_ALPHA);
            }
        }
    }

    GameObject* banner = root->FindChild(BANNER);
    if (!banner) return;
    if (banner->ActiveSelf() != bannerVisible_) banner->SetActive(bannerVisible_);
    auto* canvas = root->GetComponent<Canvas>();
    RectTransform* rect = banner->GetComponent<RectTransform>();
    if (!bannerVisible_ || !canvas || !rect) return;
    // Density-independent units to pixels, then to the canvas's units.
    const float scale = canvas->ScaleFactor();
    const float dp = bannerSize_ == BannerSize::SmartBanner ? 50.0f : BannerDpHeight(bannerSize_);
    const float height = std::min(dp * ScreenDpi() / 160.0f / scale, canvas->Size().y);
    const bool top = bannerPosition_ == BannerPosition::Top ||
                     bannerPosition_ == BannerPosition::TopLeft ||
                     bannerPosition_ == BannerPosition::TopRight;
    const float anchor = bannerPosition_ == BannerPosition::Center ? 0.5f : top ? 1.0f : 0.0f;
    rect->SetAnchors({0.0f, anchor}, {1.0f, anchor});
    rect->SetPivot({0.5f, anchor});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, height});
    if (auto* art = panel_.Part<Image>(BANNER_ART)) {
        const float artHeight = height * BANNER_ART_HEIGHT;
        art->Rect()->SetSizeDelta({artHeight / Aspect(art), artHeight});
    }
}

void HouseAdProvider::FilterInput(std::vector<InputEvent>& events) {
    if (showing_) panel_.FilterModal(events, [this] { Close(); });
}

}  // namespace engine
