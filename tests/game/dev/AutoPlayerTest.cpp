// The autoplay player on the real game scene: it gets from the lobby into play and through a
// stage by its own taps and throws, the frog reads each of its drags as the throw it planned,
// it steers around a deadly area, it answers a game over with retry or revive, and the same
// seed plays the same touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/dev/AutoPlayer.h"
#include "game/dev/AutoPlayerAim.h"
#include "game/obstacles/Death.h"
#include "game/player/Frog.h"
#include "tests/game/support/GameSceneFixture.h"

namespace {

// What the frog made of one drag, beside what the player meant by it.
struct SeenThrow {
    AutoPlayer::ThrowRecord planned;
    glm::vec2 fireDir{0.0f};
    float firePower = 0.0f;
};

std::string Describe(const engine::InputEvent& event) {
    char text[64];
    switch (event.type) {
        case engine::InputEvent::Type::PointerDown:
            std::snprintf(text, sizeof text, "down %.3f %.3f", event.position.x, event.position.y);
            return text;
        case engine::InputEvent::Type::PointerMove:
            std::snprintf(text, sizeof text, "move %.3f %.3f", event.position.x, event.position.y);
            return text;
        case engine::InputEvent::Type::PointerUp:
            return "up";
        default:
            return "other";
    }
}

class AutoPlayerTest : public gametest::GameSceneFixture {
protected:
    void Start(AutoPlayer::Settings settings) {
        Load();
        player = std::make_unique<AutoPlayer>(settings);
        frame = 0;
        touches.clear();
        throws.clear();
    }

    Frog* TheFrog() { return engine::FindObjectOfType<Frog>(true); }

    // One frame with the player's touches.
    void Step() {
        std::vector<engine::InputEvent> events;
        const int before = player->ThrowCount();
        player->EventsForFrame(++frame, events);
        for (const engine::InputEvent& event : events)
            touches.push_back(std::to_string(frame) + " " + Describe(event));
        if (player->ThrowCount() != before) {
            // The release is in this frame's events: the frog aims with what the drag so far
            // told it, so its aim now is the throw it is about to make.
            const Frog* frog = TheFrog();
            SeenThrow seen;
            seen.planned = *player->LastThrow();
            seen.fireDir = {frog->fireDir.x, frog->fireDir.y};
            seen.firePower = frog->firePower;
            throws.push_back(seen);
        }
        Frames(1, events);
    }
    template <typename Pred>
    bool StepUntil(Pred done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool Changed(const std::string& line) const {
        return std::find(changes.begin(), changes.end(), line) != changes.end();
    }
    // The first state logged after the first `line`, or "".
    std::string After(const std::string& line) const {
        for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
            if (changes[i] == line) {
                for (std::size_t j = i + 1; j < changes.size(); ++j) {
                    if (changes[j].rfind("state ", 0) == 0) return changes[j];
                }
            }
        }
        return "";
    }

    // A deadly area of its own (a trigger with Death), as a pattern piece would be.
    engine::GameObject* AddDeadlyBox(glm::vec2 centre, glm::vec2 size) {
        engine::GameObject* object = engine::GameObject::Create("TestThorns");
        object->transform->SetPosition({centre.x, centre.y, 0.0f});
        auto* box = object->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(true);
        object->AddComponent<Death>();
        return object;
    }

