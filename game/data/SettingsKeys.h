#pragma once
// Every key the game keeps in the settings store; all values are integers, and every write is
// followed at once by a save of the store. Stage, coins and owned skins are never stored here
// (they are the save file's), and these choices are never put in the save file.

#include <array>

namespace SettingsKeys {

// The interface language, a LANGUAGE_TYPE value. Absent on the first start: taken from the
// system language and stored.
inline constexpr const char* USER_LANGUAGE = "UserLanguage";
// skinIdx of the worn skin. Absent, or naming a skin that is not owned: skin 0.
inline constexpr const char* USER_SKIN_SELECTED = "UserSelectSkin";
// 1 sound on, 0 off. Absent: on; any stored value other than 1 means off.
inline constexpr const char* USER_AUDIO_TOGGLE = "UserAudioToggle";
// 1 vibration on, 0 off. Absent: on; any stored value other than 1 means off.
inline constexpr const char* USER_VIBRATION_TOGGLE = "UserVibrationToggle";

inline constexpr std::array<const char*, 4> ALL = {USER_LANGUAGE, USER_SKIN_SELECTED,
                                                   USER_AUDIO_TOGGLE, USER_VIBRATION_TOGGLE};

}  // namespace SettingsKeys
