/*
 * Plays one pattern in a freshly loaded game scene and measures the run, with either the
 * autoplayer or a fixed rhythm of blind flings at the controls. Both kinds share a trial object
 * that must be started first, is then stepped a frame at a time with input events, and is finished
 * last to fill in throws, coins and deadly pieces. Attempts and deaths are not polled but heard
 * from the state log while a frame runs. A trial that fails to start still yields a run, uncleared
 * and with the reason among its causes.
 */
#include "tools/patternmeter/PatternMeter.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/app/StateLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "game/data/PlayerDataStore.h"
#include "game/obstacles/Death.h"
#include "game/obstacles/FallingObject.h"
#include "game/obstacles/MovingObstacle.h"
#include "game/obstacles/ObstacleMoveForwardBack.h"
#include "game/obstacles/ObstacleMoveHorizontal.h"
#include "game/obstacles/ObstacleRotate.h"
#include "game/dev/AutoPlayer.h"
#include "game/player/Frog.h"
#include "game/stage/PatternTrial.h"
#include "tests/game/support/GameScene.h"

namespace {

// Frames the trial may take to take over the stage after the scene is up.
constexpr int TAKE_OVER_FRAMES = 10;
// A frog is taken to have died of what lies this far past its own circle.
constexpr float CAUSE_SLACK = 0.35f;
// Together with CAUSE_SLACK this makes a search circle of 0.45 + 0.35 = 0.80 units around the
// place of death.
constexpr float FROG_RADIUS = 0.45f;

// Straight flings: the press, pulled straight down over a few frames and let go.
constexpr float FLING_PRESS_X = 540.0f, FLING_PRESS_Y = 1300.0f;
constexpr int FLING_DRAG_FRAMES = 4;
// Frames to wait after the ready state is entered, and between a release and the next press.
constexpr int FLING_FIRST_WAIT = 30;
constexpr int FLING_GAP_FRAMES = 8;
// The climb speed (units a second) at which the top of an arc is taken to be reached.
constexpr float FLING_TOP_SPEED = 1.0f;
// A blind player that has not cleared after this long is stuck under something.
constexpr int FLING_MAX_FRAMES = 3600;
constexpr int FLING_MAX_THROWS = 60;
// A full-power drag goes a little past the length at which the power stops growing.
constexpr float FULL_POWER_STRETCH = 1.02f;

// Looks at the object itself first and then at its parents, stopping short of root, whose own
// components do not count. A null root lets the walk go to the top of the hierarchy.
template <class T>
const T* OnSelfOrAbove(const engine::GameObject* object, const engine::GameObject* root) {
    for (; object && object != root; object = object->Parent())
        if (const T* c = object->GetComponent<T>()) return c;
    return nullptr;
}

// "Urchin_12" -> "Urchin".
std::string KindOf(const std::string& pieceName) {
    // Only an all-digit tail after the last underscore is cut: "Spike_Ball_3" gives "Spike_Ball",
    // while "Spike_Ball" and "Spike_" stay whole. Pieces of one kind thus add up under one cause.
    const std::size_t underscore = pieceName.rfind('_');
    if (underscore == std::string::npos || underscore + 1 == pieceName.size()) return pieceName;
    for (std::size_t i = underscore + 1; i < pieceName.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(pieceName[i]))) return pieceName;
    return pieceName.substr(0, underscore);
}

int CountDeadly(const engine::GameObject& root) {
    std::vector<Death*> deadly;
    root.GetComponentsInChildren(deadly, true);
    return static_cast<int>(deadly.size());
}

// One run of a pattern on a freshly loaded game scene.
class TrialRun {
public:
    TrialRun(const std::string& pool, const std::string& pattern, MeterRun::Kind kind,
             const std::string& player) {
        run_.pool = pool;
        run_.pattern = pattern;
        run_.kind = kind;
        run_.player = player;
    }

    bool Start(std::uint64_t seed) {
        // Settings, save file, random seed and state log outlive a single run, so they are reset
        // before the scene loads; otherwise an earlier run could colour this one.
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        // With an error code remove() does not throw, and a save file that is not there is no
        // obstacle.
        std::error_code ignored;
        std::filesystem::remove(SavePath(engine::DataFolder()), ignored);
        engine::Random::Seed(seed);
        engine::StateLog::Clear();
        // Subscribed before the load, so a state logged during loading is heard too. The callback
        // holds this, so the object must stay where it is while subscribed.
        log_ = engine::StateLog::Subscribe(
            [this](int, std::string_view key, std::string_view value) { Heard(key, value); });
        std::string error;
        if (!scene_.Load(error)) {
            run_.causes.push_back("no game scene: " + error);
            return false;
        }
        gm_ = scene_.gm;
        trial_ = PatternTrial::Install(run_.pool + "/" + run_.pattern, false,
                                       [this] { run_.cleared = true; });
        for (int i = 0; i < TAKE_OVER_FRAMES && !trial_->HasTakenOver(); ++i)
            scene_.Frames(1);
        if (!trial_->HasTakenOver()) {
            run_.causes.push_back("the trial did not take over the stage");
            return false;
        }
        // Taken once the trial has the stage; Finish subtracts it, so only coins gained since then
        // count.
        startCoins_ = gm_->CurrCoin();
        return true;
    }

