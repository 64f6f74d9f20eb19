// Screens: which root shows, what the game camera's blur does for every pair of screens, the
// blur's timing, the screen messages, the overlay pause and the back and leave actions.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "tests/game/core/ScreensFixture.h"

namespace {

using screenstest::ScreensScene;
using U = UIState;

// What the game camera's blur is seen to do after a screen change.
enum class Blur { NONE, RAISE, LOWER, RESET, HIDE_MESSAGE };

// Gives the words for the failure message, so a mismatch reads as "expected raise, got none"
// instead of two numbers.
const char* Name(Blur b) {
    switch (b) {
        case Blur::NONE:
            return "none";
        case Blur::RAISE:
            return "raise";
        case Blur::LOWER:
            return "lower";
        case Blur::RESET:
            return "reset";
        case Blur::HIDE_MESSAGE:
            return "hide message";
    }
    // Reached only by a value outside the enumerators. It also gives every path through the
    // function a return.
    return "?";
}

// One row per destination, one letter per screen left, in UIState order (MAINMENU, INGAME,
// PAUSE, GAMEOVER, STAGECLEAR, SKIN, SHOP, OPTION, BUYCOINS, LANGUAGE, CREDIT):
// R raise, L lower, X reset, H hide the screen message, - nothing.
struct Row {
    // The letters are indexed by the screen left without a length check, so each string needs
    // exactly one letter per UIState value, eleven in all.
    U dest;
    const char* byLeaving;
};
// For example, INGAME has L at index 2 and X at index 3: coming from PAUSE the blur is lowered
// over time, coming from GAMEOVER it is cleared at once. SKIN has its only H at index 8, BUYCOINS,
// where the message is hidden and the blur stays up. GAMEOVER has no row as a destination.
constexpr Row TABLE[] = {
    {U::MAINMENU, "--X--LLL---"},   {U::INGAME, "--LX-LL----"},   {U::PAUSE, "RRRRRRRRRRR"},
    {U::STAGECLEAR, "-----LLL---"}, {U::SKIN, "RRRRRRRRHRR"},     {U::SHOP, "RRRRRRRRRRR"},
    {U::OPTION, "RRRRRRRRR--"},     {U::BUYCOINS, "-----------"}, {U::LANGUAGE, "RRRRRRR-RRR"},
    {U::CREDIT, "RRRRRRR-RRR"},
};

// Any letter that is not listed, the dash included, means no change, so a mistyped letter in the
// table would silently expect nothing.
Blur FromLetter(char c) {
    switch (c) {
        case 'R':
            return Blur::RAISE;
        case 'L':
            return Blur::LOWER;
        case 'X':
            return Blur::RESET;
        case 'H':
            return Blur::HIDE_MESSAGE;
        default:
            return Blur::NONE;
    }
}

// GoogleTest builds a new fixture for each test, so each starts with a fresh scene. Inside one
// test the scene is shared, which is why the table test arranges it again for every pair.
class ScreensTest : public testing::Test {
protected:
    // The blur fully raised and a screen message up, as when the screen left was opened.
    void Arrange(U leaving) {
        // Has to come first: it ends a transition left over from the previous pair, and it also
        // clears the blur, so after the lines below it would wipe the raised values.
        scene.transition->ResetBlur();
        scene.blur->SetEnabled(true);
        scene.blur->iterations = 6;
        scene.blur->blurSpread = 1.0f;
        scene.blur->dimColor = {0, 0, 0, 0.2f};
        scene.uiBlur->SetEnabled(true);
        scene.overlay->SetActive(true);
        // Written directly instead of through ShowUI, so that arriving at the screen to be left
        // does not move the blur itself.
        scene.manager->currUIState = leaving;
        // Starts off, so INGAME passes only if ShowUI switches the button on.
        scene.pauseButton->SetInteractable(false);
    }

