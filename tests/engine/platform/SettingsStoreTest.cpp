/*
 * Exercises the settings store through real files: values are set in memory, written by Save and
 * read back by a second Open. The format is one line per key, "key=i:number" or "key=s:text", with
 * backslash escapes. Hand-written files probe what the parser accepts and what it rejects, and
 * blocked saves check that the old file survives. The last test covers the shared main store,
 * which needs no file. Log captures are created after the setup they should not count, so their
 * line counts belong to the calls under test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

using testsupport::LogCapture;

using testsupport::ReadFile;
using testsupport::WriteFile;

// The order of directory_iterator is unspecified; sorting makes two listings comparable with ==.
std::vector<std::string> FolderListing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / engine::SETTINGS_FILE_NAME;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path file;
};

TEST_F(SettingsStoreTest, IntsAndStringsSurviveSaveAndReopen) {
    // The limits of int must survive, and the key "=i:7" imitates a separator and type, so it
    // reads back correctly only if its equals sign is escaped.
    const std::vector<std::pair<std::string, int>> ints = {
        {"UserLanguage", 3}, {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"=i:7", -1}};
    // These strings would break a plain line format: newlines, equals signs, backslashes, bytes
    // that are not UTF-8, and an empty key. The explicit lengths 7 and 11 keep the embedded NUL
    // bytes, which a plain C string would cut off.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"line\nbreak", "two\nlines\r\n"},
        {"k=v", "a=b=c"},
        {"quotes", "\"double\" 'single'"},
        {"back\\slash", "\\n is not a newline \\"},
        {"\xc3\xbc\xc3\xb1\xc3\xaf \xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x90\xb8 gr\xc3\xbcn"},
        {std::string("ctrl\x01\x7f\0", 7), std::string("tab\tnul\0end", 11)},
        {"not-utf8", "\xff\xfe\xc3 \xed\xa0\x80"},
        {"", ""},
        {"#comment", " leading and trailing spaces "},
    };
    {
        // The scope destroys this store before the file is opened again, so the values read below
        // can only come from disk.
        auto store = engine::SettingsStore::Open(file.string());
        for (const auto& [key, value] : ints)
            store->SetInt(key, value);
        for (const auto& [key, value] : strings)
            store->SetString(key, value);
        ASSERT_TRUE(store->Save());
    }
    // One line per key, nothing left over in the folder.
    const std::string text = ReadFile(file);
    // 5 ints and 9 strings must give exactly 14 newlines; a raw newline from a key or value would
    // raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), ints.size() + strings.size());
    EXPECT_EQ(FolderListing(folder), std::vector<std::string>{engine::SETTINGS_FILE_NAME});

    LogCapture log;
    const auto store = engine::SettingsStore::Open(file.string());
    // The fallbacks 42 and "?" are not among the stored values, so a lost key or one read as the
    // wrong type cannot pass.
    for (const auto& [key, value] : ints)
        EXPECT_EQ(store->GetInt(key, 42), value) << key;
    for (const auto& [key, value] : strings)
        EXPECT_EQ(store->GetString(key, "?"), value) << key;
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsStoreTest, KeysHoldOneValueOfEitherType) {
    auto store = engine::SettingsStore::Open(file.string());
    EXPECT_FALSE(store->HasKey("UserAudioToggle"));
    EXPECT_EQ(store->GetInt("UserAudioToggle", 1), 1);
    store->SetInt("UserAudioToggle", 0);
    EXPECT_TRUE(store->HasKey("UserAudioToggle"));
    // The stored 0 must win over the fallback 1: what counts is that the key is present, not that
    // its value is nonzero.
    EXPECT_EQ(store->GetInt("UserAudioToggle", 1), 0);
    // The other type reads as absent; a set of the other type replaces the value.
    EXPECT_EQ(store->GetString("UserAudioToggle", "none"), "none");
    store->SetString("UserAudioToggle", "on");
    EXPECT_EQ(store->GetInt("UserAudioToggle", 5), 5);
    EXPECT_EQ(store->GetString("UserAudioToggle"), "on");

    store->SetInt("UserSelectSkin", 4);
    store->DeleteKey("UserAudioToggle");
    // Deleting an absent key is allowed and leaves the other keys alone.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("UserAudioToggle"));
    ASSERT_TRUE(store->Save());

    const auto reopened = engine::SettingsStore::Open(file.string());
    EXPECT_FALSE(reopened->HasKey("UserAudioToggle"));
    EXPECT_EQ(reopened->GetInt("UserSelectSkin"), 4);
}

// These files are valid though Save would not lay them out this way: blank lines are skipped and
// the last newline is optional. In "\=x=i:1" the first equals sign belongs to the key, so the line
// sets "=x" and does not disturb "k".
TEST_F(SettingsStoreTest, HandEditedLayoutIsAccepted) {
    struct Case {
        const char* what;
        std::string content;
        int expected;  // value of "k", or -1 for no key
    };
    const Case cases[] = {
        {"empty file", "", -1},
        {"no final newline", "k=i:5", 5},
        {"blank lines", "\n\nk=i:6\n\n", 6},
        {"escaped equals in key", "\\=x=i:1\nk=i:7\n", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, c.content);
        LogCapture log;
        const auto store = engine::SettingsStore::Open(file.string());
        EXPECT_EQ(store->GetInt("k", -1), c.expected);
        EXPECT_TRUE(log.lines.empty());
        // Still being in place shows that the file was not treated as damaged, not even when
        // empty.
        EXPECT_TRUE(fs::exists(file));
    }
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    std::string junk;
    // 37 is odd, so i * 37 modulo 256 hits each byte value exactly once: the junk holds NUL,
    // newlines and invalid UTF-8.
    for (int i = 0; i < 256; ++i)
        junk += static_cast<char>(i * 37);
    // Each content has a single kind of damage, apart from the junk. 2147483648 is INT_MAX + 1,
    // the smallest positive overflow. The length 8 keeps the NUL byte inside the string.
    const std::pair<const char*, std::string> cases[] = {
        {"no equals sign", "good=i:1\nbroken\n"},
        {"unknown type", "k=f:1.5\n"},
        {"missing type", "k=5\n"},
        {"integer is text", "k=i:five\n"},
        {"integer with space", "k=i: 5\n"},
        {"integer too large", "k=i:2147483648\n"},
        {"empty integer", "k=i:\n"},
        {"unknown escape", "k=s:a\\qb\n"},
        {"short hex escape", "k=s:\\x4\n"},
        {"backslash at end", "k=s:abc\\\n"},
        {"raw control byte", std::string("k=s:a\0b\n", 8)},
        {"carriage return", "k=i:1\r\n"},
        {"not utf-8", "k=s:\xc3(\n"},
        {"repeated key", "k=i:1\nk=i:2\n"},
        {"binary junk", junk},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        WriteFile(file, content);
        // A ".bad" file from earlier damage must not block the move; the newer damaged file
        // replaces it.
        WriteFile(file.string() + ".bad", "an older damaged file");
        LogCapture log;
        auto store = engine::SettingsStore::Open(file.string());
        EXPECT_FALSE(store->HasKey("k"));
        // In the first case "good=i:1" is a valid line ahead of the broken one, yet it is dropped
        // too: a file loads whole or not at all.
        EXPECT_FALSE(store->HasKey("good"));
        // One message per damaged file, and it names the path.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
        EXPECT_FALSE(fs::exists(file));
        // The bytes are moved unchanged, so a user's settings can still be recovered by hand.
        EXPECT_EQ(ReadFile(file.string() + ".bad"), content);
        // The store works normally afterwards.
        store->SetInt("k", 9);
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(engine::SettingsStore::Open(file.string())->GetInt("k"), 9);
    }
}

TEST_F(SettingsStoreTest, FailedSaveReturnsFalseAndKeepsTheOldFile) {
    const std::string oldBytes = "UserLanguage=i:2\n";
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so folder and file are
        // passed in as arguments.
        void (*breakIt)(const fs::path& folder, const fs::path& file);
    };
    const Case cases[] = {
        {"target is a folder",
         [](const fs::path&, const fs::path& file) {
             // A file cannot be renamed over a folder, and the entry inside also keeps the folder
             // from being replaced as an empty one.
             fs::remove(file);
             fs::create_directory(file);
             WriteFile(file / "inside", "x");
         }},
        {"temporary file blocked",
         [](const fs::path&, const fs::path& file) {
             // A folder under the temporary name keeps Save from opening its temporary file there.
             fs::create_directory(file.string() + ".tmp");
         }},
        {"folder removed", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case ends by removing the folder, so each one builds it again.
        fs::create_directories(folder);
        WriteFile(file, oldBytes);
        auto store = engine::SettingsStore::Open(file.string());
        store->SetInt("UserLanguage", 7);
        c.breakIt(folder, file);
        // Taken after the damage and before Save, so the comparison below shows only what Save
        // itself did. A removed folder counts as empty.
        const std::vector<std::string> before =
            fs::exists(folder) ? FolderListing(folder) : std::vector<std::string>{};

        LogCapture log;
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(log.lines.size(), 1u);
        // A failed save does not roll back memory: the new value 7 stays readable while the file
        // still says 2.
        EXPECT_EQ(store->GetInt("UserLanguage"), 7);
        // Whatever was there stays exactly as it was, and no temporary file is left.
        if (fs::exists(folder)) {
            EXPECT_EQ(FolderListing(folder), before);
        }
        // Which check applies depends on the case: the old bytes are there when the temporary file
        // was blocked, the inner file when the target became a folder, and neither when the folder
        // was removed.
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(ReadFile(file), oldBytes);
        }
        if (fs::is_directory(file)) {
            EXPECT_EQ(ReadFile(file / "inside"), "x");
        }
        fs::remove_all(folder);
    }
}

TEST(SettingsStoreMain, IsInMemoryUntilTheAppSetsOne) {
    // Clears any main store left by earlier code, so the next Main() supplies the fallback.
    engine::SettingsStore::SetMain(nullptr);
    engine::SettingsStore& fallback = engine::SettingsStore::Main();
    EXPECT_TRUE(fallback.FilePath().empty());
    fallback.SetInt("UserVibrationToggle", 0);
    // With an empty path there is nothing to write, and Save still reports success, so callers
    // need no special case.
    EXPECT_TRUE(fallback.Save());
    EXPECT_EQ(engine::SettingsStore::Main().GetInt("UserVibrationToggle", 1), 0);

    auto own = engine::SettingsStore::InMemory();
    // The raw pointer is taken before the move, which leaves own empty.
    engine::SettingsStore* expected = own.get();
    engine::SettingsStore::SetMain(std::move(own));
    EXPECT_EQ(&engine::SettingsStore::Main(), expected);
    engine::SettingsStore::SetMain(nullptr);
    // After the reset the fallback starts empty: the 0 stored in the earlier one is gone.
    EXPECT_FALSE(engine::SettingsStore::Main().HasKey("UserVibrationToggle"));
}

}  // namespace
