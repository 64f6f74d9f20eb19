/*
 * Tests how raw pointer and key events become the per-frame state that game code polls. Short
 * scripts, or events given directly, are fed in one frame at a time through Input::BeginFrame, and
 * the visible state is compared after each. The central rule is that a press and its release are
 * never reported in the same frame: the release is carried into the next one. Input is static, so
 * the fixture resets it and sets the screen size for each test.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/engine/input/InputTestSupport.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;

constexpr int SCREEN_W = 450;
constexpr int SCREEN_H = 800;

// What the game can read about the pointer in one frame.
struct PointerFrame {
    bool down;
    bool held;
    bool up;
    float x;  // bottom-left origin
    float y;
    int touches;

    // Floats are compared exactly; this works because positions such as 130.5 and 199.75 have
    // exact binary forms.
    bool operator==(const PointerFrame&) const = default;
};

// The test library finds this by argument lookup, so it has to stay in the same namespace as the
// struct.
void PrintTo(const PointerFrame& f, std::ostream* os) {
    *os << "{down " << f.down << ", held " << f.held << ", up " << f.up << ", at (" << f.x << ", "
        << f.y << "), touches " << f.touches << "}";
}

// Gathers one frame's answers from the same calls a game would make, and checks each time that the
// position's unused z is 0.
PointerFrame Observe() {
    const glm::vec3 p = Input::MousePosition();
    EXPECT_EQ(p.z, 0.0f);
    return {
        Input::GetMouseButtonDown(), Input::GetMouseButton(), Input::GetMouseButtonUp(), p.x, p.y,
        Input::TouchCount()};
}

class InputFrames : public testing::Test {
protected:
    void SetUp() override {
        // A reset leaves the screen size alone, so the size is set separately; y values depend on
        // it.
        Input::Reset();
        Input::SetScreenSize(SCREEN_W, SCREEN_H);
    }
    void TearDown() override { Input::Reset(); }

    // Runs the script frame by frame from frame 1 and checks the whole pointer state each frame.
    void Expect(const char* script, const std::vector<PointerFrame>& frames) {
        std::string error;
        auto parsed = engine::ScriptedInput::Parse(script, "case", &error);
        // Leaves only this helper when it fails; the calling test carries on.
        ASSERT_TRUE(parsed) << error;
        for (size_t i = 0; i < frames.size(); ++i) {
            // Script frames count from 1, so the first expected entry belongs to frame 1.
            const int frame = static_cast<int>(i) + 1;
            // A new vector for each frame keeps earlier events from being sent again. Frames the
            // script does not mention still begin, with no events, which is what ends a press or
            // release after one frame.
            std::vector<InputEvent> events;
            parsed->EventsForFrame(frame, events);
            Input::BeginFrame(events);
            EXPECT_EQ(Observe(), frames[i]) << "frame " << frame << " of:\n" << script;
        }
    }
};

// Script positions are from the top-left; the game reads y from the bottom: 800 - y.
TEST_F(InputFrames, TapInOneFrameIsAPressThenAReleaseNextFrame) {
    // Both events arrive in frame 1, which shows just the press; the release follows in frame 2
    // although the script has nothing there. The pointer keeps its last position afterwards.
    Expect("1 down 10 20\n1 up\n", {
                                       {true, true, false, 10, 780, 1},
                                       {false, false, true, 10, 780, 0},
                                       {false, false, false, 10, 780, 0},
                                   });
}

TEST_F(InputFrames, PressHeldOverSeveralFramesWithMoves) {
    // In frame 2 the second move wins: x is 130.5 and y is 800 - 600.25 = 199.75. Frame 3 has no
    // events and repeats that, and script y 0 in frame 4 is the top edge, 800.
    Expect(
        "1 down 100 700\n"
        "2 move 120 650\n"
        "2 move 130.5 600.25\n"  // the latest position of the frame counts
        "4 move 200 0\n"
        "5 up\n",
        {
            {true, true, false, 100, 100, 1},
            {false, true, false, 130.5f, 199.75f, 1},
            {false, true, false, 130.5f, 199.75f, 1},
            {false, true, false, 200, 800, 1},
            {false, false, true, 200, 800, 0},
            {false, false, false, 200, 800, 0},
        });
}

TEST_F(InputFrames, SeveralPressesInOneFrameAreOnePress) {
    // The second press arrives before the first has been shown, so they merge into one at the
    // latest position, with a single release in frame 2.
    Expect("1 down 1 1\n1 up\n1 down 2 2\n1 up\n", {
                                                       {true, true, false, 2, 798, 1},
                                                       {false, false, true, 2, 798, 0},
                                                       {false, false, false, 2, 798, 0},
                                                   });
    // Ending the frame pressed leaves it held, with no release to carry.
    Input::Reset();
    // The same start without the last release: the pointer ends the frame down, so frame 2 shows
    // it held.
    Expect("1 down 1 1\n1 up\n1 down 2 2\n", {
                                                 {true, true, false, 2, 798, 1},
                                                 {false, true, false, 2, 798, 1},
                                             });
}

// Frame 2 can show only the first tap's release, so the second press waits for frame 3 and its
// release for frame 4. The position does not wait: it is already (6, 794) in frame 2.
TEST_F(InputFrames, QuickTapsInARowAreAllSeen) {
    // The second tap arrives while the first one's release is still carried.
    Expect("1 down 5 5\n1 up\n2 down 6 6\n2 up\n", {
                                                       {true, true, false, 5, 795, 1},
                                                       {false, false, true, 6, 794, 0},
                                                       {true, true, false, 6, 794, 1},
                                                       {false, false, true, 6, 794, 0},
                                                       {false, false, false, 6, 794, 0},
                                                   });
}

TEST_F(InputFrames, ATapEveryFrameFallsNoMoreThanAPressAndAReleaseBehind) {
    // Four taps come out as three presses. Tap 2 is shown in frame 3, where tap 3 merges with it,
    // and tap 4 is shown in frame 5, so the last release is in frame 6. Merging keeps the backlog
    // from growing with the number of taps.
    Expect("1 down 5 5\n1 up\n2 down 5 5\n2 up\n3 down 5 5\n3 up\n4 down 5 5\n4 up\n",
           {
               {true, true, false, 5, 795, 1},
               {false, false, true, 5, 795, 0},
               {true, true, false, 5, 795, 1},
               {false, false, true, 5, 795, 0},
               {true, true, false, 5, 795, 1},
               {false, false, true, 5, 795, 0},
               {false, false, false, 5, 795, 0},
           });
}

TEST_F(InputFrames, ReleaseAndNewPressInOneFrameAreSpreadOverTwoFrames) {
    // Frame 3 must show the release, or the game would see one long press. The new press moves to
    // frame 4, while its position, y 800 - 9 = 791, is visible at once.
    Expect("1 down 5 5\n3 up\n3 down 9 9\n", {
                                                 {true, true, false, 5, 795, 1},
                                                 {false, true, false, 5, 795, 1},
                                                 {false, false, true, 9, 791, 0},
                                                 {true, true, false, 9, 791, 1},
                                                 {false, true, false, 9, 791, 1},
                                             });
}

TEST_F(InputFrames, StrayReleasesAndRepeatedPressesAreIgnored) {
    // The release in frame 1 has no press to end. The press in frame 3 comes while the pointer is
    // held, so it only moves it, and the release in frame 5 finds the pointer already up.
    Expect("1 up\n2 down 5 5\n3 down 6 6\n4 up\n5 up\n", {
                                                             {false, false, false, 0, 800, 0},
                                                             {true, true, false, 5, 795, 1},
                                                             {false, true, false, 6, 794, 1},
                                                             {false, false, true, 6, 794, 0},
                                                             {false, false, false, 6, 794, 0},
                                                         });
}

TEST_F(InputFrames, TwoFingers) {
    // The finger count changes what TouchCount reports but not the press: a second finger coming
    // and going in frames 2 and 3 gives no new down or up.
    Expect(
        "1 down 100 100\n1 fingers 1\n"
        "2 fingers 2\n"
        "3 fingers 1\n"
        "4 up\n4 fingers 0\n",
        {
            {true, true, false, 100, 700, 1},
            {false, true, false, 100, 700, 2},
            {false, true, false, 100, 700, 1},
            {false, false, true, 100, 700, 0},
        });
}

TEST_F(InputFrames, FingersLiftedWithTheTapStillCountWhileThePointerIsHeld) {
    // The script already says 0 fingers within frame 1, but that frame shows the pointer held, so
    // it reports one touch; 0 appears with the carried release.
    Expect("1 down 100 100\n1 fingers 1\n1 up\n1 fingers 0\n",
           {
               {true, true, false, 100, 700, 1},
               {false, false, true, 100, 700, 0},
           });
}

TEST_F(InputFrames, OtherButtonsAreNeverDown) {
    // Only button 0 follows the pointer; other numbers, a negative one included, answer false even
    // while it is down.
    Input::BeginFrame({InputEvent::PointerDown(1, 1)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetMouseButtonUp(-1));
}

TEST_F(InputFrames, ResetForgetsAHeldPointerAndItsCarriedRelease) {
    // The release would normally be carried into the next frame; the reset in between has to drop
    // it along with the press.
    Input::BeginFrame({InputEvent::PointerDown(1, 1), InputEvent::PointerUp()});
    Input::Reset();
    Input::BeginFrame({});
    // The position is back at the script's origin, the top-left corner, which reads as y = 800
    // from the bottom.
    EXPECT_EQ(Observe(), (PointerFrame{false, false, false, 0, SCREEN_H, 0}));
    // The screen size survives a reset.
    Input::BeginFrame({InputEvent::PointerMove(0, 100)});
    EXPECT_EQ(Input::MousePosition().y, SCREEN_H - 100);
}

// One frame's answers for a single key, plus AnyKey, which in the table below is true while the
// key is held and false in the frame that shows its release.
struct KeyFrame {
    bool down;
    bool held;
    bool up;
    bool any;

    bool operator==(const KeyFrame&) const = default;
};

void PrintTo(const KeyFrame& f, std::ostream* os) {
    *os << "{down " << f.down << ", held " << f.held << ", up " << f.up << ", any " << f.any << "}";
}

TEST_F(InputFrames, KeysFollowTheSameFrameRules) {
    // One inner list per frame. The first holds a whole tap, so its release shows up in the second
    // frame, whose own list is empty; the third to fifth are a press, a repeat and a release.
    const std::vector<std::vector<InputEvent>> frames = {
        {InputEvent::KeyDown(Key::Escape), InputEvent::KeyUp(Key::Escape)},
        {},
        {InputEvent::KeyDown(Key::Escape)},
        {InputEvent::KeyDown(Key::Escape)},  // held, not pressed again
        {InputEvent::KeyUp(Key::Escape)},
        {},
    };
    const std::vector<KeyFrame> expected = {
        {true, true, false, true},  {false, false, true, false}, {true, true, false, true},
        {false, true, false, true}, {false, false, true, false}, {false, false, false, false},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        Input::BeginFrame(frames[i]);
        const KeyFrame actual{Input::GetKeyDown(Key::Escape), Input::GetKey(Key::Escape),
                              Input::GetKeyUp(Key::Escape), Input::AnyKey()};
        EXPECT_EQ(actual, expected[i]) << "frame " << i + 1;
        // Escape and Back are separate keys: pressing one must not report the other.
        EXPECT_FALSE(Input::GetKey(Key::Back)) << "frame " << i + 1;
    }
}

TEST_F(InputFrames, AnyKeyCountsTheHeldPointer) {
    Input::BeginFrame({InputEvent::PointerDown(1, 1)});
    EXPECT_TRUE(Input::AnyKey());
    // The press was shown in the frame before, so this release is not carried and the pointer
    // counts as up at once.
    Input::BeginFrame({InputEvent::PointerUp()});
    EXPECT_FALSE(Input::AnyKey());
}

TEST(InputKeys, NamesRoundTripAndAliases) {
    // Relies on the key values running from 0 to KEY_COUNT - 1 without gaps, and on each key's
    // name leading back to that same key.
    for (int i = 0; i < engine::KEY_COUNT; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
    }
    // Letter case is ignored and Back answers to two spellings, but a name has to match in full:
    // "AC Back" with a space gives no key.
    const struct {
        const char* name;
        std::optional<Key> key;
    } cases[] = {
        {"Escape", Key::Escape}, {"escape", Key::Escape}, {"AC_Back", Key::Back},
        {"Back", Key::Back},     {"RETURN", Key::Return}, {"p", Key::P},
        {"7", Key::Num7},        {"", std::nullopt},      {"AC Back", std::nullopt},
        {"F1", std::nullopt},    {"-", std::nullopt},     {"Spacebar", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::KeyFromName(c.name), c.key) << c.name;
}

}  // namespace
