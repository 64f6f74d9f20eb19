// The interface language: the system's on the first start, the stored choice after it, the
// language screen's buttons on the shipped scene, and every text following at once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SoundManager.h"
#include "game/data/SystemLanguage.h"
#include "tests/game/support/ShippedGame.h"
#include "tests/support/LogCapture.h"

namespace {

using L = LANGUAGE_TYPE;

TEST(SystemLanguage, EachLocaleMapsToItsInterfaceLanguage) {
    struct Case {
        const char* locale;
        L expected;
    };
    const Case cases[] = {
        {"zh-Hans", L::S_CHINESE},
        {"zh_CN.UTF-8", L::S_CHINESE},
        {"zh_SG", L::S_CHINESE},
        {"zh-Hans-HK", L::S_CHINESE},  // the script wins over the region
        {"zh-Hant", L::T_CHINESE},
        {"zh_TW.UTF-8", L::T_CHINESE},
        {"zh_HK", L::T_CHINESE},
        {"zh_MO", L::T_CHINESE},
        {"zh", L::T_CHINESE},
        {"pt_BR", L::PORTUGUESE},
        {"pt-PT", L::PORTUGUESE},
        {"ja_JP", L::JAPANESE},
        {"ko_KR", L::KOREAN},
        {"fr_CA", L::FRENCH},
        {"es_419", L::SPANISH},
        {"de_AT", L::GERMAN},
        {"it_CH", L::ITALIAN},
        {"ru_UA", L::RUSSIAN},
        {"en_GB", L::ENGLISH},
        {"nl_NL", L::NONE},
        {"", L::NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageOfLocale(engine::ParseLocale(c.locale)), c.expected)
            << "\"" << c.locale << "\"";
    }
    // The first of the system's that is ours; English when none is, or none is reported.
    const auto first = [](std::initializer_list<const char*> names) {
        std::vector<engine::Locale> locales;
        for (const char* name : names)
            locales.push_back(engine::ParseLocale(name));
        return SystemLanguage(locales);
    };
    EXPECT_EQ(first({"nl"}), L::ENGLISH);
    EXPECT_EQ(first({}), L::ENGLISH);
    EXPECT_EQ(first({"nl", "de_DE", "fr"}), L::GERMAN);
}

// The environment variables the system language is read from, set for one test.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* lang) {
        for (const char* name : NAMES) {
            if (const char* value = std::getenv(name)) saved_[name] = value;
            unsetenv(name);
        }
        if (lang) setenv("LANG", lang, 1);
    }
    ~ScopedLocale() {
        for (const char* name : NAMES) {
            unsetenv(name);
            if (const auto it = saved_.find(name); it != saved_.end())
                setenv(name, it->second.c_str(), 1);
        }
    }

private:
    static constexpr const char* NAMES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::string> saved_;
};

class LanguageTest : public gametest::ShippedGameTest {
protected:
    ~LanguageTest() override { engine::Localization::SetCurrentLanguage("ENGLISH"); }

    std::optional<int> Stored() {
        engine::SettingsStore& store = engine::SettingsStore::Main();
        if (!store.HasKey(SettingsKeys::USER_LANGUAGE)) return std::nullopt;
        return store.GetInt(SettingsKeys::USER_LANGUAGE, -1);
    }
    std::string Label(const std::string& path) {
        engine::GameObject* object = Find(path);
        const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<no text at " + path + ">";
    }
    // Which language buttons take a press, as "1" and "0" in language order.
    std::string Pressable() {
        std::string out;
        for (const auto& button : gm->languageButtons)
            out += button.Get() && button.Get()->Interactable() ? '1' : '0';
        return out;
    }
    bool ButtonSoundPlaying() {
        const auto b0 = gm->SoundEffect(SoundType::BUTTON_0);
        const auto b1 = gm->SoundEffect(SoundType::BUTTON_1);
        for (const auto& source : SoundManager::Instance()->EffectSources) {
            engine::AudioSource* s = source.Get();
            if (s && s->IsPlaying() && (s->Clip() == b0 || s->Clip() == b1)) return true;
        }
        return false;
    }
    void OpenTheLanguageScreen() {
        ASSERT_TRUE(Tap("Canvas/MainMenu/OptionButton"));
        Frames(10);
        ASSERT_TRUE(Tap("Canvas/Option/LanguageButton"));
        Frames(10);
        ASSERT_EQ(gm->CurrUIState(), UIState::LANGUAGE);
    }
    std::string LanguageChanges() {
        std::string out;
        for (const std::string& change : changes)
            if (change.rfind("language ", 0) == 0) out += (out.empty() ? "" : ", ") + change;
        return out;
    }
};

