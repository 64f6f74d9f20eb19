// The player's say over analytics in the shipped game with the desktop client: the consent
// panel of the first start, the Options screen's switch, and what each answer leaves on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/i18n/Localization.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "game/services/ExternalFunctions.h"
#include "tests/game/support/ScreenWidgets.h"
#include "tests/game/support/ShippedGame.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole game with its settings in memory and its events on the real disk, so a test can
// read the player's answer in both places. A test calls Started(), or Open() with its own screen
// shape, before it looks for widgets.
class AnalyticsConsent : public gametest::ShippedGameTest {
protected:
    AnalyticsConsent() {
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        // A fresh settings store does not clear the disk: events left by an earlier run would make
        // the checks for an empty folder fail.
        fs::remove_all(Events());
        messaging = "";  // the desktop client, as the player gets it
    }
    ~AnalyticsConsent() override {
        // The next test must not find this one's answer; the events folder stays until the next
        // constructor removes it.
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
    }
    static fs::path Events() { return fs::path(engine::DataFolder()) / "analytics"; }
    // Analytics comes up some frames after Open(), so this polls for up to two seconds of frames,
    // then runs two more before the panel is looked for.
    void Started() {
        Open();
        ASSERT_TRUE(
            RunUntil([] { return Velkra::ExternalFunctions::Instance()->IsAnalyticsInitialized; },
                     2 * SECOND));
        Frames(2);
    }
};

TEST_F(AnalyticsConsent, AskedOnceAllowStartsCollectingAndTheSwitchOffDeletesIt) {
    Started();
    ASSERT_TRUE(Active("AnalyticsConsent/Panel")) << "the first start asks";
    Velkra::ExternalFunctions::Instance()->LogEvent("before");
    // Passes for a missing folder as well as an empty one. The order matters: is_empty throws on a
    // path that does not exist, so exists has to be asked first.
    EXPECT_FALSE(fs::exists(Events()) && !fs::is_empty(Events()));

    ASSERT_TRUE(Tap("AnalyticsConsent/Panel/AllowButton"));
    Frames(2);
    EXPECT_FALSE(Active("AnalyticsConsent/Panel"));
    EXPECT_TRUE(engine::Services::Analytics().Consent());
    Velkra::ExternalFunctions::Instance()->LogEvent(12);
    // No frame runs between LogEvent and this check, so the event has to be on disk when the call
    // returns. ASSERT keeps is_empty from throwing on a missing folder.
    ASSERT_TRUE(fs::exists(Events()));
    EXPECT_FALSE(fs::is_empty(Events()));

    ASSERT_TRUE(Tap("Canvas/MainMenu/OptionButton"));
    Frames(SECOND / 2);
    ASSERT_TRUE(Active("Canvas/Option/AnalyticsButton/On"));
    EXPECT_FALSE(Active("Canvas/Option/AnalyticsButton/Off"));
    // On and Off are two objects of which one is active at a time; a tap on the visible On
    // switches collecting off.
    ASSERT_TRUE(Tap("Canvas/Option/AnalyticsButton/On"));
    Frames(2);
    EXPECT_TRUE(Active("Canvas/Option/AnalyticsButton/Off"));
    EXPECT_FALSE(engine::Services::Analytics().Consent());
    EXPECT_FALSE(fs::exists(Events())) << "switching off deletes what was kept";
}

TEST_F(AnalyticsConsent, APressElsewhereIsANoAndTheGameGoesOn) {
    Started();
    ASSERT_TRUE(Active("AnalyticsConsent/Panel"));
    PlayFromTheLobby();  // Play pressed past the panel: the game goes on
    EXPECT_FALSE(Active("AnalyticsConsent/Panel"));
    // The default of -1 tells a stored no, which is 0, from a question left unanswered.
    EXPECT_EQ(engine::SettingsStore::Main().GetInt(engine::ANALYTICS_CONSENT_KEY, -1), 0);
    Velkra::ExternalFunctions::Instance()->LogEvent(3);
    EXPECT_FALSE(fs::exists(Events()) && !fs::is_empty(Events()));
}

// The panel asks in the player's language, every text whole, and leaves the menu's buttons free
// at every phone shape.
TEST_F(AnalyticsConsent, ThePanelSpeaksThePlayersLanguageAndCoversNoButton) {
    const char* const texts[][2] = {{"Panel/Message", "Consent_message"},
                                    {"Panel/AllowButton/Label", "Consent_allow"},
                                    {"Panel/DeclineButton/Label", "Consent_decline"}};
    for (const glm::ivec2 shape : {glm::ivec2(1080, 1920), glm::ivec2(720, 1280),
                                   glm::ivec2(1080, 2400), glm::ivec2(1536, 2048)}) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        // Makes this shape a first start again; with the last shape's store, its language choice
        // could carry over.
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        Open(shape.x, shape.y);
        ASSERT_TRUE(
            RunUntil([] { return Velkra::ExternalFunctions::Instance()->IsAnalyticsInitialized; },
                     2 * SECOND));
        Frames(2);
        ASSERT_TRUE(Active("AnalyticsConsent/Panel"));
        const gametest::ScreenWidgets panel(*Find("AnalyticsConsent/Panel"), shape);
        const gametest::ScreenWidgets menu(*Find("Canvas/MainMenu"), shape);
        // The first widget listed is taken as the panel's own rectangle, so the list has to begin
        // with the root it was built from.
        const gametest::Widget& card = panel.All().front();
        for (const gametest::Widget& w : menu.All()) {
            if (w.kind != gametest::Widget::Kind::Button) continue;
            // Two rectangles are apart when one ends before the other begins on either axis.
            // Touching edges count as apart: a button ending at y 300 and a card starting at 300
            // pass.
            const bool apart = w.max.x <= card.min.x || card.max.x <= w.min.x ||
                               w.max.y <= card.min.y || card.max.y <= w.min.y;
            EXPECT_TRUE(apart) << w.path << " lies under the consent panel";
        }
        for (int lang = 0; lang < static_cast<int>(engine::LANGUAGE_COUNT); ++lang) {
            gm->SelectLanguage(lang);
            Frames(1);
            for (const auto& [path, term] : texts) {
                auto* text =
                    Find(std::string("AnalyticsConsent/") + path)->GetComponent<engine::Text>();
                EXPECT_EQ(text->GetText(), engine::Localization::Translate(term))
                    << engine::LANGUAGE_NAMES[lang] << " " << path;
                // ShownText is what the box really displays, so a translation cut short to fit
                // differs from GetText here, even though the check above passes.
                EXPECT_EQ(text->ShownText(), text->GetText())
                    << engine::LANGUAGE_NAMES[lang] << " " << path << " does not fit its box";
            }
        }
    }
}

}  // namespace
