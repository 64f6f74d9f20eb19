// The 28 frog skins as the game draws them: the skeleton and images from the built archives,
// each skin in its setup pose through the SkeletonRenderer's triangles and the offscreen
// backend. Every skin must be a whole frog drawn from real images, and every pair of skins
// must differ in a good part of the picture.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "ArtTestSupport.h"
#include "engine/anim/Anim.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "tests/engine/core/Probe.h"
#include "tools/contactsheet/FigureCanvas.h"

using namespace arttest;

namespace {

constexpr int SKIN_COUNT = 28;
constexpr int CELL = 160;  // pixels per skin, at 100 pixels a unit
// A pixel differs when its colour moves this far (distance in RGB, 0..441).
constexpr int COLOR_DISTANCE = 45;
// Two skins differ in at least this share of the smaller figure's pixels. The closest pairs
// (plain frogs of neighbouring colours) differ in over 40 %; a skin that only adds a detail
// (a bow, a pattern of spots) to another stays near 10 %.
constexpr double MIN_DIFFERENT_SHARE = 0.3;

std::string SkinName(int index) {
    char name[16];
    std::snprintf(name, sizeof(name), "frog_%02d", index);
    return name;
}

class SkinPictures : public ::testing::Test {
protected:
    void SetUp() override {
        auto anim = OpenArchive("anim");
        ASSERT_TRUE(anim);
        engine::AnimationLibrary::Global().Clear();
        engine::AnimationLibrary::Global().LoadArchive(*anim);
        ASSERT_TRUE(engine::AnimationLibrary::Global().FindSkeleton("frog"));
        ASSERT_TRUE(sprites.Open(ASSETS + "/respack/images"));
    }
    void TearDown() override { engine::AnimationLibrary::Global().Clear(); }

    engine::SkeletonRenderer* MakeFrog(int skin) {
        auto* frog = engine::GameObject::Create(SkinName(skin));
        auto* renderer = frog->AddComponent<engine::SkeletonRenderer>();
        renderer->skeleton.name = "frog";
        renderer->initialSkin = SkinName(skin);
        return renderer;
    }

    enginetest::RuntimeFixture world;
    engine::SpriteLibrary sprites;
};

TEST_F(SkinPictures, EverySkinIsAWholeFrogFromRealImages) {
    // Body, head, both legs, cheeks, mouth and eyes at the least.
    constexpr std::size_t MIN_PARTS = 7;
    for (int skin = 0; skin < SKIN_COUNT; ++skin) {
        engine::SkeletonRenderer* renderer = MakeFrog(skin);
        const engine::SkeletonMesh& mesh = renderer->BuildMesh();
        ASSERT_EQ(renderer->SkinName(), SkinName(skin)) << "the skeleton has no skin " << skin;
        std::size_t parts = 0;
        for (const auto& batch : mesh.Batches()) {
            parts += batch.indices.size() / 6;
            EXPECT_FALSE(sprites.Get(batch.image)->placeholder)
                << SkinName(skin) << " draws '" << batch.image << "', which is not an image";
        }
        EXPECT_GE(parts, MIN_PARTS) << SkinName(skin);
    }
}

TEST_F(SkinPictures, EveryPairOfSkinsLooksDifferent) {
    auto canvas = contactsheet::FigureCanvas::Create({CELL * SKIN_COUNT, CELL}, sprites);
    ASSERT_TRUE(canvas);
    canvas->Clear({0.0f, 0.0f, 0.0f, 1.0f});
    for (int skin = 0; skin < SKIN_COUNT; ++skin) {
        canvas->DrawFigure(*MakeFrog(skin), {skin * CELL + CELL * 0.5f, CELL * 0.5f}, 100.0f);
    }
    const std::vector<std::uint8_t> pixels = canvas->Pixels();
    const int width = CELL * SKIN_COUNT;
    auto at = [&](int skin, int x, int y) {
        return &pixels[(static_cast<std::size_t>(y) * width + skin * CELL + x) * 4];
    };
    std::array<int, SKIN_COUNT> covered{};
    for (int skin = 0; skin < SKIN_COUNT; ++skin) {
        for (int y = 0; y < CELL; ++y) {
            for (int x = 0; x < CELL; ++x) {
                const std::uint8_t* p = at(skin, x, y);
                covered[skin] += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
            }
        }
        // A frog fills roughly a square unit; far less means parts are missing.
        EXPECT_GT(covered[skin], CELL * CELL / 4) << SkinName(skin) << " is nearly empty";
    }
    for (int a = 0; a < SKIN_COUNT; ++a) {
        for (int b = a + 1; b < SKIN_COUNT; ++b) {
            int different = 0;
            for (int y = 0; y < CELL; ++y) {
                for (int x = 0; x < CELL; ++x) {
                    const std::uint8_t* p = at(a, x, y);
                    const std::uint8_t* q = at(b, x, y);
                    int distance = 0;
                    for (int c = 0; c < 3; ++c)
                        distance += (p[c] - q[c]) * (p[c] - q[c]);
                    different += distance > COLOR_DISTANCE * COLOR_DISTANCE ? 1 : 0;
                }
            }
            const double share =
                static_cast<double>(different) / std::max(1, std::min(covered[a], covered[b]));
            EXPECT_GT(share, MIN_DIFFERENT_SHARE)
                << SkinName(a) << " and " << SkinName(b) << " differ in only " << different
                << " pixels (" << share * 100 << " % of the smaller figure)";
        }
    }
}

}  // namespace
