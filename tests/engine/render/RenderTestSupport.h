#pragma once
// Shared by the render tests: a runtime drawing into an offscreen image through a camera that
// shows 20 pixels a world unit, log capture, and small sprites and images made in code.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "tests/engine/core/Probe.h"

namespace rendertest {

class LogCapture {
public:
    LogCapture()
        : previous_(engine::SetLogSink(
              [this](engine::LogLevel, const std::string& line) { lines.push_back(line); })) {}
    ~LogCapture() { engine::SetLogSink(previous_); }
    bool Contains(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

// RGBA bytes of an image from a function of the pixel (x from the left, y from the top).
inline std::vector<std::uint8_t> Pixels(int width, int height,
                                        const std::function<glm::vec4(int, int)>& colorAt) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec4 c = colorAt(x, y) * 255.0f + 0.5f;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = static_cast<std::uint8_t>(c.a);
        }
    }
    return rgba;
}

inline std::vector<std::uint8_t> PngBytes(int width, int height,
                                          const std::function<glm::vec4(int, int)>& colorAt) {
    const auto rgba = Pixels(width, height, colorAt);
    auto png = engine::EncodePng(width, height, rgba.data(), nullptr);
    EXPECT_TRUE(png.has_value());
    return png.value_or(std::vector<std::uint8_t>{});
}

// A sprite of one colour, `size` world units large (10 pixels a unit), pivot at the centre.
inline std::shared_ptr<engine::Sprite> SolidSprite(const std::string& name, glm::vec4 color,
                                                   glm::vec2 size = glm::vec2(1.0f)) {
    auto texture = engine::Texture::Solid(name, static_cast<int>(size.x * 10.0f),
                                          static_cast<int>(size.y * 10.0f), color);
    return engine::Sprite::FromTexture(name, texture, 10.0f);
}

inline testing::AssertionResult ColorNear(glm::u8vec4 actual, glm::vec3 expected,
                                          int tolerance = 8) {
    const glm::ivec3 want = glm::ivec3(expected * 255.0f + 0.5f);
    const glm::ivec3 got(actual.r, actual.g, actual.b);
    for (int i = 0; i < 3; ++i) {
        if (std::abs(want[i] - got[i]) > tolerance) {
            return testing::AssertionFailure()
                   << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not near ("
                   << want.r << ", " << want.g << ", " << want.b << ")";
        }
    }
    return testing::AssertionSuccess();
}

inline const glm::vec3 RED{1, 0, 0}, GREEN{0, 1, 0}, BLUE{0, 0, 1}, BLACK{0, 0, 0}, WHITE{1, 1, 1},
    MAGENTA{1, 0, 1};

// A runtime with an offscreen backend, its render module and a main camera at (0, 0, -10)
// clearing to black. With the default size, one world unit is 20 pixels and (0, 0) is the
// image's centre.
class RenderFixture : public enginetest::RuntimeFixture {
public:
    explicit RenderFixture(glm::ivec2 size = {200, 200}, float orthographicSize = 5.0f)
        : backend(engine::OffscreenBackend::Create(size)), module(*backend) {
        runtime.AddModule(module);
        cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform->SetPosition({0.0f, 0.0f, -10.0f});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographicSize = orthographicSize;
    }

    engine::GameObject* Sprite(const std::string& name, std::shared_ptr<engine::Sprite> sprite,
                               glm::vec3 position = glm::vec3(0.0f)) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform->SetPosition(position);
        object->AddComponent<engine::SpriteRenderer>()->SetSprite(std::move(sprite));
        return object;
    }

    // The drawn pixel under a world point.
    glm::u8vec4 PixelAt(glm::vec3 world) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        return backend->ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    std::unique_ptr<engine::OffscreenBackend> backend;
    engine::RenderModule module;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace rendertest
