#pragma once
// Text layout: a string and a style in, glyph quads in pixels out. Layouts ("runs") are cached
// by text and style, so a text shown again, or the same label on another screen, costs a
// lookup; glyphs are cached in the font library's atlas, so a new string of known glyphs costs
// only its placement.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Wrap: lines break at word boundaries (and between Chinese and Japanese characters) to fit
// the box's width. Overflow: lines are as long as their text.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines that do not fit the box's height are left out. Overflow: all lines show.
enum class VerticalWrapMode { Truncate, Overflow };

struct TextStyle {
    std::string font;    // family name; empty for the default
    int pixelSize = 14;  // pixels per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;   // times the font's line height
    glm::vec2 boxPixels{0.0f};  // the box the text is laid out in

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// One glyph's quad, in pixels from the box's top-left corner, y down.
struct PlacedGlyph {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    std::shared_ptr<const Texture> page;  // the glyph atlas page it is drawn from
};

struct TextRun {
    std::vector<PlacedGlyph> glyphs;
    int glyphCount = 0;       // characters that take part (not line breaks or format characters)
    int missingGlyphs = 0;    // of those, drawn as the missing-glyph box
    int lineCount = 0;        // lines shown
    int totalLines = 0;       // lines the text makes, shown or not
    bool brokenWord = false;  // a word was wider than the box and went on the next line
    float width = 0.0f;       // widest line's advance
    float height = 0.0f;      // the lines' height
    // Extent of the drawn ink; empty (min > max) when nothing is drawn.
    glm::vec2 inkMin{1.0f}, inkMax{0.0f};
    bool fontAvailable = true;  // false when the system has no font at all

    float VisibleWidth() const { return inkMax.x > inkMin.x ? inkMax.x - inkMin.x : 0.0f; }
    // The whole text shows in the box: every line, no word cut across lines, no line wider.
    bool FitsBox(glm::vec2 boxPixels) const {
        return lineCount == totalLines && !brokenWord &&
               (boxPixels.x <= 0.0f || width <= boxPixels.x + 0.5f);
    }
};

// The layout of `text` (UTF-8; malformed bytes show as U+FFFD) in `style`. Never null.
std::shared_ptr<const TextRun> LayoutText(std::string_view text, const TextStyle& style);

struct TextRunCacheStats {
    std::size_t hits = 0, misses = 0, size = 0;
};
TextRunCacheStats TextRunCache();
// Drops every cached run (glyphs stay in the atlas).
void ClearTextRunCache();

}  // namespace engine
