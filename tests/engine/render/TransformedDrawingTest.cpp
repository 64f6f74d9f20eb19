// Every kind of picture draws as its transform says, mirrored on x, on y or both, turned by
// quarter turns and by an odd angle, and scaled unevenly: sprites, sliced interface images,
// meshes, terrain and skeletons. Each frame is compared with a reference drawn here from the
// corner points alone: the local triangles each renderer means to draw, carried through the
// object's matrix and filled pixel by pixel. Also the pictures large enough to break a software
// rasterizer's integer arithmetic, which once showed a moon's glow cut by a hard diagonal.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Anim.h"
#include "engine/terrain/PathTerrain.h"
#include "engine/ui/Ui.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace rendertest;

namespace {

constexpr int SIDE = 1024;           // output pixels a side
constexpr float ORTHO = 25.6f;       // 20 pixels a world unit
constexpr int TOLERANCE = 40;        // per channel
constexpr float MOST_WRONG = 0.01f;  // of the pixels either picture covers
constexpr int REACH = 2;             // pixels

// The test picture: four quadrants of four colours, so any turn or mirror shows, twice as wide
// as tall (a squashed quarter turn shows too), drawn without smoothing, its texels about a
// pixel each where it is drawn (rasterizers place texel steps up to half a texel apart).
std::shared_ptr<engine::Texture> Quadrants(const std::string& name, int w = 64, int h = 32) {
    auto texture = engine::Texture::Create(name, w, h, Pixels(w, h, [&](int x, int y) {
                                               const bool right = x >= w / 2, bottom = y >= h / 2;
                                               if (!right && !bottom) return glm::vec4(1, 0, 0, 1);
                                               if (right && !bottom) return glm::vec4(0, 1, 0, 1);
                                               if (!right && bottom) return glm::vec4(0, 0, 1, 1);
                                               return glm::vec4(1, 1, 0, 1);
                                           }));
    texture->filter = engine::TextureFilter::Point;
    return texture;
}

// A corner of a reference triangle: where it is in its object's space, the image point it
// shows (0..1 across, from the image's top-left; beyond repeats) and its colour.
struct Corner {
    glm::vec2 local;
    glm::vec2 image;
    glm::vec4 color{1.0f};
};
using Triangle = std::array<Corner, 3>;

// A sprite's rectangle round its pivot, the whole picture on it.
std::vector<Triangle> SpriteQuad(const engine::Sprite& sprite) {
    const glm::vec2 lo = sprite.LocalMin(), hi = sprite.LocalMax();
    const Corner bl{{lo.x, lo.y}, {0, 1}}, br{{hi.x, lo.y}, {1, 1}}, tr{{hi.x, hi.y}, {1, 0}},
        tl{{lo.x, hi.y}, {0, 0}};
    return {Triangle{bl, br, tr}, Triangle{bl, tr, tl}};
}

struct Picture {
    std::vector<std::uint8_t> rgba;  // rows from the top
    glm::vec3 At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * SIDE + x) * 4];
        return glm::vec3(p[0], p[1], p[2]);
    }
};

