/*
 * Draws a string as glyph quads and answers questions about its size. Setters only store a value
 * and mark the graphic changed; the layout is made on demand by LayoutAt, which turns the settings
 * into a pixel style, asks LayoutText for a run and, with best fit on, searches for a smaller size
 * or a shorter text. The run, the text shown and its pixel size are kept together. Layout works in
 * pixels, so results are divided by the scale to return to canvas units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields_internal.h"
#include "engine/ui/UiMeshWriter.h"

namespace engine {

void Text::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f.Optional("text", text_);
    f.Optional("font", font_);
    f.Optional("fontSize", fontSize_);
    detail::OptionalEnum(f, *this, "alignment", alignment_, TextAnchor::LowerRight,
                         TextAnchor::UpperLeft);
    detail::OptionalEnum(f, *this, "horizontalOverflow", horizontalOverflow_,
                         HorizontalWrapMode::Overflow, HorizontalWrapMode::Wrap);
    detail::OptionalEnum(f, *this, "verticalOverflow", verticalOverflow_,
                         VerticalWrapMode::Overflow, VerticalWrapMode::Truncate);
    f.Optional("lineSpacing", lineSpacing_);
    f.Optional("bestFit", bestFit_);
    f.Optional("minFontSize", minFontSize_);
    // Reading writes the fields directly, past the setters that would have marked the change.
    if (f.IsReading()) MarkChanged();
}

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    MarkChanged();
}

void Text::SetFontSize(int size) {
    Set(fontSize_, size);
}

void Text::SetFont(std::string family) {
    if (family == font_) return;
    font_ = std::move(family);
    MarkChanged();
}

float Text::CanvasScale() const {
    // The root canvas above decides the scale; a text outside any canvas is drawn 1:1.
    const Canvas* root = nullptr;
    // The walk goes on to the top instead of stopping at the first canvas, so the outermost
    // enabled one wins.
    for (GameObject* object = gameObject; object; object = object->Parent()) {
        if (const Canvas* canvas = object->GetComponent<Canvas>(); canvas && canvas->Enabled())
            root = canvas;
    }
    return root ? root->ScaleFactor() : 1.0f;
}

TextStyle Text::StyleAt(float scale) const {
    TextStyle style;
    style.font = font_;
    // The size is clamped while still a float, because converting an out-of-range float to int is
    // undefined. Font size 40 at scale 1.5 gives 60 pixels.
    const float pixels = std::round(static_cast<float>(fontSize_) * scale);
    style.pixelSize = std::isfinite(pixels)
                          ? static_cast<int>(std::clamp(pixels, static_cast<float>(MIN_FONT_PIXELS),
                                                        static_cast<float>(MAX_FONT_PIXELS)))
                          : MIN_FONT_PIXELS;
    style.alignment = alignment_;
    style.horizontalOverflow = horizontalOverflow_;
    style.verticalOverflow = verticalOverflow_;
    // A NaN spacing would make the style unequal to itself, and LayoutAt would then never reuse
    // its run.
    style.lineSpacing = std::isfinite(lineSpacing_) ? lineSpacing_ : 1.0f;
    // Whole pixels, so a rectangle that wobbles by a fraction does not lay the text out again.
    style.boxPixels = glm::round(glm::max(Rect()->Size(), glm::vec2(0.0f)) * scale);
    return style;
}

namespace {

// Where each of the first n code points of UTF-8 text ends, from a count of lead bytes.
std::size_t CodepointEnd(std::string_view text, std::size_t codepoints) {
    // For "aéb" and 2 code points, the first step ends at byte 1; the second passes the lead byte
    // of é and its continuation byte and ends at 3. Each step moves at least one byte, even on
    // malformed text.
    std::size_t at = 0;
    for (std::size_t n = 0; n < codepoints && at < text.size(); ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

std::size_t CodepointCount(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

constexpr const char* ELLIPSIS = "\xE2\x80\xA6";  // U+2026

}  // namespace

const TextRun& Text::LayoutAt(float scale) {
    TextStyle style = StyleAt(scale);
    if (run_ && runText_ == text_ && runStyle_ == style) return *run_;
    runText_ = text_;
    runStyle_ = style;
    shownText_ = text_;
    shownPixels_ = style.pixelSize;
    run_ = LayoutText(text_, style);
    if (!bestFit_ || run_->FitsBox(style.boxPixels) || !run_->fontAvailable) return *run_;

    // The largest size that fits, by halving the range between the least size and this one.
    const float least = std::round(static_cast<float>(std::max(minFontSize_, 1)) * scale);
    // StyleAt keeps pixelSize at or above MIN_FONT_PIXELS, so the clamp's bounds are in order. A
    // least size at or above the font size leaves the range below empty and goes straight to the
    // ellipsis.
    const int leastPixels = std::clamp(static_cast<int>(std::isfinite(least) ? least : 0.0f),
                                       MIN_FONT_PIXELS, style.pixelSize);
    TextStyle probe = style;
    int low = leastPixels, high = style.pixelSize - 1, best = -1;
    // With sizes 10 to 39 and 23 the largest that fits, this tries 24, 16, 20, 22 and 23. It
    // relies on smaller sizes fitting whenever a larger one does.
    while (low <= high) {
        const int middle = (low + high) / 2;
        probe.pixelSize = middle;
        if (LayoutText(text_, probe)->FitsBox(probe.boxPixels)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    if (best >= 0) {
        probe.pixelSize = best;
        shownPixels_ = best;
        run_ = LayoutText(text_, probe);
        return *run_;
    }
    // Not even the least size fits: the longest start that fits with an ellipsis after it.
    probe.pixelSize = leastPixels;
    shownPixels_ = leastPixels;
    const std::size_t count = CodepointCount(text_);
    const auto cutAt = [&](std::size_t codepoints) {
        std::string cut = text_.substr(0, CodepointEnd(text_, codepoints));
        // Trimming puts the ellipsis right after the last word: "Hello " becomes "Hello…", and a
        // cut after a line break does not leave it on a line of its own.
        while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\n'))
            cut.pop_back();
        return cut + ELLIPSIS;
    };
    std::size_t lo = 0, hi = count;  // hi: known not to fit (the whole text)
    // With 8 code points of which 5 fit, this tries 4, 6 and 5 and ends with lo at 5. A cut of 0
    // is never tested: it is the fallback, the ellipsis alone.
    while (lo + 1 < hi) {
        const std::size_t middle = (lo + hi) / 2;
        if (LayoutText(cutAt(middle), probe)->FitsBox(probe.boxPixels))
            lo = middle;
        else
            hi = middle;
    }
    shownText_ = cutAt(lo);
    run_ = LayoutText(shownText_, probe);
    return *run_;
}

const std::string& Text::ShownText() {
    // Laying out first brings shownText_ up to date; a later layout may overwrite the string
    // returned by reference.
    Layout();
    return shownText_;
}

float Text::ShownFontSize() {
    const float scale = CanvasScale();
    LayoutAt(scale);
    // Pixel rounding shows in the result: size 15 at scale 1.5 is drawn at 23 pixels and reported
    // as about 15.33.
    return static_cast<float>(shownPixels_) / scale;
}

const TextRun& Text::Layout() {
    return LayoutAt(CanvasScale());
}

float Text::VisibleWidth() {
    const float scale = CanvasScale();
    return LayoutAt(scale).VisibleWidth() / scale;
}

float Text::PreferredWidth() {
    const float scale = CanvasScale();
    // This measures the lines after wrapping, fitting and truncation, not the text set on one
    // line.
    return LayoutAt(scale).width / scale;
}

void Text::Populate(DrawRecording& mesh, const UiDrawContext& context) {
    // The fallback also keeps the division below from dividing by zero. When this scale equals
    // CanvasScale, the run made for the size queries is reused.
    const float scale = context.scaleFactor > 0.0f ? context.scaleFactor : 1.0f;
    const TextRun& run = LayoutAt(scale);
    if (run.glyphs.empty()) return;
    UiMeshWriter writer(mesh, LocalToScreen(transform->LocalToWorldMatrix(), context.screenHeight),
                        VertexColor());
    const UiRect rect = Rect()->Rect();
    const glm::vec2 topLeft(rect.min.x, rect.Max().y);
    const float inverse = 1.0f / scale;
    for (const PlacedGlyph& glyph : run.glyphs) {
        writer.SetTexture(glyph.page);
        // Pixels from the top-left, y down, to local units, y up.
        const glm::vec2 min(topLeft.x + glyph.min.x * inverse, topLeft.y - glyph.max.y * inverse);
        // The y edges swap because the axis flips. At scale 2 with the top at 50, a glyph from y
        // 10 to 30 spans local y 35 to 45.
        const glm::vec2 max(topLeft.x + glyph.max.x * inverse, topLeft.y - glyph.min.y * inverse);
        writer.AddQuad(min, max, glyph.uvMin, glyph.uvMax);
    }
}

}  // namespace engine
