// Every shipped text in every language as a player sees it: no glyph missing from the fonts
// the game loads, no text wider or taller than its widget, and pictures of the main menu and
// the Options screen in each language to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/FontLibrary.h"
#include "engine/services/HouseRatingProvider.h"
#include "engine/services/RatingPolicy.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ExternalFunctions.h"
#include "tests/game/support/ShippedGame.h"

namespace {

// The folder is created on each call; create_directories accepts one that already exists, so
// callers need no set-up and a second run writes into the same place.
std::string Picture(const std::string& name) {
    const std::string folder = std::string(LILY_SHOTS_DIR) + "/languages";
    std::filesystem::create_directories(folder);
    return folder + "/" + name + ".png";
}

// Characters that draw nothing, the no-break space U+00A0 among them. The glyph check skips these,
// so a font without a glyph for a line break or tab does not fail it.
bool Blank(char32_t c) {
    return c == U' ' || c == U'\n' || c == U'\r' || c == U'\t' || c == U'\u00A0';
}

// Goes term by term and language by language through the packed table, decodes each text to code
// points and asks the font chain for each one. The checks inside the loops are EXPECT, so one run
// lists the missing glyphs together instead of stopping at the first.
TEST(LocalizedTexts, EveryGlyphOfEveryTermIsInTheFonts) {
    const auto archive = engine::Archive::Open(engine::AssetsFolder() + "/respack/data");
    ASSERT_TRUE(archive);
    ASSERT_TRUE(engine::Localization::LoadTable(*archive, "localization"));
    const engine::LocalizationTable& table = engine::Localization::Table();
    engine::FontLibrary& fonts = engine::FontLibrary::Get();
    const int chain = fonts.Chain("");
    ASSERT_GE(chain, 0) << "no font at all";
    int checked = 0;
    std::vector<char32_t> codepoints;
    for (const std::string& term : table.Terms()) {
        for (std::size_t lang = 0; lang < engine::LANGUAGE_COUNT; ++lang) {
            const std::string* text = table.Find(term, static_cast<int>(lang));
            if (!text) continue;  // the content build refuses such a table
            codepoints.clear();
            engine::DecodeUtf8(*text, codepoints);
            for (const char32_t c : codepoints) {
                if (Blank(c)) continue;
                ++checked;
                EXPECT_FALSE(fonts.Glyph(chain, 32, c).missing)
                    << term << " (" << engine::LANGUAGE_NAMES[lang] << "): U+" << std::hex
                    << static_cast<std::uint32_t>(c) << " is in no font of the chain from "
                    << fonts.PrimaryFamily(chain);
            }
        }
    }
    // Guards against passing on nothing: an almost empty table would leave the loops with no glyph
    // to fail on. Repeated characters count each time, so this is text length, not distinct
    // glyphs.
    EXPECT_GT(checked, 5000);
    // The table belongs to the static Localization, not to this test, so it is dropped here rather
    // than left loaded for whatever runs next in the process.
    engine::Localization::Reset();
}

class LocalizedScreens : public gametest::ShippedGameTest {
protected:
    // Set in the constructor, so it is in place before the test body calls Open(). The dialog
    // checks below look up widgets by HouseRatingProvider's paths and need that provider.
    LocalizedScreens() { rating = "house"; }
    // The current language is static and outlives the fixture; without this the last language of
    // the loop would carry over into later tests.
    ~LocalizedScreens() override { engine::Localization::SetCurrentLanguage("ENGLISH"); }

    // Why `text` does not fit `label`'s rectangle in its font and size (wrapped at word ends,
    // as the label wraps), or "" when it does.
    static std::string Overflow(engine::Text& label, const std::string& text) {
        const auto* rect = label.gameObject->GetComponent<engine::RectTransform>();
        if (!rect) return "no rectangle";
        const glm::vec2 box = rect->Size();
        engine::TextStyle style;
        style.font = label.Font();
        style.pixelSize = label.FontSize();
        style.alignment = label.Alignment();
        style.horizontalOverflow = label.HorizontalOverflow();
        // The one setting not copied from the label. Lines beyond the box must still count in
        // run->height, or a label that cuts its text would seem to fit.
        style.verticalOverflow = engine::VerticalWrapMode::Overflow;
        style.lineSpacing = label.LineSpacing();
        style.boxPixels = box;
        const auto run = engine::LayoutText(text, style);
        // Half a unit of slack for rounding: in a box 200 wide, a run of 200.4 passes and one of
        // 200.6 is reported.
        if (run->width > box.x + 0.5f || run->height > box.y + 0.5f)
            return "\"" + text + "\" takes " + std::to_string(run->width) + " x " +
                   std::to_string(run->height) + " in a box of " + std::to_string(box.x) + " x " +
                   std::to_string(box.y);
        return "";
    }

