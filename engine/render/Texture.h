#pragma once
// Texture: an image in memory (RGBA, 8 bits a channel, rows from the top), shared by the sprites
// and materials that use it. Backends upload their own copy on first use, upload again when the
// version changes, and free it when the texture goes away.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class TextureFilter : std::uint8_t { Linear, Point };

class Texture {
    struct Key {};

public:
    // nullptr, with one logged line, when a side is not positive or `rgba` does not hold
    // width x height x 4 bytes (an empty text, a broken generated image).
    static std::shared_ptr<Texture> Create(std::string name, int width, int height,
                                           std::vector<std::uint8_t> rgba);
    // One colour everywhere.
    static std::shared_ptr<Texture> Solid(std::string name, int width, int height, glm::vec4 color);

    Texture(Key, std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Never reused during a run, so backends can key their copies by it.
    std::uint64_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Grows on every SetPixels.
    std::uint32_t Version() const { return version_; }

    // Replaces the image (text and other generated images). False, with one logged line and
    // the old image kept, on the same bad sizes Create refuses.
    bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Overwrites a width x height rectangle at (x, y) from the top-left with tightly packed
    // RGBA rows (glyphs drawn into an atlas). False, with one logged line and nothing written,
    // when the rectangle does not lie inside the image.
    bool WriteRegion(int x, int y, int width, int height, const std::uint8_t* rgba);
    // The same in place: `write(std::uint8_t* topLeft, std::size_t pitch)` changes the
    // rectangle's pixels, rows `pitch` bytes apart, and the version grows.
    template <class Write>
    bool EditRegion(int x, int y, int width, int height, Write&& write) {
        if (!RegionInside(x, y, width, height)) return false;
        write(pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4,
              static_cast<std::size_t>(width_) * 4);
        ++version_;
        return true;
    }

    TextureFilter filter = TextureFilter::Linear;

private:
    // Logs when the rectangle does not lie inside the image.
    bool RegionInside(int x, int y, int width, int height) const;

    std::uint64_t id_;
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 1;
};

// Backends that keep copies of textures hear when a texture is gone.
class TextureListener {
public:
    virtual ~TextureListener() = default;
    virtual void OnTextureReleased(std::uint64_t textureId) = 0;
};
void AddTextureListener(TextureListener& listener);
void RemoveTextureListener(TextureListener& listener);

}  // namespace engine
