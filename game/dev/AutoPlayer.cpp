#include "game/dev/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/vec3.hpp>

#include "engine/app/StateLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/services/HouseAdProvider.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/dev/AutoPlayerAim.h"
#include "game/player/Frog.h"

namespace {

// A player looks before acting: frames of thought after each change of state.
constexpr int THINK_MIN_FRAMES = 12;
constexpr int THINK_MAX_FRAMES = 30;
// After a tap, time for the screen to answer before the next one; a button that cannot be
// pressed yet is looked at again a little later.
constexpr int TAP_WAIT_FRAMES = 30;
constexpr int BUTTON_RETRY_FRAMES = 6;
// The same button is tapped again only this much later, in the same state.
constexpr int RETAP_FRAMES = 600;
// Seconds past the longest rewarded advertisement before a full-screen one is closed by hand.
constexpr float AD_CLOSE_SLACK_SECONDS = 0.5f;
// A drag takes a few frames; slow motion holds the world nearly still meanwhile.
constexpr int DRAG_MIN_FRAMES = 3;
constexpr int DRAG_MAX_FRAMES = 5;
// Throw again once the climb has slowed to this (world units a second) ...
constexpr float TOP_SPEED = 1.0f;
// ... or at once when the present path meets a deadly area this soon (seconds), looked at
// every few frames.
constexpr float DANGER_HORIZON = 0.5f;
constexpr int DANGER_EVERY_FRAMES = 3;
// Frames between the release of one throw and the press of the next.
constexpr int THROW_GAP_FRAMES = 8;
// The press lands near the frog, a little off; the whole drag stays this far inside the screen.
constexpr int ANCHOR_JITTER_PIXELS = 24;
constexpr float EDGE_PIXELS = 8.0f;
// A full-power drag goes a little past the length at which the power stops growing.
constexpr float FULL_POWER_STRETCH = 1.02f;

// The buttons a player taps, by their place under the screen's root.
constexpr const char* PLAY_BUTTON = "PlayButton";
constexpr const char* BACK_BUTTON = "BackButton";
constexpr const char* RESUME_BUTTON = "Panel/ResumeButton";
constexpr const char* CLEAR_CONTINUE_BUTTON = "ClearedView/ContinueButton";
constexpr const char* CLEAR_TITLE = "ClearedView/ClearedTexts/Title";
// The close button of the house advertisements' panel.
constexpr const char* AD_CLOSE_BUTTON = "HouseAdvertisement/Panel/CloseButton";
// The rating dialog's postpone button.
constexpr const char* RATING_POSTPONE_BUTTON = "RatingDialog/Dialog/Card/PostponeButton";
// Frames of deciding in the stage-clear state after which continue is tapped even without
// having seen its texts fade in.
constexpr int CLEAR_FALLBACK_FRAMES = 900;
// An impatient player's taps fall within this many frames of the goal: the whole ending.
constexpr int EARLY_CONTINUE_WINDOW_FRAMES = 360;

// Top-left pixels (as input events are given) and bottom-left ones (as cameras and the
// interface work) differ by a flip of y.
glm::vec2 Flip(glm::vec2 p, float screenHeight) {
    return {p.x, screenHeight - p.y};
}

bool HandlerAt(glm::vec2 bottomLeft, std::vector<engine::RaycastHit>& hits) {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return false;
    events->RaycastAll(bottomLeft, hits);
    return !hits.empty() &&
           engine::FindEventHandler<engine::PointerHandler>(hits.front().gameObject) != nullptr;
}

}  // namespace

// The game's shared generator may take the same seed: the salt keeps the two sequences apart.
constexpr std::uint64_t SEED_SALT = 0x9E3779B97F4A7C15ull;

AutoPlayer::AutoPlayer(Settings settings) : settings_(settings), rng_(settings.seed ^ SEED_SALT) {}

AutoPlayer::~AutoPlayer() = default;

int AutoPlayer::Uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng_);
}