// Fills the triangles, carried to output pixels from the top-left by `toPixels`, over black.
Picture Reference(const glm::mat4& toPixels, const std::vector<Triangle>& triangles,
                  const engine::Texture* texture) {
    std::vector<glm::vec4> out(SIDE * SIDE, glm::vec4(0, 0, 0, 1));
    for (const Triangle& t : triangles) {
        glm::vec2 p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = glm::vec2(toPixels * glm::vec4(t[i].local, 0.0f, 1.0f));
        const float area =
            (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
        if (std::abs(area) < 1e-6f) continue;
        const glm::vec2 lo = glm::max(glm::min(p[0], glm::min(p[1], p[2])), glm::vec2(0.0f));
        const glm::vec2 hi = glm::min(glm::max(p[0], glm::max(p[1], p[2])), glm::vec2(SIDE - 1));
        for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y) {
            for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
                const glm::vec2 c(x + 0.5f, y + 0.5f);
                const float w0 =
                    ((p[1].x - c.x) * (p[2].y - c.y) - (p[1].y - c.y) * (p[2].x - c.x)) / area;
                const float w1 =
                    ((p[2].x - c.x) * (p[0].y - c.y) - (p[2].y - c.y) * (p[0].x - c.x)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const glm::vec2 uv = w0 * t[0].image + w1 * t[1].image + w2 * t[2].image;
                glm::vec4 color = w0 * t[0].color + w1 * t[1].color + w2 * t[2].color;
                if (texture) {
                    const glm::vec2 f = uv - glm::floor(uv);
                    const int tx = std::clamp(static_cast<int>(f.x * texture->Width()), 0,
                                              texture->Width() - 1);
                    const int ty = std::clamp(static_cast<int>(f.y * texture->Height()), 0,
                                              texture->Height() - 1);
                    const std::uint8_t* texel =
                        &texture
                             ->Pixels()[(static_cast<std::size_t>(ty) * texture->Width() + tx) * 4];
                    color *= glm::vec4(texel[0], texel[1], texel[2], texel[3]) / 255.0f;
                }
                glm::vec4& o = out[static_cast<std::size_t>(y) * SIDE + x];
                o = glm::vec4(glm::vec3(color) * color.a + glm::vec3(o) * (1.0f - color.a), 1.0f);
            }
        }
    }
    Picture picture;
    picture.rgba.resize(SIDE * SIDE * 4);
    for (std::size_t i = 0; i < out.size(); ++i)
        for (int c = 0; c < 4; ++c)
            picture.rgba[i * 4 + c] = static_cast<std::uint8_t>(out[i][c] * 255.0f + 0.5f);
    return picture;
}

// The share of covered pixels the drawn picture gets wrong: a pixel is right when the
// reference has its colour within REACH pixels of it (edges and texel steps may fall a pixel
// or so apart in any rasterizer).
float WrongShare(const Picture& drawn, const Picture& reference) {
    int covered = 0, wrong = 0;
    const auto near = [](glm::vec3 a, glm::vec3 b) {
        const glm::vec3 d = glm::abs(a - b);
        return d.r <= TOLERANCE && d.g <= TOLERANCE && d.b <= TOLERANCE;
    };
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const glm::vec3 d = drawn.At(x, y);
            if (d == glm::vec3(0.0f) && reference.At(x, y) == glm::vec3(0.0f)) continue;
            ++covered;
            bool matched = false;
            for (int dy = -REACH; dy <= REACH && !matched; ++dy)
                for (int dx = -REACH; dx <= REACH && !matched; ++dx) {
                    const int rx = x + dx, ry = y + dy;
                    if (rx >= 0 && ry >= 0 && rx < SIDE && ry < SIDE)
                        matched = near(d, reference.At(rx, ry));
                }
            if (!matched) ++wrong;
        }
    }
    return covered ? static_cast<float>(wrong) / static_cast<float>(covered) : 0.0f;
}

struct Pose {
    glm::vec2 mirror;
    float degrees;
};

std::string Describe(const Pose& pose) {
    return "mirror (" + std::to_string(static_cast<int>(pose.mirror.x)) + ", " +
           std::to_string(static_cast<int>(pose.mirror.y)) + "), turned " +
           std::to_string(static_cast<int>(pose.degrees)) + " degrees";
}

std::vector<Pose> Poses() {
    std::vector<Pose> poses;
    for (glm::vec2 mirror :
         {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)})
        for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f, 37.0f})
            poses.push_back({mirror, degrees});
    return poses;
}

