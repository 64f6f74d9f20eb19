#include "engine/services/HouseAdProvider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/input/Input.h"
#include "engine/platform/ScreenDpi.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

const glm::vec4 BACKDROP_COLOR{0.04f, 0.09f, 0.11f, 0.97f};
const glm::vec4 CARD_COLOR{0.12f, 0.32f, 0.27f, 1.0f};
const glm::vec4 BAR_BACK_COLOR{0.0f, 0.0f, 0.0f, 0.45f};
const glm::vec4 BAR_COLOR{0.98f, 0.82f, 0.33f, 1.0f};
const glm::vec4 CLOSE_READY_COLOR{0.95f, 0.95f, 0.92f, 1.0f};
const glm::vec4 CLOSE_WAIT_COLOR{0.95f, 0.95f, 0.92f, 0.3f};
const glm::vec4 BANNER_COLOR{0.12f, 0.32f, 0.27f, 0.95f};
// Fractions of the screen.
constexpr float CARD_WIDTH = 0.8f, CARD_HEIGHT = 0.55f;
constexpr float ART_WIDTH = 0.6f;
constexpr float BAR_HEIGHT = 0.012f, BAR_BOTTOM = 0.12f;

const std::string PLACEMENT_INTERSTITIAL = "interstitial";
const std::string PLACEMENT_REWARDED = "rewarded";

// A bar from `a` to `b`, `width` pixels thick.
void Line(OverlayCanvas& canvas, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    const glm::vec2 along = b - a;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    if (length <= 0.0f) return;
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
    const std::array<glm::vec2, 4> positions = {a - side, b - side, b + side, a + side};
    const std::array<glm::vec2, 4> uvs = {glm::vec2(0.0f), glm::vec2(1.0f, 0.0f), glm::vec2(1.0f),
                                          glm::vec2(0.0f, 1.0f)};
    const std::array<glm::vec4, 4> colors = {color, color, color, color};
    const std::array<int, 6> indices = {0, 1, 2, 0, 2, 3};
    canvas.Triangles(DrawImage{}, positions, uvs, colors, indices);
}

}  // namespace

HouseAdProvider::HouseAdProvider(RenderModule* render, std::shared_ptr<const Sprite> art)
    : render_(render), art_(std::move(art)) {
    if (render_) render_->AddOverlay(*this, OVERLAY_ORDER);
}

HouseAdProvider::~HouseAdProvider() {
    if (render_) render_->RemoveOverlay(*this);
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
    slot.ready = false;
    showing_ = kind;
    shownFor_ = 0.0f;
}

bool HouseAdProvider::CanClose() const {
    if (!showing_) return false;
    // A rewarded panel may be closed at any time: that is a skip.
    return *showing_ == AdKind::Rewarded || shownFor_ >= INTERSTITIAL_CLOSE_SECONDS;
}

float HouseAdProvider::CloseButtonSide() const {
    return screenSize_.x * CLOSE_SIZE;
}

glm::vec2 HouseAdProvider::CloseButtonMin() const {
    const float margin = screenSize_.x * CLOSE_MARGIN;
    return {screenSize_.x - margin - CloseButtonSide(), margin};
}

void HouseAdProvider::Close() {
    if (!CanClose()) return;
    const AdKind kind = *std::exchange(showing_, std::nullopt);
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
    if (!showing_) return;
    shownFor_ += dt;
    // A rewarded advertisement watched to the end closes itself.
    if (*showing_ == AdKind::Rewarded && shownFor_ >= REWARDED_SECONDS) Close();
}

void HouseAdProvider::FilterInput(std::vector<InputEvent>& events) {
    std::vector<InputEvent> kept;
    kept.reserve(events.size());
    for (const InputEvent& event : events) {
        if (event.type == InputEvent::Type::PointerDown ||
            event.type == InputEvent::Type::PointerMove)
            pointer_ = event.position;
        if (!showing_) {
            kept.push_back(event);
            continue;
        }
        switch (event.type) {
            case InputEvent::Type::PointerDown: {
                const glm::vec2 min = CloseButtonMin();
                const float side = CloseButtonSide();
                if (pointer_.x >= min.x && pointer_.x <= min.x + side && pointer_.y >= min.y &&
                    pointer_.y <= min.y + side)
                    Close();
                break;
            }
            case InputEvent::Type::KeyDown:
                if (event.key == Key::Escape || event.key == Key::Back) Close();
                break;
            case InputEvent::Type::PointerMove:
                break;
            // Releases go on, so a press held when the panel opened does not stay held.
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::Fingers:
            case InputEvent::Type::KeyUp:
                kept.push_back(event);
                break;
        }
    }
    events = std::move(kept);
}

