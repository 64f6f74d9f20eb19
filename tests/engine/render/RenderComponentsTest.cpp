// The render components as scene and prefab data give them: every field arrives, and copies of
// live objects keep their sprites and shared materials.

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace rendertest;

namespace {

// A JSON prefab is parsed and instantiated, its components are read back field by field, and
// frames are then run for what only playing shows, such as burst times and drawn pixels. The
// constructor registers the component types before the test body parses, and the sprite and
// material named in the data go into the module's libraries before Instantiate. Particle counts
// depend on the frames run since instantiation, so an extra Frames call ahead of them would shift
// the results. The live object is copied last.
class RenderComponentsTest : public RenderFixture, public testing::Test {
protected:
    RenderComponentsTest() {
        engine::RegisterRenderComponents(engine::ComponentRegistry::Global());
    }
};

// Enums are written as numbers, and the test below pins their meaning: stopAction 1 is Callback,
// shapeType 1 is Circle, clearFlags 1 is Nothing. Colours come both as a hex string and as float
// arrays. The startLifetime keys stand in reverse time order on purpose, to show that loading
// sorts them.
const char* const EFFECT = R"({
  "name": "Effect",
  "transform": { "position": [1, 0, 0] },
  "components": [
    { "type": "SpriteRenderer", "sprite": "dot", "color": "#00ff00", "flipX": true,
      "sortingOrder": 4, "materials": ["Cloud"] },
    { "type": "ParticleSystem", "randomSeed": 5, "sortingOrder": 2,
      "main": { "duration": 2, "looping": false, "startSize3D": true,
                "startSizeY": { "mode": 2, "constantMin": 0.5, "constantMax": 1.5 },
                "startLifetime": { "mode": 1, "curveMultiplier": 2,
                                   "curveMax": { "keys": [ { "time": 1, "value": 3 },
                                                           { "time": 0, "value": 1 } ] } },
                "stopAction": 1 },
      "emission": { "rateOverTime": { "constantMax": 0 },
                    "bursts": [ { "time": 0.5, "count": { "constantMax": 12 }, "cycles": 2,
                                  "interval": 0.25 } ] },
      "shape": { "shapeType": 1, "radius": 0.25, "arc": 180 },
      "colorOverLifetime": { "enabled": true,
                             "color": { "mode": 1, "gradientMax": { "keys": [
                               { "time": 0, "color": [1, 1, 1, 1] },
                               { "time": 1, "color": [1, 1, 1, 0] } ] } } } }
  ],
  "children": [
    { "name": "Trail", "components": [
        { "type": "TrailRenderer", "time": 0.3, "widthMultiplier": 0.2, "emitting": false,
          "widthCurve": { "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ] } } ] },
    { "name": "Mask", "transform": { "position": [-3, 0, 0] }, "components": [
        { "type": "MeshRenderer", "color": [1, 1, 1, 1],
          "positions": [[-1, -1, 0], [1, -1, 0], [1, 1, 0], [-1, 1, 0]],
          "colors": [[1, 0, 0, 1], [1, 0, 0, 1], [0, 0, 1, 1], [0, 0, 1, 1]],
          "indices": [0, 1, 2, 0, 2, 3] } ] },
    { "name": "Lens", "components": [
        { "type": "Camera", "orthographicSize": 2, "depth": 3, "clearFlags": 1,
          "cullingMask": 0, "backgroundColor": [1, 0, 0, 1] },
        { "type": "ScreenBlur", "iterations": 5, "blurSpread": 0.25,
          "dimColor": [0, 0, 0, 0.2] } ] }
  ] })";

TEST_F(RenderComponentsTest, PrefabDataFillsEveryComponentAndCopiesKeepTheirAssets) {
    // White, so that the drawn pixel shows nothing but the product of the renderer's and the
    // material's colours.
    module.Sprites().Add(SolidSprite("dot", {1, 1, 1, 1}));
    auto cloud = engine::Material::Create("Cloud");
    cloud->SetColor({1, 1, 0, 1});
    module.Materials().Add(cloud);

    std::string error;
    auto prefab = engine::Prefab::Parse(EFFECT, "effect.json", &error);
    ASSERT_TRUE(prefab) << error;
    engine::GameObject* effect = prefab->Instantiate();

    auto* sprite = effect->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->GetSprite());
    // A non-null sprite alone would not prove that "dot" was found, since a sprite can also be a
    // placeholder.
    EXPECT_FALSE(sprite->GetSprite()->placeholder);
    // The hex text has no alpha digits, and alpha comes out as 1.
    EXPECT_EQ(sprite->color, glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(sprite->flipX);
    EXPECT_EQ(sprite->sortingOrder, 4);
    EXPECT_EQ(sprite->SharedMaterial(), cloud);

    auto* particles = effect->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(particles);
    EXPECT_FALSE(particles->main.looping);
    EXPECT_TRUE(particles->main.startSize3D);
    EXPECT_EQ(particles->main.startSizeY.mode, engine::MinMaxCurve::Mode::TwoConstants);
    // Halfway between value 1 at time 0 and 3 at time 1 the curve gives 2, and the multiplier of 2
    // makes it 4.
    EXPECT_FLOAT_EQ(particles->main.startLifetime.Evaluate(0.5f, 0.0f), 4.0f);  // keys sorted
    EXPECT_EQ(particles->main.stopAction, engine::ParticleStopAction::Callback);
    ASSERT_EQ(particles->emission.bursts.size(), 1u);
    EXPECT_EQ(particles->emission.bursts[0].cycles, 2);
    EXPECT_EQ(particles->shape.shapeType, engine::ParticleShapeType::Circle);
    EXPECT_FLOAT_EQ(particles->colorOverLifetime.color.Evaluate(0.5f, 0.0f).a, 0.5f);
    // At 60 frames a second, 33 frames are 0.55 s and 15 more make 0.8 s, one check after each
    // burst. The rate is 0 and lifetimes run from 2 to 6 seconds, so the counts are exactly 12 and
    // 24.
    Frames(33);  // the first burst of 12 at 0.5 s; the second comes at 0.75 s
    EXPECT_EQ(particles->ParticleCount(), 12);
    Frames(15);
    EXPECT_EQ(particles->ParticleCount(), 24);

    auto* trail = effect->FindChild("Trail")->GetComponent<engine::TrailRenderer>();
    EXPECT_FLOAT_EQ(trail->time, 0.3f);
    EXPECT_FALSE(trail->emitting);
    EXPECT_FLOAT_EQ(trail->widthCurve.Evaluate(0.5f), 0.5f);

    auto* lens = effect->FindChild("Lens")->GetComponent<engine::Camera>();
    EXPECT_FLOAT_EQ(lens->orthographicSize, 2.0f);
    EXPECT_EQ(lens->clearFlags, engine::CameraClearFlags::Nothing);
    // With an empty mask and no clearing, this second camera leaves the main camera's picture as
    // it was for the pixel checks below.
    EXPECT_EQ(lens->cullingMask, 0);
    auto* blur = effect->FindChild("Lens")->GetComponent<engine::ScreenBlur>();
    EXPECT_EQ(blur->iterations, 5);
    EXPECT_FLOAT_EQ(blur->dimColor.a, 0.2f);
    // Left on, its five iterations and dim colour could alter the pixels read next.
    blur->SetEnabled(false);

    // The inline mesh draws: red along its bottom, blue along its top.
    Frames(1);
    // The mesh spans y from -1 to 1, so -0.9 is 5% of the way up: red is still about 0.95 * 255 =
    // 242.
    EXPECT_GT(PixelAt({-3, -0.9f, 0}).r, 200);
    EXPECT_GT(PixelAt({-3, 0.9f, 0}).b, 200);
    // The sprite: white times green times the shared yellow.
    EXPECT_TRUE(ColorNear(PixelAt({1, 0.4f, 0}), GREEN));

    // A copy of the live object names the same sprite and shares the same material.
    engine::GameObject* copy = engine::Instantiate(*effect);
    auto* copied = copy->GetComponent<engine::SpriteRenderer>();
    // Pointers are compared, so an equal but separate sprite or material would fail.
    EXPECT_EQ(copied->GetSprite(), sprite->GetSprite());
    EXPECT_EQ(copied->SharedMaterial(), cloud);
    EXPECT_EQ(copy->FindChild("Mask")->GetComponent<engine::MeshRenderer>()->mesh->indices.size(),
              6u);
}

}  // namespace
