// The transitions a player sees, as series of pictures of the shipped game (one every ten
// frames, kept under the build's transition-shots folder with a contact sheet each): a stage
// clear from the goal to the next stage, game over to revival, retry, and home. At every
// picture the facts a player would read off it are checked: what the cleared view shows and
// whether Continue takes a tap, what the game-over screen offers, and that the frog is in view
// whenever it is shown in play.

#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/game/support/PictureSeries.h"
#include "tests/game/support/ShippedGame.h"

namespace {

using namespace gametest::paths;

constexpr int WIDTH = 540, HEIGHT = 960;
constexpr int EVERY = 10;  // frames between pictures
// Text the player can read is drawn in bright pixels; an empty panel has next to none. The
// cleared title's own yellow tells it apart from the frog and its trail flying past.
constexpr float TEXT_LUMINANCE = 0.8f;
constexpr float SOME_TEXT = 0.02f;
constexpr float SOME_DIGIT = 0.01f;  // a "1" in its wide box
constexpr glm::vec3 TITLE_YELLOW{0.98f, 0.84f, 0.38f};
constexpr float TITLE_TOLERANCE = 0.12f;
constexpr const char* CLEARED_TITLE = "Canvas/StageClear/ClearedView/ClearedTexts/Title";

class TransitionPicturesTest : public gametest::ShippedGameTest {
protected:
    void SetUp() override { Open(WIDTH, HEIGHT); }

    // Runs `frames` frames, a picture every EVERY, calling `check` at each picture.
    template <class Check>
    void Film(gametest::PictureSeries& series, int frames, Check check) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (++filmed_ % EVERY == 0) {
                series.Take(filmed_);
                check(series);
            }
        }
    }
    // The frog, when it is drawn in play, is inside the view.
    void FrogInViewWhenShown(const std::string& when) {
        Frog& frog = TheFrog();
        bool shown = frog.gameObject->ActiveInHierarchy();
        for (const engine::Ref<engine::Renderer>& r : frog.frogRenderer)
            shown = shown && r.Get() && r.Get()->Enabled();
        if (!shown) return;
        const engine::Camera* camera = engine::Camera::Main();
        const glm::vec3 view = camera->WorldToScreenPoint(frog.transform->Position());
        EXPECT_TRUE(view.x >= 0 && view.x <= WIDTH && view.y >= 0 && view.y <= HEIGHT)
            << when << ": the frog is drawn outside the view, at " << view.x << " " << view.y;
    }
    // The game-over screen's Retry: shown and switched on (it waits for the continue message).
    bool ContinueUsableOnGameOver() {
        const engine::Button* retry = gm->continueButton.Get();
        return retry && retry->Enabled() && retry->gameObject->ActiveInHierarchy();
    }
    bool ScreenShown(UIState ui) {
        return gm->toggleUI[static_cast<int>(ui)].Get()->ActiveInHierarchy();
    }

    int filmed_ = 0;
};

TEST_F(TransitionPicturesTest, StageClearFromTheGoalToTheNextStage) {
    PlayFromTheLobby();
    ThrowIntoPlay();
    CrossTheGoal();
    gametest::PictureSeries series(Scene(), WIDTH, HEIGHT, "stage_clear");
    bool continued = false, sawNumber = false;
    int stuck = 0;
    while (!continued && stuck < 30 * SECOND) {
        Film(series, 1, [&](gametest::PictureSeries& picture) {
            const std::string at = "picture " + std::to_string(picture.Taken());
            const bool view = Active(CLEARED_VIEW);
            if (!view) {
                EXPECT_EQ(ClearedTextsAlpha(), 0.0f) << at;
                EXPECT_FALSE(ContinueUsable()) << at;
                EXPECT_LT(picture.ColourShare(CLEARED_TITLE, TITLE_YELLOW, TITLE_TOLERANCE),
                          SOME_TEXT)
                    << at << ": the cleared title shows before the ending";
            }
            if (ContinueUsable()) {
                EXPECT_EQ(ClearedTextsAlpha(), 1.0f) << at;
                EXPECT_EQ(TheMoon().clearedStageText.Get()->GetText(), "1") << at;
                EXPECT_GT(picture.BrightShare(CLEARED_NUMBER, TEXT_LUMINANCE), SOME_DIGIT)
                    << at << ": the cleared number is not drawn";
                EXPECT_GT(picture.ColourShare(CLEARED_TITLE, TITLE_YELLOW, TITLE_TOLERANCE),
                          SOME_TEXT)
                    << at << ": the cleared title is not drawn";
                sawNumber = true;
            }
        });
        ++stuck;
        if (ContinueUsable() && sawNumber) {
            Tap(CLEAR_CONTINUE);
            continued = true;
        }
    }
    ASSERT_TRUE(continued) << "Continue never came";
    // On to the next stage: hidden view, the frog waiting in view.
    Film(series, 4 * SECOND, [&](gametest::PictureSeries& picture) {
        const std::string at = "picture " + std::to_string(picture.Taken());
        if (gm->_playerState == PlayerState::READY) {
            EXPECT_FALSE(Active(CLEARED_VIEW)) << at;
            FrogInViewWhenShown(at);
        }
    });
    EXPECT_EQ(gm->_playerState, PlayerState::READY);
    EXPECT_EQ(gm->CurrStage(), 2);
    EXPECT_TRUE(gm->IsFrogControllable());
    ThrowIntoPlay();
}

