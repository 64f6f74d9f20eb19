#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/core/Enums.h"

// Variants are drawn by integer range, so each group must be consecutive and the ranges the
// game uses must land inside it.
TEST(Enums, SoundVariantRangesStayInsideTheirGroups) {
    struct Case {
        SoundType first, last;
    };
    for (const Case& c : {Case{SoundType::COIN_0, SoundType::COIN_3},
                          Case{SoundType::GAME_CLEAR_0, SoundType::GAME_CLEAR_1},
                          Case{SoundType::JUMP_0, SoundType::JUMP_3}}) {
        for (int i = 0; i < 200; ++i) {
            const int drawn = engine::Random::Range(static_cast<int>(c.first),
                                                    static_cast<int>(c.last) + 1);
            EXPECT_GE(drawn, static_cast<int>(c.first));
            EXPECT_LE(drawn, static_cast<int>(c.last));
        }
    }
    EXPECT_EQ(static_cast<int>(SoundType::BGM) + 1, SOUND_TYPE_COUNT);
    EXPECT_EQ(static_cast<int>(UIState::CREDIT) + 1, UI_STATE_COUNT);
    EXPECT_EQ(std::size(MOON_TRIGGERS), 7u);
    EXPECT_EQ(LANGUAGE_NAMES[static_cast<int>(LANGUAGE_TYPE::RUSSIAN)], "RUSSIAN");
}