// Uneven on purpose: a picture turned a quarter and squashed back into the unturned box shows.
constexpr glm::vec2 SCALE{1.25f, 0.75f};
// Where the object stands in view: at the centre and off the pixel grid; and far up a stage,
// where the rounding of a quarter turn's matrix vanishes in the large coordinates and the
// corners land on exactly equal pixels (as a thorn at the side of a high pattern does).
struct Spot {
    glm::vec3 camera;  // x, y of the camera
    glm::vec3 inView;  // the object's offset from the camera
};
constexpr Spot PLACES[] = {{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                           {{0.0f, 0.0f, 0.0f}, {0.35f, -0.6f, 0.0f}},
                           {{0.0f, 14.0f, 0.0f}, {19.4f, 0.5f, 0.0f}},
                           {{0.0f, 14.0f, 0.0f}, {-9.4f, 20.0f, 0.0f}}};

class TransformedDrawingTest : public RenderFixture, public testing::Test {
protected:
    TransformedDrawingTest() : RenderFixture({SIDE, SIDE}, ORTHO) {
        engine::AnimationLibrary::Global().Clear();
        runtime.AddModule(animation);
    }
    ~TransformedDrawingTest() override {
        runtime.RemoveModule(animation);
        engine::AnimationLibrary::Global().Clear();
        engine::Canvas::SetScreenSize(1080, 1920);
    }

    void Place(engine::Transform& t, const Pose& pose, glm::vec3 at, float unit = 1.0f) {
        t.SetLocalPosition(at * unit);
        t.SetLocalRotation(glm::angleAxis(glm::radians(pose.degrees), glm::vec3(0, 0, 1)));
        t.SetLocalScale(glm::vec3(pose.mirror * SCALE, 1.0f));
    }
    glm::mat4 WorldToPixels() const {
        glm::mat4 flip(1.0f);
        flip[1][1] = -1.0f;
        flip[3][1] = static_cast<float>(SIDE);
        return flip * camera->WorldToScreenMatrix();
    }
    Picture Drawn() const { return {backend->ReadPixels()}; }

    // Draws `object` in every pose at every place and compares each frame with the reference
    // of `triangles()`, asked for once the object is placed (terrain builds for its pose).
    void ExpectEveryPose(engine::GameObject* object, const engine::Texture* texture,
                         const std::function<std::vector<Triangle>()>& triangles, float unit = 1.0f,
                         bool screenSpace = false) {
        for (const Spot& spot : PLACES) {
            const glm::vec3 at = screenSpace ? spot.inView : spot.camera + spot.inView;
            cameraObject->transform->SetPosition({spot.camera.x, spot.camera.y, -10.0f});
            for (const Pose& pose : Poses()) {
                Place(*object->transform, pose, at, unit);
                const std::vector<Triangle> local = triangles();
                Frames(1);
                const glm::mat4 toPixels = (screenSpace ? ScreenToPixels() : WorldToPixels()) *
                                           object->transform->LocalToWorldMatrix();
                const Picture ref = Reference(toPixels, local, texture);
                const float wrong = WrongShare(Drawn(), ref);
                EXPECT_LE(wrong, MOST_WRONG)
                    << object->name << ", " << Describe(pose) << ", at (" << at.x << ", " << at.y
                    << "): " << wrong * 100.0f << "% of the pixels are wrong";
            }
        }
    }
    static glm::mat4 ScreenToPixels() {
        glm::mat4 flip(1.0f);
        flip[1][1] = -1.0f;
        flip[3][1] = static_cast<float>(SIDE);
        return flip;
    }

    engine::AnimationModule animation;
};

TEST_F(TransformedDrawingTest, SpritesDrawAsTheirCornersSay) {
    auto texture = Quadrants("quadrants");
    // 4 x 2 units, pivot off centre.
    auto sprite = engine::Sprite::FromTexture("quadrants", texture, 16.0f, {0.3f, 0.6f});
    engine::GameObject* object = Sprite("Sprite", sprite);
    const std::vector<Triangle> quad = SpriteQuad(*sprite);
    ExpectEveryPose(object, texture.get(), [&] { return quad; });
}

TEST_F(TransformedDrawingTest, MeshesDrawAsTheirCornersSay) {
    auto texture = Quadrants("mesh_quadrants");
    engine::GameObject* object = engine::GameObject::Create("Mesh");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    // A kite of two triangles, one shaded from white to half grey; uvs with v up.
    renderer->mesh->positions = {{-2, -1, 0}, {2, -0.5f, 0}, {1.5f, 1.5f, 0}, {-1, 1, 0}};
    renderer->mesh->uvs = {{0, 0}, {1, 0.1f}, {0.9f, 1}, {0.1f, 0.9f}};
    renderer->mesh->colors = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}};
    renderer->mesh->indices = {0, 1, 2, 0, 2, 3};
    renderer->mesh->subMeshes = {{0, 6, texture, nullptr}};
    std::vector<Triangle> triangles;
    for (int t = 0; t < 2; ++t) {
        Triangle triangle;
        for (int i = 0; i < 3; ++i) {
            const int k = renderer->mesh->indices[static_cast<std::size_t>(3 * t + i)];
            const auto& p = renderer->mesh->positions[static_cast<std::size_t>(k)];
            const auto& uv = renderer->mesh->uvs[static_cast<std::size_t>(k)];
            triangle[static_cast<std::size_t>(i)] = {
                {p.x, p.y},
                {uv.x, 1.0f - uv.y},
                renderer->mesh->colors[static_cast<std::size_t>(k)]};
        }
        triangles.push_back(triangle);
    }
    ExpectEveryPose(object, texture.get(), [&] { return triangles; });
}

