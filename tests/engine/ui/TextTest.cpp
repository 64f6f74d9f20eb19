/*
 * Checks text from its UTF-8 bytes to laid-out glyphs and drawn pixels. Labels are made in a
 * UiScene, and most checks read the TextRun that Layout() returns: its glyph and line counts, ink
 * bounds and font availability. Setting text, size, alignment, overflow or box size changes what
 * the next Layout() call gives, so the tests fetch the run again after each change. Runs with the
 * same content are shared through a cache, which one test checks by comparing addresses.
 */
#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiSamples.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Text;
using engine::TextAnchor;
using uitest::Place;
using uitest::UiScene;

namespace {

Text* Label(UiScene& ui, const std::string& name, const Place& place, std::string_view text,
            int fontSize = 40) {
    auto* label = ui.Node(name, nullptr, place)->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    return label;
}

// Gives the glyph count expected of a text that draws one glyph per code point. Bytes would
// overcount: "Frog 개구리" has 14 bytes but 8 code points. It does not suit text with format
// characters such as U+200B, which produce no glyph.
std::size_t CodepointCount(std::string_view text) {
    std::vector<char32_t> codepoints;
    engine::DecodeUtf8(text, codepoints);
    return codepoints.size();
}

TEST(TextInEveryLanguage, EachSampleLineDrawsWithNoMissingGlyphAndVisibleInk) {
    // Eleven lines down a reference-sized screen, drawn offscreen.
    UiScene ui({1080, 1920});
    std::vector<Text*> labels;
    for (std::size_t i = 0; i < uitest::SAMPLE_LINES.size(); ++i) {
        const auto& line = uitest::SAMPLE_LINES[i];
        // Label i is anchored to the top edge, 160 units below the previous one and 140 high, so
        // it covers pixel rows 10 + 160i to 150 + 160i. Those are the rows the ink check scans
        // below.
        labels.push_back(Label(ui, std::string(line.language),
                               {{0, 1}, {1, 1}, {0, -80.0f - 160.0f * i}, {-40, 140}}, line.text,
                               44));
    }
    ui.Frame();
    const std::vector<std::uint8_t> picture = ui.backend->ReadPixels();

    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto& line = uitest::SAMPLE_LINES[i];
        const engine::TextRun& run = labels[i]->Layout();
        EXPECT_TRUE(run.fontAvailable);
        EXPECT_EQ(labels[i]->MissingGlyphCount(), 0) << line.language << ": " << line.text;
        EXPECT_EQ(static_cast<std::size_t>(run.glyphCount), CodepointCount(line.text))
            << line.language;
        EXPECT_GT(labels[i]->VisibleWidth(), 300.0f) << line.language;

        // The line's band of the picture really has ink in it.
        const int top = 10 + 160 * static_cast<int>(i), bottom = top + 140;
        // Every second pixel of every second row is sampled, 70 x 540 = 37800 samples a band, and
        // only the first of a pixel's four bytes is tested. Rows count from the top of the
        // picture.
        int lit = 0;
        for (int y = top; y < bottom; y += 2) {
            for (int x = 0; x < 1080; x += 2)
                lit += picture[(static_cast<std::size_t>(y) * 1080 + x) * 4] > 128 ? 1 : 0;
        }
        EXPECT_GT(lit, 200) << line.language;
    }
    ui.SaveIfFailed("/tmp/lily_text_failure.png");
}

TEST(TextGlyphs, CharactersNoFontHasAreCountedAsMissing) {
    UiScene ui;
    // An unassigned Greek codepoint and a noncharacter: nothing can draw them.
    Text* text = Label(ui, "Odd", Place::Centered({0, 0}, {800, 200}), "A\u0378B\U0001FFFF");
    EXPECT_EQ(text->MissingGlyphCount(), 2);
    EXPECT_EQ(text->Layout().glyphCount, 4);
    EXPECT_GT(text->VisibleWidth(), 0.0f) << "the boxes are drawn in their place";

    // Malformed bytes read as replacement characters; format characters take no room.
    text->SetText("ok\xFF\xC3(\xE3\x81");
    // Six glyphs: o, k, one for the stray FF, one for C3 without its continuation byte, the
    // bracket, and one for the cut-off pair E3 81.
    EXPECT_EQ(text->Layout().glyphCount, 6);
    text->SetText("a\u200Bb\u00ADc");
    EXPECT_EQ(text->Layout().glyphCount, 3);
    EXPECT_EQ(text->MissingGlyphCount(), 0);
    text->SetText("");
    EXPECT_EQ(text->Layout().glyphCount, 0);
    EXPECT_EQ(text->VisibleWidth(), 0.0f);
}