void AutoPlayer::EventsForFrame(int frame, std::vector<engine::InputEvent>& events) {
    frame_ = frame;
    if (gesture_ == Gesture::Tap) {
        events.push_back(engine::InputEvent::PointerUp());
        gesture_ = Gesture::None;
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        // The game scene is not there yet (the splash), or has gone: let go of anything held.
        if (gesture_ == Gesture::Aim) events.push_back(engine::InputEvent::PointerUp());
        gesture_ = Gesture::None;
        return;
    }
    WatchForSoftLock(*gm);
    if (engine::Services::Ads().IsShowing()) {
        // A full-screen advertisement is up: it takes the touches, so nothing is aimed under it.
        if (gesture_ == Gesture::Aim) events.push_back(engine::InputEvent::PointerUp());
        gesture_ = Gesture::None;
        adSeconds_ += engine::Time::unscaledDeltaTime;
        CloseAdvertisement(events);
        return;
    }
    adSeconds_ = 0.0f;
    if (engine::Services::HasRating() && engine::Services::Rating().IsShowing()) {
        // The rating dialog asks the player something: "not now", as most would answer.
        if (gesture_ == Gesture::Aim) events.push_back(engine::InputEvent::PointerUp());
        gesture_ = Gesture::None;
        engine::GameObject* later = engine::Runtime::Current().Find(RATING_POSTPONE_BUTTON);
        TryTap(later ? later->GetComponent<engine::Button>() : nullptr, events);
        return;
    }
    if (gesture_ == Gesture::Aim) {
        ContinueAim(*gm, events);
        return;
    }
    ++sinceThrow_;
    if (EarlyContinueTap(*gm, events)) return;
    if (gm->_playerState != seenState_) {
        seenState_ = gm->_playerState;
        lastTapped_.Reset();
        sawClearFade_ = false;
        inState_ = 0;
        wait_ = Uniform(THINK_MIN_FRAMES, THINK_MAX_FRAMES);
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    Decide(*gm, events);
}

void AutoPlayer::WatchForSoftLock(const GameManager& gm) {
    if (gm._playerState != watchedState_) {
        watchedState_ = gm._playerState;
        inStateSeconds_ = 0.0f;
        // A new stage clear brings a new ending to be impatient in.
        earlyTapFrames_.clear();
        if (watchedState_ == PlayerState::STAGECLEAR) {
            for (int i = 0; i < settings_.earlyContinueTaps; ++i)
                earlyTapFrames_.push_back(frame_ + Uniform(1, EARLY_CONTINUE_WINDOW_FRAMES));
            std::sort(earlyTapFrames_.begin(), earlyTapFrames_.end(), std::greater<>());
        }
        return;
    }
    const bool wasStuck = inStateSeconds_ > STUCK_SECONDS;
    inStateSeconds_ += engine::Time::unscaledDeltaTime;
    if (!wasStuck && inStateSeconds_ > STUCK_SECONDS)
        engine::StateLog::Emit("stuck", PlayerStateName(watchedState_));
}

bool AutoPlayer::EarlyContinueTap(GameManager& gm, std::vector<engine::InputEvent>& events) {
    if (earlyTapFrames_.empty() || earlyTapFrames_.back() > frame_) return false;
    while (!earlyTapFrames_.empty() && earlyTapFrames_.back() <= frame_)
        earlyTapFrames_.pop_back();
    // Where the button is, shown or not: the player taps the spot it will take.
    const engine::Button* button = ScreenButton(gm, UIState::STAGECLEAR, CLEAR_CONTINUE_BUTTON);
    const auto* rect = button ? button->gameObject->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const float height = static_cast<float>(engine::Camera::ScreenSize().y);
    events.push_back(engine::InputEvent::PointerDown(centre.x, height - centre.y));
    gesture_ = Gesture::Tap;
    ++tapCount_;
    return true;
}

void AutoPlayer::Decide(GameManager& gm, std::vector<engine::InputEvent>& events) {
    switch (gm._playerState) {
        case PlayerState::DEFAULT:
            if (gm.CurrUIState() == UIState::MAINMENU) {
                TryTap(ScreenButton(gm, UIState::MAINMENU, PLAY_BUTTON), events);
            } else {
                TryTap(ScreenButton(gm, gm.CurrUIState(), BACK_BUTTON), events);
            }
            return;
        case PlayerState::READY:
        case PlayerState::PLAYING: {
            Frog* frog = FindFrog();
            if (!frog || !gm.IsFrogControllable()) return;
            if (ShouldThrow(gm, *frog)) BeginAim(gm, events);
            return;
        }
        case PlayerState::PAUSING:
            TryTap(ScreenButton(gm, UIState::PAUSE, RESUME_BUTTON), events);
            return;
        case PlayerState::GAMEOVER:
            if (settings_.revive && TryTap(gm.reviveButton.Get(), events)) return;
            TryTap(gm.continueButton.Get(), events);
            return;
        case PlayerState::STAGECLEAR:
            if (ClearTextsShown(gm))
                TryTap(ScreenButton(gm, UIState::STAGECLEAR, CLEAR_CONTINUE_BUTTON), events);
            return;
        case PlayerState::NONE:
            return;
    }
}

void AutoPlayer::CloseAdvertisement(std::vector<engine::InputEvent>& events) {
    // A rewarded advertisement closes itself once watched; closing it earlier forfeits the
    // reward. Only an interstitial is still up after that long, and it can be closed by then.
    if (adSeconds_ < engine::HouseAdProvider::REWARDED_SECONDS + AD_CLOSE_SLACK_SECONDS) return;
    // The house panel's close button, pressed like any other once it may be.
    engine::GameObject* close = engine::Runtime::Current().Find(AD_CLOSE_BUTTON);
    TryTap(close ? close->GetComponent<engine::Button>() : nullptr, events);
}

bool AutoPlayer::ClearTextsShown(GameManager& gm) {
    ++inState_;
    const auto index = static_cast<std::size_t>(UIState::STAGECLEAR);
    engine::GameObject* root = index < gm.toggleUI.size() ? gm.toggleUI[index].Get() : nullptr;
    engine::GameObject* title = root ? root->FindChild(CLEAR_TITLE) : nullptr;
    const auto* text = title ? title->GetComponent<engine::Graphic>() : nullptr;
    if (!text) return true;
    // The ending is over once its texts have faded in; continuing before that cuts it short.
    if (text->Alpha() < 1.0f) sawClearFade_ = true;
    return (sawClearFade_ && text->Alpha() >= 1.0f) || inState_ > CLEAR_FALLBACK_FRAMES;
}

engine::Button* AutoPlayer::ScreenButton(GameManager& gm, UIState ui, const char* path) {
    const auto index = static_cast<std::size_t>(ui);
    if (index >= gm.toggleUI.size()) return nullptr;
    engine::GameObject* root = gm.toggleUI[index].Get();
    engine::GameObject* object = root ? root->FindChild(path) : nullptr;
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

bool AutoPlayer::TryTap(engine::Button* button, std::vector<engine::InputEvent>& events) {
    wait_ = BUTTON_RETRY_FRAMES;
    if (!button || !button->IsInteractable()) return false;
    // A tapped button is given time to answer: a second tap can undo what the first began.
    if (button == lastTapped_.Get() && frame_ - lastTapFrame_ < RETAP_FRAMES) return false;
    const auto* rect = button->gameObject->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const glm::vec2 screen(engine::Camera::ScreenSize());
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > screen.x || centre.y > screen.y)
        return false;
    // Only what a press there would reach: a fading cover or a panel on top takes it instead.
    std::vector<engine::RaycastHit> hits;
    if (!HandlerAt(centre, hits) ||
        engine::FindEventHandler<engine::PointerHandler>(hits.front().gameObject) != button)
        return false;
    events.push_back(engine::InputEvent::PointerDown(centre.x, screen.y - centre.y));
    gesture_ = Gesture::Tap;
    ++tapCount_;
    wait_ = TAP_WAIT_FRAMES;
    lastTapped_ = button;
    lastTapFrame_ = frame_;
    return true;
}

Frog* AutoPlayer::FindFrog() {
    if (Frog* frog = frog_.Get()) return frog;
    if (!engine::Runtime::HasCurrent()) return nullptr;
    frog_ = engine::FindObjectOfType<Frog>(true);
    return frog_.Get();
}

bool AutoPlayer::ReadBody(Frog& frog, ThrowBody& body) const {
    const engine::RigidBody2D* rb = frog.rb.Get();
    engine::Physics2D* physics = engine::Physics2D::Current();
    if (!rb || !physics) return false;
    const glm::vec3 position = frog.transform->Position();
    body.position = {position.x, position.y};
    body.velocity = rb->Velocity();
    body.mass = rb->Mass();
    body.gravityScale = rb->GravityScale();
    body.linearDrag = rb->LinearDrag();
    body.gravity = physics->Gravity();
    body.self = frog.gameObject;
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(frog.collider.Get())) {
        const glm::vec3 scale = circle->transform->LossyScale();
        body.radius = circle->Radius() * std::max(std::abs(scale.x), std::abs(scale.y));
    }
    return true;
}