    // The scene is stepped first: a death heard during the step only stores a position, and its
    // cause is looked up here once the step is over.
    void Frame(const std::vector<engine::InputEvent>& events) {
        scene_.Frames(1, events);
        ++run_.frames;
        if (deathAt_) NameDeath(*deathAt_);
        deathAt_.reset();
    }

    GameManager& Gm() { return *gm_; }
    MeterRun& Run() { return run_; }
    bool Dead() const { return dead_; }

    MeterRun Finish(int throws) {
        run_.throws = throws;
        // gm_ is still null when the scene did not load, and the run then reports 0 coins.
        run_.coins = gm_ ? gm_->CurrCoin() - startCoins_ : 0;
        CountPieces();
        return run_;
    }

private:
    // Called from inside a running frame, so it only counts and takes notes. dead_ holds from
    // GAMEOVER until the next READY.
    void Heard(std::string_view key, std::string_view value) {
        if (key != "state") return;
        if (value == "READY") {
            ++run_.attempts;
            dead_ = false;
        } else if (value == "GAMEOVER") {
            ++run_.deaths;
            dead_ = true;
            // The frog is where the deadly piece caught it; what is there is named after the
            // frame, outside the contact dispatch.
            if (Frog* frog = engine::FindObjectOfType<Frog>(true))
                deathAt_ = glm::vec2(frog->transform->Position());
        }
    }

    const engine::GameObject* Instance() const {
        if (!gm_ || gm_->patterns_Instant.empty()) return nullptr;
        return gm_->patterns_Instant[0].Get();
    }

    void CountPieces() {
        if (const engine::GameObject* instance = Instance())
            run_.deadlyPieces = CountDeadly(*instance);
    }

    // Records one cause for the death: the first deadly collider found near the position, even
    // when several overlap. With no physics or nothing deadly in reach the cause is "unknown", so
    // the death still shows up in the table.
    void NameDeath(glm::vec2 at) {
        engine::Physics2D* physics = engine::Physics2D::Current();
        const engine::GameObject* instance = Instance();
        std::vector<engine::Collider2D*> hits;
        if (physics) physics->OverlapCircleAll(at, FROG_RADIUS + CAUSE_SLACK, hits);
        for (const engine::Collider2D* collider : hits) {
            const engine::GameObject* object = collider->gameObject;
            const engine::RigidBody2D* body = collider->AttachedRigidbody();
            const engine::GameObject* owner = body ? body->gameObject : nullptr;
            // The Death component may sit on the collider's object, on a parent, or on the object
            // that owns the attached body; each of them marks the collider as deadly.
            if (!OnSelfOrAbove<Death>(object, nullptr) && !(owner && owner->GetComponent<Death>()))
                continue;
            // The piece: the child of the pattern's root that holds the collider.
            const engine::GameObject* piece = object;
            // Climbs until the parent is the pattern's root, so a blade deep inside a piece is
            // named after the whole piece. Outside the pattern the climb ends at the topmost
            // object.
            while (piece && piece->Parent() && piece->Parent() != instance)
                piece = piece->Parent();
            std::string cause = KindOf(piece ? piece->name : object->name);
            // The tags are independent and add up in this order: a piece "Urchin_12" that both
            // patrols and rotates becomes "Urchin/patrol/rotor".
            if (OnSelfOrAbove<ObstacleMoveHorizontal>(object, instance)) cause += "/patrol";
            if (OnSelfOrAbove<ObstacleMoveForwardBack>(object, instance)) cause += "/shuttle";
            if (OnSelfOrAbove<ObstacleRotate>(object, instance)) cause += "/rotor";
            if (OnSelfOrAbove<MovingObstacle>(object, instance)) cause += "/sweeper";
            if (OnSelfOrAbove<FallingObject>(object, instance)) cause += "/falling";
            run_.causes.push_back(cause);
            return;
        }
        run_.causes.push_back("unknown");
    }

    MeterRun run_;
    gametest::GameScene scene_;
    GameManager* gm_ = nullptr;
    PatternTrial* trial_ = nullptr;
    // Declared after run_ and scene_, so it is destroyed before them.
    engine::StateLog::Subscription log_;
    std::optional<glm::vec2> deathAt_;
    bool dead_ = false;
    int startCoins_ = 0;
};

}  // namespace

const std::vector<PatternMeter::Flings>& PatternMeter::FlingSet() {
    // The name ends up in the player column of the table. The last value, the interval in seconds,
    // matters only where the flag before it is false.
    static const std::vector<Flings> set = {
        {"full-at-top", Frog::FORCE_LIMIT_MAX, true, 0.0f},
        {"mid-at-top", 14.0f, true, 0.0f},
        {"full-every-0.8s", Frog::FORCE_LIMIT_MAX, false, 0.8f},
        {"mid-every-0.5s", 14.0f, false, 0.5f},
    };
    return set;
}

