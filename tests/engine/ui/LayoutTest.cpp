/*
 * Checks how a canvas and its rectangles turn layout settings into screen positions. One test
 * works out the canvas scale; the others place rectangles under a canvas and read back corners,
 * positions, anchored offsets or the order of raycast hits. The screen size is set through a
 * static Canvas call, apart from the scene object. A resized parent moves its children at once,
 * while a new screen size is followed by a frame before positions are read.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/engine/ui/UiTestSupport.h"

using uitest::Place;
using uitest::UiScene;

namespace {

TEST(CanvasScale, FitsTheReferenceResolutionToTheScreen) {
    using Mode = engine::ScreenMatchMode;
    struct Case {
        glm::ivec2 screen;
        float match;
        float scale;
        Mode mode = Mode::MatchWidthOrHeight;
    };
    // The width and height ratios against 1080 x 1920 are blended as powers, not averaged: 1080 x
    // 960 gives 1.0 and 0.5, and a match of 0.5 yields 1.0^0.5 * 0.5^0.5 = 0.7071, where a plain
    // mean would be 0.75.
    const std::vector<Case> cases = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{2160, 3840}, 0.0f, 2.0f},
        {{1080, 960}, 0.0f, 1.0f},
        {{1080, 960}, 1.0f, 0.5f},
        {{1080, 960}, 0.5f, 0.7071f},
        {{0, -5}, 0.5f, 0.000694f},  // a collapsed window counts as one pixel, not zero
        // Expanding keeps the whole reference on screen: the lesser of the two ratios.
        {{1536, 2048}, 0.5f, 1.0667f, Mode::Expand},
        {{1080, 2400}, 0.5f, 1.0f, Mode::Expand},
        {{1920, 1080}, 0.5f, 0.5625f, Mode::Expand},
        // Shrinking fills the screen with part of the reference: the greater.
        {{1920, 1080}, 0.5f, 1.7778f, Mode::Shrink},
    };
    for (const Case& c : cases) {
        // Only the scene gets the clamped size. The canvas is then handed the raw one, so the 0 x
        // -5 case reaches the canvas's own lower limit.
        UiScene ui(glm::max(c.screen, glm::ivec2(1)));
        engine::Canvas::SetScreenSize(c.screen.x, c.screen.y);
        ui.canvas->SetMatchWidthOrHeight(c.match);
        ui.canvas->SetMatchMode(c.mode);
        // The tolerance is one percent of the expected scale, because a fixed one wide enough for
        // 2.0 would accept nearly anything at 0.000694.
        EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, c.scale * 0.01f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match << " mode "
            << static_cast<int>(c.mode);
        const glm::vec2 size = ui.canvas->Size();
        EXPECT_NEAR(size.x * ui.canvas->ScaleFactor(), std::max(c.screen.x, 1), 0.01f);
        EXPECT_NEAR(size.y * ui.canvas->ScaleFactor(), std::max(c.screen.y, 1), 0.01f);
    }
}

// Equality allows 0.01 on each coordinate, so EXPECT_EQ can compare rectangles that went through
// float arithmetic.
struct Corners {
    glm::vec2 bottomLeft, topRight;
    bool operator==(const Corners& o) const {
        return glm::all(glm::lessThan(glm::abs(bottomLeft - o.bottomLeft), glm::vec2(0.01f))) &&
               glm::all(glm::lessThan(glm::abs(topRight - o.topRight), glm::vec2(0.01f)));
    }
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Corners.
void PrintTo(const Corners& c, std::ostream* os) {
    *os << "(" << c.bottomLeft.x << ", " << c.bottomLeft.y << ")-(" << c.topRight.x << ", "
        << c.topRight.y << ")";
}

TEST(RectTransformLayout, AnchorsPivotAndPositionPlaceTheRectangleOnScreen) {
    // Reference-sized screen: canvas units are pixels, the canvas is 1080 x 1920.
    struct Case {
        const char* what;
        Place place;
        Corners screen;
    };
    // Each place lists minimum anchor, maximum anchor, position, size and pivot. Where the anchors
    // are apart, the size is added to the span between them: the margin case is 1080 - 100 = 980
    // wide about x = 540, so it runs from 50 to 1030.
    const std::vector<Case> cases = {
        {"centred", Place::Centered({0, 0}, {200, 100}), {{440, 910}, {640, 1010}}},
        {"offset from the centre",
         Place::Centered({100, -50}, {200, 100}),
         {{540, 860}, {740, 960}}},
        {"pinned to the top-left corner",
         {{0, 1}, {0, 1}, {20, -20}, {200, 100}, {0, 1}},
         {{20, 1800}, {220, 1900}}},
        {"pivot at its right edge",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 0.5f}},
         {{340, 910}, {540, 1010}}},
        {"stretched full screen", Place::Stretch(), {{0, 0}, {1080, 1920}}},
        {"stretched with a margin",
         {{0, 0}, {1, 1}, {0, 0}, {-100, -200}, {0.5f, 0.5f}},
         {{50, 100}, {1030, 1820}}},
        {"bottom bar", {{0, 0}, {1, 0}, {0, 60}, {0, 120}, {0.5f, 0.5f}}, {{0, 0}, {1080, 120}}},
    };
    for (const Case& c : cases) {
        UiScene ui({1080, 1920});
        auto* rect = ui.Node("Widget", nullptr, c.place)->GetComponent<engine::RectTransform>();
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        EXPECT_EQ((Corners{glm::vec2(corners[0]), glm::vec2(corners[2])}), c.screen) << c.what;
    }
}

TEST(RectTransformLayout, ChildrenFollowTheirParentsSizeAndTheScreen) {
    UiScene ui({1080, 1920});
    engine::GameObject* panel = ui.Node("Panel", nullptr, Place::Centered({0, 0}, {400, 400}));
    auto* child = ui.Node("Close", panel->transform, {{1, 1}, {1, 1}, {-25, -25}, {50, 50}})
                      ->GetComponent<engine::RectTransform>();
    // The child hangs from the panel's top-right corner: half of 400 less 25 is 175 from the
    // screen centre on both axes.
    EXPECT_EQ(glm::vec2(child->transform->Position()), glm::vec2(540 + 175, 960 + 175));

    panel->GetComponent<engine::RectTransform>()->SetSizeDelta({600, 400});
    EXPECT_EQ(glm::vec2(child->transform->Position()), glm::vec2(540 + 275, 960 + 175))
        << "a resized parent moves its anchored children at once";

    // The window halves: everything is laid out again on the next frame at half scale.
    engine::Canvas::SetScreenSize(540, 960);
    ui.Frame();
    EXPECT_EQ(glm::vec2(child->transform->Position()), glm::vec2(270 + 137.5f, 480 + 87.5f));
}

TEST(RectTransformLayout, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
    UiScene ui({1080, 1920});
    engine::GameObject* strip = ui.Node("Panel", nullptr, Place::Centered({0, 0}, {2000, 300}));
    auto* rect = strip->GetComponent<engine::RectTransform>();
    strip->transform->SetLocalPosition({-300.0f, 0.0f, 0.0f});
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(-300.0f, 0.0f));
    ui.Frame();
    EXPECT_EQ(strip->transform->LocalPosition().x, -300.0f) << "layout keeps the move";
    rect->SetAnchoredPosition({-600.0f, 0.0f});
    EXPECT_EQ(strip->transform->LocalPosition().x, -600.0f);

    // With anchors away from the parent's centre, anchored and local positions differ by the
    // anchor point, and a direct move still lands where it was put.
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    // The left-edge anchor lies 540 left of the parent's centre. Changing anchors keeps the
    // anchored -600, so the local x becomes -1140; moving the local x to 0 then makes the anchored
    // x 540.
    const float anchorX = -540.0f;
    EXPECT_EQ(strip->transform->LocalPosition().x, anchorX - 600.0f);
    strip->transform->SetLocalPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(rect->AnchoredPosition().x, -anchorX);
}

TEST(RectTransformLayout, SiblingOrderIsDrawingOrder) {
    UiScene ui({1080, 1920});
    auto* a = ui.Panel("A", nullptr, Place::Stretch())->Rect();
    auto* b = ui.Panel("B", nullptr, Place::Stretch())->Rect();
    auto* c = ui.Panel("C", nullptr, Place::Stretch())->Rect();
    // All three panels cover the sampled point, so the first hit is the one drawn last. With no
    // hit the name is empty and the comparison simply fails.
    auto topmost = [&ui] {
        std::vector<engine::RaycastHit> hits;
        ui.events->RaycastAll({540, 960}, hits);
        return hits.empty() ? std::string() : hits.front().Name();
    };
    EXPECT_EQ(topmost(), "C");
    a->SetAsLastSibling();
    EXPECT_EQ(topmost(), "A");
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    a->SetAsFirstSibling();
    // The order goes from A B C to C A B here, which leaves B on top.
    c->SetSiblingIndex(0);
    EXPECT_EQ(topmost(), "B");
    EXPECT_EQ(b->GetSiblingIndex(), 2);
}

}  // namespace