    // What the blur did, told apart by whether a transition started and where it ended.
    Blur Observe() {
        // Must be read before any frame runs, because the frames below are enough to finish a
        // transition and erase the evidence that it started.
        const bool started = scene.transition->IsTransitionRunning();
        const bool messageHidden = !scene.uiBlur->Enabled() && !scene.overlay->ActiveSelf();
        // 15 frames are 0.3 s, longer than the slowest rise of 0.2 s, so the blur has reached its
        // end values.
        scene.Frames(15);
        // The comparison is exact on purpose: a transition has to land on its end values and not
        // merely come close.
        const bool raised =
            scene.blur->Enabled() && scene.blur->iterations == 6 && scene.blur->blurSpread == 1.0f;
        const bool cleared =
            !scene.blur->Enabled() && scene.blur->iterations == 0 && scene.blur->blurSpread == 0.0f;
        // Arrange leaves the blur raised, so the end state alone cannot tell a raise from no
        // change, and only the started flag separates them. In the same way, a cleared blur was
        // lowered if a transition ran and reset if none did.
        if (started && raised) return Blur::RAISE;
        if (started && cleared) return Blur::LOWER;
        if (!started && cleared) return Blur::RESET;
        if (!started && raised) return messageHidden ? Blur::HIDE_MESSAGE : Blur::NONE;
        return Blur::NONE;
    }

