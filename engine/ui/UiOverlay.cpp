#include "engine/ui/UiOverlay.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSprite.h"

namespace engine {

namespace {

// The interface texture's pixels as tightly packed RGBA rows from the top.
std::vector<std::uint8_t> PixelsOf(const UiTexture& texture) {
    SDL_Surface* surface = texture.Surface();
    const int width = surface->w, height = surface->h;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) return {};
    const auto* rows = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rgba[static_cast<std::size_t>(y) * width * 4], rows + y * surface->pitch,
                    static_cast<std::size_t>(width) * 4);
    }
    if (lock) SDL_UnlockSurface(surface);
    return rgba;
}

// An interface copy of a library texture (the interface works on SDL surfaces). Null when the
// surface cannot be made (logged).
std::shared_ptr<UiTexture> UiTextureOf(const Texture& texture) {
    std::shared_ptr<UiTexture> copy = UiTexture::Create(texture.Width(), texture.Height());
    if (!copy) return nullptr;
    SDL_Surface* surface = copy->Surface();
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) return nullptr;
    auto* rows = static_cast<std::uint8_t*>(surface->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(texture.Width()) * 4;
    for (int y = 0; y < texture.Height(); ++y)
        std::memcpy(rows + y * surface->pitch, &texture.Pixels()[y * rowBytes], rowBytes);
    if (lock) SDL_UnlockSurface(surface);
    return copy;
}

}  // namespace

// What UiSprites holds: it reaches the overlay only while the overlay lives.
class UiOverlay::Resolver {
public:
    explicit Resolver(UiOverlay& overlay) : overlay(overlay) {}
    UiOverlay& overlay;
};

UiOverlay::UiOverlay(RenderModule& render, int order) : render_(render) {
    render_.AddOverlay(*this, order);
}

UiOverlay::~UiOverlay() {
    render_.RemoveOverlay(*this);
}

void UiOverlay::ResolveSprites() {
    resolver_ = std::make_shared<Resolver>(*this);
    UiSprites::SetResolver([weak = std::weak_ptr<Resolver>(resolver_)](
                               std::string_view name) -> std::shared_ptr<UiSprite> {
        const std::shared_ptr<Resolver> resolver = weak.lock();
        return resolver ? resolver->overlay.SpriteFor(name) : nullptr;
    });
}

std::shared_ptr<UiSprite> UiOverlay::SpriteFor(std::string_view name) {
    const std::string key(name);
    if (auto found = sprites_.find(key); found != sprites_.end()) return found->second;

    const std::shared_ptr<const Sprite> sprite = render_.Sprites().Get(key);
    auto uiSprite = std::make_shared<UiSprite>();
    if (const std::shared_ptr<const Texture>& texture = sprite->texture) {
        std::shared_ptr<UiTexture>& copy = uiTextures_[texture->Id()];
        if (!copy && (copy = UiTextureOf(*texture))) {
            sources_[copy->Id()] = Source{texture, copy->Version()};
        }
        uiSprite->texture = copy;
        // The library measures with v up from the bottom; the interface from the top.
        const glm::vec2 uvMin = sprite->UvMin(), uvMax = sprite->UvMax();
        uiSprite->uv = {uvMin.x, 1.0f - uvMax.y, uvMax.x, 1.0f - uvMin.y};
    }
    uiSprite->size = {sprite->rect.z, sprite->rect.w};
    uiSprite->border = sprite->border;
    sprites_[key] = uiSprite;
    return uiSprite;
}

std::shared_ptr<const Texture> UiOverlay::TextureFor(const UiTexture& texture) {
    if (auto source = sources_.find(texture.Id());
        source != sources_.end() && source->second.version == texture.Version()) {
        if (std::shared_ptr<const Texture> original = source->second.texture.lock())
            return original;
    }
    Copy& copy = copies_[texture.Id()];
    copy.lastUsed = frames_;
    if (copy.version != texture.Version()) {
        copy.version = texture.Version();
        std::vector<std::uint8_t> rgba = PixelsOf(texture);
        if (!copy.texture) {
            copy.texture = Texture::Create("interface texture " + std::to_string(texture.Id()),
                                           texture.Width(), texture.Height(), std::move(rgba));
        } else if (!copy.texture->SetPixels(texture.Width(), texture.Height(), std::move(rgba))) {
            copy.texture.reset();
        }
        // A texture that cannot be copied stays undrawn until its version moves again; the
        // texture logged why.
    }
    return copy.texture;
}

