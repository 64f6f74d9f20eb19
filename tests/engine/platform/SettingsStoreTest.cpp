/*
 * Exercises the settings store against real files in a temporary folder: what it writes, what it
 * accepts back and what it does when the disk or the content lets it down. Most tests open a store
 * on the fixture's file, change or break something, then compare the returned values, the log
 * lines and the folder listing. Two kinds of bad start are kept apart: a file with damaged content
 * is moved aside and replaced, while one that cannot be read is left untouched and blocks saving.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/FileFaults.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

using testsupport::FileFaults;
using testsupport::LogCapture;
using Call = FileFaults::Call;

using testsupport::ReadFile;
using testsupport::WriteFile;

// Directory iteration has no fixed order, so the names are sorted to let two listings be compared
// directly.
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
    // The key =i:7 imitates the separator and type mark of a line, so it comes back only if the
    // equals sign in a key is escaped on saving.
    const std::vector<std::pair<std::string, int>> ints = {
        {"UserLanguage", 3}, {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"=i:7", -1}};
    // The two strings with a zero byte are given explicit lengths, 7 and 11, because a plain
    // literal would end at that byte. The values that are not UTF-8 must be escaped in the file,
    // since a raw invalid byte makes Open refuse it.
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
        auto store = engine::SettingsStore::Open(file.string());
        for (const auto& [key, value] : ints)
            store->SetInt(key, value);
        for (const auto& [key, value] : strings)
            store->SetString(key, value);
        ASSERT_TRUE(store->Save());
    }
    // One line per key, nothing left over in the folder.
    const std::string text = ReadFile(file);
    // Five ints and nine strings must give 14 newlines, so the line breaks inside keys and values
    // may not reach the file as real ones.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), ints.size() + strings.size());
    // This was the first save, so there is no earlier file to keep as a backup either.
    EXPECT_EQ(FolderListing(folder), std::vector<std::string>{engine::SETTINGS_FILE_NAME});

    LogCapture log;
    const auto store = engine::SettingsStore::Open(file.string());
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
    EXPECT_EQ(store->GetInt("UserAudioToggle", 1), 0);
    // The other type reads as absent; a set of the other type replaces the value.
    EXPECT_EQ(store->GetString("UserAudioToggle", "none"), "none");
    // A key has a single slot: after this the int 0 is gone, and GetInt falls back to its default
    // of 5.
    store->SetString("UserAudioToggle", "on");
    EXPECT_EQ(store->GetInt("UserAudioToggle", 5), 5);
    EXPECT_EQ(store->GetString("UserAudioToggle"), "on");

    store->SetInt("UserSelectSkin", 4);
    store->DeleteKey("UserAudioToggle");
    // Deleting an unknown key must do nothing, and the Save below must still succeed.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("UserAudioToggle"));
    ASSERT_TRUE(store->Save());

    const auto reopened = engine::SettingsStore::Open(file.string());
    EXPECT_FALSE(reopened->HasKey("UserAudioToggle"));
    EXPECT_EQ(reopened->GetInt("UserSelectSkin"), 4);
}

TEST_F(SettingsStoreTest, HandEditedLayoutIsAccepted) {
    struct Case {
        const char* what;
        std::string content;
        int expected;  // value of "k", or -1 for no key
    };
    // In the last case the first equals sign is escaped and belongs to the key, so the line splits
    // at the second one and the reader carries on to k.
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
        // An accepted file stays under its own name; only a refused one is moved.
        EXPECT_TRUE(fs::exists(file));
    }
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    // 37 is odd, so its 256 multiples, cut down to one byte, hit each byte value exactly once. The
    // junk thus includes zero, newline and bytes that are not valid UTF-8.
    std::string junk;
    for (int i = 0; i < 256; ++i)
        junk += static_cast<char>(i * 37);
    struct Case {
        const char* what;
        std::string content;
        std::uintmax_t sparseSize = 0;  // the file grown to this size without data
    };
    // One bad line condemns the whole file: in the first case good=i:1 is well formed, yet the key
    // good must be absent afterwards. The integer 2147483648 is one more than INT_MAX.
    const Case cases[] = {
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
        // Refused by its size, unread: a 3 GB file would otherwise be loaded whole.
        {"3 GB", "k=i:1\n", std::uintmax_t{3} << 30},
        {"one byte over the cap", "k=i:1\n", engine::MAX_SETTINGS_BYTES + 1},
    };
    // The name carries a date and time ending in Z, plus a number such as -1 when that name is
    // already in use.
    const std::regex asideName(R"(settings\.txt\.bad-\d{8}T\d{6}Z(-\d+)?)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is rebuilt for each case, because a moved file or backup from an earlier case
        // would spoil the count of names and could be picked up as a good copy.
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteFile(file, c.content);
        // Growing the file this way leaves a hole instead of writing data, so the 3 GB case needs
        // hardly any disk space where the file system supports sparse files.
        if (c.sparseSize != 0) fs::resize_file(file, c.sparseSize);
        LogCapture log;
        auto store = engine::SettingsStore::Open(file.string());
        EXPECT_FALSE(store->HasKey("k"));
        EXPECT_FALSE(store->HasKey("good"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
        const std::vector<std::string> names = FolderListing(folder);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(std::regex_match(names[0], asideName)) << names[0];
        EXPECT_EQ(fs::file_size(folder / names[0]), c.sparseSize ? c.sparseSize : c.content.size());
        // The grown files are checked by size only, since comparing their content would mean
        // loading 3 GB here.
        if (c.sparseSize == 0) {
            EXPECT_EQ(ReadFile(folder / names[0]), c.content);
        }
        // The store works normally afterwards.
        store->SetInt("k", 9);
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(engine::SettingsStore::Open(file.string())->GetInt("k"), 9);
    }
}

TEST_F(SettingsStoreTest, EveryDamagedFileIsKeptUnderANameOfItsOwn) {
    // Three damaged files within one second: three copies, none replacing another.
    for (const char* content : {"one\n", "two\n", "three\n"}) {
        WriteFile(file, content);
        LogCapture log;
        // The returned store is dropped at once: Open itself moves the damaged file, with no Save
        // needed.
        engine::SettingsStore::Open(file.string());
    }
    std::vector<std::string> kept;
    for (const std::string& name : FolderListing(folder))
        kept.push_back(ReadFile(folder / name));
    std::sort(kept.begin(), kept.end());
    // The contents are compared in sorted order, so the test does not depend on which copy
    // received which suffix.
    EXPECT_EQ(kept, (std::vector<std::string>{"one\n", "three\n", "two\n"}));
}

TEST_F(SettingsStoreTest, DamagedFileGivesWayToItsNewestGoodCopy) {
    auto store = engine::SettingsStore::Open(file.string());
    store->SetInt("UserLanguage", 1);
    ASSERT_TRUE(store->Save());
    // The second save is what creates the backup: it keeps the file holding 1 as .bak before 2
    // takes its place.
    store->SetInt("UserLanguage", 2);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(ReadFile(file.string() + ".bak"), "UserLanguage=i:1\n") << "the save before";

    // Older copies beside it: one that parses (moved aside by an older game that took a read
    // error for damage) and a newer one that does not.
    const auto now = fs::last_write_time(file.string() + ".bak");
    WriteFile(file.string() + ".bad-20200101T000000Z", "UserLanguage=i:0\n");
    // The write time is set by hand to make this copy an hour older than the backup. The damaged
    // copy written next is the more recent, so the search has to pass over it, take .bak with
    // value 1 and leave this one with 0.
    fs::last_write_time(file.string() + ".bad-20200101T000000Z", now - std::chrono::hours(1));
    WriteFile(file.string() + ".bad-20200101T000001Z", "damaged\n");
    WriteFile(file, "UserLanguage=i:\xff\n");
    {
        LogCapture log;
        EXPECT_EQ(engine::SettingsStore::Open(file.string())->GetInt("UserLanguage"), 1)
            << "the newest that parses";
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("restored the settings from '" + file.string() + ".bak'"),
                  std::string::npos)
            << log.lines[0];
    }
    // Without the backup, the older good copy still beats starting empty.
    fs::remove(file.string() + ".bak");
    WriteFile(file, "damaged again\n");
    LogCapture log;
    // The default of -1 tells a restored 0 apart from a store that started empty.
    EXPECT_EQ(engine::SettingsStore::Open(file.string())->GetInt("UserLanguage", -1), 0);
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    const std::string good = "UserLanguage=i:4\n";
    struct Case {
        const char* what;
        // Each case holds a factory, not a fault, so that the failure starts just before its own
        // Open and not while the table is being built.
        std::function<std::unique_ptr<FileFaults>()> fault;
        std::function<void(const fs::path&)> make;  // the file, when it is not a good one
    };
    auto failing = [](Call call, int error) {
        return [call, error] { return std::make_unique<FileFaults>(call, error); };
    };
    const Case cases[] = {
        {"open: permission denied", failing(Call::Open, EACCES), nullptr},
        {"open: too many open files", failing(Call::Open, EMFILE), nullptr},
        {"open: interrupted", failing(Call::Open, EINTR), nullptr},
        {"fstat fails", failing(Call::Inspect, EIO), nullptr},
        {"read: input/output error", failing(Call::Read, EIO), nullptr},
        {"a named pipe", nullptr,
         [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
        {"a folder", nullptr, [](const fs::path& at) { fs::create_directory(at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.make) {
            c.make(file);
        } else {
            WriteFile(file, good);
        }
        const std::vector<std::string> before = FolderListing(folder);
        std::unique_ptr<FileFaults> fault = c.fault ? c.fault() : nullptr;
        LogCapture log;
        auto store = engine::SettingsStore::Open(file.string());  // must not hang on the pipe
        // The fault ends before the saves below, so their refusal must come from the store
        // remembering that its load failed. Writing now would succeed and destroy settings that
        // were merely unreadable for a moment.
        fault.reset();
        EXPECT_FALSE(store->HasKey("UserLanguage"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("settings '" + file.string() + "' cannot be read"),
                  std::string::npos)
            << log.lines[0];
        // The next saves (each choice, then quitting) leave it alone, saying so once.
        store->SetInt("UserLanguage", 9);
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->Save());
        // One line comes from Open and one from the first Save; the second Save adds none.
        EXPECT_EQ(log.lines.size(), 2u) << log.Joined();
        EXPECT_EQ(FolderListing(folder), before);
        // Only a regular file can be compared by content: reading the pipe would block with no
        // writer, and a folder has no bytes to read.
        if (!c.make) {
            EXPECT_EQ(ReadFile(file), good);
        }
    }
    // A failure that passes: the retry reads the file.
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteFile(file, good);
    // This fault is limited to one read, unlike those in the table, which last until they are
    // reset. Open must return the real value 4 and log nothing.
    FileFaults once(Call::Read, EIO, 1);
    LogCapture log;
    EXPECT_EQ(engine::SettingsStore::Open(file.string())->GetInt("UserLanguage"), 4);
    EXPECT_TRUE(log.lines.empty()) << log.Joined();
}

TEST_F(SettingsStoreTest, FailedSaveReturnsFalseAndKeepsTheOldFile) {
    const std::string oldBytes = "UserLanguage=i:2\n";
    struct Case {
        const char* what;
        // Runs after the store has opened the file, and is null for the cases that rely on an
        // injected error alone.
        void (*breakIt)(const fs::path& folder, const fs::path& file);
        Call call;
        int error;  // 0: nothing injected
    };
    const Case cases[] = {
        {"target is a folder",
         [](const fs::path&, const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
             WriteFile(file / "inside", "x");
         },
         Call::Open, 0},
        {"folder removed", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); },
         Call::Open, 0},
        {"temporary file cannot be made", nullptr, Call::Open, EDQUOT},
        {"disk full", nullptr, Call::Write, ENOSPC},
        {"flush fails", nullptr, Call::Flush, EIO},
        {"rename fails", nullptr, Call::Rename, EXDEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(folder);
        WriteFile(file, oldBytes);
        // The store opens a good file before anything is broken. A failed load would also make
        // Save return false, and the test would then pass for the wrong reason.
        auto store = engine::SettingsStore::Open(file.string());
        store->SetInt("UserLanguage", 7);
        if (c.breakIt) c.breakIt(folder, file);
        // Taken after the break, so the listing describes what Save finds and a leftover temporary
        // file would show as a difference.
        const std::vector<std::string> before =
            fs::exists(folder) ? FolderListing(folder) : std::vector<std::string>{};

        LogCapture log;
        {
            // The fault covers the Save alone; the checks that follow list the folder and read
            // files with working calls.
            const FileFaults fault(c.call, c.error);
            EXPECT_FALSE(store->Save());
        }
        EXPECT_EQ(log.lines.size(), 1u);
        // The new value stays in memory after the failure, so the change is not lost to the
        // running game.
        EXPECT_EQ(store->GetInt("UserLanguage"), 7);
        // Whatever was there stays exactly as it was, and no temporary file is left.
        if (fs::exists(folder)) {
            EXPECT_EQ(FolderListing(folder), before);
        }
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(ReadFile(file), oldBytes);
        }
        if (fs::is_directory(file)) {
            EXPECT_EQ(ReadFile(file / "inside"), "x");
        }
        // The first case leaves a folder in place of the settings file, and the next WriteFile
        // could not write there.
        fs::remove_all(folder);
    }
}

TEST(SettingsStoreMain, IsInMemoryUntilTheAppSetsOne) {
    // The main store is shared by the whole process, so the test first clears whatever was set
    // before it.
    engine::SettingsStore::SetMain(nullptr);
    engine::SettingsStore& fallback = engine::SettingsStore::Main();
    EXPECT_TRUE(fallback.FilePath().empty());
    fallback.SetInt("UserVibrationToggle", 0);
    // With no file path there is nothing to write, and Save still reports success, so callers need
    // no special case.
    EXPECT_TRUE(fallback.Save());
    EXPECT_EQ(engine::SettingsStore::Main().GetInt("UserVibrationToggle", 1), 0);

    auto own = engine::SettingsStore::InMemory();
    // The address is taken before the move, because own is null afterwards.
    engine::SettingsStore* expected = own.get();
    engine::SettingsStore::SetMain(std::move(own));
    EXPECT_EQ(&engine::SettingsStore::Main(), expected);
    engine::SettingsStore::SetMain(nullptr);
    // The key set on the first fallback is gone: after a real main store has been installed and
    // removed, Main starts again from an empty one.
    EXPECT_FALSE(engine::SettingsStore::Main().HasKey("UserVibrationToggle"));
}

}  // namespace
