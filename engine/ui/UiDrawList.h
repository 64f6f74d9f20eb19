#pragma once
// What the interface hands to whoever puts it on the screen: one frame's triangles in screen
// pixels, with colours and texture coordinates, grouped into commands by texture.
//
// Contract for a renderer:
//   - positions are screen pixels, origin at the TOP-LEFT, y down (SDL's convention);
//   - UiVertex has the memory layout of SDL_Vertex, so `vertices` and `indices` can go straight
//     to SDL_RenderGeometry, one call per command;
//   - colours are straight (not premultiplied) alpha; blend with ordinary alpha blending;
//   - a command's texture is null for plain colour; otherwise an RGBA32 surface owned by the
//     interface (sprite store, glyph atlas). Its `id` never repeats in a run, and `version`
//     grows whenever its pixels change (the glyph atlas adds glyphs), so a renderer keeps one
//     uploaded texture per id and re-uploads when the version moves;
//   - commands draw in order, later ones on top.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct SDL_Surface;

namespace engine {

// A picture the interface draws from. Owns its surface (always SDL_PIXELFORMAT_RGBA32).
class UiTexture {
    struct Key {};

public:
    // Takes ownership of `surface`, converting it to RGBA32 when it is in another format.
    // Null (with one logged line) when the surface is null or cannot be converted.
    static std::shared_ptr<UiTexture> Adopt(SDL_Surface* surface);
    // A new transparent RGBA32 texture; null when the size is not positive or memory runs out.
    static std::shared_ptr<UiTexture> Create(int width, int height);

    UiTexture(Key, SDL_Surface* surface);
    ~UiTexture();
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;

    SDL_Surface* Surface() const { return surface_; }
    int Width() const;
    int Height() const;
    std::uint64_t Id() const { return id_; }
    std::uint32_t Version() const { return version_; }
    // Call after changing the pixels.
    void MarkChanged() { ++version_; }

private:
    SDL_Surface* surface_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

struct UiColor8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(UiColor8, UiColor8) = default;
};
// A colour with 0..1 channels (clamped) as bytes.
UiColor8 ToColor8(glm::vec4 color);

struct UiVertex {
    float x = 0.0f, y = 0.0f;  // screen pixels, top-left origin
    UiColor8 color;
    float u = 0.0f, v = 0.0f;  // 0..1 over the texture
};

struct UiDrawCommand {
    const UiTexture* texture = nullptr;  // null: untextured
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiDrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<UiVertex> vertices;
    std::vector<int> indices;
    std::vector<UiDrawCommand> commands;

    // Empties the list for a new frame; keeps the memory.
    void Clear();
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

// Writes one graphic's triangles: points in the graphic's local space (canvas units, y up) go
// through `localToScreen` (see LocalToScreen) into the list.
class UiMeshWriter {
public:
    UiMeshWriter(UiDrawList& list, const glm::mat4& localToScreen, UiColor8 color);

    // Switches texture for the triangles that follow (null: untextured).
    void SetTexture(const UiTexture* texture);
    void SetColor(UiColor8 color) { color_ = color; }
    // Returns the new vertex's index within the list.
    int AddVertex(glm::vec2 localPosition, glm::vec2 uv);
    void AddTriangle(int a, int b, int c);
    // An axis-aligned quad in local space (y up). uvMin is the texture coordinate of its
    // top-left corner and uvMax of its bottom-right, texture v growing downwards.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax);

private:
    void EnsureCommand();
    UiDrawList& list_;
    glm::mat4 localToScreen_;
    UiColor8 color_;
    const UiTexture* texture_ = nullptr;
    bool commandOpen_ = false;
};

// World space of the interface is screen pixels from the bottom-left, y up (as
// Input::MousePosition reports them); draw lists are top-left. This turns a graphic's
// local-to-world matrix into local-to-draw-list.
glm::mat4 LocalToScreen(const glm::mat4& localToWorld, int screenHeight);

}  // namespace engine