TEST_F(TransformedDrawingTest, TerrainDrawsAsItsCornersSay) {
    auto texture = Quadrants("terrain_quadrants");
    module.Sprites().Add(engine::Sprite::FromTexture("terrain_quadrants", texture, 64.0f));
    engine::GameObject* object = engine::GameObject::Create("Terrain");
    auto* terrain = object->AddComponent<engine::PathTerrain>();
    // An L, its picture repeating every 1.5 units.
    terrain->points = {{-2, -1.5f},    {2, -1.5f},    {2, -0.5f},
                       {-0.5f, -0.5f}, {-0.5f, 1.5f}, {-2, 1.5f}};
    terrain->fill = engine::TerrainFill::Texture;
    terrain->fillTexture.name = "terrain_quadrants";
    terrain->fillTextureScale = 1.5f;
    terrain->collider = engine::TerrainColliderMode::None;
    ExpectEveryPose(object, texture.get(), [&] {
        // The mesh as built for this pose (mirroring turns its winding).
        terrain->Build(true);
        const engine::TerrainMesh& mesh = terrain->FillMesh();
        std::vector<Triangle> triangles;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Triangle t;
            for (std::size_t k = 0; k < 3; ++k) {
                const std::uint32_t v = mesh.indices[i + k];
                t[k] = {mesh.positions[v], mesh.uvs[v], mesh.color};
            }
            triangles.push_back(t);
        }
        return triangles;
    });
}

TEST_F(TransformedDrawingTest, SkeletonsDrawAsTheirCornersSay) {
    auto texture = Quadrants("skeleton_quadrants");
    module.Sprites().Add(engine::Sprite::FromTexture("skeleton_quadrants", texture, 16.0f));
    std::string error;
    auto data = engine::ParseSkeletonData(
        R"({"name": "flagpole",
            "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "rotation": 30}],
            "slots": [{"name": "body", "bone": "root", "attachment": "body"},
                      {"name": "flag", "bone": "arm", "attachment": "flag"}],
            "skins": {"default": {
              "body": {"body": {"image": "skeleton_quadrants", "width": 2.4, "height": 1.2}},
              "flag": {"flag": {"image": "skeleton_quadrants", "x": 0.8, "width": 1.6,
                                "height": 0.8, "rotation": 90}}}}})",
        "flagpole", "flagpole", error);
    ASSERT_TRUE(data) << error;
    engine::GameObject* object = engine::GameObject::Create("Skeleton");
    auto* renderer = object->AddComponent<engine::SkeletonRenderer>();
    renderer->SetSkeletonData(data);
    ExpectEveryPose(object, texture.get(), [&] {
        std::vector<Triangle> triangles;
        for (const engine::SkeletonBatch& batch : renderer->BuildMesh().Batches()) {
            for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
                Triangle t;
                for (std::size_t k = 0; k < 3; ++k) {
                    const engine::SkeletonVertex& v = batch.vertices[batch.indices[i + k]];
                    t[k] = {v.position, v.uv, v.color};
                }
                triangles.push_back(t);
            }
        }
        return triangles;
    });
}