// The one seed drives both the game's random numbers and the player's choices, and its text
// identifies the run in the table.
MeterRun PatternMeter::Autoplay(const std::string& pool, const std::string& pattern,
                                std::uint64_t seed) {
    TrialRun trial(pool, pattern, MeterRun::Kind::Autoplay, std::to_string(seed));
    if (!trial.Start(seed)) return trial.Finish(0);
    AutoPlayer::Settings settings;
    settings.seed = seed;
    AutoPlayer player(settings);
    std::vector<engine::InputEvent> events;
    for (int frame = 1; frame <= MAX_FRAMES; ++frame) {
        events.clear();
        player.EventsForFrame(frame, events);
        trial.Frame(events);
        // Attempts are counted as they begin, so the last allowed one is played out and the run
        // stops when the next starts. A run that gives up this way therefore shows more than
        // MAX_ATTEMPTS attempts.
        if (trial.Run().cleared || trial.Run().attempts > MAX_ATTEMPTS) break;
    }
    return trial.Finish(player.ThrowCount());
}

MeterRun PatternMeter::Fling(const std::string& pool, const std::string& pattern,
                             const Flings& rhythm) {
    TrialRun trial(pool, pattern, MeterRun::Kind::Flings, rhythm.name);
    // The seed is fixed, so the rhythms all start from the same random state and differ only in
    // how they throw.
    if (!trial.Start(1)) return trial.Finish(0);
    GameManager& gm = trial.Gm();
    gm.SetState(PlayerState::READY);

    const engine::Camera* camera = engine::Camera::Main();
    // Twice the orthographic size is the visible height in units: a screen 1920 pixels high with a
    // size of 9.6 gives 1920 / 19.2 = 100 pixels a unit.
    const float pixelsPerUnit = camera ? static_cast<float>(engine::Camera::ScreenSize().y) /
                                             (2.0f * camera->orthographicSize)
                                       : 100.0f;
    // Solves power = FORCE_MULTIPLIER * length * length for the drag length. If the multiplier
    // were 3.5, a power of 14 would need a drag of sqrt(4) = 2 units.
    float length = std::sqrt(rhythm.power / Frog::FORCE_MULTIPLIER);
    if (rhythm.power >= Frog::FORCE_LIMIT_MAX) length *= FULL_POWER_STRETCH;
    const float pull = length * pixelsPerUnit;
    // Frames at 60 a second: 0.8 s becomes 48 and 0.5 s becomes 30.
    const int interval = static_cast<int>(std::lround(rhythm.intervalSeconds * 60.0f));

    int throws = 0;
    // Starts below zero so that one counter serves both waits: it must climb from -30 to
    // FLING_GAP_FRAMES, which is 38 idle frames before the first press.
    int sinceRelease = -FLING_FIRST_WAIT;
    std::vector<engine::InputEvent> events;
    auto frame = [&](engine::InputEvent event) {
        events.assign(1, event);
        trial.Frame(events);
    };
    // The limit counts passes, not frames: a throw plays 1 + 4 + 1 = 6 frames in one pass, so the
    // run's own frame count can go past FLING_MAX_FRAMES.
    for (int frames = 0; frames < FLING_MAX_FRAMES && throws < FLING_MAX_THROWS; ++frames) {
        // The first death ends the run, as a rhythm gets no second attempt.
        if (trial.Run().cleared || trial.Dead()) break;
        Frog* frog = engine::FindObjectOfType<Frog>(true);
        bool throwNow = false;
        if (frog && gm.IsFrogControllable() && sinceRelease >= FLING_GAP_FRAMES) {
            // From the ready state the frog is thrown at once; the rhythm only times the throws
            // that follow.
            if (gm._playerState == PlayerState::READY) {
                throwNow = true;
            } else if (rhythm.atTop) {
                const engine::RigidBody2D* rb = frog->rb.Get();
                // True just before the top of the arc and all the way down, so a throw held back
                // by the gap is made late rather than missed.
                throwNow = rb && rb->Velocity().y <= FLING_TOP_SPEED;
            } else {
                // Only idle frames are counted, so an interval of 48 puts 48 + 6 = 54 frames
                // between two releases.
                throwNow = sinceRelease >= interval;
            }
        }
        if (!throwNow) {
            events.clear();
            trial.Frame(events);
            ++sinceRelease;
            continue;
        }
        frame(engine::InputEvent::PointerDown(FLING_PRESS_X, FLING_PRESS_Y));
        // The drag is spread evenly over the frames, one event in each: a pull of 200 pixels moves
        // the pointer from 1300 through 1350, 1400 and 1450 to 1500. Screen y grows downwards, so
        // adding to it pulls down.
        for (int i = 1; i <= FLING_DRAG_FRAMES; ++i)
            frame(engine::InputEvent::PointerMove(
                FLING_PRESS_X, FLING_PRESS_Y + pull * static_cast<float>(i) / FLING_DRAG_FRAMES));
        frame(engine::InputEvent::PointerUp());
        ++throws;
        sinceRelease = 0;
    }
    return trial.Finish(throws);
}