bool AutoPlayer::ShouldThrow(GameManager& gm, Frog& frog) {
    if (sinceThrow_ < THROW_GAP_FRAMES) return false;
    if (gm._playerState == PlayerState::READY) return true;
    ThrowBody body;
    if (!ReadBody(frog, body)) return false;
    if (body.velocity.y <= TOP_SPEED) return true;
    if (frame_ % DANGER_EVERY_FRAMES != 0) return false;
    engine::Physics2D* physics = engine::Physics2D::Current();
    if (!aim_ || aimWorld_ != physics) {
        aim_ = std::make_unique<AutoPlayerAim>(*physics);
        aimWorld_ = physics;
    }
    return aim_->DangerAhead(body, DANGER_HORIZON);
}

glm::vec2 AutoPlayer::PickAnchor(Frog& frog) {
    const glm::vec2 screen(engine::Camera::ScreenSize());
    glm::vec2 anchor = screen * 0.5f;
    if (const engine::Camera* cam = frog.cam.Get() ? frog.cam.Get() : engine::Camera::Main()) {
        const glm::vec3 at = cam->WorldToScreenPoint(frog.transform->Position());
        anchor = Flip({at.x, at.y}, screen.y);
        // Room for the longest drag in any direction.
        const float pixelsPerUnit = screen.y / (2.0f * cam->orthographicSize);
        const float reach = std::sqrt(Frog::FORCE_LIMIT_MAX / Frog::FORCE_MULTIPLIER) *
                                FULL_POWER_STRETCH * pixelsPerUnit +
                            EDGE_PIXELS;
        const glm::vec2 jitter(Uniform(-ANCHOR_JITTER_PIXELS, ANCHOR_JITTER_PIXELS),
                               Uniform(-ANCHOR_JITTER_PIXELS, ANCHOR_JITTER_PIXELS));
        anchor += jitter;
        for (int axis = 0; axis < 2; ++axis) {
            const float low = std::min(reach, screen[axis] * 0.5f);
            anchor[axis] = std::clamp(anchor[axis], low, screen[axis] - low);
        }
    }
    // Not on a button: the pause button would take the press as well.
    std::vector<engine::RaycastHit> hits;
    if (HandlerAt(Flip(anchor, screen.y), hits)) anchor = screen * 0.5f;
    return anchor;
}

