// The pattern movers through the frame loop: the full-width sweep, the shuttle along a piece's
// drawn up axis, the patrol between two x limits, and the falling object's restart and landing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/obstacles/FallingObject.h"
#include "game/obstacles/MovingObstacle.h"
#include "game/obstacles/ObstacleMoveForwardBack.h"
#include "game/obstacles/ObstacleMoveHorizontal.h"
#include "game/obstacles/Wall.h"
#include "tests/engine/core/Probe.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// A 1080 x 1920 screen through a camera showing 9.6 units above and below: 5.4 to each side.
constexpr float VIEW_HALF_HEIGHT = 9.6f;
constexpr float VIEW_HALF_WIDTH = 5.4f;

class Movers : public enginetest::RuntimeFixture, public testing::Test {
protected:
    Movers() {
        engine::Time::timeScale = 1.0f;
        engine::Camera::SetScreenSize({1080, 1920});
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform->SetPosition({0.0f, 0.0f, -10.0f});
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = VIEW_HALF_HEIGHT;
    }
    ~Movers() override { engine::Time::timeScale = 1.0f; }

    // A piece with a sprite `width` units wide.
    static engine::GameObject* Piece(float width) {
        engine::GameObject* object = engine::GameObject::Create("Piece");
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->rect = {0.0f, 0.0f, width * engine::Sprite::DEFAULT_PIXELS_PER_UNIT, 50.0f};
        object->AddComponent<engine::SpriteRenderer>()->SetSprite(std::move(sprite));
        return object;
    }
};

TEST_F(Movers, SweepTurnsInTheFirstFrameBeyondALimit) {
    engine::GameObject* piece = Piece(2.0f);
    auto* sweep = piece->AddComponent<MovingObstacle>();
    Frames(1);
    EXPECT_FLOAT_EQ(sweep->objectWidth, 1.0f);
    EXPECT_NEAR(sweep->screenBounds.x, VIEW_HALF_WIDTH, 1e-4f);
    EXPECT_NEAR(sweep->screenBounds.y, VIEW_HALF_HEIGHT, 1e-4f);

    const float limit = VIEW_HALF_WIDTH - 1.0f;
    const float step = MovingObstacle::START_SPEED * FRAME;
    float lowest = 0.0f;
    float highest = 0.0f;
    int turns = 0;
    float previousX = piece->transform->Position().x;
    float previousMove = 1.0f;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        const float x = piece->transform->Position().x;
        const float move = x - previousX;
        if (move * previousMove < 0.0f) {
            ++turns;
            // It turned because the frame before left it beyond a limit.
            EXPECT_GT(std::abs(previousX), limit) << "frame " << frame;
        }
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        previousX = x;
        previousMove = move;
    }
    EXPECT_GE(turns, 4);
    EXPECT_GT(highest, limit);
    EXPECT_LE(highest, limit + step + 1e-4f);
    EXPECT_LT(lowest, -limit);
    EXPECT_GE(lowest, -limit - step - 1e-4f);
}

TEST_F(Movers, SweepIsNotCaughtBeyondALimitWhenTimeSlowsThere) {
    engine::GameObject* piece = Piece(2.0f);
    piece->AddComponent<MovingObstacle>();
    const float limit = VIEW_HALF_WIDTH - 1.0f;
    // Full speed until the first frame past the right-hand limit...
    int frames = 0;
    while (piece->transform->Position().x <= limit && frames++ < 200)
        Frames(1);
    ASSERT_GT(piece->transform->Position().x, limit);
    // ...then a press slows time for a few frames, and the release brings it back.
    engine::Time::timeScale = 0.05f;
    Frames(5);
    engine::Time::timeScale = 1.0f;
    Frames(30);
    EXPECT_LT(piece->transform->Position().x, limit) << "stuck at the edge";
    float lowest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        lowest = std::min(lowest, piece->transform->Position().x);
    }
    EXPECT_LT(lowest, -limit) << "carries on to the other side";
}

// The shuttle's track: every position on the piece's drawn up axis through the start, with the
// far points MIN_DISTANCE short of each end (give or take one frame's step).
struct ShuttleCase {
    const char* name;
    float rotationZ;
    bool mirroredParent;
    float forwardEnd;
    float backwardEnd;
    bool isSmooth;
    glm::vec3 axis;  // the drawn up axis in the world
    float highest;   // farthest reach along the axis
    float lowest;
    bool turnsAtOnce;
};

void PrintTo(const ShuttleCase& c, std::ostream* out) {
    *out << c.name;
}

