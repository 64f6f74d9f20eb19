/*
 * Fills a render module with a fixed scene and hands back the parts that a caller needs to drive
 * or inspect. BuildStageScene registers sprites and materials in the module's libraries, creates
 * the game objects, and returns a StageScene with plain pointers to the camera, the blur, the
 * trail heads and the particle systems. The struct does not own them, so it must not be used after
 * those objects are gone. Step moves the trail heads only; call it with a rising frame number
 * before running a frame, or the trails have no path to draw.
 */
#pragma once
// A stage-like scene for the render tests and bench/render: 300 sprites (sky decorations,
// ten patterns of blocks, coins), 10 meshes (gradient masks and terrain fills with a repeated
// texture), two trails, two particle systems of about 100 particles each, and a blur on the
// camera. Everything stands in the camera's view, so everything is drawn.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"

namespace rendertest {

struct StageScene {
    // Reached as 40 decorations, 10 * 22 = 220 blocks and coins for the remaining 40.
    static constexpr int SPRITES = 300;
    static constexpr int MESHES = 10;
    static constexpr int TRAILS = 2;
    static constexpr int PARTICLE_SYSTEMS = 2;

    engine::Camera* camera = nullptr;
    engine::ScreenBlur* blur = nullptr;
    std::vector<engine::Transform*> trailHeads;
    std::vector<engine::ParticleSystem*> particles;

    // Moves what moves in a stage: the trails' heads circle.
    void Step(int frame) {
        for (std::size_t i = 0; i < trailHeads.size(); ++i) {
            // The position depends on the frame number alone, so a run can be repeated exactly. At
            // 0.05 radians a frame a circle takes about 126 frames, and the offset of 3 radians
            // puts the second head almost opposite the first.
            const float angle = 0.05f * static_cast<float>(frame) + 3.0f * static_cast<float>(i);
            trailHeads[i]->SetPosition({2.0f * std::cos(angle), 2.0f * std::sin(angle), 0.0f});
        }
    }
};

// The edge length in pixels also serves as the pixels per unit, so a 16 pixel coin and a 64 pixel
// cloud both measure one unit and the object's scale alone sets their size. The sprite is added to
// the library under its own name, so the names used below must differ.
inline std::shared_ptr<engine::Sprite> StageSprite(engine::SpriteLibrary& library,
                                                   const std::string& name, glm::vec4 color,
                                                   int pixels) {
    auto sprite = engine::Sprite::FromTexture(
        name, engine::Texture::Solid(name, pixels, pixels, color), static_cast<float>(pixels));
    library.Add(sprite);
    return sprite;
}

inline StageScene BuildStageScene(engine::RenderModule& module) {
    StageScene scene;
    engine::SpriteLibrary& sprites = module.Sprites();

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    // The rest of the scene lies at z 0 to 3, so a larger z is farther from the camera.
    cameraObject->transform->SetPosition({0.0f, 0.0f, -10.0f});
    scene.camera = cameraObject->AddComponent<engine::Camera>();
    scene.camera->backgroundColor = {0.4f, 0.6f, 0.9f, 1.0f};
    scene.blur = cameraObject->AddComponent<engine::ScreenBlur>();  // 3 passes, spread 0.6

    const std::shared_ptr<engine::Sprite> blocks[4] = {
        StageSprite(sprites, "block_a", {0.9f, 0.3f, 0.3f, 1}, 32),
        StageSprite(sprites, "block_b", {0.3f, 0.9f, 0.3f, 1}, 32),
        StageSprite(sprites, "block_c", {0.3f, 0.3f, 0.9f, 1}, 32),
        StageSprite(sprites, "block_d", {0.9f, 0.9f, 0.3f, 1}, 32)};
    const auto coin = StageSprite(sprites, "coin", {1.0f, 0.85f, 0.1f, 1}, 16);
    const auto cloud = StageSprite(sprites, "cloud", {1, 1, 1, 0.8f}, 64);
    const auto lotus = StageSprite(sprites, "lotus", {0.9f, 0.5f, 0.8f, 1}, 32);

    // Clouds share one material, as the stage colours tint them all at once.
    auto cloudMaterial = engine::Material::Create("Cloud");
    module.Materials().Add(cloudMaterial);

    // Returns the renderer so that a caller can still change it, as the clouds do with their
    // material.
    auto addSprite = [&](const std::string& name, const std::shared_ptr<engine::Sprite>& sprite,
                         glm::vec3 position, float scale, int order) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform->SetPosition(position);
        object->transform->SetLocalScale(glm::vec3(scale, scale, 1.0f));
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->sortingOrder = order;
        return renderer;
    };
    // Runs on through the three loops below, so that the coins fill whatever the first two leave
    // of the total.
    int made = 0;
    // 40 sky decorations behind everything: clouds and lotus, in two depths.
    for (int i = 0; i < 40; ++i, ++made) {
        // Eight columns from -2.5 to 2.5 and, by integer division, five rows from -4.5 to 4.5. For
        // i = 17 that is column 1, row 2: x is about -1.79 and y is 0.
        const float x = -2.5f + 5.0f * static_cast<float>(i % 8) / 7.0f;
        const float y = -4.5f + 9.0f * static_cast<float>(i / 8) / 4.0f;
        auto* renderer = addSprite(i % 2 ? "Cloud" : "Lotus", i % 2 ? cloud : lotus,
                                   {x, y, i < 20 ? 2.0f : 1.0f}, 0.8f, -10);
        if (i % 2) renderer->SetSharedMaterial(cloudMaterial);
    }
    // Ten patterns of 22 blocks, each pattern built of one kind of block.
    for (int pattern = 0; pattern < 10; ++pattern) {
        // The step of 0.25 is smaller than the block's scale of 0.3, so neighbours overlap
        // slightly and a row has no gaps.
        for (int i = 0; i < 22; ++i, ++made) {
            const float x = -2.6f + 0.25f * static_cast<float>(i);
            const float y = -4.5f + static_cast<float>(pattern);
            addSprite("Block", blocks[pattern % 4], {x, y, 0.0f}, 0.3f, 0);
        }
    }
    // The coins on top.
    for (; made < StageScene::SPRITES; ++made) {
        // Starts at 260, where 260 % 40 = 20 and 260 % 7 = 1 place the first coin at about (0.1,
        // -3.8). The 40 coins use each of the 40 columns once.
        const int i = made;
        addSprite("Coin", coin,
                  {-2.5f + 0.13f * static_cast<float>(i % 40), -4.0f + 0.2f * (i % 7), 0.0f}, 0.4f,
                  5);
    }

