#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "tests/engine/ui/UiTestSupport.h"

using uitest::Place;
using uitest::UiScene;

namespace {

// A carousel-like view: a full-screen background named "Skin" with the scroll view, and a wide
// strip of cards as its content.
struct Strip {
    explicit Strip(UiScene& ui, engine::ScrollRect::MovementType movement =
                                    engine::ScrollRect::MovementType::Unrestricted) {
        engine::Image* background = ui.Panel("Skin", nullptr, Place::Stretch());
        scroll = background->gameObject->AddComponent<engine::ScrollRect>();
        content = ui.Node("Panel", background->transform, Place::Centered({0, 0}, {3000, 600}));
        for (int i = 0; i < 5; ++i) {
            ui.MakeButton("Card" + std::to_string(i), content->transform,
                          Place::Centered({-1200.0f + 600.0f * i, 0}, {400, 500}));
        }
        scroll->SetContent(content->GetComponent<engine::RectTransform>());
        scroll->SetMovementType(movement);
    }
    float X() const { return scroll->ContentPosition().x; }
    engine::ScrollRect* scroll = nullptr;
    engine::GameObject* content = nullptr;
};

// Drags from `from` by `step` screen pixels a frame, then lets go.
void Drag(UiScene& ui, glm::vec2 from, glm::vec2 step, int frames) {
    ui.Press(from);
    for (int i = 1; i <= frames; ++i)
        ui.MoveTo(from + step * static_cast<float>(i));
}
void Fling(UiScene& ui, glm::vec2 from, glm::vec2 step, int frames) {
    Drag(ui, from, step, frames);
    ui.Release();
}

const glm::vec2 BACKGROUND_LOW{270.0f, 80.0f};  // below the strip: bare background

TEST(ScrollRect, FollowsTheDragThenGlidesOnInertiaWithDecayingVelocity) {
    UiScene ui;
    Strip strip(ui);
    // 12 px a frame at 60 frames a second on a half-size screen: 1440 canvas units a second.
    Drag(ui, BACKGROUND_LOW, {12.0f, 0.0f}, 10);
    EXPECT_FLOAT_EQ(strip.X(), 10 * 12.0f * 2.0f) << "the content stays under the finger";
    ui.Release();
    const float released = strip.X();
    const float v0 = strip.scroll->Velocity().x;
    EXPECT_GT(v0, 1000.0f);
    EXPECT_LT(v0, 1500.0f);
    EXPECT_EQ(strip.scroll->Velocity().y, 0.0f) << "horizontal only";

    // Gliding: it keeps moving the same way, slower every frame, by the deceleration rate.
    float previousX = strip.X(), previousV = v0;
    for (int i = 0; i < 60; ++i) {
        ui.Frame();
        EXPECT_GT(strip.X(), previousX);
        EXPECT_LT(strip.scroll->Velocity().x, previousV);
        previousX = strip.X();
        previousV = strip.scroll->Velocity().x;
    }
    EXPECT_NEAR(strip.scroll->Velocity().x / v0, 0.135f, 0.01f) << "one second later";
    EXPECT_GT(strip.X() - released, 400.0f);

    ui.Frames(300);
    EXPECT_EQ(strip.scroll->Velocity().x, 0.0f) << "comes to rest";
    const float rest = strip.X();
    ui.Frames(10);
    EXPECT_EQ(strip.X(), rest);
}

TEST(ScrollRect, GlideRunsInRealTimeAndAPressStopsIt) {
    UiScene ui;
    Strip strip(ui);
    engine::Time::timeScale = 0.05f;
    Fling(ui, BACKGROUND_LOW, {-12.0f, 0.0f}, 10);
    const float v0 = strip.scroll->Velocity().x;
    ui.Frames(60);
    EXPECT_NEAR(strip.scroll->Velocity().x / v0, 0.135f, 0.01f) << "slow motion does not slow it";
    engine::Time::timeScale = 1.0f;

    ui.Press(BACKGROUND_LOW);
    EXPECT_EQ(strip.scroll->Velocity().x, 0.0f);
    const float held = strip.X();
    ui.Frames(5);
    EXPECT_EQ(strip.X(), held);
    ui.Release();
}

TEST(ScrollRect, ADragThatBeginsOnACardScrollsAndDoesNotClickIt) {
    UiScene ui;
    Strip strip(ui);
    Fling(ui, ui.Screen({0.0f, 0.0f}), {-10.0f, 0.0f}, 8);
    EXPECT_TRUE(ui.clicks.empty());
    EXPECT_LT(strip.X(), -100.0f);

    // A short tap on a card is still a click.
    ui.Frames(200);
    ui.clicks.clear();
    ui.Tap(ui.Screen({strip.X(), 0.0f}));
    EXPECT_EQ(ui.clicks.size(), 1u);
}

TEST(ScrollRect, SwitchedOffItNeitherFollowsNorGlides) {
    UiScene ui;
    Strip strip(ui);
    Fling(ui, BACKGROUND_LOW, {12.0f, 0.0f}, 5);
    ASSERT_GT(strip.scroll->Velocity().x, 0.0f);
    strip.scroll->SetEnabled(false);
    EXPECT_EQ(strip.scroll->Velocity().x, 0.0f);
    const float x = strip.X();
    ui.Frames(10);
    Fling(ui, BACKGROUND_LOW, {12.0f, 0.0f}, 5);
    EXPECT_EQ(strip.X(), x);

    // Switched on in the middle of a drag that it never began: it waits for the next drag.
    ui.Press(BACKGROUND_LOW);
    ui.MoveTo(BACKGROUND_LOW + glm::vec2(30.0f, 0.0f));
    strip.scroll->SetEnabled(true);
    ui.MoveTo(BACKGROUND_LOW + glm::vec2(60.0f, 0.0f));
    ui.Release();
    EXPECT_EQ(strip.X(), x);
    Fling(ui, BACKGROUND_LOW, {12.0f, 0.0f}, 5);
    EXPECT_GT(strip.X(), x);
}

TEST(ScrollRect, ContentPositionAndVelocityCanBeSetByCode) {
    UiScene ui;
    Strip strip(ui);
    strip.scroll->SetContentPosition({-600.0f, 50.0f});
    EXPECT_EQ(strip.scroll->ContentPosition(), glm::vec2(-600.0f, 0.0f)) << "vertical is locked";
    strip.scroll->SetVelocity({-500.0f, 0.0f});
    ui.Frame();
    EXPECT_LT(strip.X(), -600.0f);
    strip.scroll->StopMovement();
    const float x = strip.X();
    ui.Frame();
    EXPECT_EQ(strip.X(), x);
}

TEST(ScrollRect, EdgesHoldClampedContentAndPullElasticContentBack) {
    // The strip is 3000 wide in a 1080 view: its left edge may go no further right than the
    // view's, so the content may move at most 960 to the right.
    for (auto movement :
         {engine::ScrollRect::MovementType::Clamped, engine::ScrollRect::MovementType::Elastic}) {
        UiScene ui;
        Strip strip(ui, movement);
        Fling(ui, BACKGROUND_LOW, {40.0f, 0.0f}, 20);  // 1600 units to the right
        if (movement == engine::ScrollRect::MovementType::Clamped) {
            EXPECT_NEAR(strip.X(), 960.0f, 0.5f);
        } else {
            EXPECT_GT(strip.X(), 960.0f) << "stretched past the edge while held";
            EXPECT_LT(strip.X(), 1600.0f) << "but less than the pointer went";
        }
        ui.Frames(120);
        EXPECT_NEAR(strip.X(), 960.0f, 0.01f);
        EXPECT_EQ(strip.scroll->Velocity().x, 0.0f) << "at rest against the edge";
    }
}

}  // namespace