class Shuttle : public Movers, public testing::WithParamInterface<ShuttleCase> {};

TEST_P(Shuttle, TurnsMinDistanceShortOfEachEnd) {
    const ShuttleCase c = GetParam();
    engine::GameObject* parent = engine::GameObject::Create("Pattern");
    parent->transform->SetPosition({1.0f, 2.0f, 0.0f});
    if (c.mirroredParent) parent->transform->SetLocalScale({-1.0f, 1.0f, 1.0f});
    engine::GameObject* piece = engine::GameObject::Create("Piece", parent->transform);
    piece->transform->SetLocalEulerAngles({0.0f, 0.0f, c.rotationZ});
    auto* shuttle = piece->AddComponent<ObstacleMoveForwardBack>();
    shuttle->forwardEnd = c.forwardEnd;
    shuttle->backwardEnd = c.backwardEnd;
    shuttle->isSmooth = c.isSmooth;
    shuttle->speed = 4.0f;
    const glm::vec3 start = piece->transform->Position();

    Frames(1);
    if (c.turnsAtOnce) {
        EXPECT_FALSE(shuttle->isForward);
        EXPECT_EQ(piece->transform->Position(), start);
        EXPECT_NEAR(glm::distance(shuttle->destPos, start - c.axis * c.backwardEnd), 0.0f, 1e-4f);
    }
    float highest = 0.0f;
    float lowest = 0.0f;
    for (int frame = 0; frame < 900; ++frame) {
        Frames(1);
        const glm::vec3 offset = piece->transform->Position() - start;
        ASSERT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y));
        const float along = glm::dot(offset, c.axis);
        ASSERT_NEAR(glm::length(offset - along * c.axis), 0.0f, 1e-3f) << "off the axis";
        highest = std::max(highest, along);
        lowest = std::min(lowest, along);
    }
    const float step = 0.16f;  // at most one frame's travel in either mode
    EXPECT_NEAR(highest, c.highest, step);
    EXPECT_NEAR(lowest, c.lowest, step);
}

const float HALF_SQRT3 = std::sqrt(3.0f) / 2.0f;

INSTANTIATE_TEST_SUITE_P(
    Movers, Shuttle,
    testing::Values(
        ShuttleCase{"Linear", 0, false, 6, 5, false, {0, 1, 0}, 4, -3, false},
        ShuttleCase{"Smooth", 0, false, 6, 5, true, {0, 1, 0}, 4, -3, false},
        ShuttleCase{"ShortForwardEnd", 0, false, 1.5f, 4, false, {0, 1, 0}, 0, -2, true},
        ShuttleCase{"ForwardEndAtTheStart", 0, false, 0, 4, false, {0, 1, 0}, 0, -2, true},
        ShuttleCase{"TurnedSideways", 90, false, 6, 5, false, {-1, 0, 0}, 4, -3, false},
        ShuttleCase{"MirroredPattern", 30, true, 6, 5, false, {0.5f, HALF_SQRT3, 0}, 4, -3, false}),
    [](const testing::TestParamInfo<ShuttleCase>& info) { return std::string(info.param.name); });