    std::unique_ptr<AutoPlayer> player;
    int frame = 0;
    std::vector<std::string> touches;
    std::vector<SeenThrow> throws;
};

TEST_F(AutoPlayerTest, TapsIntoPlayAndClearsTheFirstStageWithThrowsTheFrogAccepts) {
    Start({7, false});
    ASSERT_EQ(gm->_playerState, PlayerState::DEFAULT);
    ASSERT_TRUE(StepUntil([&] { return gm->_playerState == PlayerState::PLAYING; }, 900));
    EXPECT_GE(player->TapCount(), 1);  // the play button
    ASSERT_EQ(throws.size(), 1u);      // the first valid throw hatches the frog
    EXPECT_EQ(throws[0].planned.state, PlayerState::READY);

    ASSERT_TRUE(StepUntil([&] { return Changed("stage 2"); }, 3000)) << "no stage clear";
    ASSERT_TRUE(StepUntil([&] { return gm->_playerState == PlayerState::READY; }, 3000))
        << "the stage-clear screen was not continued";
    EXPECT_EQ(After("state PLAYING"), "state STAGECLEAR");
    EXPECT_FALSE(Changed("state GAMEOVER"));

    ASSERT_GE(throws.size(), 3u);
    for (std::size_t i = 0; i < throws.size(); ++i) {
        const SeenThrow& t = throws[i];
        SCOPED_TRACE("throw " + std::to_string(i) + " on frame " + std::to_string(t.planned.frame));
        // The drag in pixels came out as the throw the player planned in world units.
        EXPECT_NEAR(t.firePower, t.planned.power, 0.05f);
        if (t.planned.power > 0.0f) {
            EXPECT_GT(glm::dot(t.fireDir, t.planned.dir), 0.9999f);
            EXPECT_GT(t.fireDir.y, 0.0f);  // always upward
        }
        if (t.planned.state == PlayerState::READY) {
            EXPECT_GE(t.firePower, Frog::STARTING_FORCE_MIN);
        }
    }
}

TEST_F(AutoPlayerTest, SteersAroundADeadlyAreaStraightAbove) {
    Start({7, false});
    ASSERT_TRUE(StepUntil([&] { return gm->_playerState == PlayerState::READY; }, 900));
    const glm::vec2 start(Frog::INIT_POS.x, Frog::INIT_POS.y);
    AddDeadlyBox(start + glm::vec2(0.0f, 9.0f), {2.5f, 2.0f});
    Frames(1);

    // Straight up at full power runs into it; the player's eye sees so.
    ThrowBody body;
    body.position = start;
    body.self = TheFrog()->gameObject;
    body.radius = 0.45f;
    AutoPlayerAim aim(*engine::Physics2D::Current());
    EXPECT_TRUE(aim.Follow(body, {0.0f, Frog::FORCE_LIMIT_MAX}, 2.0f).Deadly());

    ASSERT_TRUE(StepUntil([&] { return gm->_playerState == PlayerState::PLAYING; }, 600));
    const SeenThrow& first = throws.front();
    EXPECT_LT(first.fireDir.y, 0.999f) << "thrown straight into it";
    for (int i = 0; i < 240; ++i)
        Step();
    EXPECT_FALSE(Changed("state GAMEOVER"));
    EXPECT_GT(TheFrog()->transform->Position().y, 12.0f);  // past it
}

TEST_F(AutoPlayerTest, AfterADeathTapsRetryOrWhenToldRevive) {
    struct Case {
        const char* name;
        bool revive;
        const char* next;
    };
    const Case cases[] = {
        {"retry", false, "state READY"},
        {"revive", true, "state PLAYING"},
    };
    engine::Services::SetNetworkOverride(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        Start({11, c.revive});
        // High enough up the stage for a revival to be offered, then caught by thorns.
        ASSERT_TRUE(StepUntil(
            [&] {
                return gm->_playerState == PlayerState::PLAYING &&
                       gm->StageProgress() > GameManager::REVIVE_AVAILABLE_VALUE + 0.05f;
            },
            2000));
        const glm::vec3 at = TheFrog()->transform->Position();
        AddDeadlyBox({at.x, at.y}, {3.0f, 3.0f});
        ASSERT_TRUE(StepUntil([&] { return Changed("state GAMEOVER"); }, 60));
        ASSERT_TRUE(StepUntil([&] { return After("state GAMEOVER") != ""; }, 1200))
            << "nothing tapped on the game-over screen";
        EXPECT_EQ(After("state GAMEOVER"), c.next);
    }
    engine::Services::SetNetworkOverride(std::nullopt);
}

TEST_F(AutoPlayerTest, TheSameSeedPlaysTheSameTouches) {
    constexpr int FRAMES = 700;
    auto run = [&](std::uint64_t seed) {
        engine::Random::Seed(7);
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        gametest::RemoveSaveFiles();
        Start({seed, false});
        for (int i = 0; i < FRAMES; ++i)
            Step();
        EXPECT_GT(player->ThrowCount(), 1);
        return touches;
    };
    const std::vector<std::string> first = run(3);
    const std::vector<std::string> again = run(3);
    const std::vector<std::string> other = run(4);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace
