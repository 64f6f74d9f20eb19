/*
 * Lays out UTF-8 text as positioned glyph quads and remembers the results. LayoutText builds a
 * byte key from text and style and returns the cached run on a hit; on a miss Lay does the work.
 * Lay decodes the text into items with glyphs and kerning, splits them into lines, decides how
 * many lines the box's height allows, and places the glyphs of those lines by alignment. The cache
 * and the key buffer are shared by all callers without a lock, so calls must stay on one thread.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/common.hpp>

#include "engine/render/FontLibrary.h"

namespace engine {

namespace {

// Past this many cached runs, runs nobody shows any more are dropped.
constexpr std::size_t RUN_CACHE_SOFT_LIMIT = 2048;

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0;
}

// Chinese and Japanese lines may break between any two characters.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that may not start a line, and brackets that may not end one.
bool IsClosing(char32_t c) {
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF09:
        case 0x3009:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x3015:
        case 0xFF3D:
        case 0xFF5D:
        case 0x30FC:
        case 0x30FB:
        case ',':
        case '.':
        case '!':
        case '?':
        case ':':
        case ';':
        case ')':
            return true;
        default:
            return false;
    }
}
bool IsOpening(char32_t c) {
    return c == 0x3008 || c == 0x300A || c == 0x300C || c == 0x300E || c == 0x3010 || c == 0x3014 ||
           c == 0xFF08 || c == 0xFF3B || c == 0xFF5B || c == '(';
}

// A null glyph marks a line break. Lay holds these pointers while it asks for further glyphs, so
// it relies on the font library keeping earlier ones in place.
struct Item {
    char32_t codepoint;
    const GlyphInfo* glyph;
    int kerning;  // towards the previous item on the same line
};

// The range excludes `end` and the line break item itself, so every item inside a line has a
// glyph. An empty line has begin equal to end.
struct Line {
    std::size_t begin, end;  // items
    int width;               // advance without trailing spaces
};

// Written into `key`, whose room is kept between calls: a text that changes every frame (a
// counter, a carousel's names) finds its cached run without touching the heap.
void CacheKey(std::string_view text, const TextStyle& style, std::string& key) {
    key.clear();
    key.reserve(text.size() + style.font.size() + 48);
    auto put = [&key](const void* data, std::size_t size) {
        key.append(static_cast<const char*>(data), size);
    };
    // Every field of TextStyle must go into the key; one left out would let two different styles
    // share a run.
    const int numbers[4] = {style.pixelSize, static_cast<int>(style.alignment),
                            static_cast<int>(style.horizontalOverflow),
                            static_cast<int>(style.verticalOverflow)};
    put(numbers, sizeof(numbers));
    const float reals[3] = {style.lineSpacing, style.boxPixels.x, style.boxPixels.y};
    put(reals, sizeof(reals));
    // The length separates font from text: without it, font "A" with text "BC" and font "AB" with
    // text "C" would give the same key.
    const std::size_t fontLength = style.font.size();
    put(&fontLength, sizeof(fontLength));
    key += style.font;
    key += text;
}

struct RunCache {
    std::unordered_map<std::string, std::shared_ptr<const TextRun>> runs;
    TextRunCacheStats stats;
};
RunCache& TheRunCache() {
    static RunCache cache;
    return cache;
}

std::shared_ptr<TextRun> Lay(std::string_view text, const TextStyle& style) {
    auto run = std::make_shared<TextRun>();
    FontLibrary& fonts = FontLibrary::Get();
    const int chain = fonts.Chain(style.font);
    // This run has no lines or glyphs, and LayoutText caches it like any other.
    if (chain < 0) {
        run->fontAvailable = false;
        return run;
    }
    const int pixels = std::clamp(style.pixelSize, MIN_FONT_PIXELS, MAX_FONT_PIXELS);
    const FontMetrics metrics = fonts.Metrics(chain, pixels);

    std::vector<char32_t> codepoints;
    codepoints.reserve(text.size());
    DecodeUtf8(text, codepoints);

    std::vector<Item> items;
    items.reserve(codepoints.size());
    for (char32_t c : codepoints) {
        // Dropping the carriage return makes "\r\n" a single line break.
        if (c == '\r') continue;
        if (c == '\n') {
            items.push_back({c, nullptr, 0});
            continue;
        }
        const GlyphInfo& glyph = fonts.Glyph(chain, pixels, c);
        if (glyph.invisible) continue;
        ++run->glyphCount;
        if (glyph.missing) ++run->missingGlyphs;
        // Kerning is asked for only between neighbours from the same face, and never across a line
        // break.
        int kerning = 0;
        if (!items.empty() && items.back().glyph && items.back().glyph->face == glyph.face)
            kerning = fonts.Kerning(chain, glyph.face, pixels, items.back().codepoint, c);
        items.push_back({c, &glyph, kerning});
    }

    // Where a line may break: before item i.
    auto breakBefore = [&items](std::size_t i) {
        if (i == 0 || !items[i].glyph || !items[i - 1].glyph) return false;
        const char32_t before = items[i - 1].codepoint, here = items[i].codepoint;
        // No break comes before a space, so spaces stay at the end of the line they follow, where
        // widthOf leaves them out.
        if (IsSpace(here) || IsClosing(here) || IsOpening(before)) return false;
        return IsSpace(before) || IsIdeographic(here) || IsIdeographic(before);
    };

    const bool wrap =
        style.horizontalOverflow == HorizontalWrapMode::Wrap && style.boxPixels.x > 0.0f;
    const float wrapWidth = style.boxPixels.x;
    std::vector<Line> lines;
    // The first item of a line drops its kerning, since the item it was kerned towards is on the
    // line above. Widths therefore depend on where the line begins.
    auto advanceOf = [&items](std::size_t i, std::size_t lineBegin) {
        return items[i].glyph->advance + (i > lineBegin ? items[i].kerning : 0);
    };
    auto widthOf = [&](std::size_t begin, std::size_t end) {
        // `trimmed` follows the width up to the last item that is not a space: advances 10, 10 and
        // a trailing space of 5 give 20, while a space between letters counts.
        int width = 0, trimmed = 0;
        for (std::size_t i = begin; i < end; ++i) {
            width += advanceOf(i, begin);
            if (!IsSpace(items[i].codepoint)) trimmed = width;
        }
        return trimmed;
    };
    std::size_t begin = 0;
    int x = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].glyph) {  // a line break
            lines.push_back({begin, i, widthOf(begin, i)});
            begin = i + 1;
            x = 0;
            continue;
        }
        const int advance = advanceOf(i, begin);
        // Spaces may run past the edge without causing a wrap. Requiring i > begin gives every
        // line at least one item, even when a single glyph is wider than the box.
        if (wrap && i > begin && !IsSpace(items[i].codepoint) &&
            static_cast<float>(x + advance) > wrapWidth) {
            std::size_t split = i;
            bool atABreak = false;
            // Searching backwards finds the latest break and so the longest line. With glyphs 10
            // wide and a box of 50, "aaa bbb" overflows at the second b and splits before the
            // first, leaving a line of width 30.
            for (std::size_t j = i; j > begin; --j) {
                if (breakBefore(j)) {
                    split = j;
                    atABreak = true;
                    break;
                }
            }
            // With no break in the line the word is cut at item i; the flag makes FitsBox fail, so
            // best fit tries a smaller size.
            if (!atABreak) run->brokenWord = true;
            lines.push_back({begin, split, widthOf(begin, split)});
            begin = split;
            x = 0;
            // Items already passed that move to the new line are measured again from its start;
            // item i is added after this block.
            for (std::size_t j = begin; j < i; ++j)
                x += advanceOf(j, begin);
        }
        x += advanceOf(i, begin);
    }
    // The last line is added even when empty, so empty text makes one line and a trailing line
    // break makes another.
    lines.push_back({begin, items.size(), widthOf(begin, items.size())});

    const float lineHeight = static_cast<float>(metrics.lineSkip) * style.lineSpacing;
    const float fontHeight = static_cast<float>(metrics.ascent + metrics.descent);
    std::size_t shown = lines.size();
    if (style.verticalOverflow == VerticalWrapMode::Truncate && style.boxPixels.y > 0.0f) {
        shown = 0;
        // With a line height of 20, a font height of 18 and a box 60 high, three lines need 58 and
        // fit, while a fourth would need 78. A box too low for one line shows none.
        while (shown < lines.size() &&
               static_cast<float>(shown) * lineHeight + fontHeight <= style.boxPixels.y + 0.5f)
            ++shown;
    }
    run->lineCount = static_cast<int>(shown);
    run->totalLines = static_cast<int>(lines.size());
    // The zero case is separate because shown is unsigned and shown - 1 would wrap around.
    run->height = shown ? static_cast<float>(shown - 1) * lineHeight + fontHeight : 0.0f;

    // This depends on the order of TextAnchor: LowerCenter is 7, giving column 1 and row 2. Half
    // the free space times the column then gives the offset, so a line of 80 in a box of 200
    // starts at 0, 60 or 120.
    const int column = static_cast<int>(style.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(style.alignment) / 3;     // upper, middle, lower
    const float top = std::round((style.boxPixels.y - run->height) * 0.5f * row);
    run->glyphs.reserve(items.size());
    for (std::size_t l = 0; l < shown; ++l) {
        const Line& line = lines[l];
        run->width = std::max(run->width, static_cast<float>(line.width));
        const float left =
            std::round((style.boxPixels.x - static_cast<float>(line.width)) * 0.5f * column);
        const float baseline = top + static_cast<float>(metrics.ascent) +
                               std::round(static_cast<float>(l) * lineHeight);
        int pen = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo& glyph = *items[i].glyph;
            pen += i > line.begin ? items[i].kerning : 0;
            // A glyph without an atlas page draws nothing but still moves the pen.
            if (glyph.page >= 0) {
                PlacedGlyph placed;
                placed.min = {left + static_cast<float>(pen + glyph.left),
                              baseline - static_cast<float>(glyph.top)};
                placed.max = placed.min + glm::vec2(glyph.width, glyph.height);
                placed.uvMin = glyph.uvMin;
                placed.uvMax = glyph.uvMax;
                placed.page = fonts.Page(glyph.page);
                // The first quad replaces the initial ink bounds, which are deliberately inverted
                // and would distort a merge.
                run->inkMin = run->glyphs.empty() ? placed.min : glm::min(run->inkMin, placed.min);
                run->inkMax = run->glyphs.empty() ? placed.max : glm::max(run->inkMax, placed.max);
                run->glyphs.push_back(placed);
            }
            pen += glyph.advance;
        }
    }
    return run;
}

}  // namespace

std::shared_ptr<const TextRun> LayoutText(std::string_view text, const TextStyle& style) {
    RunCache& cache = TheRunCache();
    // The buffer stays valid through the miss path because Lay does not call back into LayoutText.
    static std::string key;  // main thread only, as every interface call
    CacheKey(text, style, key);
    if (auto it = cache.runs.find(key); it != cache.runs.end()) {
        ++cache.stats.hits;
        return it->second;
    }
    ++cache.stats.misses;
    if (cache.runs.size() >= RUN_CACHE_SOFT_LIMIT) {
        // A use count of 1 means only the cache holds the run. Runs still held elsewhere stay, so
        // the map can grow past the limit.
        std::erase_if(cache.runs, [](const auto& entry) { return entry.second.use_count() == 1; });
    }
    std::shared_ptr<const TextRun> run = Lay(text, style);
    cache.runs.emplace(key, run);
    return run;
}

TextRunCacheStats TextRunCache() {
    // The size is read from the map at the time of the call; hits and misses keep counting across
    // a clear.
    TextRunCacheStats stats = TheRunCache().stats;
    stats.size = TheRunCache().runs.size();
    return stats;
}

void ClearTextRunCache() {
    // Runs held elsewhere through their shared pointers survive this; only later lookups have to
    // lay out again.
    TheRunCache().runs.clear();
}

}  // namespace engine