TEST_F(Movers, PatrolTurnsAtOnceWhenItStartsBeyondTheEndItHeadsFor) {
    const struct {
        const char* name;
        float startX;
        bool isLeft;
        float firstMove;  // sign of the first frame's move
    } cases[] = {
        {"right of rightEnd heading right", 4.0f, false, -1.0f},
        {"left of leftEnd heading left", -4.0f, true, 1.0f},
        {"inside heading left", 0.0f, true, -1.0f},
        {"right of rightEnd already heading left", 4.0f, true, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* piece = engine::GameObject::Create("Piece");
        piece->transform->SetPosition({c.startX, 1.0f, 0.0f});
        auto* patrol = piece->AddComponent<ObstacleMoveHorizontal>();
        patrol->leftEnd = -3.0f;
        patrol->rightEnd = 3.0f;
        patrol->isLeft = c.isLeft;
        Frames(1);
        const float moved = piece->transform->Position().x - c.startX;
        EXPECT_NEAR(moved, c.firstMove * patrol->speed * FRAME, 1e-4f);
        EXPECT_FLOAT_EQ(piece->transform->Position().y, 1.0f);
        // From then on it stays between the ends, give or take a frame.
        for (int frame = 0; frame < 300; ++frame) {
            Frames(1);
            const float x = piece->transform->Position().x;
            ASSERT_LE(x, std::max(3.0f, c.startX) + patrol->speed * FRAME + 1e-4f);
            ASSERT_GE(x, std::min(-3.0f, c.startX) - patrol->speed * FRAME - 1e-4f);
        }
        runtime.DestroyImmediate(piece);
    }
}

TEST_F(Movers, FallingObjectStartsANewFallWithEachEnable) {
    engine::GameObject* piece = engine::GameObject::Create("Stone");
    piece->transform->SetPosition({1.0f, 0.0f, 0.0f});
    auto* falling = piece->AddComponent<FallingObject>();
    EXPECT_FLOAT_EQ(falling->yValue_min, -VIEW_HALF_HEIGHT - FallingObject::OFFSET);
    Frames(30);
    const float y = piece->transform->Position().y;
    EXPECT_LT(y, 0.0f);
    EXPECT_GT(piece->transform->LocalEulerAngles().z, 10.0f);

    falling->SetEnabled(false);
    Frames(10);
    EXPECT_FLOAT_EQ(piece->transform->Position().y, y) << "disabled: the fall stops";

    // Enabled again: the first step runs at once, from where it stopped and from angle 0.
    falling->SetEnabled(true);
    EXPECT_NEAR(piece->transform->Position().y, y - falling->fallingSpeed * FRAME, 1e-4f);
    EXPECT_NEAR(piece->transform->LocalEulerAngles().z, falling->rotatingSpeed * FRAME, 1e-3f);

    // The same after its object is switched off and on.
    Frames(20);
    piece->SetActive(false);
    piece->SetActive(true);
    EXPECT_NEAR(piece->transform->LocalEulerAngles().z, falling->rotatingSpeed * FRAME, 1e-3f);

    // It ends just past the limit measured at creation, and stays there.
    Frames(600);
    const float end = piece->transform->Position().y;
    EXPECT_LE(end, falling->yValue_min);
    EXPECT_GE(end, falling->yValue_min - falling->fallingSpeed * FRAME - 1e-4f);
    Frames(30);
    EXPECT_FLOAT_EQ(piece->transform->Position().y, end);
    EXPECT_FLOAT_EQ(piece->transform->Position().x, 1.0f);
}

// A stone falls past what it cannot land on (a trigger, the frog, a wall beside it) and comes to
// rest on the first solid piece below, still; once that piece is gone it falls on.
TEST_F(Movers, FallingObjectLandsOnTheSolidPieceBelowIt) {
    engine::Physics2D physics{engine::Physics2D::Settings{}};
    auto box = [](const char* name, glm::vec2 at, glm::vec2 size, bool trigger) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform->SetPosition({at, 0.0f});
        auto* collider = object->AddComponent<engine::BoxCollider2D>();
        collider->SetSize(size);
        collider->SetTrigger(trigger);
        return object;
    };
    box("Coin", {0.0f, 4.0f}, {1.0f, 1.0f}, true);
    engine::GameObject* frog = box("Frog", {0.0f, 2.5f}, {0.9f, 0.9f}, false);
    frog->tag = "FROG";
    // A wall standing against the stone's side all the way down.
    engine::GameObject* walls = engine::GameObject::Create("Walls");
    walls->AddComponent<Wall>();
    box("LeftWall", {-0.9f, 0.0f}, {1.0f, 40.0f}, false)->transform->SetParent(walls->transform);
    engine::GameObject* shelf = box("Shelf", {0.0f, -2.0f}, {3.0f, 1.0f}, false);

    engine::GameObject* stone = engine::GameObject::Create("Stone");
    stone->transform->SetPosition({0.0f, 6.0f, 0.0f});
    stone->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
    auto* falling = stone->AddComponent<FallingObject>();
    Frames(240);
    const float rest = -1.5f + 0.4f;  // the shelf's top, plus the stone's radius
    EXPECT_NEAR(stone->transform->Position().y, rest, 0.02f);
    EXPECT_GE(stone->transform->Position().y, rest - 1e-4f) << "it never sinks into the shelf";
    const float angle = stone->transform->LocalEulerAngles().z;
    Frames(30);
    EXPECT_NEAR(stone->transform->Position().y, rest, 0.02f) << "it rests there";
    EXPECT_FLOAT_EQ(stone->transform->LocalEulerAngles().z, angle) << "without spinning";

    shelf->SetActive(false);
    Frames(30);
    EXPECT_LT(stone->transform->Position().y, rest - falling->fallingSpeed * 0.2f);
}

}  // namespace
