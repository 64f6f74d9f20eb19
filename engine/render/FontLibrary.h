#pragma once
// Fonts for text: fontconfig finds them, SDL_ttf draws them, and every glyph drawn once is kept
// in a shared atlas of render textures that text draws from (the interface lays text out with
// it, see engine/ui/TextLayout.h); only this file pair sees the font libraries. Each family name
// gets a fallback chain (the family first, then the fonts fontconfig ranks next that cover more of
// Unicode), and each codepoint is drawn by the first font of the chain that has it, so one line can
// mix Latin, Cyrillic, Hangul, kana and Han. A codepoint no font has is drawn as the first font's
// missing-glyph box and counted as missing. Main thread only; lives for the run.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;
typedef struct _FcCharSet FcCharSet;

namespace engine {

// Font sizes are clamped to this range of pixels per em.
inline constexpr int MIN_FONT_PIXELS = 1;
inline constexpr int MAX_FONT_PIXELS = 256;
inline constexpr int GLYPH_ATLAS_PAGE_SIZE = 1024;
// The family used when a text names none.
inline constexpr std::string_view DEFAULT_FONT_FAMILY = "DejaVu Sans";

struct GlyphInfo {
    std::int16_t face = -1;  // position in the chain of the font that draws it
    bool missing = false;    // no font in the chain has it: the missing-glyph box stands in
    bool invisible = false;  // a format character: no room, no picture, not missing
    int advance = 0;         // pixels
    // The bitmap relative to the pen on the baseline: left edge, and top edge above it.
    int left = 0, top = 0, width = 0, height = 0;
    int page = -1;  // atlas page; -1 when there is nothing to draw (a space)
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

struct FontMetrics {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below it (positive)
    int lineSkip = 0;  // baseline to baseline
};

class FontLibrary {
public:
    static FontLibrary& Get();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The fallback chain for a family ("" for DEFAULT_FONT_FAMILY); -1, logged once, when the
    // system has no usable font at all.
    int Chain(std::string_view family);
    // The family fontconfig actually gave as the chain's first font.
    const std::string& PrimaryFamily(int chain) const;
    std::size_t ChainLength(int chain) const;

    FontMetrics Metrics(int chain, int pixels);
    // The glyph, drawn into the atlas on first use.
    const GlyphInfo& Glyph(int chain, int pixels, char32_t codepoint);
    // Kerning in pixels between two codepoints drawn by the same face of the chain.
    int Kerning(int chain, int face, int pixels, char32_t previous, char32_t codepoint);

    // An atlas page: GLYPH_ATLAS_PAGE_SIZE square, white with the glyphs' coverage in alpha.
    // Null past the pages made.
    std::shared_ptr<const Texture> Page(int page) const;
    std::size_t PageCount() const { return pages_.size(); }
    // Bytes of pixels the atlas holds.
    std::size_t AtlasBytes() const;
    std::size_t CachedGlyphCount() const { return glyphs_.size(); }

private:
    FontLibrary();

    struct Face {
        std::string path;
        int index = 0;
        std::string family;
        FcCharSet* charset = nullptr;  // owned copy
        std::shared_ptr<std::vector<std::uint8_t>> bytes;
        std::unordered_map<int, TTF_Font*> sizes;
        bool broken = false;  // could not be opened: skipped from then on
    };
    struct ChainInfo {
        std::string requested;
        std::vector<int> faces;  // into faces_
        std::unordered_map<char32_t, std::int16_t> faceOf;
    };
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct AtlasPage {
        std::shared_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };

    int FaceFor(const std::string& path, int index, const std::string& family, FcCharSet* charset);
    TTF_Font* Open(int face, int pixels);
    std::int16_t ChooseFace(ChainInfo& chain, char32_t codepoint, int pixels);
    void Rasterize(TTF_Font* font, char32_t codepoint, int minX, int maxY, GlyphInfo& glyph);
    bool Pack(int width, int height, int& page, int& x, int& y);

    bool ready_ = false;  // fontconfig and SDL_ttf started
    std::vector<Face> faces_;
    std::vector<ChainInfo> chains_;
    std::unordered_map<std::string, int> chainByFamily_;
    std::unordered_map<std::string, std::shared_ptr<std::vector<std::uint8_t>>> files_;
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
    std::vector<AtlasPage> pages_;
    bool reportedNoFonts_ = false;
};

// Codepoints of a UTF-8 string; malformed bytes read as U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace engine
