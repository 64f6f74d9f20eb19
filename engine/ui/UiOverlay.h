#pragma once
// UiOverlay: puts the interface on the screen through the render module. In the render
// module's overlay step (after the world and its blur) it builds the draw list of every root
// canvas and hands each command's triangles to the overlay canvas, so the interface shares the
// frame, the backend and the screenshot with the world. The interface draws its list top-left
// with v down; the overlay canvas is bottom-left with v up, so both are flipped on the way.
//
//   engine::UiOverlay interface(renderModule);       // joins the module's overlays
//   interface.ResolveSprites();                       // Image sprites by name, from the library
//
// A command of the list made from the same texture, vertices and indices as the one in its
// place in the previous frame has its triangles appended again as they were made then.
//
// Interface textures (glyph atlases, generated pictures) are copied into render textures once
// and again whenever their version grows; sprites that came from the render module's library
// draw with the library's own texture, uncopied. Copies no frame has used for a while are let
// go, so textures the interface dropped do not pile up.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class RenderModule;
class Texture;
struct UiSprite;

class UiOverlay final : public Overlay {
public:
    // Above world overlays that keep the default order 0.
    static constexpr int DEFAULT_ORDER = 100;
    // Frames a copied texture is kept without being drawn.
    static constexpr int UNUSED_COPY_FRAMES = 300;

    // Joins `render`'s overlays; the module must outlive this overlay.
    explicit UiOverlay(RenderModule& render, int order = DEFAULT_ORDER);
    ~UiOverlay() override;
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    // Makes interface sprite names (UiSprites::Find) resolve through the render module's sprite
    // library, for as long as this overlay lives, nine-slice borders included.
    void ResolveSprites();
    // The library's sprite of that name as the interface draws it. Never null: a missing sprite
    // is the library's placeholder (logged once there).
    std::shared_ptr<UiSprite> SpriteFor(std::string_view name);

    void DrawOverlay(OverlayCanvas& canvas) override;

    // The interface drawn in the latest frame.
    const UiDrawList& LastDrawList() const { return list_; }
    // Interface textures held as render copies now (tests).
    std::size_t CopiedTextures() const { return copies_.size(); }

private:
    struct Copy {
        std::shared_ptr<Texture> texture;
        std::uint32_t version = 0;
        std::uint64_t lastUsed = 0;  // frames_ when last drawn
    };
    struct Source {
        std::weak_ptr<const Texture> texture;  // the library's texture the copy was made from
        std::uint32_t version = 0;             // the interface texture's, when made
    };
    class Resolver;

    std::shared_ptr<const Texture> TextureFor(const UiTexture& texture);
    void DropUnusedCopies();

    RenderModule& render_;
    std::shared_ptr<Resolver> resolver_;  // what UiSprites holds weakly
    std::unordered_map<std::string, std::shared_ptr<UiSprite>> sprites_;
    // Interface copies of library textures, by render texture id, and what each came from.
    std::unordered_map<std::uint64_t, std::shared_ptr<UiTexture>> uiTextures_;
    std::unordered_map<std::uint64_t, Source> sources_;  // by interface texture id
    std::unordered_map<std::uint64_t, Copy> copies_;     // by interface texture id
    std::uint64_t frames_ = 0;

    UiDrawList list_;
    // What the triangles of every command were made from besides its vertices.
    struct Setting {
        int screenHeight = 0;
        glm::mat4 mapping{1.0f};
        std::uint32_t material = 0;
        glm::vec4 materialColor{1.0f};
        MaterialShader shader = MaterialShader::Standard;
        BlendMode blend = BlendMode::Alpha;
        friend bool operator==(const Setting&, const Setting&) = default;
    };
    // One command of the last frame: what it was made from and the triangles it made.
    struct DrawnCommand {
        std::shared_ptr<const Texture> texture;
        std::size_t listVertices = 0;     // in the whole list, which decides the valid indices
        std::vector<int> listIndices;     // as the list had them
        std::size_t first = 0, used = 0;  // the vertices they use
        std::vector<UiVertex> vertices;
        DrawRecording triangles;
    };
    Setting setting_;
    std::vector<DrawnCommand> commands_;
    // Scratch, kept between frames so drawing does not allocate once warm.
    std::vector<glm::vec2> positions_, uvs_;
    std::vector<glm::vec4> colors_;
    std::vector<int> indices_;
    std::vector<std::uint64_t> dropped_;
};

}  // namespace engine