TEST_F(LanguageTest, FirstStartTakesTheSystemLanguageAndStoresIt) {
    struct Case {
        const char* lang;
        int stored;
        const char* play;
    };
    for (const Case& c : {Case{"zh_TW.UTF-8", 4, "開始"}, Case{"zh_CN.UTF-8", 3, "开始"},
                          Case{"nl_NL.UTF-8", 0, "Play"}, Case{nullptr, 0, "Play"}}) {
        SCOPED_TRACE(c.lang ? c.lang : "no locale");
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        ScopedLocale locale(c.lang);
        Open();
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(Label("Canvas/MainMenu/PlayButton/Face/Label"), c.play);
        EXPECT_EQ(Pressable()[c.stored], '0');
    }
}

TEST_F(LanguageTest, AStoredChoiceWinsOverTheSystem) {
    ScopedLocale locale("ja_JP.UTF-8");
    engine::SettingsStore::Main().SetInt(SettingsKeys::USER_LANGUAGE, 10);
    Open();
    EXPECT_EQ(Stored(), 10);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "RUSSIAN");
    EXPECT_EQ(Label("Canvas/MainMenu/PlayButton/Face/Label"), "Играть");
    EXPECT_EQ(Pressable(), "11111111110");
    EXPECT_EQ(LanguageChanges(), "language RUSSIAN");
}

// A number that names no language: English with one logged line, the number stays stored, and
// every language button can be pressed to choose one.
TEST_F(LanguageTest, AStoredNumberThatIsNoLanguageShowsEnglish) {
    ScopedLocale locale("ko_KR.UTF-8");
    engine::SettingsStore::Main().SetInt(SettingsKeys::USER_LANGUAGE, 99);
    testsupport::LogCapture log;
    Open();
    EXPECT_EQ(log.Count("unknown language \"99\""), 1) << log.Joined();
    EXPECT_EQ(Stored(), 99);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "ENGLISH");
    EXPECT_EQ(Label("Canvas/MainMenu/PlayButton/Face/Label"), "Play");
    EXPECT_EQ(Pressable(), "11111111111");
}

TEST_F(LanguageTest, TheLanguageButtonsSwitchEveryTextAtOnce) {
    ScopedLocale locale("en_US.UTF-8");
    Open();
    OpenTheLanguageScreen();
    EXPECT_EQ(Pressable(), "01111111111");
    ASSERT_EQ(gm->languageButtons.size(), 11u);
    // Each button names its language in its own words, whatever language is shown.
    const char* const names[] = {"English",  "한국어",   "日本語",  "简体中文",
                                 "繁體中文", "Français", "Español", "Português",
                                 "Deutsch",  "Italiano", "Русский"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(Label(gm->languageButtons[i].Get()->gameObject->Path() + "/Face/Label"),
                  names[i]);

    ASSERT_TRUE(Tap("Canvas/Language/Language_02"));
    Frames(1);
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "JAPANESE");
    EXPECT_EQ(Pressable(), "11011111111");
    EXPECT_TRUE(ButtonSoundPlaying());
    // The screen shown and the ones hidden: all in Japanese, the label names as they were.
    EXPECT_EQ(Label("Canvas/Language/Title"), "言語");
    EXPECT_EQ(Label("Canvas/Language/BackButton/Face/Label"), "戻る");
    EXPECT_EQ(Label("Canvas/Language/Language_05/Face/Label"), "Français");
    ASSERT_TRUE(Tap("Canvas/Language/BackButton"));
    Frames(10);
    EXPECT_EQ(Label("Canvas/Option/Title"), "設定");
    EXPECT_EQ(Label("Canvas/Option/SoundButton/On/Face/State"), "オン");

    // The language already shown, chosen again: stored, heard, told to the package again.
    ASSERT_TRUE(Tap("Canvas/Option/LanguageButton"));
    Frames(10);
    for (const auto& source : SoundManager::Instance()->EffectSources)
        if (source.Get()) source.Get()->Stop();
    ASSERT_FALSE(ButtonSoundPlaying());
    engine::SettingsStore::Main().SetInt(SettingsKeys::USER_LANGUAGE, 7);
    gm->SelectLanguage(2);
    EXPECT_EQ(Stored(), 2);
    EXPECT_TRUE(ButtonSoundPlaying());
    EXPECT_EQ(Pressable(), "11011111111");

    // Out of range from a button: nothing changes.
    gm->SelectLanguage(11);
    gm->SelectLanguage(-1);
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "JAPANESE");
    EXPECT_EQ(LanguageChanges(), "language ENGLISH, language JAPANESE");

    // Screens hidden during the change catch up when shown, numbers and all.
    ASSERT_TRUE(Tap("Canvas/Language/BackButton"));
    Frames(10);
    ASSERT_TRUE(Tap("Canvas/Option/BackButton"));
    Frames(10);
    PlayFromTheLobby();
    EXPECT_EQ(Label("Canvas/InGame/StageText"), "ステージ 1");
}

}  // namespace
