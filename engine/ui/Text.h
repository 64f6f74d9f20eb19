#pragma once
// Text: a string drawn in its rectangle. Font size is in canvas units and the glyphs are drawn
// at that size times the canvas scale, so text stays sharp on any screen. The font is a family
// name found through fontconfig (DejaVu Sans when empty) with per-glyph fallback across the
// installed fonts; see TextLayout for wrapping, alignment and caching.
//
// With best fit on, a text that does not fit its box at its font size is drawn at the largest
// size down to its least size at which it does (every line shown, no word cut across lines);
// one that does not fit even then is cut short at the least size and ends in an ellipsis. A
// counter never loses a digit without showing it.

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
    bool BestFit() const { return bestFit_; }
    void SetBestFit(bool on) { Set(bestFit_, on); }
    int MinFontSize() const { return minFontSize_; }
    void SetMinFontSize(int size) { Set(minFontSize_, size); }

    // What the layout shows: the text, or its start and an ellipsis when even the least size
    // of best fit is too large; and the size it is drawn at, in canvas units.
    const std::string& ShownText();
    float ShownFontSize();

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
    bool bestFit_ = false;
    int minFontSize_ = 10;

    // The last layout and what it was asked for with (text and style before any fitting);
    // reused while nothing changes.
    std::shared_ptr<const TextRun> run_;
    std::string runText_;
    TextStyle runStyle_;
    std::string shownText_;
    int shownPixels_ = 0;
};

}  // namespace engine