    // Parent first, then children by index, with no test for being active, so hidden screens are
    // reached too. The visitor must not destroy the object it is given, since its children are
    // read afterwards.
    void Walk(engine::GameObject& object, const std::function<void(engine::GameObject&)>& visit) {
        visit(object);
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            Walk(*object.Child(i), visit);
    }
};

// The labels are gathered once, then each language is selected in turn and the same labels
// measured again. The pointers are kept across the whole loop, so nothing in it may destroy those
// screens.
TEST_F(LocalizedScreens, EveryTextFitsItsWidgetInEveryLanguage) {
    Open();
    // Every localized label of every screen, shown or hidden.
    std::vector<engine::LocalizedText*> labels;
    for (const char* root : {"Canvas", "OverlayCanvas"}) {
        ASSERT_NE(Find(root), nullptr);
        Walk(*Find(root), [&](engine::GameObject& o) {
            if (auto* l = o.GetComponent<engine::LocalizedText>()) labels.push_back(l);
        });
    }
    ASSERT_GT(labels.size(), 40u);
    // Pairs a term with the widget that shows it, as a path below RatingDialog. Three message
    // terms share the MESSAGE widget, so each of them has to fit that one box.
    const char* const dialogTexts[][2] = {
        {"Rating_title", engine::HouseRatingProvider::TITLE},
        {"Rating_message", engine::HouseRatingProvider::MESSAGE},
        {"Rating_lowMessage", engine::HouseRatingProvider::MESSAGE},
        {"Rating_highMessage", engine::HouseRatingProvider::MESSAGE},
        {"Rating_postpone", "Dialog/Card/PostponeButton/Label"},
        {"Rating_refuse", "Dialog/Card/RefuseButton/Label"},
        {"Rating_rate", "Dialog/Card/RateButton/Label"},
        {"Rating_cancel", "Dialog/Card/CancelButton/Label"},
        {"Rating_feedback", "Dialog/Card/FeedbackButton/Label"}};

    for (int lang = 0; lang < static_cast<int>(engine::LANGUAGE_COUNT); ++lang) {
        const std::string name(engine::LANGUAGE_NAMES[lang]);
        SCOPED_TRACE(name);
        gm->SelectLanguage(lang);
        for (engine::LocalizedText* label : labels) {
            auto* text = label->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr) << label->gameObject->Path();
            // Measures the translation of the term, not the text the label holds now, so hidden
            // labels need not have caught up. The "100" is the argument for terms that take a
            // number.
            const std::string shown = engine::Localization::Translate(label->Term(), "100");
            EXPECT_EQ(Overflow(*text, shown), "") << label->gameObject->Path();
            // The default style is enough here, as just the count of missing glyphs is read, not
            // the size.
            EXPECT_EQ(engine::LayoutText(shown, {})->missingGlyphs, 0) << shown;
        }

        // The screens a player meets first, as pictures.
        gm->ShowUI(UIState::MAINMENU);
        Frames(3);
        ASSERT_TRUE(Scene().SavePicture(Picture(name + "_main_menu")));
        gm->ShowUI(UIState::OPTION);
        Frames(3);
        ASSERT_TRUE(Scene().SavePicture(Picture(name + "_options")));
        gm->ShowUI(UIState::MAINMENU);
        Frames(3);

        // The rating dialog's texts in its own widgets.
        engine::SettingsStore::Main().DeleteKey(engine::RatingPolicy::SHOWN_KEY);
        Velkra::ExternalFunctions::OpenStarRate("", "", "", "", "", "", "", "", "");
        Frames(2);
        ASSERT_TRUE(engine::Services::Rating().IsShowing());
        for (const auto& [term, path] : dialogTexts) {
            engine::GameObject* object = Find(std::string("RatingDialog/") + path);
            auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
            ASSERT_NE(text, nullptr) << path;
            // Texts are translated here by term, so the low and high messages are measured without
            // choosing a rating to bring them up.
            EXPECT_EQ(Overflow(*text, engine::Localization::Translate(term)), "") << term;
        }
        if (lang == static_cast<int>(LANGUAGE_TYPE::KOREAN)) {
            ASSERT_TRUE(Scene().SavePicture(Picture(name + "_rating_dialog")));
        }
        // Postponing closes the dialog, and the check after it makes sure the next language starts
        // with none open.
        ASSERT_TRUE(
            Tap("RatingDialog/" + std::string(engine::HouseRatingProvider::POSTPONE_BUTTON)));
        Frames(2);
        ASSERT_FALSE(engine::Services::Rating().IsShowing());
    }
}

}  // namespace