TEST(TextLayoutWrap, BreaksAtSpacesBetweenIdeographsAndInsideOverlongWords) {
    UiScene ui({1080, 1920});
    struct Case {
        const char* what;
        const char* text;
        int minimumLines;
    };
    const std::vector<Case> cases = {
        {"words", "Watch an advertisement to continue from where you fell", 3},
        {"Japanese without spaces", "カエルを選んで月までジャンプしようそしてもう一度", 3},
        {"one overlong word", "Supercalifragilisticexpialidociously", 2},
        {"explicit line breaks", "one\ntwo\nthree", 3},
    };
    for (const Case& c : cases) {
        // The box is narrow but 1000 high, so lines are not lost to vertical truncation and the
        // line count reflects wrapping alone.
        Text* text = Label(ui, "Wrapped", Place::Centered({0, 0}, {300, 1000}), c.text, 40);
        const engine::TextRun& run = text->Layout();
        EXPECT_GE(run.lineCount, c.minimumLines) << c.what;
        for (const engine::PlacedGlyph& glyph : run.glyphs)
            EXPECT_LE(glyph.max.x, 300.0f + 4.0f) << c.what << ": ink stays in the box";
        EXPECT_EQ(text->MissingGlyphCount(), 0) << c.what;

        text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
        // With horizontal overflow only explicit line breaks split the text. Making one side a
        // std::string compares the characters; two char pointers would compare addresses.
        EXPECT_EQ(text->Layout().lineCount, c.text == std::string("one\ntwo\nthree") ? 3 : 1)
            << c.what;
        engine::Destroy(text->gameObject);
        ui.Frame();
    }
}