void HouseAdProvider::DrawOverlay(OverlayCanvas& canvas) {
    const glm::vec2 size = canvas.Size();
    if (size.x > 0.0f && size.y > 0.0f) screenSize_ = size;
    if (bannerVisible_) DrawBanner(canvas);
    if (showing_) DrawPanel(canvas);
}

void HouseAdProvider::DrawBanner(OverlayCanvas& canvas) const {
    const float dp = bannerSize_ == BannerSize::SmartBanner ? 50.0f : BannerDpHeight(bannerSize_);
    const float height = std::min(dp * ScreenDpi() / 160.0f, screenSize_.y);
    const bool top = bannerPosition_ == BannerPosition::Top ||
                     bannerPosition_ == BannerPosition::TopLeft ||
                     bannerPosition_ == BannerPosition::TopRight;
    const float y = bannerPosition_ == BannerPosition::Center ? (screenSize_.y - height) * 0.5f
                    : top                                     ? screenSize_.y - height
                                                              : 0.0f;
    canvas.Quad(DrawImage{}, {0.0f, y}, {screenSize_.x, y + height}, BANNER_COLOR);
    if (art_ && art_->rect.w > 0.0f) {
        const float artHeight = height * 0.8f;
        const float artWidth = artHeight * art_->rect.z / art_->rect.w;
        const float x = (screenSize_.x - artWidth) * 0.5f;
        canvas.Quad(DrawImage::Of(art_.get()), {x, y + height * 0.1f},
                    {x + artWidth, y + height * 0.9f}, glm::vec4(1.0f));
    }
}

void HouseAdProvider::DrawPanel(OverlayCanvas& canvas) const {
    const glm::vec2 s = screenSize_;
    canvas.Quad(DrawImage{}, {0.0f, 0.0f}, s, BACKDROP_COLOR);
    const glm::vec2 cardMin =
        s * glm::vec2((1.0f - CARD_WIDTH) * 0.5f, (1.0f - CARD_HEIGHT) * 0.5f);
    canvas.Quad(DrawImage{}, cardMin, s - cardMin, CARD_COLOR);
    if (art_ && art_->rect.z > 0.0f) {
        const float width = s.x * ART_WIDTH;
        const float height = width * art_->rect.w / art_->rect.z;
        const glm::vec2 centre = s * 0.5f;
        canvas.Quad(DrawImage::Of(art_.get()), centre - glm::vec2(width, height) * 0.5f,
                    centre + glm::vec2(width, height) * 0.5f, glm::vec4(1.0f));
    }

    // The bar empties as the countdown runs: to the reward, or to the close button.
    const float total =
        *showing_ == AdKind::Rewarded ? REWARDED_SECONDS : INTERSTITIAL_CLOSE_SECONDS;
    const float left = std::clamp(1.0f - shownFor_ / total, 0.0f, 1.0f);
    const glm::vec2 barMin{cardMin.x, s.y * BAR_BOTTOM};
    const glm::vec2 barMax{s.x - cardMin.x, s.y * (BAR_BOTTOM + BAR_HEIGHT)};
    canvas.Quad(DrawImage{}, barMin, barMax, BAR_BACK_COLOR);
    if (left > 0.0f)
        canvas.Quad(DrawImage{}, barMin, {barMin.x + (barMax.x - barMin.x) * left, barMax.y},
                    BAR_COLOR);

    // The close cross, top right; faint until it may be used.
    const glm::vec2 topLeft = CloseButtonMin();
    const float side = CloseButtonSide();
    const glm::vec2 min{topLeft.x, s.y - topLeft.y - side};
    const glm::vec2 max = min + glm::vec2(side);
    const glm::vec4 color = CanClose() ? CLOSE_READY_COLOR : CLOSE_WAIT_COLOR;
    const float inset = side * 0.25f, width = side * 0.1f;
    Line(canvas, min + glm::vec2(inset), max - glm::vec2(inset), width, color);
    Line(canvas, {min.x + inset, max.y - inset}, {max.x - inset, min.y + inset}, width, color);
}

}  // namespace engine