TEST_F(TransformedDrawingTest, SlicedInterfaceImagesDrawAsTheirCornersSay) {
    engine::UiOverlay overlay(module);
    engine::Canvas::SetScreenSize(SIDE, SIDE);
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({SIDE, SIDE});
    // 64 x 32 texels with a border of 16 on the left and right and 8 above and below,
    // stretched to 100 x 50: the middle stretches, the corners keep their texels.
    auto texture = Quadrants("sliced_quadrants");
    auto sprite = engine::Sprite::FromTexture("sliced_quadrants", texture, 1.0f);
    sprite->border = {16, 8, 16, 8};
    engine::GameObject* object = engine::GameObject::Create("Sliced", canvas->transform);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100, 50});
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetType(engine::Image::Type::Sliced);

    // The nine pieces: edges in units of the rectangle (centred on its pivot) and the image.
    const float xs[4] = {-50, -34, 34, 50}, ys[4] = {-25, -17, 17, 25};
    const float us[4] = {0, 0.25f, 0.75f, 1}, vs[4] = {1, 0.75f, 0.25f, 0};
    std::vector<Triangle> nine;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Corner bl{{xs[column], ys[row]}, {us[column], vs[row]}};
            const Corner br{{xs[column + 1], ys[row]}, {us[column + 1], vs[row]}};
            const Corner tr{{xs[column + 1], ys[row + 1]}, {us[column + 1], vs[row + 1]}};
            const Corner tl{{xs[column], ys[row + 1]}, {us[column], vs[row + 1]}};
            nine.push_back({bl, br, tr});
            nine.push_back({bl, tr, tl});
        }
    }
    // Interface units are pixels here; places are given in world units of 20 pixels.
    ExpectEveryPose(
        object, texture.get(), [&] { return nine; }, 20.0f, true);
}

// A soft glow twice the size of the screen, its picture large: the software rasterizer once
// slid the picture off one of its two triangles (a hard diagonal edge and a second glow).
TEST_F(TransformedDrawingTest, AGlowLargerThanTheScreenKeepsItsSoftEdge) {
    constexpr int T = 512;
    auto texture = engine::Texture::Create(
        "glow", T, T, Pixels(T, T, [](int x, int y) {
            const float dx = (x + 0.5f) / T - 0.5f, dy = (y + 0.5f) / T - 0.5f;
            return glm::vec4(1, 1, 0.8f, std::max(0.0f, 1.0f - 2.0f * std::hypot(dx, dy)));
        }));
    texture->filter = engine::TextureFilter::Point;
    // 24 units across at 20 pixels a unit: 480 pixels, twice the screen.
    auto sprite = engine::Sprite::FromTexture("glow", texture, T / 24.0f);
    engine::GameObject* object = Sprite("Glow", sprite);
    const std::vector<Triangle> quad = SpriteQuad(*sprite);
    for (glm::vec3 at : {glm::vec3(0.0f), glm::vec3(3.3f, -2.1f, 0.0f)}) {
        object->transform->SetPosition(at);
        for (float scale : {1.0f, 2.5f, 4.0f}) {
            object->transform->SetLocalScale({scale, scale * 1.05f, 1.0f});
            Frames(1);
            const float wrong = WrongShare(
                Drawn(), Reference(WorldToPixels() * object->transform->LocalToWorldMatrix(), quad,
                                   texture.get()));
            EXPECT_LE(wrong, MOST_WRONG) << "scale " << scale << " at (" << at.x << ", " << at.y
                                         << "): " << wrong * 100.0f << "% of the pixels are wrong";
        }
    }
}

}  // namespace
