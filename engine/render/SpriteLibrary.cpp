#include "engine/render/SpriteLibrary.h"

#include "engine/assets/Archive.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

const EnumName<TextureFilter> FILTER_NAMES[] = {
    {TextureFilter::Linear, "linear"},
    {TextureFilter::Point, "point"},
};

}  // namespace

void SpriteSidecar::Fields(FieldVisitor& f) {
    f.Optional("image", image);
    f.Optional("rect", rect);
    f.Optional("pivot", pivot);
    f.Optional("pixelsPerUnit", pixelsPerUnit);
    if (pixelsPerUnit && *pixelsPerUnit <= 0.0f) f.Invalid("pixelsPerUnit", "should be above 0");
    f.Optional("filter", filter, FILTER_NAMES);
    f.Optional("border", border);
    if (border && (border->x < 0.0f || border->y < 0.0f || border->z < 0.0f || border->w < 0.0f))
        f.Invalid("border", "should not be negative on any side");
}

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

void SpriteLibrary::SetArchive(std::shared_ptr<const Archive> archive) {
    archive_ = std::move(archive);
}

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
    sprites_[name] = sprite;
    return sprite;
}

void SpriteLibrary::Add(std::shared_ptr<const Sprite> sprite) {
    if (!sprite) return;
    sprites_[sprite->name] = std::move(sprite);
}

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
    SpriteSidecar data;
    if (!ReadData(*text, sidecarEntry, "sprite", data, error)) return nullptr;
    std::shared_ptr<Texture> texture = LoadImage(data.image.empty() ? name : data.image, error);
    if (!texture) return nullptr;

    auto sprite = Sprite::FromTexture(name, texture);
    if (const std::optional<glm::vec4>& r = data.rect) {
        if (r->x < 0 || r->y < 0 || r->z <= 0 || r->w <= 0 || r->x + r->z > texture->Width() ||
            r->y + r->w > texture->Height()) {
            *error = DataError(sidecarEntry, "sprite", "rect",
                               "should be a rectangle inside the image, not empty");
            return nullptr;
        }
        // Stored from the bottom, like everything else in the world.
        sprite->rect = glm::vec4(r->x, texture->Height() - r->y - r->w, r->z, r->w);
    }
    if (data.pivot) sprite->pivot = *data.pivot;
    if (data.pixelsPerUnit) sprite->pixelsPerUnit = *data.pixelsPerUnit;
    if (data.filter) texture->filter = *data.filter;
    if (data.border) sprite->border = *data.border;
    return sprite;
}

}  // namespace engine
