// GameManager: the interface language. The stored choice wins; only the very first start (or a
// cleared settings store) asks the system. The localization package does the translating: it is
// told the language by name, and every localized text follows at once.

#include <limits>
#include <string>

#include "engine/app/StateLog.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/platform/Locales.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/data/SystemLanguage.h"

namespace {

constexpr int LANGUAGE_COUNT = static_cast<int>(LANGUAGE_TYPE::NONE);
// Stands for a key that holds no number.
constexpr int NO_STORED_LANGUAGE = std::numeric_limits<int>::min();

// The name the localization package knows a language by; a number that is no member goes as its
// digits (the package falls back to English, saying so).
std::string LanguageName(int langIdx) {
    if (langIdx >= 0 && langIdx <= static_cast<int>(LANGUAGE_TYPE::NONE))
        return std::string(LANGUAGE_NAMES[langIdx]);
    return std::to_string(langIdx);
}

void ShowLanguage(int langIdx) {
    engine::Localization::SetCurrentLanguage(LanguageName(langIdx));
    engine::StateLog::Emit("language", engine::Localization::CurrentLanguage());
}

void StoreLanguage(int langIdx) {
    engine::SettingsStore& store = engine::SettingsStore::Main();
    store.SetInt(SettingsKeys::USER_LANGUAGE, langIdx);
    store.Save();  // logs its own failure; the choice stays in memory for the next save
}

}  // namespace

void GameManager::LanguageFields(engine::FieldVisitor& f) {
    f.Field("languageButtons", languageButtons);
}

void GameManager::InitializeLanguage() {
    const int stored =
        engine::SettingsStore::Main().GetInt(SettingsKeys::USER_LANGUAGE, NO_STORED_LANGUAGE);
    if (stored != NO_STORED_LANGUAGE) {
        ShowLanguage(stored);
        UpdateLanguageButtonState(stored);
        return;
    }
    const int system = static_cast<int>(SystemLanguage(engine::PreferredLocales()));
    ShowLanguage(system);
    StoreLanguage(system);
    UpdateLanguageButtonState(system);
}

void GameManager::SelectLanguage(int langIdx) {
    if (langIdx < 0 || langIdx >= LANGUAGE_COUNT) {
        engine::LogInfo("GameManager: SelectLanguage(%d) is no language; ignored", langIdx);
        return;
    }
    StoreLanguage(langIdx);
    PlayButtonSound(false);
    ShowLanguage(langIdx);
    UpdateLanguageButtonState(langIdx);
}

void GameManager::UpdateLanguageButtonState(int langIdx) {
    for (std::size_t i = 0; i < languageButtons.size(); ++i) {
        if (engine::Button* button = languageButtons[i].Get())
            button->SetInteractable(static_cast<int>(i) != langIdx);
    }
}

void GameManager::ShowStageNumber(bool firstWrite) {
    engine::Text* text = stageText.Get();
    if (!text) return;
    const std::string number = std::to_string(currStage);
    if (auto* localized = text->gameObject->GetComponent<engine::LocalizedText>()) {
        localized->SetArgument(number);
        return;
    }
    const std::string& label = text->GetText();
    const std::string word =
        firstWrite ? std::string(STAGE_NAME) : label.substr(0, label.find(' '));
    text->SetText(word + " " + number);
}
