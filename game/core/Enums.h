#pragma once
// The game's shared vocabulary. Every value below is fixed: buttons and animation events pass
// them as bare integers, screens and sounds are indexes into scene arrays, languages are stored
// in the settings store. Renumbering anything breaks saved choices and scene data.

#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine/core/Hash.h"

enum class PlayerState : std::int32_t {
    DEFAULT = 0,
    READY = 1,
    PLAYING = 2,
    PAUSING = 3,
    GAMEOVER = 4,
    STAGECLEAR = 5,
    NONE = 6,
};

enum class UIState : std::int32_t {
    MAINMENU = 0,
    INGAME = 1,
    PAUSE = 2,
    GAMEOVER = 3,
    STAGECLEAR = 4,
    SKIN = 5,
    SHOP = 6,
    OPTION = 7,
    BUYCOINS = 8,
    LANGUAGE = 9,
    CREDIT = 10,
};
inline constexpr int UI_STATE_COUNT = 11;

// The names the state log prints: the enumerators' own; "NONE" for a value out of range.
inline constexpr std::string_view PlayerStateName(PlayerState state) {
    constexpr std::string_view NAMES[] = {"DEFAULT",  "READY",      "PLAYING", "PAUSING",
                                          "GAMEOVER", "STAGECLEAR", "NONE"};
    const int index = static_cast<int>(state);
    return index >= 0 && index < static_cast<int>(std::size(NAMES)) ? NAMES[index] : "NONE";
}
inline constexpr std::string_view UIStateName(UIState state) {
    constexpr std::string_view NAMES[] = {"MAINMENU",   "INGAME",   "PAUSE", "GAMEOVER",
                                          "STAGECLEAR", "SKIN",     "SHOP",  "OPTION",
                                          "BUYCOINS",   "LANGUAGE", "CREDIT"};
    const int index = static_cast<int>(state);
    return index >= 0 && index < UI_STATE_COUNT ? NAMES[index] : "NONE";
}

// Variants of one sound are consecutive, so a random variant is an integer range.
enum class SoundType : std::int32_t {
    COIN_0 = 0,
    COIN_1 = 1,
    COIN_2 = 2,
    COIN_3 = 3,
    BUTTON_0 = 4,
    BUTTON_1 = 5,
    BUTTON_CLOSE = 6,
    BOUNCE_0 = 7,
    BOUNCE_1 = 8,
    JUMPING_BLOCK = 9,
    JUMP_0 = 10,
    JUMP_1 = 11,
    JUMP_2 = 12,
    JUMP_3 = 13,
    GAME_CLEAR_0 = 14,
    GAME_CLEAR_1 = 15,
    GAME_OVER = 16,
    PURCHASE = 17,
    SKIN_SCROLL = 18,
    FROG_FALL_0 = 19,
    FROG_FALL_1 = 20,
    MOON_DROP = 21,
    BGM = 22,
};
inline constexpr int SOUND_TYPE_COUNT = 23;

enum class MoonAnimation : std::int32_t {
    MOON_LOBBY_IDLE = 0,
    GROW = 1,
    FROG_FALL = 2,
    DWINDLE = 3,
    DROP = 4,
    EGG_IDLE = 5,
    EGG_EXPLOSION = 6,
};
// The trigger of each MoonAnimation, in order.
inline constexpr std::string_view MOON_TRIGGERS[] = {
    "lobby_idle", "grow", "frogfall", "dwindle", "drop", "egg_idle", "egg_explosion"};

enum class StartingPointAnimation : std::int32_t {
    SCALE_DOWN = 0,
    SCALE_UP = 1,
    TRANSITION_FROM_UP_TO_DOWN = 2,
};
inline constexpr std::string_view STARTING_POINT_TRIGGERS[] = {"scaledown", "scaleup",
                                                               "transitionfromuptodown"};

enum class ScrollObject : std::int32_t {
    BG_PLANT_A = 0,
    BG_PLANT_B = 1,
    BG_PLANT_C = 2,
    NONE = 3,
};

enum class LANGUAGE_TYPE : std::int32_t {
    ENGLISH = 0,
    KOREAN = 1,
    JAPANESE = 2,
    S_CHINESE = 3,
    T_CHINESE = 4,
    FRENCH = 5,
    SPANISH = 6,
    PORTUGUESE = 7,
    GERMAN = 8,
    ITALIAN = 9,
    RUSSIAN = 10,
    NONE = 11,
};
// Member names, which are also the localization table's language names.
inline constexpr std::string_view LANGUAGE_NAMES[] = {
    "ENGLISH", "KOREAN",     "JAPANESE", "S_CHINESE", "T_CHINESE", "FRENCH",
    "SPANISH", "PORTUGUESE", "GERMAN",   "ITALIAN",   "RUSSIAN",   "NONE"};

// Collider tags.
inline constexpr std::string_view FROG_TAG = "FROG";
inline constexpr std::string_view MOON_TAG = "MOON";

// Animation parameter names the code drives, hashed once.
namespace AnimationNames {
inline constexpr std::string_view MAIN_ON = "main_on";
inline constexpr std::string_view LOBBY_IDLE = "lobby_idle";
inline constexpr std::string_view GOAL = "goal";
inline constexpr std::string_view JUMP = "jump";
inline constexpr std::string_view SPEED = "speed";
inline constexpr std::string_view WAVE = "wave";
inline constexpr std::string_view UNLOCK = "unlock";
inline constexpr std::string_view DIE = "die";
}  // namespace AnimationNames

// Material property names.
inline constexpr std::string_view COLOR_PROPERTY = "_Color";
inline constexpr std::string_view PROGRESS_PROPERTY = "_Progress";
