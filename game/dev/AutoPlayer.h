#pragma once
// AutoPlayer: plays the game through the touches a person makes. Each frame, before the frame
// runs, it appends its own pointer events (press, drag moves, release, in screen pixels from
// the top-left) to the frame's input, and it learns about the world only as a player does:
// where things are, and what the physics world says lies along a path (AutoPlayerAim).
//
//   lobby        taps the play button
//   ready, play  waits until the frog can be controlled; presses, looks ahead along candidate
//                throws, drags over a few frames (slow motion holds the world nearly still)
//                and lets go; in the air it throws again near the top of each arc, or at once
//                when its present path runs into a deadly area
//   stage clear  taps continue once the cleared-stage texts have faded in (and, when told to,
//                taps where continue is a few times before that, as an impatient player does)
//   game over    taps retry (or revive, when told to)
//   pause        taps resume; another screen in the lobby: taps its back button
//   advertisement  waits; closes an interstitial once it may (a rewarded one ends by itself)
//
// Buttons are tapped only when a press at their centre would reach them: interactable, shown,
// and the topmost thing there. A game that stays in one play state for STUCK_SECONDS of real
// time is stuck whatever the player does: the state log says "stuck STATE" once. Every choice that
// is not forced comes from the player's own generator, seeded at construction, so a run repeats
// exactly for the same seed and never moves the game's shared random draws.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace engine {
class Button;
class Physics2D;
struct InputEvent;
}  // namespace engine

class AutoPlayerAim;
class Frog;
class GameManager;
struct ThrowBody;

class AutoPlayer {
public:
    struct Settings {
        std::uint64_t seed = 0;
        // Tap revive on the game-over screen when it is offered (watching an advertisement).
        bool revive = false;
        // Taps where continue is, at random moments of every stage's ending.
        int earlyContinueTaps = 0;
    };

    // Real seconds in one play state after which the game is reported stuck.
    static constexpr float STUCK_SECONDS = 60.0f;

    // One throw as the player made it.
    struct ThrowRecord {
        int frame = 0;                             // the frame of the release
        PlayerState state = PlayerState::DEFAULT;  // when it was aimed
        glm::vec2 dir{0.0f};    // planned launch direction (unit, or zero for a stop)
        float power = 0.0f;     // planned power
        glm::vec2 press{0.0f};  // screen pixels from the top-left
        glm::vec2 release{0.0f};
    };

    explicit AutoPlayer(Settings settings);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Appends this frame's touches. `frame` counts the frames of the run from 1; call it once a
    // frame, before the frame's input is read.
    void EventsForFrame(int frame, std::vector<engine::InputEvent>& events);

    int ThrowCount() const { return throwCount_; }
    // The latest throw; nothing before the first.
    const std::optional<ThrowRecord>& LastThrow() const { return lastThrow_; }
    int TapCount() const { return tapCount_; }

private:
    enum class Gesture { None, Tap, Aim };

    void Decide(GameManager& gm, std::vector<engine::InputEvent>& events);
    void ContinueAim(GameManager& gm, std::vector<engine::InputEvent>& events);
    void BeginAim(GameManager& gm, std::vector<engine::InputEvent>& events);
    bool ShouldThrow(GameManager& gm, Frog& frog);
    // Taps the button if a press would reach it; false (and a short wait) otherwise.
    bool TryTap(engine::Button* button, std::vector<engine::InputEvent>& events);
    // Whether the stage-clear texts have faded in (the ending is over), or it has taken long.
    bool ClearTextsShown(GameManager& gm);
    // Taps the close button of a full-screen advertisement once it is time to.
    void CloseAdvertisement(std::vector<engine::InputEvent>& events);
    // The button named `path` under the root of screen `ui`, or null.
    static engine::Button* ScreenButton(GameManager& gm, UIState ui, const char* path);
    Frog* FindFrog();
    bool ReadBody(Frog& frog, ThrowBody& body) const;
    glm::vec2 PickAnchor(Frog& frog);
    int Uniform(int low, int high);  // low..high, both included
    void WatchForSoftLock(const GameManager& gm);
    // Plans the ending's early taps on entering a stage clear; true when one is due now.
    bool EarlyContinueTap(GameManager& gm, std::vector<engine::InputEvent>& events);

    Settings settings_;
    std::mt19937_64 rng_;
    std::unique_ptr<AutoPlayerAim> aim_;
    engine::Physics2D* aimWorld_ = nullptr;  // the world aim_ asks
    engine::Ref<Frog> frog_;

    int frame_ = 0;
    int wait_ = 0;  // frames to do nothing
    PlayerState seenState_ = PlayerState::NONE;
    int sinceThrow_ = 0;

    int inState_ = 0;  // frames decided in the present state
    bool sawClearFade_ = false;
    engine::Ref<engine::Button> lastTapped_;
    int lastTapFrame_ = 0;

    Gesture gesture_ = Gesture::None;
    int gestureStep_ = 0;
    int dragFrames_ = 0;
    glm::vec2 press_{0.0f};
    glm::vec2 dragEnd_{0.0f};
    ThrowRecord pending_;

    PlayerState watchedState_ = PlayerState::NONE;
    float inStateSeconds_ = 0.0f;
    std::vector<int> earlyTapFrames_;  // frames of the present ending's early taps, latest first

    int throwCount_ = 0;
    int tapCount_ = 0;
    float adSeconds_ = 0.0f;  // real seconds the present full-screen advertisement has been up
    std::optional<ThrowRecord> lastThrow_;
};
