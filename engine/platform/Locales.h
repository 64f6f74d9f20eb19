#pragma once
// The languages the player's system prefers, most preferred first. On a Unix desktop the
// environment decides, in the order the C library reads it for messages: every entry of
// LANGUAGE (a colon-separated list), then LC_ALL, LC_MESSAGES and LANG; SDL's preferred locales
// come after them (the system's own setting on phones and other desktops, where the environment
// is usually empty). "C" and "POSIX" name no language and are passed over. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One locale, split into its parts, lower case language, title case script, upper case region:
// "zh_TW.UTF-8" is {"zh", "", "TW"}, "zh-Hans-CN" {"zh", "Hans", "CN"}, "pt_BR@euro" {"pt", "",
// "BR"}. A part the name does not give is empty.
struct Locale {
    std::string language;
    std::string script;
    std::string region;

    friend bool operator==(const Locale&, const Locale&) = default;
};

// Reads a POSIX ("ll_RR.codeset@modifier") or BCP 47 ("ll-Ssss-RR") locale name. An empty name,
// "C", "POSIX" and anything without a 2 or 3 letter language read as a locale without a language.
Locale ParseLocale(std::string_view name);

// Where the preferred languages are read from: the environment's variables and SDL's list.
// Tests hand in their own.
struct LocaleSources {
    // The value of an environment variable; empty when unset.
    std::string (*getEnv)(const char* name) = nullptr;
    // SDL's preferred locales as "ll_RR" names.
    std::vector<std::string> (*systemLocales)() = nullptr;
};

// The real sources: getenv and SDL_GetPreferredLocales.
LocaleSources SystemLocaleSources();

// The preferred locales, most preferred first, without those that name no language.
std::vector<Locale> PreferredLocales(const LocaleSources& sources = SystemLocaleSources());

}  // namespace engine
