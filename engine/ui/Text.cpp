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
    for (GameObject* object = gameObject; object; object = object->Parent()) {
        if (const Canvas* canvas = object->GetComponent<Canvas>(); canvas && canvas->Enabled())
            root = canvas;
    }
    return root ? root->ScaleFactor() : 1.0f;
}

TextStyle Text::StyleAt(float scale) const {
    TextStyle style;
    style.font = font_;
    const float pixels = std::round(static_cast<float>(fontSize_) * scale);
    style.pixelSize = std::isfinite(pixels)
                          ? static_cast<int>(std::clamp(pixels, static_cast<float>(MIN_FONT_PIXELS),
                                                        static_cast<float>(MAX_FONT_PIXELS)))
                          : MIN_FONT_PIXELS;
    style.alignment = alignment_;
    style.horizontalOverflow = horizontalOverflow_;
    style.verticalOverflow = verticalOverflow_;
    style.lineSpacing = std::isfinite(lineSpacing_) ? lineSpacing_ : 1.0f;
    // Whole pixels, so a rectangle that wobbles by a fraction does not lay the text out again.
    style.boxPixels = glm::round(glm::max(Rect()->Size(), glm::vec2(0.0f)) * scale);
    return style;
}

const TextRun& Text::LayoutAt(float scale) {
    TextStyle style = StyleAt(scale);
    if (!run_ || runText_ != text_ || !(runStyle_ == style)) {
        run_ = LayoutText(text_, style);
        runText_ = text_;
        runStyle_ = std::move(style);
    }
    return *run_;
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
    return LayoutAt(scale).width / scale;
}

void Text::Populate(DrawRecording& mesh, const UiDrawContext& context) {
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
        const glm::vec2 max(topLeft.x + glyph.max.x * inverse, topLeft.y - glyph.min.y * inverse);
        writer.AddQuad(min, max, glyph.uvMin, glyph.uvMax);
    }
}

}  // namespace engine
