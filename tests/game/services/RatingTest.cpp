// The store-rating dialog on the shipped game: asked for when stage 5 is built, up only once
// the player is off the stage, in the player's language, and its answers kept as the
// allowance says.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/Paths.h"
#include "engine/services/HouseRatingProvider.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerDataStore.h"
#include "game/services/ExternalFunctions.h"
#include "tests/game/support/ShippedGame.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::HouseRatingProvider;

const std::string ROOT = "RatingDialog/";

// Pictures to look at, kept with the transition pictures.
std::string Picture(const std::string& name) {
    std::filesystem::create_directories(LILY_SHOTS_DIR);
    return std::string(LILY_SHOTS_DIR) + "/" + name + ".png";
}

class RatingTest : public gametest::ShippedGameTest {
protected:
    RatingTest() { rating = "house"; }

    engine::RatingProvider& Rating() { return engine::Services::Rating(); }
    std::string Shown(const char* path) {
        engine::GameObject* object = Find(ROOT + path);
        const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text && object->ActiveInHierarchy() ? text->GetText() : "";
    }
    bool Up(const char* path) { return Active(ROOT + path); }
    bool Press(const char* path) { return Tap(ROOT + path); }
    // The request the stage builder makes, with its texts.
    void AskAsStageFiveDoes() {
        Velkra::ExternalFunctions::OpenStarRate(
            "<Lilyvault> 평가하기", "<Lilyvault>에 대해 어떻게 생각하세요?", "low rating message",
            "high rating message", "지금 안 함", "다시 묻지 않기", "보내기", "취소",
            "리뷰 작성하기");
        Frames(2);
    }
};

// Stage 5 built on entering it: the dialog waits through the whole stage, and comes up on the
// stage-clear screen, in English; stars lead to their message and buttons.
TEST_F(RatingTest, AskedAtStageFiveItWaitsForTheStageToEnd) {
    ASSERT_TRUE(SavePlayerData(SavePath(engine::DataFolder()),
                               PlayerData{5, 0, {{0, "FrogSkin_0", false}}}));
    Open();
    EXPECT_FALSE(Rating().IsPending());
    PlayFromTheLobby();
    ASSERT_EQ(gm->CurrStage(), 5);
    EXPECT_TRUE(Rating().IsPending());
    ThrowIntoPlay();
    Frames(ShippedGameTest::SECOND);
    EXPECT_FALSE(Rating().IsShowing()) << "the dialog came up during play";
    EXPECT_TRUE(Rating().IsPending());
    CrossTheGoal();
    ASSERT_TRUE(RunUntil([&] { return Rating().IsShowing(); }, 10));
    ASSERT_TRUE(Up(HouseRatingProvider::DIALOG));
    EXPECT_EQ(Shown(HouseRatingProvider::TITLE), "Rate Lilyvault");
    EXPECT_EQ(Shown(HouseRatingProvider::MESSAGE), "What do you think of Lilyvault?");
    EXPECT_EQ(Shown("Dialog/Card/PostponeButton/Label"), "Not now");
    EXPECT_EQ(Shown("Dialog/Card/RefuseButton/Label"), "Don't ask again");
    Frames(ShippedGameTest::SECOND * 2);
    ASSERT_TRUE(Scene().SavePicture(Picture("rating_dialog")));

    // The stage-clear screen under it takes no press while it is up.
    EXPECT_TRUE(Tap(gametest::paths::CLEAR_CONTINUE));
    Frames(ShippedGameTest::SECOND);
    EXPECT_EQ(gm->_playerState, PlayerState::STAGECLEAR);

    ASSERT_TRUE(Press("Dialog/Card/Stars/Star_2"));
    Frames(1);
    EXPECT_EQ(Shown(HouseRatingProvider::MESSAGE),
              "Sorry to hear that! Tell us what we could do better.");
    EXPECT_TRUE(Up(HouseRatingProvider::FEEDBACK_BUTTON));
    EXPECT_FALSE(Up(HouseRatingProvider::RATE_BUTTON));
    EXPECT_FALSE(Up(HouseRatingProvider::POSTPONE_BUTTON));
    ASSERT_TRUE(Press("Dialog/Card/Stars/Star_4"));
    Frames(1);
    EXPECT_EQ(Shown(HouseRatingProvider::MESSAGE),
              "Thank you! Would you rate Lilyvault on the store?");
    EXPECT_TRUE(Up(HouseRatingProvider::RATE_BUTTON));
    EXPECT_EQ(Shown("Dialog/Card/CancelButton/Label"), "Cancel");
    ASSERT_TRUE(Scene().SavePicture(Picture("rating_dialog_high")));
    ASSERT_TRUE(Press(HouseRatingProvider::CANCEL_BUTTON));
    Frames(2);
    EXPECT_FALSE(Rating().IsShowing());
    EXPECT_FALSE(Up(HouseRatingProvider::DIALOG));
    // Cancelled: asked again later, within the allowance.
    EXPECT_TRUE(Rating().CanRequest());
}

