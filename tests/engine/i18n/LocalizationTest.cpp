/*
 * Checks the path from CSV text to the words a label shows. Parse turns a table into terms and
 * languages, LoadTableText and LoadTable make it the current one, Translate looks a term up in the
 * current language, and a LocalizedText writes the result into the Text beside it. The table and
 * the language are static state, so the tests that use them derive from Localized, which resets it
 * before and after. Bad tables, unknown languages and missing terms are expected to leave a usable
 * fallback and a log line or error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/I18n.h"
#include "engine/ui/Text.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using engine::Localization;
using engine::LocalizationTable;

namespace {

using testsupport::LogCapture;

// The rows below give their cells in this column order, and a row may stop early.
const char* const HEADER =
    "Term,ENGLISH,KOREAN,JAPANESE,S_CHINESE,T_CHINESE,FRENCH,SPANISH,PORTUGUESE,GERMAN,ITALIAN,"
    "RUSSIAN\n";

// Only_english has a cell for ENGLISH alone, which gives the later tests a term that exists but
// lacks a translation.
const std::string TABLE = std::string(HEADER) +
                          "Skins_selectButton,Select,선택,選択,选择,選擇,Choisir,Elegir,Escolher,"
                          "Wählen,Scegli,Выбрать\n"
                          "Skin_name_0,Green,초록,みどり,绿色,綠色,Vert,Verde,Verde,Grün,Verde,"
                          "Зелёный\n"
                          "Only_english,Hello\n";

// Resets on both sides, so a test neither sees what an earlier one loaded nor leaves its own table
// behind, even after a failed ASSERT, since gtest still runs TearDown.
class Localized : public testing::Test {
protected:
    void SetUp() override { Localization::Reset(); }
    void TearDown() override { Localization::Reset(); }
};

TEST(LocalizationNames, AreTheElevenLanguageTypeNamesInOrder) {
    const std::vector<std::string> expected = {"ENGLISH",   "KOREAN",  "JAPANESE", "S_CHINESE",
                                               "T_CHINESE", "FRENCH",  "SPANISH",  "PORTUGUESE",
                                               "GERMAN",    "ITALIAN", "RUSSIAN"};
    ASSERT_EQ(engine::LANGUAGE_NAMES.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(engine::LANGUAGE_NAMES[i], expected[i]);
        EXPECT_EQ(engine::LanguageIndex(expected[i]), static_cast<int>(i));
    }
    // Matching is exact: lower case is refused, and a number is not taken as an index.
    EXPECT_EQ(engine::LanguageIndex("english"), -1);
    EXPECT_EQ(engine::LanguageIndex("11"), -1);
}

TEST(LocalizationTableParse, ReadsQuotedCellsLineEndsAndByteOrderMark) {
    // Covers the byte order mark before Term, CRLF and LF row ends, a blank row, doubled quotes
    // that stand for one, and line breaks inside quotes, which stay as written. The columns are
    // not in the order of LANGUAGE_NAMES, so each must be found by its header.
    const std::string csv =
        "\xEF\xBB\xBFTerm,FRENCH,ENGLISH\r\n"
        "\r\n"
        "greeting,\"Bonjour, \"\"ami\"\"\",\"Hello, \"\"friend\"\"\"\r\n"
        "two_lines,\"ligne un\nligne deux\",\"line one\r\nline two\"\r\n"
        "short,Court\n";
    std::string error;
    auto table = LocalizationTable::Parse(csv, "test.csv", &error);
    ASSERT_TRUE(table) << error;
    const int french = engine::LanguageIndex("FRENCH"), english = engine::LanguageIndex("ENGLISH");
    EXPECT_EQ(table->TermCount(), 3u);
    EXPECT_EQ(*table->Find("greeting", french), "Bonjour, \"ami\"");
    EXPECT_EQ(*table->Find("greeting", english), "Hello, \"friend\"");
    EXPECT_EQ(*table->Find("two_lines", french), "ligne un\nligne deux");
    EXPECT_EQ(*table->Find("two_lines", english), "line one\r\nline two");
    EXPECT_EQ(*table->Find("short", french), "Court");
    EXPECT_EQ(table->Find("short", english), nullptr) << "a short row has no translation";
    // KOREAN is a valid language with no column here, so the lookup gives null instead of reading
    // another column.
    EXPECT_FALSE(table->HasLanguage(engine::LanguageIndex("KOREAN")));
    EXPECT_EQ(table->Find("greeting", engine::LanguageIndex("KOREAN")), nullptr);
}

TEST(LocalizationTableParse, MalformedTablesAreRefusedWithTheLine) {
    struct Case {
        const char* what;
        std::string csv;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {"empty", "", "no header"},
        {"first header cell", "Key,ENGLISH\n", "\"Term\""},
        {"unknown language", "Term,ENGLISH,KLINGON\n", "KLINGON"},
        {"lower-case language", "Term,english\n", "english"},
        {"language twice", "Term,ENGLISH,FRENCH,ENGLISH\n", "twice"},
        {"term twice", "Term,ENGLISH\na,1\nb,2\na,3\n", "t.csv:4"},
        {"too many cells", "Term,ENGLISH\na,1,2\n", "t.csv:2"},
        {"no term", "Term,ENGLISH\n,orphan\n", "no term"},
        {"unterminated quote", "Term,ENGLISH\na,\"open\n", "never closed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LocalizationTable::Parse(c.csv, "t.csv", &error)) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos)
            << c.what << ": \"" << error << "\" should mention \"" << c.mentions << "\"";
    }
}

TEST_F(Localized, TranslatesIntoTheCurrentLanguageByName) {
    ASSERT_TRUE(Localization::LoadTableText(TABLE, "table.csv"));
    EXPECT_EQ(Localization::CurrentLanguage(), "ENGLISH");
    EXPECT_EQ(Localization::Translate("Skins_selectButton"), "Select");
    struct Case {
        const char* language;
        const char* select;
    };
    for (const Case& c : std::vector<Case>{{"KOREAN", "선택"},
                                           {"JAPANESE", "選択"},
                                           {"S_CHINESE", "选择"},
                                           {"T_CHINESE", "選擇"},
                                           {"GERMAN", "Wählen"},
                                           {"RUSSIAN", "Выбрать"}}) {
        ASSERT_TRUE(Localization::SetCurrentLanguage(c.language));
        EXPECT_EQ(Localization::CurrentLanguage(), c.language);
        EXPECT_EQ(Localization::Translate("Skins_selectButton"), c.select) << c.language;
    }
}

// A stored number that names no language: English, with one line each time.
TEST_F(Localized, UnknownLanguageNameFallsBackToEnglishWithOneLine) {
    ASSERT_TRUE(Localization::LoadTableText(TABLE, "table.csv"));
    for (const char* name : {"12", "", "italian"}) {
        // Starts from another language each time, so that landing on English is a real change. The
        // capture is made after this call and holds only what the failing one logs.
        ASSERT_TRUE(Localization::SetCurrentLanguage("ITALIAN"));
        LogCapture log;
        EXPECT_FALSE(Localization::SetCurrentLanguage(name)) << name;
        EXPECT_EQ(Localization::CurrentLanguage(), "ENGLISH") << name;
        EXPECT_EQ(Localization::Translate("Skins_selectButton"), "Select") << name;
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find(std::string("\"") + name + "\""), std::string::npos)
            << log.lines[0];
    }
}

TEST_F(Localized, ATermWithAValueShowsTheValueInEveryLanguage) {
    ASSERT_TRUE(Localization::LoadTableText(
        std::string(HEADER) + "Game_stage,Stage {0},스테이지 {0},,第{0}关\n", "table.csv"));
    EXPECT_EQ(Localization::Translate("Game_stage", "12"), "Stage 12");
    ASSERT_TRUE(Localization::SetCurrentLanguage("S_CHINESE"));
    EXPECT_EQ(Localization::Translate("Game_stage", "{0}"), "第{0}关");  // not replaced again
    ASSERT_TRUE(Localization::SetCurrentLanguage("JAPANESE"));
    // The JAPANESE cell is empty, which counts as no translation: the bare term comes back and the
    // value is not shown.
    EXPECT_EQ(Localization::Translate("Game_stage", "3"), "Game_stage");
}

TEST_F(Localized, MissingTermsAndTranslationsShowTheTermAndAreLoggedOnce) {
    ASSERT_TRUE(Localization::LoadTableText(TABLE, "table.csv"));
    ASSERT_TRUE(Localization::SetCurrentLanguage("FRENCH"));
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Localization::Translate("No_such_term"), "No_such_term");
        EXPECT_EQ(Localization::Translate("Only_english"), "Only_english");
    }
    // Six lookups miss but only two lines come, one for the unknown term and one for the term
    // without French.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("No_such_term"), std::string::npos);
    EXPECT_NE(log.lines[1].find("FRENCH"), std::string::npos);

    // Another language that lacks it is its own miss; the term missing everywhere is not.
    ASSERT_TRUE(Localization::SetCurrentLanguage("SPANISH"));
    EXPECT_EQ(Localization::Translate("Only_english"), "Only_english");
    EXPECT_EQ(Localization::Translate("No_such_term"), "No_such_term");
    // A missing translation is logged once per term and language, an unknown term just once:
    // Only_english adds the third line and No_such_term adds none.
    EXPECT_EQ(log.lines.size(), 3u);
    ASSERT_TRUE(Localization::SetCurrentLanguage("ENGLISH"));
    EXPECT_EQ(Localization::Translate("Only_english"), "Hello");
}

class LocalizedArchive : public Localized {
protected:
    void SetUp() override {
        Localized::SetUp();
        // The folder is named after the running test, so the tests of this class do not share
        // files.
        dir_ = fs::temp_directory_path() /
               ("lily_i18n_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The test's own Archive is a local and is gone by now, so its file is closed to use
        // before the folder is removed.
        fs::remove_all(dir_);
        Localized::TearDown();
    }
    std::unique_ptr<engine::Archive> Make(const std::string& entry, const std::string& text) {
        engine::ArchiveWriter writer;
        writer.AddText(entry, text);
        const std::string path = (dir_ / "data").string();
        // ASSERT can only be used in a function that returns void, so a failed write is recorded
        // here and the callers check the pointer themselves.
        EXPECT_TRUE(writer.Write(path));
        return engine::Archive::Open(path);
    }
    fs::path dir_;
};

TEST_F(LocalizedArchive, LoadsTheTableFromAnArchiveEntry) {
    auto archive = Make("localization.csv", TABLE);
    ASSERT_TRUE(archive);
    // The entry is asked for without its .csv ending.
    ASSERT_TRUE(Localization::LoadTable(*archive, "localization"));
    ASSERT_TRUE(Localization::SetCurrentLanguage("PORTUGUESE"));
    EXPECT_EQ(Localization::Translate("Skins_selectButton"), "Escolher");
}

TEST_F(LocalizedArchive, BrokenOrMissingTableKeepsTheOldOneAndSaysWhere) {
    ASSERT_TRUE(Localization::LoadTableText(TABLE, "good.csv"));
    auto archive = Make("localization.csv", std::string(HEADER) + "a,\"unterminated\n");
    ASSERT_TRUE(archive);
    LogCapture log;
    EXPECT_FALSE(Localization::LoadTable(*archive, "localization"));
    EXPECT_FALSE(Localization::LoadTable(*archive, "absent"));
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("localization.csv:2"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines.back().find("absent"), std::string::npos) << log.lines.back();
    EXPECT_EQ(Localization::Translate("Skins_selectButton"), "Select");
}

class LocalizedTextFrames : public Localized {
protected:
    // As a member it is built before SetUp and outlives TearDown, so the reset runs while the
    // runtime still exists.
    enginetest::RuntimeFixture fixture;

    engine::Text* MakeLabel(const std::string& term, engine::LocalizedText** component) {
        engine::GameObject* object = engine::GameObject::Create("Label");
        // The Text is added before the LocalizedText, which writes into it. The second pointer
        // goes back to the caller through component.
        auto* text = object->AddComponent<engine::Text>();
        *component = object->AddComponent<engine::LocalizedText>();
        (*component)->SetTerm(term);
        return text;
    }
};

TEST_F(LocalizedTextFrames, FollowsTheLanguageAndCatchesUpWhenShownAgain) {
    ASSERT_TRUE(Localization::LoadTableText(TABLE, "table.csv"));
    engine::LocalizedText* localized = nullptr;
    engine::Text* text = MakeLabel("Skin_name_0", &localized);
    fixture.Frames(1);
    EXPECT_EQ(text->GetText(), "Green");

    Localization::SetCurrentLanguage("KOREAN");
    fixture.Frames(1);
    EXPECT_EQ(text->GetText(), "초록");

    // Hidden while the language changes: shows the new one as soon as it is shown.
    text->gameObject->SetActive(false);
    Localization::SetCurrentLanguage("GERMAN");
    // A hidden label keeps its old words; the catch-up happens inside SetActive, with no frame in
    // between.
    EXPECT_EQ(text->GetText(), "초록");
    text->gameObject->SetActive(true);
    EXPECT_EQ(text->GetText(), "Grün");

    localized->SetTerm("Skins_selectButton");
    EXPECT_EQ(text->GetText(), "Wählen");

    // A value in the text stays through a change of language, shown or hidden.
    ASSERT_TRUE(Localization::LoadTableText(
        std::string(HEADER) + "Game_stage,Stage {0},스테이지 {0}\n", "table.csv"));
    Localization::SetCurrentLanguage("ENGLISH");
    localized->SetTerm("Game_stage");
    localized->SetArgument("7");
    EXPECT_EQ(text->GetText(), "Stage 7");
    text->gameObject->SetActive(false);
    // Unlike a change of language, a new value is written at once even while the label is hidden,
    // and it is then used again for the KOREAN text.
    localized->SetArgument("8");
    EXPECT_EQ(text->GetText(), "Stage 8");
    Localization::SetCurrentLanguage("KOREAN");
    text->gameObject->SetActive(true);
    EXPECT_EQ(text->GetText(), "스테이지 8");

    // Destroyed labels are no longer told.
    engine::Destroy(text->gameObject);
    // Lets the destroy take effect before the next language change, which must not reach the
    // removed label.
    fixture.Frames(1);
    Localization::SetCurrentLanguage("FRENCH");
}

TEST_F(LocalizedTextFrames, WithoutATextItSaysSoOnce) {
    engine::GameObject* object = engine::GameObject::Create("Bare");
    LogCapture log;
    auto* localized = object->AddComponent<engine::LocalizedText>();
    localized->SetTerm("Skin_name_0");
    Localization::SetCurrentLanguage("KOREAN");
    fixture.Frames(2);
    // The term, the language change and the two frames each give the component a reason to look
    // for its Text, yet one line is expected in all.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Bare"), std::string::npos);
}

}  // namespace
