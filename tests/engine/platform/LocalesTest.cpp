/*
 * Checks how locale names are split into parts and how the user's preferred languages are ordered.
 * The order test replaces the real environment and SDL's list with two globals, which the sources
 * from Fake read at the moment of each call.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/Locales.h"

namespace {

using engine::Locale;

TEST(Locales, NamesSplitIntoLanguageScriptAndRegion) {
    struct Case {
        const char* name;
        Locale expected;
    };
    // Letter case is evened out, as zh-hant-hk gives Hant and HK, and whatever follows @ is
    // dropped, even a script name such as latin.
    const Case cases[] = {
        {"ja_JP.UTF-8", {"ja", "", "JP"}},
        {"zh-Hans", {"zh", "Hans", ""}},
        {"zh_Hant_TW", {"zh", "Hant", "TW"}},
        {"zh-hant-hk", {"zh", "Hant", "HK"}},
        {"pt_BR@euro", {"pt", "", "BR"}},
        {"es_419", {"es", "", "419"}},
        {"DE", {"de", "", ""}},
        {"sr_RS@latin", {"sr", "", "RS"}},
        {"en-US-u-ca-gregory", {"en", "", "US"}},
        // No language at all.
        {"", {}},
        {"C", {}},
        {"C.UTF-8", {}},
        {"POSIX", {}},
        {"1234", {}},
        {"_JP", {}},
    };
    for (const Case& c : cases) {
        const Locale got = engine::ParseLocale(c.name);
        EXPECT_EQ(got, c.expected) << "\"" << c.name << "\" gave {" << got.language << ", "
                                   << got.script << ", " << got.region << "}";
    }
}

std::map<std::string, std::string> env;
std::vector<std::string> sdl;

engine::LocaleSources Fake() {
    // An unset variable reads as an empty string, as one set to nothing would.
    return {[](const char* name) {
                const auto it = env.find(name);
                return it == env.end() ? std::string() : it->second;
            },
            [] { return sdl; }};
}

std::string Languages(const std::vector<Locale>& locales) {
    std::string out;
    for (const Locale& l : locales)
        out += (out.empty() ? "" : " ") + l.language + (l.region.empty() ? "" : "_" + l.region);
    return out;
}

// The environment as the C library reads it for messages, then SDL's list; "C" says nothing.
TEST(Locales, PreferredInTheEnvironmentsOrderThenTheSystems) {
    env = {{"LANG", "de_DE.UTF-8"},
           {"LC_MESSAGES", "C"},
           {"LC_ALL", "fr_CA.UTF-8"},
           {"LANGUAGE", "nl:pt_BR::C"}};
    sdl = {"ko_KR", "en"};
    // LANGUAGE gives nl and pt_BR, its empty entry and C being skipped. LC_ALL adds fr_CA,
    // LC_MESSAGES adds nothing, LANG adds de_DE, and SDL's two names close the list.
    EXPECT_EQ(Languages(engine::PreferredLocales(Fake())), "nl pt_BR fr_CA de_DE ko_KR en");

    env = {};
    EXPECT_EQ(Languages(engine::PreferredLocales(Fake())), "ko_KR en");
    sdl = {};
    EXPECT_TRUE(engine::PreferredLocales(Fake()).empty());
}

}  // namespace
