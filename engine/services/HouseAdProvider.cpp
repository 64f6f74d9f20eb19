#include "engine/services/HouseAdProvider.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenDpi.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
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

template <class T>
T* Part(GameObject* root, const char* path) {
    GameObject* object = root ? root->FindChild(path) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

// The sprite's height over its width; 1 without one.
float Aspect(const Image* image) {
    const Sprite* sprite = image ? image->Sprite().get() : nullptr;
    return sprite && sprite->rect.z > 0.0f ? sprite->rect.w / sprite->rect.z : 1.0f;
}

}  // namespace

HouseAdProvider::HouseAdProvider(std::shared_ptr<const Prefab> panel) : prefab_(std::move(panel)) {}

std::unique_ptr<HouseAdProvider> HouseAdProvider::FromAssets(const std::string& assetsFolder) {
    const std::string path = assetsFolder + "/" + PANEL_PREFAB;
    std::ifstream file(path, std::ios::binary);
    std::shared_ptr<const Prefab> prefab;
    if (!file) {
        LogError("house advertisements: cannot read %s; none can be shown", path.c_str());
    } else {
        std::ostringstream text;
        text << file.rdbuf();
        std::string error;
        prefab = Prefab::Parse(text.str(), path, &error);
        if (!prefab) LogError("house advertisements: %s; none can be shown", error.c_str());
    }
    return std::make_unique<HouseAdProvider>(std::move(prefab));
}

HouseAdProvider::~HouseAdProvider() {
    // Out of reach at once (an inactive panel takes no press), gone at the end of the frame.
    if (GameObject* panel = panel_.Get(); panel && Runtime::HasCurrent()) {
        panel->SetActive(false);
        Destroy(panel);
    }
}

GameObject* HouseAdProvider::Panel() const {
    return panel_.Get();
}

bool HouseAdProvider::EnsurePanel() {
    if (panel_.Get()) return true;
    if (!prefab_ || !Runtime::HasCurrent()) return false;
    GameObject* panel = prefab_->Instantiate();
    DontDestroyOnLoad(*panel);
    panel_ = panel;
    if (auto* close = Part<Button>(panel, CLOSE_BUTTON)) close->OnClick().Add([this] { Close(); });
    Refresh();
    return true;
}

void HouseAdProvider::Load(Slot& slot) {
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
    pressPassed_ = false;
    offer_ = offers_ ? offers_() : std::nullopt;
    ShowOffer();
    Refresh();
}

void HouseAdProvider::ShowOffer() {
    GameObject* root = panel_.Get();
    if (!root) return;
    if (auto* title = Part<Text>(root, TITLE)) {
        title->SetText(offer_ ? offer_->title : std::string());
        title->gameObject->SetActive(offer_.has_value());
    }
    if (auto* art = Part<Image>(root, ART)) {
        if (offer_ && offer_->picture)
            art->SetSprite(offer_->picture);
        else
            art->SetSprite(offer_ && !offer_->image.empty() ? offer_->image : LOGO);
    }
    const bool detail = offer_ && !offer_->detail.empty();
    if (GameObject* row = root->FindChild(DETAIL)) row->SetActive(detail);
    if (!detail) return;
    if (auto* text = Part<Text>(root, DETAIL_TEXT)) text->SetText(offer_->detail);
    if (auto* icon = Part<Image>(root, DETAIL_ICON)) {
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
    GameObject* root = panel_.Get();
    if (!root) return;
    if (GameObject* panel = root->FindChild(PANEL)) {
        if (panel->ActiveSelf() != showing_.has_value()) panel->SetActive(showing_.has_value());
    }
    if (showing_) {
        // The bar empties as the countdown runs: to the reward, or to the close button.
        const float total =
            *showing_ == AdKind::Rewarded ? REWARDED_SECONDS : INTERSTITIAL_CLOSE_SECONDS;
        if (auto* left = Part<Image>(root, COUNTDOWN))
            left->SetFillAmount(std::clamp(1.0f - shownFor_ / total, 0.0f, 1.0f));
        // The close cross is faint until it may be used.
        const bool canClose = CanClose();
        if (auto* close = Part<Button>(root, CLOSE_BUTTON)) close->SetInteractable(canClose);
        // The art keeps its sprite's shape within the prefab's width (its sprite is known once
        // the panel has been woken), and a small picture is not blown up.
        if (auto* art = Part<Image>(root, ART)) {
            RectTransform* rect = art->Rect();
            if (artWidth_ <= 0.0f) artWidth_ = rect->SizeDelta().x;
            const Sprite* sprite = art->Sprite().get();
            const float width =
                sprite ? std::min(artWidth_, sprite->rect.z * MOST_ART_MAGNIFICATION) : artWidth_;
            rect->SetSizeDelta({width, width * Aspect(art)});
        }
        for (const char* path : CLOSE_STROKES) {
            if (auto* stroke = Part<Image>(root, path)) {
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
    if (auto* art = Part<Image>(root, BANNER_ART)) {
        const float artHeight = height * BANNER_ART_HEIGHT;
        art->Rect()->SetSizeDelta({artHeight / Aspect(art), artHeight});
    }
}

bool HouseAdProvider::OnPanelButton(glm::vec2 topLeft) const {
    EventSystem* events = EventSystem::Current();
    GameObject* root = panel_.Get();
    if (!events || !root) return false;
    thread_local std::vector<RaycastHit> hits;
    const glm::vec2 screen(Canvas::ScreenSize());
    events->RaycastAll({topLeft.x, screen.y - topLeft.y}, hits);
    if (hits.empty()) return false;
    // What the press would reach: the handler above the topmost graphic, if it is one of ours.
    auto* button = dynamic_cast<Button*>(FindEventHandler<PointerHandler>(hits.front().gameObject));
    return button && button->transform->IsChildOf(*root->transform);
}

void HouseAdProvider::FilterInput(std::vector<InputEvent>& events) {
    if (!showing_) return;
    std::vector<InputEvent> kept;
    kept.reserve(events.size());
    for (const InputEvent& event : events) {
        switch (event.type) {
            case InputEvent::Type::PointerDown:
                pressPassed_ = OnPanelButton(event.position);
                if (pressPassed_) kept.push_back(event);
                break;
            case InputEvent::Type::PointerMove:
                if (pressPassed_) kept.push_back(event);
                break;
            case InputEvent::Type::KeyDown:
                if (event.key == Key::Escape || event.key == Key::Back) Close();
                break;
            // Releases go on, so a press held when the panel opened does not stay held.
            case InputEvent::Type::PointerUp:
                pressPassed_ = false;
                kept.push_back(event);
                break;
            case InputEvent::Type::Fingers:
            case InputEvent::Type::KeyUp:
                kept.push_back(event);
                break;
        }
    }
    events = std::move(kept);
}

}  // namespace engine