    ScreensScene scene;
};

// Runs each table row against every screen left, including a screen opened from itself. The root,
// state and button are checked straight after ShowUI, before Observe lets time pass.
TEST_F(ScreensTest, EveryScreenPairShowsOneRootAndMovesTheBlurAsTheTableSays) {
    for (const Row& row : TABLE) {
        for (int leaving = 0; leaving < UI_STATE_COUNT; ++leaving) {
            const U from = static_cast<U>(leaving);
            SCOPED_TRACE("to " + std::to_string(static_cast<int>(row.dest)) + " from " +
                         std::to_string(leaving));
            Arrange(from);
            scene.manager->ShowUI(row.dest);
            EXPECT_EQ(scene.manager->currUIState, row.dest);
            EXPECT_EQ(scene.ActiveRoots(), std::vector<int>{static_cast<int>(row.dest)});
            EXPECT_EQ(scene.pauseButton->Interactable(), row.dest == U::INGAME);
            // Buying coins appears as screen message 1 over the interface blur, which fits its
            // table row of dashes: the game camera's blur is left alone.
            if (row.dest == U::BUYCOINS) {
                EXPECT_TRUE(scene.uiBlur->Enabled());
                EXPECT_TRUE(scene.overlay->ActiveSelf());
                EXPECT_TRUE(scene.messages[1]->ActiveSelf());
            }
            const Blur expected = FromLetter(row.byLeaving[leaving]);
            const Blur actual = Observe();
            EXPECT_EQ(actual, expected)
                << "expected " << Name(expected) << ", got " << Name(actual);
        }
    }
}

TEST_F(ScreensTest, ValuesPastTheLastScreenSwitchEveryRootOffAndAreRecorded) {
    // CREDIT is 10, so 11 is the first value without a root of its own.
    scene.manager->ShowUI(11);
    EXPECT_TRUE(scene.ActiveRoots().empty());
    EXPECT_EQ(static_cast<int>(scene.manager->currUIState), 11);
}

TEST_F(ScreensTest, BlurRisesInATenthOfASecondAndInTwoTenthsAtGameOver) {
    struct Case {
        PlayerState state;
        // Both counts sit just beside the expected end. A rise of 0.1 s is 5 frames, checked at 3
        // (0.06 s) and 6 (0.12 s); one of 0.2 s is 10 frames, checked at 8 and 11. The slack keeps
        // rounding in the summed time from deciding the result.
        int runningAfter;  // frames of 0.02 s after which it is still rising
        int doneBy;
    };
    for (const Case c : {Case{PlayerState::DEFAULT, 3, 6}, Case{PlayerState::PLAYING, 3, 6},
                         Case{PlayerState::GAMEOVER, 8, 11}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        scene.transition->ResetBlur();
        // Set directly, so only the duration depends on the state and no other effect of SetState
        // gets in.
        scene.manager->_playerState = c.state;
        scene.blur->SetEnabled(true);
        scene.transition->SetBlur(true, true);
        scene.Frames(c.runningAfter);
        EXPECT_TRUE(scene.transition->IsTransitionRunning());
        // Iterations below the maximum together with a spread above zero show that the blur is
        // truly part way, not unstarted or finished.
        EXPECT_LT(scene.blur->iterations, 6);
        EXPECT_GT(scene.blur->blurSpread, 0.0f);
        EXPECT_LT(scene.blur->dimColor.a, 0.2f);
        scene.Frames(c.doneBy - c.runningAfter);
        EXPECT_FALSE(scene.transition->IsTransitionRunning());
        EXPECT_EQ(scene.blur->iterations, 6);
        EXPECT_FLOAT_EQ(scene.blur->blurSpread, 1.0f);
        EXPECT_FLOAT_EQ(scene.blur->dimColor.a, 0.2f);
    }
}

TEST_F(ScreensTest, PauseToGameLowersInATenthAndPauseToMenuClearsAtOnce) {
    scene.manager->_playerState = PlayerState::PLAYING;
    scene.manager->ShowUI(U::PAUSE);
    // 0.2 s lets the raise finish. A change requested while a transition runs can be dropped, so a
    // shorter wait could lose the lowering under test.
    scene.Frames(10);
    scene.manager->ShowUI(U::INGAME);
    // 3 frames are 0.06 s of a lowering that takes 0.1 s, so some blur must be left; the next 3
    // bring it to 0.12 s, past the end.
    scene.Frames(3);
    EXPECT_TRUE(scene.blur->Enabled());
    EXPECT_GT(scene.blur->blurSpread, 0.0f);
    scene.Frames(3);
    EXPECT_FALSE(scene.blur->Enabled());
    EXPECT_EQ(scene.blur->iterations, 0);
    EXPECT_FLOAT_EQ(scene.blur->dimColor.a, 0.0f);

    scene.manager->ShowUI(U::PAUSE);
    scene.Frames(10);
    scene.manager->ShowUI(U::MAINMENU);
    // No frame has run since ShowUI, so the clearing must have happened inside the call.
    EXPECT_FALSE(scene.blur->Enabled());
    EXPECT_EQ(scene.blur->iterations, 0);
    EXPECT_FLOAT_EQ(scene.blur->blurSpread, 0.0f);
    scene.Frames(10);  // nothing left running brings it back
    EXPECT_FALSE(scene.blur->Enabled());
    EXPECT_EQ(scene.blur->iterations, 0);
}

TEST_F(ScreensTest, ARaiseWithinATenthOfALowerIsIgnored) {
    scene.manager->_playerState = PlayerState::PLAYING;
    scene.manager->ShowUI(U::PAUSE);
    scene.Frames(10);
    scene.manager->ShowUI(U::INGAME);  // lowering
    // 0.04 s into a lowering of 0.1 s, so the next request arrives while it is still running.
    scene.Frames(2);
    scene.manager->ShowUI(U::PAUSE);  // dropped: the lower still runs
    scene.Frames(10);
    // The screen changes even though its blur request was dropped, so PAUSE ends up showing
    // without blur.
    EXPECT_EQ(scene.manager->currUIState, U::PAUSE);
    EXPECT_FALSE(scene.blur->Enabled());
    EXPECT_EQ(scene.blur->iterations, 0);
}

TEST_F(ScreensTest, OptionToLanguageAndBackKeepsTheBlurRaisedWithoutANewTransition) {
    scene.manager->ShowUI(U::OPTION);
    // Waits out the first raise; otherwise the checks in the loop would see that transition and
    // not a new one.
    scene.Frames(10);
    for (U next : {U::LANGUAGE, U::OPTION, U::CREDIT, U::OPTION}) {
        scene.manager->ShowUI(next);
        EXPECT_FALSE(scene.transition->IsTransitionRunning());
        EXPECT_EQ(scene.blur->iterations, 6);
    }
}

TEST_F(ScreensTest, ScreenMessagesShowOverTheInterfaceBlurAndHideTogether) {
    scene.manager->ShowScreenMessage(0);
    EXPECT_TRUE(scene.uiBlur->Enabled());
    EXPECT_TRUE(scene.overlay->ActiveSelf());
    EXPECT_TRUE(scene.messages[0]->ActiveSelf());
    EXPECT_FALSE(scene.messages[1]->ActiveSelf());
    // Opens the second message on top of the first, so hiding has to switch off both and not just
    // the latest.
    scene.manager->ShowScreenMessage(1);
    scene.manager->HideScreenMessage();
    EXPECT_FALSE(scene.uiBlur->Enabled());
    EXPECT_FALSE(scene.overlay->ActiveSelf());
    EXPECT_FALSE(scene.messages[0]->ActiveSelf());
    EXPECT_FALSE(scene.messages[1]->ActiveSelf());
    scene.manager->ShowScreenMessage(7);  // no such message: the rest still shows
    EXPECT_TRUE(scene.overlay->ActiveSelf());
}

TEST_F(ScreensTest, CancelGoesBackByPlayStateAndRestartsTimeInReady) {
    scene.manager->SetState(PlayerState::READY);
    scene.manager->ShowUI(U::OPTION);
    // The additional interface state stops time, so CancelUI has to undo the pause as well as
    // change the screen.
    scene.manager->SetAdditionalUIState(true);
    EXPECT_TRUE(scene.manager->isPaused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    scene.manager->CancelUI();
    EXPECT_EQ(scene.manager->currUIState, U::INGAME);
    EXPECT_FALSE(scene.manager->isPaused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);

    // In the DEFAULT state no game is under way, so going back leads to the main menu instead of
    // the game.
    scene.manager->_playerState = PlayerState::DEFAULT;
    scene.manager->ShowUI(U::SKIN);
    scene.manager->CancelUI();
    EXPECT_EQ(scene.manager->currUIState, U::MAINMENU);

    scene.manager->_playerState = PlayerState::PLAYING;
    scene.manager->ShowUI(U::OPTION);
    scene.manager->CancelUI();  // nothing to go back to while playing
    EXPECT_EQ(scene.manager->currUIState, U::OPTION);
}

TEST_F(ScreensTest, LeavingTheGamePausesOnlyWhileReadyOrPlaying) {
    scene.manager->SetState(PlayerState::READY);
    // Lost focus and an application pause are separate signals. Each is tried from one active
    // state here, and both are sent at the end from DEFAULT, where neither may change anything.
    scene.fixture.runtime.SendApplicationFocus(false);
    EXPECT_EQ(scene.manager->_playerState, PlayerState::PAUSING);
    EXPECT_EQ(scene.manager->prevState, PlayerState::READY);
    EXPECT_EQ(scene.manager->currUIState, U::PAUSE);

    scene.manager->DelayedResume();
    // Resuming is delayed, so frames have to pass before the next state is set, or the pending
    // resume could interfere with it.
    scene.Frames(2);
    scene.manager->SetState(PlayerState::PLAYING);
    scene.fixture.runtime.SendApplicationPause(true);
    EXPECT_EQ(scene.manager->_playerState, PlayerState::PAUSING);
    EXPECT_EQ(scene.manager->prevState, PlayerState::PLAYING);

    scene.manager->SetState(PlayerState::DEFAULT);
    scene.fixture.runtime.SendApplicationFocus(false);
    scene.fixture.runtime.SendApplicationPause(true);
    EXPECT_EQ(scene.manager->_playerState, PlayerState::DEFAULT);
}

TEST_F(ScreensTest, TheBackKeyIsEachScreensBackOrPause) {
    // Press and release fall in separate frames, so each call is a complete key stroke and the
    // next one counts as a new press.
    auto press = [&](engine::Key key) {
        scene.Frame({engine::InputEvent::KeyDown(key)});
        scene.Frame({engine::InputEvent::KeyUp(key)});
    };
    scene.manager->SetState(PlayerState::READY);
    press(engine::Key::Escape);
    EXPECT_EQ(scene.manager->_playerState, PlayerState::PAUSING);
    // While paused the same action resumes. The extra frames are for the delayed resume, which
    // then restores READY.
    press(engine::Key::Back);
    scene.Frames(2);
    EXPECT_EQ(scene.manager->_playerState, PlayerState::READY);

    scene.manager->SetState(PlayerState::DEFAULT);
    // Each pair is opened directly, so the result depends on the screen alone and not on how it
    // was reached. The main menu has nothing behind it and stays.
    for (auto [from, to] : {std::pair{U::LANGUAGE, U::OPTION}, std::pair{U::OPTION, U::MAINMENU},
                            std::pair{U::BUYCOINS, U::SKIN}, std::pair{U::SKIN, U::MAINMENU},
                            std::pair{U::MAINMENU, U::MAINMENU}}) {
        scene.manager->ShowUI(from);
        press(engine::Key::Escape);
        EXPECT_EQ(scene.manager->currUIState, to) << static_cast<int>(from);
    }
}

}  // namespace
