#pragma once
// The interface language for the player's system, on the very first start: the first of the
// system's preferred locales that is one of the eleven languages, else English.
//
// Chinese follows its script, or else its region: Hans, CN and SG read simplified; Hant, TW,
// HK, MO and Chinese that says neither read traditional. Portuguese is one language wherever it
// is spoken.

#include <vector>

#include "engine/platform/Locales.h"
#include "game/core/Enums.h"

// The language of one locale; NONE when it is none of ours.
LANGUAGE_TYPE LanguageOfLocale(const engine::Locale& locale);

// The first of `preferred` that is one of ours; ENGLISH when none is (or none is reported).
LANGUAGE_TYPE SystemLanguage(const std::vector<engine::Locale>& preferred);
