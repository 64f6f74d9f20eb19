/*
 * Turns font family names and characters into metrics and glyph images packed in atlas textures.
 * Chain asks fontconfig for an ordered list of fonts and returns an id that the other calls take.
 * Glyph then picks the first font of that chain that has the character, opens it at the wanted
 * size, rasterizes it through SDL_ttf and packs the result into an atlas page, caching each
 * outcome, failures included. Fonts and file bytes load on first use and are shared between
 * chains. The caches are filled without any lock, so calls must not overlap across threads.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"

namespace engine {

namespace {

// More fonts than this in one chain only cost start-up time: every script the game shows is
// covered long before.
constexpr int MAX_CHAIN_FONTS = 16;
// Empty pixels around each glyph in the atlas, so filtering never bleeds a neighbour in.
constexpr int ATLAS_PADDING = 1;

// Packs the three parts into separate bit ranges: the codepoint in bits 0 to 20, the size from bit
// 21 and the chain from bit 32. Sizes must stay below 2048, or they would run into the chain's
// bits and two glyphs could share a key. 21 bits are enough for Unicode, which ends at 0x10FFFF.
std::uint64_t GlyphKey(int chain, int pixels, char32_t codepoint) {
    return (static_cast<std::uint64_t>(chain) << 32) | (static_cast<std::uint64_t>(pixels) << 21) |
           (codepoint & 0x1FFFFFu);
}

// Characters that shape text without showing: zero-width spaces and joiners, direction marks,
// the soft hyphen and the byte order mark. Fonts rarely carry them and they must not be drawn
// as boxes.
bool IsInvisible(char32_t c) {
    // Tab is left out of the control characters because Glyph draws it as a space; a newline does
    // count as invisible.
    return c == 0x00AD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF || (c < 0x20 && c != '\t') ||
           (c >= 0x7F && c < 0xA0);
}

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char can hold in UTF-8 names.
bool SameFamily(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// An empty file gives null just like an unreadable one, so Open has a single failure to test for.
std::shared_ptr<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
    if (bytes->empty()) return nullptr;
    return bytes;
}

}  // namespace

// Appends to `out` without clearing it. Malformed input never stops the decoding: each bad piece
// becomes U+FFFD and at least one byte is consumed, so the loop ends. For example, E2 82 AC starts
// with c = 2, then becomes 0x82 and finally 0x20AC, the euro sign.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        int length = 0;
        char32_t c = 0;
        // The smallest value that needs this many bytes. It exposes overlong forms: C0 80 decodes
        // to 0, which is below 0x80, and is replaced.
        char32_t minimum = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2, c = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, c = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4, c = b & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte, or a lead byte of F8 and above, costs one replacement and
            // one byte.
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        int k = 1;
        // Stops at the first byte that is not a continuation, so in E2 82 41 the letter 41 is not
        // swallowed and is decoded on the next round.
        for (; k < length && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k)
            c = (c << 6) | (s[i + k] & 0x3F);
        if (k < length) {
            // Truncated sequence: one replacement for what was read, resume at the odd byte.
            out.push_back(REPLACEMENT);
            i += k;
            continue;
        }
        i += length;
        // Surrogates are UTF-16 machinery and not characters, so they are refused even when the
        // byte sequence is otherwise well formed.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
        out.push_back(c);
    }
}

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

// When either library fails to start, ready_ stays false and Chain answers -1 for every family.
// The other calls treat that id as having no fonts, so text goes missing without further checks by
// callers.
FontLibrary::FontLibrary() {
    if (!FcInit()) {
        LogError("Text: fontconfig cannot start; text will not be drawn");
        return;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        LogError("Text: SDL_ttf cannot start (%s); text will not be drawn", TTF_GetError());
        return;
    }
    ready_ = true;
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed before TTF_Quit, and charsets released before FcFini. The file bytes
    // the fonts read from are still alive here, since members are destroyed after this body.
    for (Face& face : faces_) {
        for (auto& [pixels, font] : face.sizes)
            TTF_CloseFont(font);
        if (face.charset) FcCharSetDestroy(face.charset);
    }
    if (ready_) {
        TTF_Quit();
        // Only this library uses fontconfig; finishing it frees its caches at exit.
        FcFini();
    }
}

// A face is identified by file and index within it, so chains that fall back to the same font
// share one entry, with its opened sizes and its broken mark.
int FontLibrary::FaceFor(const std::string& path, int index, const std::string& family,
                         FcCharSet* charset) {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i].path == path && faces_[i].index == index) return static_cast<int>(i);
    }
    Face face;
    face.path = path;
    face.index = index;
    face.family = family;
    // Takes a hold of its own on the charset, because Chain destroys the font set that the
    // original belongs to.
    face.charset = charset ? FcCharSetCopy(charset) : nullptr;
    faces_.push_back(std::move(face));
    return static_cast<int>(faces_.size()) - 1;
}

// Returns an index into chains_, or -1 when no font can be used. A chain is stored only with at
// least one face, which PrimaryFamily relies on when it reads faces[0].
int FontLibrary::Chain(std::string_view family) {
    if (!ready_) return -1;
    const std::string requested(family.empty() ? DEFAULT_FONT_FAMILY : family);
    if (auto it = chainByFamily_.find(requested); it != chainByFamily_.end()) return it->second;

    ChainInfo chain;
    chain.requested = requested;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(requested.c_str()));
    // Applies the user's and system's fontconfig rules, such as aliases, and then fills in
    // defaults; FcFontSort expects both to have been done.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Trimmed: each font after the first is there because it covers characters the ones
    // before it do not.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (set) {
        // The limit counts fonts accepted, not fonts looked at: an entry without a file is passed
        // over and takes no place.
        for (int i = 0; i < set->nfont && static_cast<int>(chain.faces.size()) < MAX_CHAIN_FONTS;
             ++i) {
            FcPattern* font = set->fonts[i];
            FcChar8* file = nullptr;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            int index = 0;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            FcChar8* name = nullptr;
            FcPatternGetString(font, FC_FAMILY, 0, &name);
            FcCharSet* charset = nullptr;
            FcPatternGetCharSet(font, FC_CHARSET, 0, &charset);
            // `file` and `name` belong to the font set, so FaceFor receives them as strings before
            // the set is destroyed.
            chain.faces.push_back(FaceFor(reinterpret_cast<const char*>(file), index,
                                          name ? reinterpret_cast<const char*>(name) : "",
                                          charset));
        }
        FcFontSetDestroy(set);
    }

    if (chain.faces.empty()) {
        if (!reportedNoFonts_) {
            reportedNoFonts_ = true;
            LogError("Text: fontconfig finds no font for \"%s\"; text will not be drawn",
                     requested.c_str());
        }
        // Failure is remembered too, so asking again for this family does not repeat the
        // fontconfig search.
        chainByFamily_[requested] = -1;
        return -1;
    }
    // fontconfig substitutes a near match instead of failing, so comparing names is how a missing
    // family is noticed.
    const std::string& primary = faces_[static_cast<std::size_t>(chain.faces[0])].family;
    if (!SameFamily(primary, requested)) {
        LogWarning("Text: font family \"%s\" is not installed; using \"%s\"", requested.c_str(),
                   primary.c_str());
    }
    chains_.push_back(std::move(chain));
    const int id = static_cast<int>(chains_.size()) - 1;
    chainByFamily_[requested] = id;
    return id;
}

const std::string& FontLibrary::PrimaryFamily(int chain) const {
    static const std::string none;
    if (chain < 0 || chain >= static_cast<int>(chains_.size())) return none;
    return faces_[static_cast<std::size_t>(chains_[static_cast<std::size_t>(chain)].faces[0])]
        .family;
}

std::size_t FontLibrary::ChainLength(int chain) const {
    if (chain < 0 || chain >= static_cast<int>(chains_.size())) return 0;
    return chains_[static_cast<std::size_t>(chain)].faces.size();
}

// Opens a face at one size on first use and keeps it until the library is destroyed. The broken
// check comes first, so one failure at one size retires the face for all sizes, and the error is
// logged once per face.
TTF_Font* FontLibrary::Open(int faceIndex, int pixels) {
    Face& face = faces_[static_cast<std::size_t>(faceIndex)];
    if (face.broken) return nullptr;
    if (auto it = face.sizes.find(pixels); it != face.sizes.end()) return it->second;
    if (!face.bytes) {
        // One copy of the file's bytes serves every size and every face of a collection.
        auto& bytes = files_[face.path];
        if (!bytes) bytes = ReadFile(face.path);
        face.bytes = bytes;
        if (!face.bytes) {
            LogError("Text: cannot read font file %s; skipping it", face.path.c_str());
            face.broken = true;
            return nullptr;
        }
    }
    // The stream reads straight from the bytes without copying them, and SDL_ttf goes on reading
    // while the font is open. face.bytes must therefore outlive the font. The 1 in the open call
    // makes SDL_ttf close the stream itself.
    SDL_RWops* stream =
        SDL_RWFromConstMem(face.bytes->data(), static_cast<int>(face.bytes->size()));
    TTF_Font* font = stream ? TTF_OpenFontIndexRW(stream, 1, pixels, face.index) : nullptr;
    if (!font) {
        LogError("Text: cannot open font %s (face %d): %s; skipping it", face.path.c_str(),
                 face.index, TTF_GetError());
        face.broken = true;
        return nullptr;
    }
    face.sizes.emplace(pixels, font);
    return font;
}

// Returns a position in the chain, not an index into faces_, or -1 when no font has the character.
// The answer is kept per character and reused for every size, so `pixels` matters only the first
// time.
std::int16_t FontLibrary::ChooseFace(ChainInfo& chain, char32_t codepoint, int pixels) {
    if (auto it = chain.faceOf.find(codepoint); it != chain.faceOf.end()) return it->second;
    std::int16_t chosen = -1;
    for (std::size_t i = 0; i < chain.faces.size(); ++i) {
        const Face& face = faces_[static_cast<std::size_t>(chain.faces[i])];
        if (face.broken) continue;
        // The charset answers without opening the font; the font itself has the last word.
        if (face.charset && !FcCharSetHasChar(face.charset, codepoint)) continue;
        TTF_Font* font = Open(chain.faces[i], pixels);
        if (font && TTF_GlyphIsProvided32(font, codepoint)) {
            chosen = static_cast<std::int16_t>(i);
            break;
        }
    }
    chain.faceOf.emplace(codepoint, chosen);
    return chosen;
}

// Line metrics come from the first font in the chain that opens, even if some characters are later
// drawn with a fallback. If none opens, the defaults are returned.
FontMetrics FontLibrary::Metrics(int chain, int pixels) {
    FontMetrics metrics;
    if (chain < 0 || chain >= static_cast<int>(chains_.size())) return metrics;
    pixels = std::clamp(pixels, MIN_FONT_PIXELS, MAX_FONT_PIXELS);
    for (int faceIndex : chains_[static_cast<std::size_t>(chain)].faces) {
        if (TTF_Font* font = Open(faceIndex, pixels)) {
            metrics.ascent = TTF_FontAscent(font);
            // SDL_ttf gives the descent as a negative number below the baseline; here -5 is stored
            // as 5.
            metrics.descent = -TTF_FontDescent(font);
            metrics.lineSkip = TTF_FontLineSkip(font);
            break;
        }
    }
    return metrics;
}

const GlyphInfo& FontLibrary::Glyph(int chain, int pixels, char32_t codepoint) {
    // Static, so the reference returned for an invalid chain stays valid.
    static const GlyphInfo nothing{-1, true, false, 0, 0, 0, 0, 0, -1, {}, {}};
    if (chain < 0 || chain >= static_cast<int>(chains_.size())) return nothing;
    // Clamped before the key is made, so all sizes beyond a limit share that limit's entry.
    pixels = std::clamp(pixels, MIN_FONT_PIXELS, MAX_FONT_PIXELS);
    const std::uint64_t key = GlyphKey(chain, pixels, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    ChainInfo& info = chains_[static_cast<std::size_t>(chain)];
    GlyphInfo glyph;
    // The key was made from the tab itself, so tab and space are cached as separate entries with
    // the same look.
    if (codepoint == '\t') codepoint = ' ';
    if (IsInvisible(codepoint)) {
        glyph.invisible = true;
        return glyphs_.emplace(key, glyph).first->second;
    }
    const std::int16_t face = ChooseFace(info, codepoint, pixels);
    glyph.missing = face < 0;
    // A missing glyph is drawn as the first usable font's missing-glyph box.
    std::int16_t drawFace = face;
    TTF_Font* font = nullptr;
    if (face >= 0) {
        font = Open(info.faces[static_cast<std::size_t>(face)], pixels);
    } else {
        for (std::size_t i = 0; i < info.faces.size() && !font; ++i) {
            font = Open(info.faces[i], pixels);
            drawFace = static_cast<std::int16_t>(i);
        }
    }
    // With no font that opens, the glyph is still cached, with face -1 and no image, and is not
    // tried again.
    glyph.face = font ? drawFace : -1;
    if (font) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
            // Set before rasterizing, so a space, which has no ink, or a glyph that finds no room
            // in the atlas still moves the pen.
            glyph.advance = advance;
            Rasterize(font, codepoint, minX, maxY, glyph);
        }
    }
    return glyphs_.emplace(key, glyph).first->second;
}

// Fills in the glyph's box, offsets and atlas place. Any early return leaves it without a page but
// with its advance.
void FontLibrary::Rasterize(TTF_Font* font, char32_t codepoint, int minX, int maxY,
                            GlyphInfo& glyph) {
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return;
    }
    // The ink box: where alpha is not zero.
    int inkLeft = surface->w, inkRight = -1, inkTop = surface->h, inkBottom = -1;
    SDL_LockSurface(surface);
    const auto alphaAt = [surface](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        std::uint32_t pixel;
        // Copied into an integer because alpha is the top byte of an ARGB8888 value whatever the
        // machine's byte order. Rows are stepped by pitch, as they may be padded.
        std::memcpy(&pixel, row + x * 4, 4);
        return static_cast<std::uint8_t>(pixel >> 24);
    };
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) == 0) continue;
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
            inkTop = std::min(inkTop, y);
            inkBottom = std::max(inkBottom, y);
        }
    }
    if (inkRight >= 0) {
        // SDL_ttf puts the pen at x = -minX when the glyph reaches left of it, and the baseline
        // at the font's ascent unless a glyph taller than the font made the surface taller.
        const int penX = std::max(0, -minX);
        const int baseline =
            surface->h == TTF_FontHeight(font) ? TTF_FontAscent(font) : inkTop + maxY;
        // Both edges are inclusive, hence the + 1: ink from column 2 to 9 is 8 wide. With minX =
        // -3 the pen is at 3, so ink starting at column 0 gives left = -3. With the baseline at 20
        // and ink starting at row 6, top is 14.
        glyph.width = inkRight - inkLeft + 1;
        glyph.height = inkBottom - inkTop + 1;
        glyph.left = inkLeft - penX;
        glyph.top = baseline - inkTop;
        int page = -1, atX = 0, atY = 0;
        if (Pack(glyph.width, glyph.height, page, atX, atY)) {
            // White, with the glyph's coverage in alpha.
            pages_[static_cast<std::size_t>(page)].texture->EditRegion(
                atX, atY, glyph.width, glyph.height, [&](std::uint8_t* topLeft, std::size_t pitch) {
                    for (int y = 0; y < glyph.height; ++y) {
                        std::uint8_t* out = topLeft + y * pitch;
                        for (int x = 0; x < glyph.width; ++x, out += 4) {
                            out[0] = out[1] = out[2] = 255;
                            out[3] = alphaAt(inkLeft + x, inkTop + y);
                        }
                    }
                });
            const float size = static_cast<float>(GLYPH_ATLAS_PAGE_SIZE);
            glyph.page = page;
            // Covers the ink alone, without the padding Pack added, and counts from the top-left
            // of the page.
            glyph.uvMin = {atX / size, atY / size};
            glyph.uvMax = {(atX + glyph.width) / size, (atY + glyph.height) / size};
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
}

// Places glyphs left to right on shelves, rows of fixed height stacked down the page. Only the
// newest page is tried; earlier ones are not revisited. The outputs are set only when it returns
// true.
bool FontLibrary::Pack(int width, int height, int& page, int& x, int& y) {
    // Padding goes on the right and bottom only: a 10 by 12 glyph reserves 11 by 13, and its
    // neighbours to the left and above bring their own.
    const int w = width + ATLAS_PADDING, h = height + ATLAS_PADDING;
    if (w > GLYPH_ATLAS_PAGE_SIZE || h > GLYPH_ATLAS_PAGE_SIZE) return false;
    if (!pages_.empty()) {
        AtlasPage& last = pages_.back();
        for (Shelf& shelf : last.shelves) {
            // A shelf takes glyphs up to its height and not much lower, so space is not wasted.
            if (h <= shelf.height && h * 4 >= shelf.height * 3 &&
                shelf.x + w <= GLYPH_ATLAS_PAGE_SIZE) {
                page = static_cast<int>(pages_.size()) - 1;
                x = shelf.x;
                y = shelf.y;
                shelf.x += w;
                return true;
            }
        }
        if (last.nextShelfY + h <= GLYPH_ATLAS_PAGE_SIZE) {
            // The new shelf's free position starts at w, because this glyph already takes its left
            // end.
            last.shelves.push_back({last.nextShelfY, h, w});
            page = static_cast<int>(pages_.size()) - 1;
            x = 0;
            y = last.nextShelfY;
            last.nextShelfY += h;
            return true;
        }
    }
    AtlasPage fresh;
    // Transparent to begin with.
    fresh.texture = Texture::Create(
        "glyph atlas page " + std::to_string(pages_.size()), GLYPH_ATLAS_PAGE_SIZE,
        GLYPH_ATLAS_PAGE_SIZE,
        std::vector<std::uint8_t>(std::size_t{GLYPH_ATLAS_PAGE_SIZE} * GLYPH_ATLAS_PAGE_SIZE * 4));
    if (!fresh.texture) {
        LogError("Text: no memory for another glyph atlas page; new glyphs stay blank");
        return false;
    }
    // No fit test is needed here, as anything larger than an empty page was refused at the top.
    fresh.shelves.push_back({0, h, w});
    fresh.nextShelfY = h;
    pages_.push_back(std::move(fresh));
    page = static_cast<int>(pages_.size()) - 1;
    x = 0;
    y = 0;
    return true;
}

// `face` is a position in the chain, as GlyphInfo::face holds it, and both characters are looked
// up in that one font. The size is clamped as in Glyph, so the same opened font answers.
int FontLibrary::Kerning(int chain, int face, int pixels, char32_t previous, char32_t codepoint) {
    if (chain < 0 || chain >= static_cast<int>(chains_.size()) || face < 0) return 0;
    const ChainInfo& info = chains_[static_cast<std::size_t>(chain)];
    if (face >= static_cast<int>(info.faces.size())) return 0;
    TTF_Font* font = Open(info.faces[static_cast<std::size_t>(face)],
                          std::clamp(pixels, MIN_FONT_PIXELS, MAX_FONT_PIXELS));
    return font ? TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint) : 0;
}

std::shared_ptr<const Texture> FontLibrary::Page(int page) const {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<std::size_t>(page)].texture;
}

std::size_t FontLibrary::AtlasBytes() const {
    std::size_t bytes = 0;
    for (const AtlasPage& page : pages_)
        bytes += page.texture->Pixels().size();
    return bytes;
}

}  // namespace engine