// The HUD's stage label sat right over the bright moon in READY (1.3:1): it and the hints read
// at 4.5:1 or better over every colour set's background, moon and all.
TEST_F(TransitionPicturesTest, TheHudReadsOverTheMoonInEveryColourSet) {
    PlayFromTheLobby();
    gametest::PictureSeries series(Scene(), WIDTH, HEIGHT, "hud_colour_sets");
    for (int set = 0; set < GameManager::BG_CHANGE_PERIOD; ++set) {
        gm->currStage = 1 + set * GameManager::BG_CHANGE_INTERVAL;
        gm->SetStateByIdx(static_cast<int>(PlayerState::READY));
        Frames(SECOND);
        ASSERT_EQ(gm->BGIdx(), set);
        series.Take(set);
        for (const char* text :
             {"Canvas/InGame/StageText", "Canvas/InGame/Hint", "Canvas/InGame/HoldHint"})
            EXPECT_GE(series.TextContrast(text), 4.5f) << text << " in colour set " << set;
    }
}

TEST_F(TransitionPicturesTest, GameOverToRevivalThenRetryThenHome) {
    PlayFromTheLobby();
    ThrowIntoPlay();
    FlyIntoDeathAt(0.4f);  // high enough up for a revival
    ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::GAMEOVER; }, SECOND));

    {
        gametest::PictureSeries series(Scene(), WIDTH, HEIGHT, "game_over_revival");
        // The death plays, then the screen comes up with the revival offer.
        Film(series, 3 * SECOND, [&](gametest::PictureSeries& picture) {
            const std::string at = "picture " + std::to_string(picture.Taken());
            if (!ScreenShown(UIState::GAMEOVER)) return;
            EXPECT_TRUE(Active(REVIVE_BUTTON)) << at << ": no revival offered above a quarter";
            const glm::vec4 face = picture.MeanColour(REVIVE_BUTTON);
            EXPECT_GT(face.g, face.r) << at << ": the green Revive button is not drawn";
        });
        ASSERT_TRUE(ScreenShown(UIState::GAMEOVER));
        Tap(REVIVE_BUTTON);
        Film(series, 2 * SECOND, [&](gametest::PictureSeries& picture) {
            const std::string at = "picture " + std::to_string(picture.Taken());
            if (gm->_playerState != PlayerState::PLAYING) return;
            FrogInViewWhenShown(at);
            EXPECT_FALSE(ScreenShown(UIState::GAMEOVER)) << at;
        });
        ASSERT_EQ(gm->_playerState, PlayerState::PLAYING);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, GameManager::SLOW_MOTION_FACTOR);
    }

    {
        gametest::PictureSeries series(Scene(), WIDTH, HEIGHT, "game_over_retry");
        Throw(400.0f);  // out of the revival's slow motion
        FlyIntoDeathAt(0.4f);  // high enough up for a revival
        ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::GAMEOVER; }, SECOND));
        Film(series, 4 * SECOND, [](gametest::PictureSeries&) {});
        ASSERT_TRUE(ContinueUsableOnGameOver());
        Tap(RETRY_BUTTON);
        Film(series, 2 * SECOND, [&](gametest::PictureSeries& picture) {
            const std::string at = "picture " + std::to_string(picture.Taken());
            if (gm->_playerState != PlayerState::READY) return;
            FrogInViewWhenShown(at);
            EXPECT_FALSE(ScreenShown(UIState::GAMEOVER)) << at;
        });
        ASSERT_EQ(gm->_playerState, PlayerState::READY);
        EXPECT_TRUE(gm->IsFrogControllable());
    }

    {
        gametest::PictureSeries series(Scene(), WIDTH, HEIGHT, "pause_home");
        ThrowIntoPlay();
        Tap(PAUSE_BUTTON);
        Film(series, SECOND / 2, [&](gametest::PictureSeries&) {});
        ASSERT_EQ(gm->_playerState, PlayerState::PAUSING);
        Tap(PAUSE_HOME_BUTTON);
        Film(series, 3 * SECOND, [&](gametest::PictureSeries& picture) {
            const std::string at = "picture " + std::to_string(picture.Taken());
            if (gm->_playerState != PlayerState::DEFAULT) return;
            EXPECT_FALSE(ScreenShown(UIState::PAUSE)) << at;
        });
        ASSERT_EQ(gm->_playerState, PlayerState::DEFAULT);
        EXPECT_TRUE(ScreenShown(UIState::MAINMENU));
        EXPECT_GT(series.BrightShare(PLAY_BUTTON, 0.6f), 0.3f) << "the Play button is drawn";
    }
}

}  // namespace
