#pragma once
// Text: a string drawn in its rectangle. Font size is in canvas units and the glyphs are drawn
// at that size times the canvas scale, so text stays sharp on any screen. The font is a family
// name found through fontconfig (DejaVu Sans when empty) with per-glyph fallback across the
// installed fonts; see TextLayout for wrapping, alignment and caching.

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text final : public Graphic {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    const std::string& Font() const { return font_; }
    void SetFont(std::string family);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { Set(alignment_, alignment); }
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { Set(horizontalOverflow_, mode); }
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode) { Set(verticalOverflow_, mode); }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { Set(lineSpacing_, spacing); }

    // The layout at the current settings and canvas scale, made if needed. Never null.
    const TextRun& Layout();
    // Characters shown as the missing-glyph box.
    int MissingGlyphCount() { return Layout().missingGlyphs; }
    // Width of the drawn ink, in canvas units.
    float VisibleWidth();
    // Widest line's advance, in canvas units.
    float PreferredWidth();

    void Populate(DrawRecording& mesh, const UiDrawContext& context) override;
    void Fields(FieldVisitor& fields) override;

private:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        MarkChanged();
    }
    float CanvasScale() const;
    TextStyle StyleAt(float scale) const;
    const TextRun& LayoutAt(float scale);

    std::string text_;
    std::string font_;
    int fontSize_ = 40;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;

    // The last layout and what it was made from; reused while nothing changes.
    std::shared_ptr<const TextRun> run_;
    std::string runText_;
    TextStyle runStyle_;
};

}  // namespace engine
