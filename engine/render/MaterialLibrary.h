#pragma once
// Shared materials by name from the material archive ("respack/materials"). Entry "NAME.json":
//   { "shader": "Standard" | "RadialFill",
//     "blend": "Alpha" | "Additive" | "Multiply" | "Opaque",
//     "sprite": "name in the image archive",
//     "color": [r, g, b, a],                 the "_Color" property
//     "colors": { "_Other": [r, g, b, a] },
//     "floats": { "_Progress": 0 } }
// Every field is optional; any other field is an error. Asking twice for a name gives the same
// material, so a change to it shows on every renderer that uses it. A missing or broken
// material logs one line (naming the file and the field) and is replaced by a plain white one
// (shared the same way).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace engine {

class Archive;
class SpriteLibrary;

// A material file's fields, as the library reads them (ReadData, kind "material").
struct MaterialData {
    MaterialShader shader = MaterialShader::Standard;
    BlendMode blend = BlendMode::Alpha;
    std::string sprite;  // empty: untextured
    std::optional<glm::vec4> color;
    std::map<std::string, glm::vec4> colors;
    std::map<std::string, float> floats;

    void Fields(FieldVisitor& f);
};

class MaterialLibrary {
public:
    explicit MaterialLibrary(SpriteLibrary& sprites);
    ~MaterialLibrary();
    MaterialLibrary(const MaterialLibrary&) = delete;
    MaterialLibrary& operator=(const MaterialLibrary&) = delete;

    void SetArchive(std::shared_ptr<const Archive> archive);
    bool Open(const std::string& path);

    // Never null.
    std::shared_ptr<Material> Get(const std::string& name);
    // Materials made in code join the library under their name.
    void Add(std::shared_ptr<Material> material);

private:
    std::shared_ptr<Material> Load(const std::string& name, std::string* error);

    SpriteLibrary& sprites_;
    std::shared_ptr<const Archive> archive_;
    std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
};

}  // namespace engine