// In the player's language: the Korean row is the texts as the stage builder hands them over,
// with real messages for its two stand-ins.
TEST_F(RatingTest, TheDialogSpeaksThePlayersLanguage) {
    Open();
    gm->SelectLanguage(static_cast<int>(LANGUAGE_TYPE::KOREAN));
    AskAsStageFiveDoes();
    ASSERT_TRUE(Rating().IsShowing());
    EXPECT_EQ(Shown(HouseRatingProvider::TITLE), "<Lilyvault> 평가하기");
    EXPECT_EQ(Shown(HouseRatingProvider::MESSAGE), "<Lilyvault>에 대해 어떻게 생각하세요?");
    ASSERT_TRUE(Press("Dialog/Card/Stars/Star_1"));
    Frames(1);
    const std::string low = Shown(HouseRatingProvider::MESSAGE);
    EXPECT_NE(low, "low rating message");
    EXPECT_EQ(Shown("Dialog/Card/FeedbackButton/Label"), "리뷰 작성하기");
    ASSERT_TRUE(Press("Dialog/Card/Stars/Star_5"));
    Frames(1);
    EXPECT_NE(Shown(HouseRatingProvider::MESSAGE), "high rating message");
    EXPECT_NE(Shown(HouseRatingProvider::MESSAGE), low);
    EXPECT_EQ(Shown("Dialog/Card/RateButton/Label"), "보내기");
    gm->SelectLanguage(0);
}

// Three dialogs a year; after "rate" (or "don't ask again") never again.
TEST_F(RatingTest, TheAllowanceHoldsAcrossRequests) {
    Open();
    for (int i = 0; i < 3; ++i) {
        AskAsStageFiveDoes();
        ASSERT_TRUE(Rating().IsShowing()) << i;
        ASSERT_TRUE(Press(HouseRatingProvider::POSTPONE_BUTTON));
        Frames(2);
        ASSERT_FALSE(Rating().IsShowing());
    }
    AskAsStageFiveDoes();
    EXPECT_FALSE(Rating().IsShowing());
    EXPECT_FALSE(Rating().IsPending());

    for (const char* answer : {HouseRatingProvider::REFUSE_BUTTON, "rate"}) {
        SCOPED_TRACE(answer);
        engine::SettingsStore::Main().DeleteKey(engine::RatingPolicy::SHOWN_KEY);
        engine::SettingsStore::Main().DeleteKey(engine::RatingPolicy::ANSWER_KEY);
        AskAsStageFiveDoes();
        ASSERT_TRUE(Rating().IsShowing());
        testsupport::LogCapture log;
        if (std::string(answer) == "rate") {
            ASSERT_TRUE(Press("Dialog/Card/Stars/Star_5"));
            Frames(1);
            ASSERT_TRUE(Press(HouseRatingProvider::RATE_BUTTON));
            Frames(2);
            // Headless there is no browser: the store page it would open is named instead.
            EXPECT_EQ(log.Count("https://lilyvault.example/store"), 1) << log.Joined();
        } else {
            ASSERT_TRUE(Press(answer));
            Frames(2);
        }
        EXPECT_FALSE(Rating().IsShowing());
        AskAsStageFiveDoes();
        EXPECT_FALSE(Rating().IsShowing());
        EXPECT_FALSE(Rating().CanRequest());
    }
}

}  // namespace
