#pragma once
// The localization package: one translation table for the run, a current language chosen by
// name, and translation of named terms. Main thread only.
//
//   Localization::LoadTable(dataArchive, "localization");   // entry "localization.csv"
//   Localization::SetCurrentLanguage("JAPANESE");
//   label->SetText(Localization::Translate("Skins_selectButton"));
//
// Texts that must follow the language by themselves carry a LocalizedText component.

#include <string>
#include <string_view>

#include "engine/i18n/LocalizationTable.h"

namespace engine {

class Archive;

// Told whenever the current language is set (even to the same one) or the table is replaced.
class LanguageListener {
public:
    virtual void OnLanguageChanged() = 0;

protected:
    ~LanguageListener() = default;
};

class Localization {
public:
    // Replaces the table with the archive's entry `assetName` (see LocalizationTable for the
    // format). On a missing entry or malformed data: false, one logged line naming the archive
    // and entry, and the old table stays.
    static bool LoadTable(const Archive& archive, const std::string& assetName);
    // The same from text; `sourceName` names it in messages.
    static bool LoadTableText(std::string_view csv, const std::string& sourceName);
    static const LocalizationTable& Table();

    // Sets the current language by its name in LANGUAGE_NAMES and tells every listener. An
    // unknown name (such as a stored number that names no language) falls back to English with
    // one logged line, and false is returned.
    static bool SetCurrentLanguage(std::string_view name);
    // "ENGLISH" until set.
    static const std::string& CurrentLanguage();
    static int CurrentLanguageIndex();

    // The term in the current language. A term the table lacks, or one without a translation in
    // this language, comes back unchanged and is logged once.
    static std::string Translate(std::string_view term);
    // The term's translation with "{0}" replaced by `argument` ("Stage {0}" -> "Stage 5").
    static std::string Translate(std::string_view term, std::string_view argument);

    // Listeners register while they are live and unregister before they go away.
    static void AddListener(LanguageListener* listener);
    static void RemoveListener(LanguageListener* listener);

    // Back to an empty table in English with nothing logged yet (tests). Listeners stay.
    static void Reset();
};

}  // namespace engine
