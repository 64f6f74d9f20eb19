// The pond's backdrop fills any view: on a screen wider than portrait (a 3:4 tablet, a
// landscape window) the sky masks and the cloud hills reach both sides of the view, so the
// portrait play field stands centred in the pond instead of in a strip with hard edges; on a
// portrait phone nothing is added.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/BackgroundFill.h"
#include "tests/game/support/ShippedGame.h"

namespace {

struct Shape {
    int width, height;
    bool wider;  // than the art's portrait view
};

class BackgroundFillTest : public gametest::ShippedGameTest {
protected:
    // The world x range a piece and its shown copies cover.
    static void Covered(BackgroundFill& fill, std::size_t i, float& lo, float& hi) {
        const engine::SpriteRenderer* piece = fill.pieces[i].Get();
        lo = piece->GetBounds().min.x;
        hi = piece->GetBounds().max.x;
        std::vector<engine::SpriteRenderer*> siblings;
        piece->transform->Parent()->gameObject->GetComponentsInChildren(siblings);
        for (const engine::SpriteRenderer* s : siblings) {
            if (s->gameObject->name.rfind(piece->gameObject->name + "_Fill", 0) != 0) continue;
            lo = std::min(lo, s->GetBounds().min.x);
            hi = std::max(hi, s->GetBounds().max.x);
        }
    }
    // The mean colour of a block of the latest picture (rows from the top).
    glm::vec3 Mean(const std::vector<std::uint8_t>& rgba, int width, int x0, int y0, int w, int h) {
        glm::vec3 sum(0.0f);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                sum += glm::vec3(p[0], p[1], p[2]);
            }
        return sum / static_cast<float>(w * h);
    }
};

TEST_F(BackgroundFillTest, TheBackdropReachesBothSidesOfEveryView) {
    const Shape shapes[] = {
        {1920, 1080, true}, {1536, 2048, true}, {1080, 1920, false}, {1080, 2400, false}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
        Open(shape.width, shape.height);
        PlayFromTheLobby();
        auto* fill = Find("Main Camera/Background")->GetComponent<BackgroundFill>();
        ASSERT_NE(fill, nullptr);
        const engine::Bounds view = engine::Camera::Main()->ViewBounds();
        for (std::size_t i = 0; i < fill->pieces.size(); ++i) {
            float lo = 0, hi = 0;
            Covered(*fill, i, lo, hi);
            const std::string piece = fill->pieces[i].Get()->gameObject->name;
            EXPECT_LE(lo, view.min.x) << piece << " leaves the left of the view bare";
            EXPECT_GE(hi, view.max.x) << piece << " leaves the right of the view bare";
            EXPECT_EQ(fill->CopiesShown(i) > 0, shape.wider) << piece;
        }
        // The sky at the top: the same at the edges of the picture as near the play field.
        const std::vector<std::uint8_t> rgba = Scene().Pixels();
        const int band = shape.height / 8, rows = shape.height / 40;
        const glm::vec3 edge = Mean(rgba, shape.width, 0, band, 16, rows);
        // Inside the field, left of the moon and its glow.
        const float pixelsPerUnit = static_cast<float>(shape.height) / 19.2f;
        const int inField = shape.width / 2 - static_cast<int>(4.6f * pixelsPerUnit);
        const glm::vec3 middle = Mean(rgba, shape.width, inField, band, 16, rows);
        EXPECT_LT(glm::length(edge - middle), 12.0f)
            << "the sky at the edge (" << edge.r << ", " << edge.g << ", " << edge.b
            << ") is not the sky beside the field (" << middle.r << ", " << middle.g << ", "
            << middle.b << ")";
    }
}

}  // namespace