    // Gradient masks (vertex colours) and terrain fills (a tile repeated across).
    auto tile = engine::Material::Create("Terrain");
    tile->sprite = StageSprite(sprites, "terrain_tile", {0.5f, 0.35f, 0.2f, 1}, 16);
    module.Materials().Add(tile);
    for (int i = 0; i < StageScene::MESHES; ++i) {
        engine::GameObject* object = engine::GameObject::Create(i < 2 ? "GradientMask" : "Terrain");
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        engine::Mesh& mesh = *renderer->mesh;
        const float w = i < 2 ? 6.0f : 1.5f;
        const float h = i < 2 ? 4.0f : 1.0f;
        mesh.positions = {
            {-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
        // Two triangles that share the diagonal from corner 0 to corner 2; the corners run
        // anticlockwise from the bottom left.
        mesh.indices = {0, 1, 2, 0, 2, 3};
        if (i < 2) {
            // In the order of the positions: the two bottom corners have alpha 0.6 and the two top
            // ones 0, so the mask fades out upwards.
            mesh.colors = {{1, 1, 1, 0.6f}, {1, 1, 1, 0.6f}, {1, 1, 1, 0}, {1, 1, 1, 0}};
            object->transform->SetPosition({0, i == 0 ? 3.0f : -3.0f, 3.0f});
            renderer->sortingOrder = -5;
        } else {
            // Texture coordinates follow the size in units, so the 1.5 by 1 quad shows the tile
            // one and a half times across and once upwards.
            mesh.uvs = {{0, 0}, {w, 0}, {w, h}, {0, h}};
            renderer->SetSharedMaterial(tile);
            object->transform->SetPosition(
                {i % 2 ? -1.8f : 1.8f, -4.0f + static_cast<float>(i), 0.5f});
            // A negative scale on one axis also reverses the winding of the triangles, so the
            // scene holds terrain of both windings.
            object->transform->SetLocalScale({i % 2 ? 1.0f : -1.0f, 1.0f, 1.0f});  // mirrored
            renderer->sortingOrder = 1;
        }
    }

    for (int i = 0; i < StageScene::TRAILS; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Trail");
        auto* trail = object->AddComponent<engine::TrailRenderer>();
        trail->time = 0.5f;
        trail->widthMultiplier = 0.3f;
        trail->widthCurve = engine::ValueCurve::Linear(1.0f, 0.0f);
        trail->colorGradient = engine::ColorGradient::Linear({1, 1, 1, 1}, {1, 1, 1, 0});
        trail->sortingOrder = 3;
        // Step derives the phase from the position in this list, so the order of adding matters.
        scene.trailHeads.push_back(object->transform);
    }

    auto spark = engine::Material::Create("Spark");
    spark->blend = engine::BlendMode::Additive;
    spark->sprite = StageSprite(sprites, "spark", {1, 1, 1, 1}, 8);
    module.Materials().Add(spark);
    for (int i = 0; i < StageScene::PARTICLE_SYSTEMS; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Bubbles");
        object->transform->SetPosition({i ? 1.5f : -1.5f, -3.0f, 0.0f});
        auto* system = object->AddComponent<engine::ParticleSystem>();
        // Fixed seeds, 7 and 8, make runs comparable while the two systems still differ from each
        // other.
        system->randomSeed = 7 + i;
        system->main.startLifetime = 1.0f;
        system->main.startSpeed = engine::MinMaxCurve::TwoConstants(1.0f, 3.0f);
        system->main.startSize = engine::MinMaxCurve::TwoConstants(0.1f, 0.3f);
        system->main.gravityModifier = 0.1f;
        // 100 particles a second that live 1 second settle at about 100 alive; during the first
        // second there are fewer.
        system->emission.rateOverTime = 100.0f;
        system->colorOverLifetime.enabled = true;
        system->colorOverLifetime.color = engine::MinMaxGradient::Gradient(
            engine::ColorGradient::Linear({1, 1, 1, 1}, {1, 1, 1, 0}));
        system->sortingOrder = 4;
        system->SetSharedMaterial(spark);
        // Keep the restart after the settings above, so that no particle from before the seed and
        // the modules were set remains.
        system->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
        system->Play();  // again, with its seed
        scene.particles.push_back(system);
    }
    return scene;
}

}  // namespace rendertest
