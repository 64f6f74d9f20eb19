#pragma once
// Sprites by name from the image archive ("respack/images"). An entry "NAME.png" is the sprite
// NAME: the whole image, pivot at the centre, 100 pixels a unit. An optional "NAME.json" beside
// it (or alone, to cut a sprite from a sheet) overrides any of these:
//   { "image": "sheet",            image entry to cut from (default NAME)
//     "rect": [x, y, w, h],        pixels, from the image's top-left as image editors show it
//     "pivot": [0.5, 0.5],         from the rect's bottom-left, 0..1
//     "pixelsPerUnit": 100,
//     "filter": "linear" | "point",
//     "border": [l, b, r, t] }     nine-slice border in pixels, for the interface
// Any other field is an error. A sprite that is missing or broken logs one line (naming the file
// and the field) and is drawn as a magenta placeholder.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"

namespace engine {

class Archive;

// A sprite sidecar's fields, as the library reads them (ReadData, kind "sprite"). Reading checks
// what it can alone (a positive pixelsPerUnit, no negative border); the library checks the rect
// against the image.
struct SpriteSidecar {
    std::string image;  // empty: the sprite's own name
    std::optional<glm::vec4> rect;
    std::optional<glm::vec2> pivot;
    std::optional<float> pixelsPerUnit;
    std::optional<TextureFilter> filter;
    std::optional<glm::vec4> border;

    void Fields(FieldVisitor& f);
};

class SpriteLibrary {
public:
    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Reads from this archive from now on (null: none). Sprites already handed out stay cached.
    void SetArchive(std::shared_ptr<const Archive> archive);
    // Opens the archive file; false (with the archive's logged line) when it cannot be opened.
    bool Open(const std::string& path);

    // Never null: a missing sprite is a placeholder (flagged `placeholder`), logged once.
    std::shared_ptr<const Sprite> Get(const std::string& name);
    // Sprites made in code (generated images, tests) join the library under their name.
    void Add(std::shared_ptr<const Sprite> sprite);

private:
    std::shared_ptr<const Sprite> Load(const std::string& name, std::string* error);
    std::shared_ptr<Texture> LoadImage(const std::string& imageName, std::string* error);

    std::shared_ptr<const Archive> archive_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> images_;
};

}  // namespace engine
