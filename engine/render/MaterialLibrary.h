#pragma once
// Shared materials by name from the material archive ("respack/materials"). Entry "NAME.json":
//   { "shader": "Standard" | "RadialFill",
//     "blend": "Alpha" | "Additive" | "Multiply" | "Opaque",
//     "sprite": "name in the image archive",
//     "color": [r, g, b, a],                 the "_Color" property
//     "colors": { "_Other": [r, g, b, a] },
//     "floats": { "_Progress": 0 } }
// Every field is optional. Asking twice for a name gives the same material, so a change to it
// shows on every renderer that uses it. A missing or broken material logs one line and is
// replaced by a plain white one (shared the same way).

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Material.h"

namespace engine {

class Archive;
class SpriteLibrary;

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
