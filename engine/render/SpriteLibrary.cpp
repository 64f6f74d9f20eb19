/*
 * Resolves sprite names to shared Sprite objects and remembers every answer. Get looks in sprites_
 * first; on a miss Load reads the optional JSON sidecar, and LoadImage decodes the PNG into
 * images_, so sprites cut from one sheet share one Texture. Load and LoadImage report failure as
 * nullptr plus a reason in `error`, and Get turns that into one log line and a placeholder. An
 * archive has to be set by SetArchive or Open before names can be loaded from it.
 */
#include "engine/render/SpriteLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Integers and floats both pass, but the array must hold exactly `count` items. After a false
// return `out` may be unset or partly filled, so callers read it only on true.
bool ReadNumbers(const Json& value, std::size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

}  // namespace

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

void SpriteLibrary::SetArchive(std::shared_ptr<const Archive> archive) {
    archive_ = std::move(archive);
}

// The old archive is replaced only once the new one has opened, so a failed call leaves the
// library reading from where it did before.
bool SpriteLibrary::Open(const std::string& path) {
    std::shared_ptr<const Archive> archive = Archive::Open(path);
    if (!archive) return false;
    archive_ = std::move(archive);
    return true;
}

std::shared_ptr<const Sprite> SpriteLibrary::Get(const std::string& name) {
    if (auto found = sprites_.find(name); found != sprites_.end()) return found->second;
    std::string error;
    std::shared_ptr<const Sprite> sprite = Load(name, &error);
    if (!sprite) {
        LogError("sprite '%s' from %s: %s; drawing a placeholder", name.c_str(),
                 archive_ ? archive_->Path().c_str() : "no image archive", error.c_str());
        sprite = Sprite::Placeholder(name);
    }
    // Placeholders are stored too, which is why a missing name is looked up and logged once rather
    // than at each call.
    sprites_[name] = sprite;
    return sprite;
}

void SpriteLibrary::Add(std::shared_ptr<const Sprite> sprite) {
    if (!sprite) return;
    // The key is read through `sprite` before the assignment empties it, as std::move alone moves
    // nothing. A sprite already stored under the name is replaced.
    sprites_[sprite->name] = std::move(sprite);
}

// Needs archive_ to be set, which Load checks first. Only successes enter images_, so another
// sprite naming a failed image tries it again.
std::shared_ptr<Texture> SpriteLibrary::LoadImage(const std::string& imageName,
                                                  std::string* error) {
    if (auto found = images_.find(imageName); found != images_.end()) return found->second;
    const std::string entry = imageName + ".png";
    if (!archive_->FindEntry(entry)) {
        *error = "there is no image " + entry;
        return nullptr;
    }
    auto bytes = archive_->LoadBytes(entry);
    if (!bytes) {
        *error = "image " + entry + " cannot be read";
        return nullptr;
    }
    std::string reason;
    std::shared_ptr<Texture> texture = DecodeImage(imageName, *bytes, &reason);
    if (!texture) {
        *error = "image " + entry + ": " + reason;
        return nullptr;
    }
    images_[imageName] = texture;
    return texture;
}

std::shared_ptr<const Sprite> SpriteLibrary::Load(const std::string& name, std::string* error) {
    if (!archive_) {
        *error = "the sprite is not loaded";
        return nullptr;
    }
    const std::string sidecarEntry = name + ".json";
    // Without a sidecar the name itself must be an image, and the sprite takes the default pivot
    // and scale.
    if (!archive_->FindEntry(sidecarEntry)) {
        std::shared_ptr<Texture> texture = LoadImage(name, error);
        if (!texture) return nullptr;
        return Sprite::FromTexture(name, texture);
    }

    auto text = archive_->LoadText(sidecarEntry);
    if (!text) {
        *error = sidecarEntry + " cannot be read";
        return nullptr;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    const Json data = Json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        *error = sidecarEntry + " is not a JSON object";
        return nullptr;
    }
    // Returns nullptr so that each check below can set the message and leave Load in one
    // statement.
    auto fieldError = [&](const char* field, const char* expected) {
        *error = sidecarEntry + ": field \"" + field + "\" must be " + expected;
        return nullptr;
    };

    std::string imageName = name;
    if (data.contains("image")) {
        if (!data["image"].is_string()) return fieldError("image", "a string");
        imageName = data["image"].get<std::string>();
    }
    // Loaded before the other fields because the rect is checked against the image's size and the
    // filter is set on the texture.
    std::shared_ptr<Texture> texture = LoadImage(imageName, error);
    if (!texture) return nullptr;

    auto sprite = Sprite::FromTexture(name, texture);
    if (data.contains("rect")) {
        float r[4];
        if (!ReadNumbers(data["rect"], 4, r)) return fieldError("rect", "[x, y, width, height]");
        // The file counts y from the top while Sprite counts it from the bottom. In an image 64
        // high, [0, 8, 16, 16] is stored with y = 64 - 8 - 16 = 40. The bounds test keeps that
        // result from going negative.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > texture->Width() ||
            r[1] + r[3] > texture->Height()) {
            return fieldError("rect", "a non-empty rectangle inside the image");
        }
        // Stored from the bottom, like everything else in the world.
        sprite->rect = glm::vec4(r[0], texture->Height() - r[1] - r[3], r[2], r[3]);
    }
    if (data.contains("pivot")) {
        float p[2];
        if (!ReadNumbers(data["pivot"], 2, p)) return fieldError("pivot", "[x, y]");
        sprite->pivot = glm::vec2(p[0], p[1]);
    }
    if (data.contains("pixelsPerUnit")) {
        const Json& ppu = data["pixelsPerUnit"];
        // The type is tested first because get<float> throws on a value that is not a number. Zero
        // is refused since Sprite::Size divides by this.
        if (!ppu.is_number() || ppu.get<float>() <= 0.0f)
            return fieldError("pixelsPerUnit", "a positive number");
        sprite->pixelsPerUnit = ppu.get<float>();
    }
    if (data.contains("border")) {
        float b[4];
        if (!ReadNumbers(data["border"], 4, b) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0)
            return fieldError("border", "[left, bottom, right, top] in pixels, each 0 or more");
        sprite->border = glm::vec4(b[0], b[1], b[2], b[3]);
    }
    if (data.contains("filter")) {
        const Json& filter = data["filter"];
        // A value that is not a string equals neither word and ends in the error below. The filter
        // belongs to the shared texture, so it applies to every sprite cut from that image.
        if (filter == "linear") {
            texture->filter = TextureFilter::Linear;
        } else if (filter == "point") {
            texture->filter = TextureFilter::Point;
        } else {
            return fieldError("filter", "\"linear\" or \"point\"");
        }
    }
    return sprite;
}

}  // namespace engine
