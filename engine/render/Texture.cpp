/*
 * Holds RGBA images in memory, checks every change to their size or pixels, and announces their
 * end. Create and Solid are the ways in; SetPixels and WriteRegion change the image and raise its
 * version while the id stays the same. The destructor passes that id to each registered listener.
 * The listener list and the id counter are shared by all textures and have no lock.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<TextureListener*>& Listeners() {
    static std::vector<TextureListener*> listeners;
    return listeners;
}

// Counts from 1, so 0 is never a texture's id.
std::uint64_t NextTextureId() {
    static std::uint64_t next = 0;
    return ++next;
}

// The signs are tested before the casts, which would turn a negative side into a huge one. A 2x3
// image needs exactly 24 bytes.
bool ValidSize(int width, int height, const std::vector<std::uint8_t>& rgba) {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height,
                                         std::vector<std::uint8_t> rgba) {
    if (!ValidSize(width, height, rgba)) {
        LogError("texture '%s': %zu bytes do not make a %dx%d image", name.c_str(), rgba.size(),
                 width, height);
        return nullptr;
    }
    // make_shared needs a public constructor; the private Key type is what steers outside code to
    // Create and its size check.
    return std::make_shared<Texture>(Key{}, std::move(name), width, height, std::move(rgba));
}

std::shared_ptr<Texture> Texture::Solid(std::string name, int width, int height, glm::vec4 color) {
    // Lets Create log and refuse the size before it is used to allocate the buffer.
    if (width <= 0 || height <= 0) return Create(std::move(name), width, height, {});
    // Adding 0.5 makes the truncating casts round: 0.5 becomes 128, and 1.0 becomes 255.5 and then
    // 255, still within a byte.
    const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    const std::uint8_t texel[4] = {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                   static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = texel[i % 4];
    return Create(std::move(name), width, height, std::move(rgba));
}

Texture::Texture(Key, std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : id_(NextTextureId()),
      name_(std::move(name)),
      width_(width),
      height_(height),
      pixels_(std::move(rgba)) {
    // Made before any texture is finished, so it outlives textures held in statics.
    Listeners();
}

Texture::~Texture() {
    // A listener may remove itself while hearing this; walk a copy.
    const std::vector<TextureListener*> listeners = Listeners();
    for (TextureListener* listener : listeners)
        listener->OnTextureReleased(id_);
}

bool Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (!ValidSize(width, height, rgba)) {
        LogError("texture '%s': %zu bytes do not make a %dx%d image; it keeps its old pixels",
                 name_.c_str(), rgba.size(), width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

bool Texture::RegionInside(int x, int y, int width, int height) const {
    // Subtracting from the image's side avoids the overflow x + width could have. In an image 64
    // wide, x = 60 leaves 4, so a width of 8 is refused.
    if (x >= 0 && y >= 0 && width > 0 && height > 0 && width <= width_ - x && height <= height_ - y)
        return true;
    LogError("texture '%s': a %dx%d region at %d,%d does not fit its %dx%d image", name_.c_str(),
             width, height, x, y, width_, height_);
    return false;
}

bool Texture::WriteRegion(int x, int y, int width, int height, const std::uint8_t* rgba) {
    if (!rgba) return false;
    // A negative width wraps to a huge count here, but EditRegion refuses the region before the
    // copy runs.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // The source advances by the region's row and the target by the image's: 8 texels in an image
    // 256 wide copy 32 bytes and step 1024.
    return EditRegion(x, y, width, height, [&](std::uint8_t* topLeft, std::size_t pitch) {
        for (int row = 0; row < height; ++row)
            std::copy_n(rgba + row * rowBytes, rowBytes, topLeft + row * pitch);
    });
}

// Adding a listener twice has no further effect, so it hears each release once. The list keeps a
// bare pointer, so a listener must be removed before it is destroyed.
void AddTextureListener(TextureListener& listener) {
    auto& listeners = Listeners();
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end())
        listeners.push_back(&listener);
}

void RemoveTextureListener(TextureListener& listener) {
    auto& listeners = Listeners();
    // Removing a listener that was never added changes nothing.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
}

}  // namespace engine
