#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/StateLog.h"
#include "tests/engine/core/Probe.h"

namespace {

using engine::StateLog;

// Emits a fixed list of changes on given frames, from Update, as game code does.
class Emitter : public engine::Behaviour {
public:
    struct Change {
        int frame;
        std::function<void()> emit;
    };
    std::vector<Change> changes;

    void Update() override {
        for (const Change& change : changes) {
            if (change.frame == engine::Time::frameCount) change.emit();
        }
    }
};

class StateLogTest : public testing::Test {
protected:
    void SetUp() override {
        StateLog::Clear();
        engine::Time::Reset();  // frame 0 for changes made outside a frame
    }
    void TearDown() override {
        StateLog::SetPrinting(false);
        StateLog::Clear();
    }
};

TEST_F(StateLogTest, PrintsEachChangeOnceWithItsFrame) {
    enginetest::RuntimeFixture fixture;
    auto* emitter = engine::GameObject::Create("Emitter")->AddComponent<Emitter>();
    auto state = [](const char* name) { return [name] { StateLog::Emit("state", name); }; };
    auto coins = [](int n) { return [n] { StateLog::Emit("coins", n); }; };
    emitter->changes = {
        {1, state("READY")},
        {1, [] { StateLog::Emit("ui", "MAINMENU"); }},
        {2, state("READY")},  // the same value again: no change
        {2, coins(450)},
        {3, [] { StateLog::Emit("stage", 3); }},
        {3, coins(450)},
        {3, state("PLAYING")},
        {4, coins(451)},
        {5, state("READY")},                              // back to an older value: a change
        {5, [] { StateLog::Emit("ui", "GAME\nOVER"); }},  // stays one line
    };
    StateLog::SetPrinting(true);
    testing::internal::CaptureStdout();
    fixture.Frames(6);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed,
              "1 state READY\n"
              "1 ui MAINMENU\n"
              "2 coins 450\n"
              "3 stage 3\n"
              "3 state PLAYING\n"
              "4 coins 451\n"
              "5 state READY\n"
              "5 ui GAME?OVER\n");
}

TEST_F(StateLogTest, ListenersHearChangesWithOrWithoutPrinting) {
    std::vector<std::string> heard;
    auto record = [&heard](int frame, std::string_view key, std::string_view value) {
        heard.push_back(std::to_string(frame) + " " + std::string(key) + " " + std::string(value));
    };
    testing::internal::CaptureStdout();
    {
        StateLog::Subscription subscription = StateLog::Subscribe(record);
        StateLog::Emit("state", "DEFAULT");
        StateLog::Emit("state", "DEFAULT");
        // Moving the subscription keeps the listener.
        StateLog::Subscription moved = std::move(subscription);
        StateLog::Emit("coins", 7);
    }
    StateLog::Emit("coins", 8);  // nobody listens any more
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "printing is off by default";
    EXPECT_EQ(heard, (std::vector<std::string>{"0 state DEFAULT", "0 coins 7"}));

    // Clear starts a new run: the same value counts as a change again.
    StateLog::Clear();
    StateLog::Subscription again = StateLog::Subscribe(record);
    StateLog::Emit("coins", 8);
    EXPECT_EQ(heard.back(), "0 coins 8");
}

TEST_F(StateLogTest, ListenersMayUnsubscribeWhileHearing) {
    std::vector<std::string> heard;
    StateLog::Subscription first, second;
    first = StateLog::Subscribe([&](int, std::string_view, std::string_view value) {
        heard.push_back("first " + std::string(value));
        second = {};  // drops the other listener in the middle of a change
        first = {};   // and itself
    });
    second = StateLog::Subscribe([&](int, std::string_view, std::string_view value) {
        heard.push_back("second " + std::string(value));
    });
    StateLog::Emit("ui", "PAUSE");
    StateLog::Emit("ui", "RESUME");
    // The change in progress reaches everyone who listened when it began; the next reaches none.
    EXPECT_EQ(heard, (std::vector<std::string>{"first PAUSE", "second PAUSE"}));
}

}  // namespace