TEST(TextLayoutBox, AlignmentPlacesTheInkAndTruncationDropsLinesThatDoNotFit) {
    UiScene ui({1080, 1920});
    Text* text = Label(ui, "Counter", Place::Centered({0, 0}, {600, 300}), "12/20", 60);
    struct Case {
        TextAnchor alignment;
        float x, y;  // where the ink's centre lies as a fraction of the box, from the top-left
    };
    for (const Case& c : std::vector<Case>{{TextAnchor::UpperLeft, 0.0f, 0.0f},
                                           {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                           {TextAnchor::LowerRight, 1.0f, 1.0f}}) {
        text->SetAlignment(c.alignment);
        const engine::TextRun& run = text->Layout();
        const glm::vec2 centre = (run.inkMin + run.inkMax) * 0.5f;
        const glm::vec2 half = (run.inkMax - run.inkMin) * 0.5f;
        // The ink touches the box edge it is aligned to, so its centre sits half an ink size
        // inside. For ink 120 wide in the 600 box that is x = 60, 300 or 540 for fractions 0, 0.5
        // and 1.
        const glm::vec2 expected(c.x * 600.0f + (0.5f - c.x) * 2.0f * half.x,
                                 c.y * 300.0f + (0.5f - c.y) * 2.0f * half.y);
        EXPECT_NEAR(centre.x, expected.x, 12.0f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(centre.y, expected.y, 25.0f) << static_cast<int>(c.alignment);
    }

    text->SetText("first\nsecond\nthird");
    EXPECT_EQ(text->Layout().lineCount, 3);
    text->Rect()->SetSizeDelta({600, 120});
    EXPECT_EQ(text->Layout().lineCount, 1) << "only the first line fits";
    // Truncation had dropped lines from the run, not from the text, so allowing overflow brings
    // all three back.
    text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    EXPECT_EQ(text->Layout().lineCount, 3);
}

TEST(TextCache, TheSameTextIsLaidOutOnceAndSharedBetweenLabels) {
    UiScene ui;
    Text* a = Label(ui, "A", Place::Centered({0, 100}, {600, 100}), "Skins 1/28");
    Text* b = Label(ui, "B", Place::Centered({0, -100}, {600, 100}), "Skins 1/28");
    const engine::TextRunCacheStats before = engine::TextRunCache();
    const engine::TextRun* first = &a->Layout();
    EXPECT_EQ(first, &b->Layout()) << "one run serves both labels";
    EXPECT_EQ(first, &a->Layout());
    ui.Frames(3);
    EXPECT_EQ(first, &a->Layout()) << "drawing again does not lay out again";
    const engine::TextRunCacheStats after = engine::TextRunCache();
    // At most one miss, not exactly one, since the run may already be in the cache when counting
    // starts.
    EXPECT_LE(after.misses - before.misses, 1u);

    // New text of known glyphs adds no glyph to the atlas.
    const std::size_t glyphs = engine::FontLibrary::Get().CachedGlyphCount();
    // The new digit 2 already occurs in "28", so this text needs a new run but no new glyph.
    a->SetText("Skins 2/28");
    EXPECT_NE(&a->Layout(), first);
    EXPECT_EQ(engine::FontLibrary::Get().CachedGlyphCount(), glyphs);
}

TEST(TextFonts, AnUninstalledFamilyFallsBackToAnInstalledFont) {
    UiScene ui;
    // The capture must exist before SetFont and the first layout, or the message naming the absent
    // family could be missed.
    uitest::LogCapture log;
    Text* text = Label(ui, "Title", Place::Centered({0, 0}, {800, 200}), "Frog 개구리");
    text->SetFont("No Such Family Sans");
    EXPECT_EQ(text->MissingGlyphCount(), 0);
    EXPECT_GT(text->VisibleWidth(), 0.0f);
    bool said = false;
    for (const auto& line : log.lines)
        said = said || line.find("No Such Family Sans") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace

namespace {

// Counters and labels with best fit: a text too large for its box shrinks until it fits, down
// to its least size, and only then ends in an ellipsis; what fits stays as it is.
TEST(TextBestFit, ShrinksToFitThenEndsInAnEllipsisNeverCuttingDigits) {
    UiScene ui({1080, 1920});
    // The requested size is where shrinking starts and least is where it stops. An ellipsis is
    // expected only for text that still does not fit at the least size.
    struct Case {
        const char* what;
        const char* text;
        glm::vec2 box;
        int size, least;
        bool shrinks, ellipsis;
    };
    const Case cases[] = {
        {"a short count fits as it is", "12", {200, 90}, 56, 20, false, false},
        {"six digits shrink", "123456", {200, 90}, 56, 20, true, false},
        {"a million shrinks", "1000000", {200, 90}, 56, 20, true, false},
        {"a stage count in a ring", "125/130", {124, 70}, 48, 16, true, false},
        {"a sentence wraps before it shrinks",
         "Watch a video to carry on?",
         {500, 160},
         48,
         20,
         false,
         false},
        {"a sentence with no room ends in an ellipsis",
         "Hold to slow time and aim again in the air",
         {300, 40},
         36,
         30,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text* text = Label(ui, c.what, Place::Centered({0, 0}, c.box), c.text, c.size);
        text->SetBestFit(true);
        text->SetMinFontSize(c.least);
        ui.Frame();
        const engine::TextRun& run = text->Layout();
        EXPECT_TRUE(run.FitsBox(c.box)) << run.lineCount << " of " << run.totalLines << " lines";
        EXPECT_EQ(text->ShownFontSize() < static_cast<float>(c.size), c.shrinks)
            << text->ShownFontSize();
        EXPECT_GE(text->ShownFontSize(), static_cast<float>(c.least));
        const std::string& shown = text->ShownText();
        if (c.ellipsis) {
            // The ellipsis takes three bytes in UTF-8, so four bytes mean that at least one byte
            // of the sentence is left before it.
            ASSERT_GE(shown.size(), 4u);
            EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6") << shown;
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means that the shown text without its ellipsis is a prefix of the original.
            EXPECT_EQ(std::string(c.text).rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
        } else {
            EXPECT_EQ(shown, c.text);
            EXPECT_EQ(static_cast<std::size_t>(run.glyphCount), CodepointCount(c.text));
        }
        // Labels stay in the scene until the test ends, so each is switched off before the next
        // case draws.
        text->gameObject->SetActive(false);
    }
}

}  // namespace
