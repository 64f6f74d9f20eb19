#pragma once
// Material: how a renderer's triangles are coloured and blended. Renderers share materials by
// default, so changing a shared material ("_Color" of the clouds) changes every renderer that
// uses it; Renderer::GetMaterial gives a renderer its own copy on first use.
//
// Properties are looked up by id (PropertyToID("_Color"), computed once). The built-in shaders
// read:
//   Standard    "_Color" (white when unset) multiplies the image and the vertex colours.
//   RadialFill  as Standard, and "_Progress" (0..1) shows the part of the picture swept
//               clockwise from straight up around the object's origin: 0 nothing, 1 all.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Hash.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class BlendMode : std::uint8_t { Alpha, Additive, Multiply, Opaque };
enum class MaterialShader : std::uint8_t { Standard, RadialFill };

class Material {
    struct Key {};

public:
    static constexpr int COLOR = HashName("_Color");
    static constexpr int PROGRESS = HashName("_Progress");

    static constexpr int PropertyToID(std::string_view name) { return HashName(name); }

    static std::shared_ptr<Material> Create(std::string name);
    // The material of renderers that name none: white, alpha-blended, untextured.
    static const std::shared_ptr<Material>& Default();

    explicit Material(Key, std::string name);

    // A copy with its own id, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    // Distinct for every material and copy: draws merge only within one material.
    std::uint32_t Id() const { return id_; }

    void SetColor(int id, glm::vec4 value);
    glm::vec4 GetColor(int id) const;  // white when unset
    void SetFloat(int id, float value);
    float GetFloat(int id) const;  // 0 when unset
    bool HasColor(int id) const;
    bool HasFloat(int id) const;

    glm::vec4 Color() const { return GetColor(COLOR); }
    void SetColor(glm::vec4 value) { SetColor(COLOR, value); }

    std::string name;
    MaterialShader shader = MaterialShader::Standard;
    BlendMode blend = BlendMode::Alpha;
    // The image meshes and particles are drawn with (sprites bring their own); null: untextured.
    std::shared_ptr<const Sprite> sprite;

private:
    std::uint32_t id_;
    std::vector<std::pair<int, glm::vec4>> colors_;
    std::vector<std::pair<int, float>> floats_;
};

}  // namespace engine