void AutoPlayer::BeginAim(GameManager& gm, std::vector<engine::InputEvent>& events) {
    Frog* frog = FindFrog();
    if (!frog) return;
    press_ = PickAnchor(*frog);
    events.push_back(engine::InputEvent::PointerDown(press_.x, press_.y));
    gesture_ = Gesture::Aim;
    gestureStep_ = 0;
    dragFrames_ = 0;
    dragEnd_ = press_;
    pending_ = ThrowRecord{};
    pending_.state = gm._playerState;
    pending_.press = press_;
}

void AutoPlayer::ContinueAim(GameManager& gm, std::vector<engine::InputEvent>& events) {
    Frog* frog = FindFrog();
    engine::Physics2D* physics = engine::Physics2D::Current();
    const engine::Camera* cam = frog ? frog->cam.Get() : nullptr;
    if (!cam) cam = engine::Camera::Main();
    if (!frog || !physics || !cam || !gm.IsFrogControllable()) {
        // The stage ended or the frog is out of reach: let go without a throw of our own.
        events.push_back(engine::InputEvent::PointerUp());
        gesture_ = Gesture::None;
        return;
    }
    ++gestureStep_;
    if (gestureStep_ == 1) {
        // The press has slowed the world: look now, from where the frog hangs.
        ThrowBody body;
        if (!ReadBody(*frog, body)) {
            events.push_back(engine::InputEvent::PointerUp());
            gesture_ = Gesture::None;
            return;
        }
        if (!aim_ || aimWorld_ != physics) {
            aim_ = std::make_unique<AutoPlayerAim>(*physics);
            aimWorld_ = physics;
        }
        const bool first = gm._playerState == PlayerState::READY;
        const ThrowChoice choice =
            aim_->Choose(body, first ? Frog::STARTING_FORCE_MIN : 0.0f, !first, rng_);
        pending_.dir = choice.dir;
        pending_.power = choice.power;
        if (choice.power > 0.0f) {
            // The frog throws opposite to the drag, with power 5 x (drag length)^2.
            float length = std::sqrt(choice.power / Frog::FORCE_MULTIPLIER);
            if (choice.power >= Frog::FORCE_LIMIT_MAX) length *= FULL_POWER_STRETCH;
            const float height = static_cast<float>(engine::Camera::ScreenSize().y);
            const glm::vec3 anchor = cam->ScreenToWorldPoint(glm::vec3(Flip(press_, height), 0));
            const glm::vec3 end = anchor - glm::vec3(choice.dir * length, 0.0f);
            const glm::vec3 endScreen = cam->WorldToScreenPoint(end);
            dragEnd_ = Flip({endScreen.x, endScreen.y}, height);
            dragFrames_ = Uniform(DRAG_MIN_FRAMES, DRAG_MAX_FRAMES);
        }
    }
    if (gestureStep_ <= dragFrames_) {
        const float f = static_cast<float>(gestureStep_) / static_cast<float>(dragFrames_);
        const glm::vec2 at = press_ + (dragEnd_ - press_) * f;
        events.push_back(engine::InputEvent::PointerMove(at.x, at.y));
        return;
    }
    // The last move was read in the frame before this one: letting go now throws it.
    events.push_back(engine::InputEvent::PointerUp());
    gesture_ = Gesture::None;
    pending_.frame = frame_;
    pending_.release = dragEnd_;
    lastThrow_ = pending_;
    ++throwCount_;
    engine::StateLog::Emit("throws", throwCount_);
    sinceThrow_ = 0;
}
