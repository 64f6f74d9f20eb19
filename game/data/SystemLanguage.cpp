/*
 * Maps locales to an interface language by comparing language codes with a fixed table, while
 * Chinese branches off to a choice by script and region.
 */
#include "game/data/SystemLanguage.h"

#include <string_view>

namespace {

struct LanguageCode {
    std::string_view code;  // ISO 639-1, and the 639-2 form some systems report
    std::string_view alternative;
    LANGUAGE_TYPE language;
};

// Chinese has no row because its code alone cannot tell simplified from traditional.
constexpr LanguageCode LANGUAGE_CODES[] = {
    {"en", "eng", LANGUAGE_TYPE::ENGLISH},  {"ko", "kor", LANGUAGE_TYPE::KOREAN},
    {"ja", "jpn", LANGUAGE_TYPE::JAPANESE}, {"fr", "fra", LANGUAGE_TYPE::FRENCH},
    {"es", "spa", LANGUAGE_TYPE::SPANISH},  {"pt", "por", LANGUAGE_TYPE::PORTUGUESE},
    {"de", "deu", LANGUAGE_TYPE::GERMAN},   {"it", "ita", LANGUAGE_TYPE::ITALIAN},
    {"ru", "rus", LANGUAGE_TYPE::RUSSIAN},
};

LANGUAGE_TYPE ChineseOf(const engine::Locale& locale) {
    // Script must be tested before region: Hant with region CN gives traditional, though CN
    // without a script gives simplified.
    if (locale.script == "Hans") return LANGUAGE_TYPE::S_CHINESE;
    if (locale.script == "Hant") return LANGUAGE_TYPE::T_CHINESE;
    if (locale.region == "CN" || locale.region == "SG") return LANGUAGE_TYPE::S_CHINESE;
    // TW, HK, MO, and Chinese that names neither script nor region.
    return LANGUAGE_TYPE::T_CHINESE;
}

}  // namespace

LANGUAGE_TYPE LanguageOfLocale(const engine::Locale& locale) {
    if (locale.language == "zh" || locale.language == "zho") return ChineseOf(locale);
    for (const LanguageCode& entry : LANGUAGE_CODES) {
        if (locale.language == entry.code || locale.language == entry.alternative)
            return entry.language;
    }
    return LANGUAGE_TYPE::NONE;
}

LANGUAGE_TYPE SystemLanguage(const std::vector<engine::Locale>& preferred) {
    // NONE only moves the search on, so Dutch followed by French gives French; English is reached
    // after the whole list fails, or at once when it is empty.
    for (const engine::Locale& locale : preferred) {
        const LANGUAGE_TYPE language = LanguageOfLocale(locale);
        if (language != LANGUAGE_TYPE::NONE) return language;
    }
    return LANGUAGE_TYPE::ENGLISH;
}