void UiOverlay::DropUnusedCopies() {
    dropped_.clear();
    for (const auto& [id, copy] : copies_)
        if (frames_ - copy.lastUsed > UNUSED_COPY_FRAMES) dropped_.push_back(id);
    for (const std::uint64_t id : dropped_)
        copies_.erase(id);
}

void UiOverlay::DrawOverlay(OverlayCanvas& canvas) {
    ++frames_;
    UiModule::BuildAll(list_);
    DrawList& out = canvas.Context().List();
    // What every command's triangles are made from besides its own vertices. The interface
    // draws with the default material, which is shared and could be changed.
    const Material& material = *Material::Default();
    const Setting setting{list_.screenHeight, canvas.Context().WorldToDraw(),
                          material.Id(),      material.Color(),
                          material.shader,    material.blend};
    const bool sameSetting = setting == setting_;
    setting_ = setting;

    const float height = static_cast<float>(list_.screenHeight);
    const std::size_t count = list_.vertices.size();
    const std::span<const int> allIndices(list_.indices);
    std::size_t drawn = 0;
    for (const UiDrawCommand& command : list_.commands) {
        if (command.indexCount == 0 ||
            command.firstIndex + std::size_t{command.indexCount} > allIndices.size())
            continue;
        DrawImage image;
        if (command.texture) {
            std::shared_ptr<const Texture> texture = TextureFor(*command.texture);
            if (!texture) continue;
            image = DrawImage::Of(std::move(texture));
        }
        const std::span<const int> indices =
            allIndices.subspan(command.firstIndex, command.indexCount);
        // A command made from the same texture, indices and vertices as the one in its place
        // last frame makes the same triangles: they are appended again as recorded.
        if (drawn == commands_.size()) commands_.emplace_back();
        DrawnCommand& previous = commands_[drawn++];
        if (sameSetting && previous.texture == image.texture && previous.listVertices == count &&
            previous.listIndices.size() == indices.size() &&
            std::memcmp(previous.listIndices.data(), indices.data(), indices.size_bytes()) == 0) {
            if (previous.used == 0) continue;  // drew nothing then either
            if (std::memcmp(previous.vertices.data(), &list_.vertices[previous.first],
                            previous.used * sizeof(UiVertex)) == 0) {
                out.Replay(previous.triangles);
                continue;
            }
        }
        previous.texture = image.texture;
        previous.listVertices = count;
        previous.listIndices.assign(indices.begin(), indices.end());
        previous.used = 0;
        previous.vertices.clear();
        previous.triangles.Clear();

        // Each command gets only the vertices it uses, so the canvas places no vertex twice.
        int lowest = std::numeric_limits<int>::max(), highest = -1;
        for (const int index : indices) {
            if (index < 0 || static_cast<std::size_t>(index) >= count) continue;
            lowest = std::min(lowest, index);
            highest = std::max(highest, index);
        }
        if (highest < 0) continue;
        indices_.clear();
        for (const int index : indices)
            indices_.push_back(
                index < 0 || static_cast<std::size_t>(index) >= count ? -1 : index - lowest);
        const std::size_t first = static_cast<std::size_t>(lowest);
        const std::size_t used = static_cast<std::size_t>(highest - lowest + 1);
        const std::span<const UiVertex> vertices(list_.vertices.data() + first, used);
        previous.first = first;
        previous.used = used;
        previous.vertices.assign(vertices.begin(), vertices.end());
        positions_.resize(used);
        uvs_.resize(used);
        colors_.resize(used);
        for (std::size_t i = 0; i < used; ++i) {
            const UiVertex& v = vertices[i];
            positions_[i] = {v.x, height - v.y};
            uvs_[i] = {v.u, 1.0f - v.v};
            colors_[i] = glm::vec4(v.color.r, v.color.g, v.color.b, v.color.a) / 255.0f;
        }
        out.StartRecording(previous.triangles);
        canvas.Triangles(image, positions_, uvs_, colors_, indices_);
        out.StopRecording();
    }
    // Places past the end keep their memory but must not match a later command by chance.
    for (std::size_t i = drawn; i < commands_.size(); ++i)
        commands_[i].listIndices.clear();
    DropUnusedCopies();
}

}  // namespace engine
