/*
 * Collects locale names from the environment and from SDL and turns them into parsed locales, in
 * order of preference. PreferredLocales reaches both sources through function pointers and hands
 * each name to AddLocale, which parses it and drops it when no language comes out. Duplicates are
 * kept, and nothing is cached between calls.
 */
#include "engine/platform/Locales.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

// The environment's message-language variables, most binding first.
constexpr const char* LOCALE_VARIABLES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// False for empty text, so an empty piece between two separators matches no part. The cast matters
// because isalpha is undefined for negative char values.
bool AllLetters(std::string_view text) {
    for (const char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !text.empty();
}

bool AllDigits(std::string_view text) {
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !text.empty();
}

// The first character and the rest are cased apart: "hANS" with true, false gives "Hans".
std::string Cased(std::string_view text, bool upperFirst, bool upperRest) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>((i == 0 ? upperFirst : upperRest) ? std::toupper(c)
                                                                     : std::tolower(c));
    }
    return out;
}

void AddLocale(std::string_view name, std::vector<Locale>& out) {
    Locale locale = ParseLocale(name);
    if (!locale.language.empty()) out.push_back(std::move(locale));
}

std::string GetEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> SdlLocales() {
    std::vector<std::string> names;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return names;
    // An entry with a null language ends the array; the country may be null too.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        if (l->country) name.append("_").append(l->country);
        names.push_back(std::move(name));
    }
    // The names were copied into strings above, so SDL's block can go.
    SDL_free(locales);
    return names;
}

}  // namespace

Locale ParseLocale(std::string_view name) {
    // The codeset and the modifier say nothing of the language.
    name = name.substr(0, name.find_first_of(".@"));
    Locale locale;
    std::size_t start = 0;
    // `<=` lets an empty name in once, to be refused as part 0. After the last piece `start` is
    // size + 1, which ends the loop.
    for (int part = 0; start <= name.size(); ++part) {
        const std::size_t end = std::min(name.find_first_of("_-", start), name.size());
        const std::string_view piece = name.substr(start, end - start);
        if (part == 0) {
            // This is what turns away "C" (one letter) and "POSIX" (five).
            if (!AllLetters(piece) || piece.size() < 2 || piece.size() > 3) return {};
            locale.language = Cased(piece, false, false);
        } else if (piece.size() == 4 && AllLetters(piece) && locale.script.empty() &&
                   locale.region.empty()) {
            // A script counts only ahead of the region, and only the first one is taken.
            locale.script = Cased(piece, true, false);
        } else if (((piece.size() == 2 && AllLetters(piece)) ||
                    (piece.size() == 3 && AllDigits(piece))) &&
                   locale.region.empty()) {
            // Two letters or three digits: "es-419" gives the region "419".
            locale.region = Cased(piece, true, true);
        }
        // Anything else (variants, extensions) is no script or region: passed over.
        start = end + 1;
    }
    return locale;
}

LocaleSources SystemLocaleSources() {
    return {GetEnv, SdlLocales};
}

// A source whose pointer is null is skipped.
std::vector<Locale> PreferredLocales(const LocaleSources& sources) {
    std::vector<Locale> locales;
    if (sources.getEnv) {
        const std::string list = sources.getEnv("LANGUAGE");
        std::size_t start = 0;
        // "de::fr" yields "de", "" and "fr"; AddLocale drops the empty one, as it does when
        // LANGUAGE is unset.
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            AddLocale(std::string_view(list).substr(start, end - start), locales);
            start = end + 1;
        }
        for (const char* variable : LOCALE_VARIABLES)
            AddLocale(sources.getEnv(variable), locales);
    }
    if (sources.systemLocales) {
        for (const std::string& name : sources.systemLocales())
            AddLocale(name, locales);
    }
    return locales;
}

}  // namespace engine
