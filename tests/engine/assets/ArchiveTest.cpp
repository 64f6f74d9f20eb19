/*
 * Checks writing and reading of zip-format asset archives, on real files in a temporary folder.
 * Most tests build a pack with ArchiveWriter, reopen it with Archive::Open and compare names,
 * contents and the number of log lines. For damage, the finished file is read into a string,
 * changed at known zip header offsets, written under a new name and opened again. The expected
 * split is that a broken container yields no archive, while a broken entry fails only when it is
 * loaded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveWriter.h"
#include "engine/core/Log.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

using testsupport::LogCapture;

using testsupport::ReadFile;
using testsupport::WriteFile;

// Overwrites a 32-bit field of an entry (the first by default) in both its local header and its
// central directory record, the way a damaged or hostile archive would carry it.
enum class Field { Checksum, CompressedSize, Size };
// Works on a copy and returns it, so calls can be chained to patch several entries. Headers are
// found by scanning for their marks, so the entry data must not contain those bytes. Local headers
// and central records are paired by position, which needs both in the same order.
std::string PatchEntry(std::string zip, Field field, std::uint32_t value, int entry = 0) {
    // Both tables are indexed by Field, so their order must follow the enum. The central record
    // holds the same three values two bytes further on, because it has an extra version field near
    // its start: the checksum is at 14 locally and at 16 centrally.
    const std::size_t localOffset[] = {14, 18, 22};
    const std::size_t centralOffset[] = {16, 20, 24};
    // Returns the offset of the mark belonging to the wanted entry, counted from 0. Each further
    // search starts 4 bytes on, past the mark just found, or it would find the same one again.
    auto nth = [&](const char* mark) {
        std::size_t at = zip.find(std::string(mark, 4));
        for (int i = 0; i < entry && at != std::string::npos; ++i)
            at = zip.find(std::string(mark, 4), at + 4);
        EXPECT_NE(at, std::string::npos) << "entry " << entry;
        return at;
    };
    const std::size_t local = nth("PK\x03\x04");
    const std::size_t central = nth("PK\x01\x02");
    // Both copies are changed so that they still agree. A reader that compares them would
    // otherwise stop at the mismatch, not at the bad value under test.
    for (const std::size_t at : {local + localOffset[static_cast<int>(field)],
                                 central + centralOffset[static_cast<int>(field)]}) {
        // Zip fields are little-endian, so the lowest byte goes first: 0x7FFFFFFF is stored as FF
        // FF FF 7F.
        for (int i = 0; i < 4; ++i)
            zip[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return zip;
}

// Little-endian field of `size` bytes.
std::uint32_t ReadField(const std::string& bytes, std::size_t at, int size = 4) {
    // Reads from the last byte down, so the byte at the lowest address ends up lowest: 06 00 with
    // size 2 gives 6. The cast to unsigned char matters for bytes from 0x80 up, which a signed
    // char would extend with ones over the bytes already read. Sizes above 4 do not fit the
    // result.
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Gives each test its own folder, so fixed file names such as "pack" cannot clash between tests,
// even when they run in parallel.
class ArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable string. After the call, pattern holds the real path.
        std::string pattern = (fs::temp_directory_path() / "archive-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes an archive whose entries hold their own names as text.
    fs::path MakeArchive(const std::vector<std::string>& names, const std::string& file = "pack") {
        // Since an entry's text is its own name, a test can tell from the loaded text which entry
        // a lookup chose. A second call with the same file name replaces the first pack.
        engine::ArchiveWriter writer;
        for (const std::string& name : names)
            writer.AddText(name, name);
        const fs::path path = folder / file;
        EXPECT_TRUE(writer.Write(path.string()));
        return path;
    }

    fs::path folder;
};

TEST_F(ArchiveTest, WrittenArchiveReadsBackInNameOrder) {
    // The length is given because the data starts with a zero byte, which would end a plain C
    // string at once. It also contains the mark of a local header, so a reader that searched for
    // marks would be misled.
    std::string binary("\x00\xff\x01PK\x03\x04", 7);
    std::string big;
    // Steps of 7 visit all 26 letters before repeating, since 7 and 26 share no factor: a, h, o,
    // v, c and so on.
    for (int i = 0; i < 100000; ++i)
        big += static_cast<char>('a' + i * 7 % 26);
    // This list must stay sorted by unsigned byte value, because it doubles as the expected entry
    // order. That puts the name starting with byte C3 last, after the ASCII ones.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"01_start.json", "{\"n\": 1}"},
        {"10_start.json", "{\"n\": 10}"},
        {"big.txt", big},
        {"empty", ""},
        {"image.png", binary},
        {"sub/nested.json", "[]"},
        {"\xc3\xa9t\xc3\xa9.txt", "summer"}};

    engine::ArchiveWriter writer;
    // Entries are added in reverse, so the sorted order found below cannot simply be the order of
    // adding.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
        writer.Add(it->first, std::vector<std::uint8_t>(it->second.begin(), it->second.end()));
    }
    const fs::path path = folder / "respack" / "data";
    fs::create_directories(path.parent_path());
    LogCapture log;
    ASSERT_TRUE(writer.Write(path.string()));
    // Nothing but the archive is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()),
              1);

    const auto archive = engine::Archive::Open(path.string());
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->Path(), path.string());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : expected)
        names.push_back(name);
    EXPECT_EQ(archive->EntryNames(), names);
    for (const auto& [name, bytes] : expected) {
        EXPECT_EQ(archive->LoadText(name), bytes) << name;
        const auto raw = archive->LoadBytes(name);
        ASSERT_TRUE(raw) << name;
        EXPECT_EQ(std::string(raw->begin(), raw->end()), bytes) << name;
    }
    EXPECT_TRUE(log.lines.empty());

    // Rewriting over an existing archive replaces it whole.
    engine::ArchiveWriter second;
    second.AddText("only", "x");
    ASSERT_TRUE(second.Write(path.string()));
    // Only the new entry may remain; any name from the first pack would show that the old contents
    // were merged or left behind.
    EXPECT_EQ(engine::Archive::Open(path.string())->EntryNames(), std::vector<std::string>{"only"});
}

TEST_F(ArchiveTest, AssetNamesMatchWithOrWithoutExtension) {
    const auto archive = engine::Archive::Open(
        MakeArchive({"FrogSkin_0.json", "FrogSkin_0b.json", "blue", "blue.png", "a.b.json",
                     "other/deep.txt", "sub/deep.json", "sub/FrogSkin_0.txt"})
            .string());
    ASSERT_NE(archive, nullptr);
    struct Case {
        std::string asset;
        std::optional<std::string> entry;
    };
    // Each row pairs an asked name with the entry that should answer, or nullopt. Only one
    // extension may be left out: "a.b" finds "a.b.json", but "a" does not. A bare name can reach
    // into folders, and a folder's own name is no match.
    const Case cases[] = {
        {"FrogSkin_0", "FrogSkin_0.json"},  // a top-level match beats one in a folder
        {"FrogSkin_0.json", "FrogSkin_0.json"},
        {"blue", "blue"},  // the bare name sorts first
        {"blue.png", "blue.png"},
        {"a.b", "a.b.json"},
        {"deep", "other/deep.txt"},  // no top-level match: first by last component
        {"sub/deep", "sub/deep.json"},
        {"a", std::nullopt},  // two extensions
        {"FrogSkin", std::nullopt},
        {"json", std::nullopt},
        {"sub", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("asset '" + c.asset + "'");
        EXPECT_EQ(archive->FindEntry(c.asset), c.entry);
        EXPECT_EQ(archive->Has(c.asset), c.entry.has_value());
        // Capturing starts after FindEntry and Has, so the count covers LoadText alone: silent on
        // success, one line when nothing matches.
        LogCapture log;
        EXPECT_EQ(archive->LoadText(c.asset), c.entry);  // each entry holds its own name
        EXPECT_EQ(log.lines.size(), c.entry ? 0u : 1u);
    }
}

TEST_F(ArchiveTest, LoadAllTextReadsEveryEntryWithTheExtensionInOrder) {
    const auto archive = engine::Archive::Open(
        MakeArchive({"b.json", "a.json", "c.txt", "x/d.json", "json"}).string());
    ASSERT_NE(archive, nullptr);
    using Texts = std::vector<std::pair<std::string, std::string>>;
    // The entry named "json" has no dot and so does not match ".json", while one inside a folder
    // does. No match gives an empty list, not an error.
    EXPECT_EQ(archive->LoadAllText(".json"),
              (Texts{{"a.json", "a.json"}, {"b.json", "b.json"}, {"x/d.json", "x/d.json"}}));
    EXPECT_EQ(archive->LoadAllText(".wav"), Texts{});
}

TEST_F(ArchiveTest, BrokenFilesAreRefusedWithOneLine) {
    const std::string zip = ReadFile(MakeArchive({"a.json", "b.json"}, "good"));
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // nullopt: no file at all
    };
    // An end record without a comment is 22 bytes long. Cutting 10 bytes leaves 12 of them, and
    // the last case overwrites all 22, so the entries are whole but the record that leads to them
    // is gone.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"text", "this is not a zip archive\n"},
        {"cut-in-half", zip.substr(0, zip.size() / 2)},
        {"cut-in-end-record", zip.substr(0, zip.size() - 10)},
        {"end-record-only-damaged", zip.substr(0, zip.size() - 22) + std::string(22, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = folder / c.what;
        if (c.bytes) WriteFile(path, *c.bytes);
        LogCapture log;
        EXPECT_EQ(engine::Archive::Open(path.string()), nullptr);
        // One line per failed open, naming the path, is the contract; ASSERT guards the index on
        // the next line.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path.string()), std::string::npos) << log.lines[0];
    }
    LogCapture log;
    EXPECT_EQ(engine::Archive::Open(folder.string()), nullptr);  // a folder
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ArchiveTest, DamagedEntryFailsAloneWithOneLine) {
    // A long, compressible entry first, so its data sits at a known place with room to damage.
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "row " + std::to_string(i) + "\n";
    engine::ArchiveWriter writer;
    writer.AddText("a.json", text);
    writer.AddText("b.json", "fine");
    const fs::path good = folder / "good";
    ASSERT_TRUE(writer.Write(good.string()));
    const std::string zip = ReadFile(good);
    // "a.json" sorts first, so its local header starts at offset 0 and the zip field offsets can
    // be used directly as file positions.
    const std::uint32_t compressed = ReadField(zip, 18);

    std::string flipped = zip;
    // A local header has 30 fixed bytes, then the name and an extra field, whose lengths are at 26
    // and 28. For "a.json" the data starts at 36 plus the extra length.
    const std::size_t dataStart = 30 + ReadField(zip, 26, 2) + ReadField(zip, 28, 2);
    // XOR with a nonzero value always changes the byte, whatever it was. The middle of the data is
    // well away from the headers, so only the contents are damaged.
    flipped[dataStart + compressed / 2] ^= 0x55;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case spoils one thing about the first entry and leaves "b.json" alone. Flipping the
    // lowest bit of the stored checksum guarantees a mismatch with intact data.
    const Case cases[] = {
        {"checksum", PatchEntry(zip, Field::Checksum, ReadField(zip, 14) ^ 1)},
        {"data-byte", flipped},
        {"data-cut-short", PatchEntry(zip, Field::CompressedSize, compressed / 2)},
        {"size-beyond-limit", PatchEntry(zip, Field::Size, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = folder / c.what;
        WriteFile(path, c.bytes);
        LogCapture log;
        const auto archive = engine::Archive::Open(path.string());
        // Opening must succeed in all four cases, and Has still finds the entry: the damage comes
        // to light only on loading.
        ASSERT_NE(archive, nullptr);
        EXPECT_TRUE(archive->Has("a"));
        EXPECT_EQ(archive->LoadText("a"), std::nullopt);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("'a.json'"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(path.string()), std::string::npos) << log.lines[0];
        // The rest of the archive stays usable, and a bulk load skips only the damaged entry.
        EXPECT_EQ(archive->LoadText("b"), "fine");
        using Texts = std::vector<std::pair<std::string, std::string>>;
        EXPECT_EQ(archive->LoadAllText(".json"), (Texts{{"b.json", "fine"}}));
        // The second line comes from the bulk load meeting the damaged entry again. The failure is
        // reported on each attempt, and loading "b" adds nothing.
        EXPECT_EQ(log.lines.size(), 2u);
    }
}

TEST_F(ArchiveTest, AnArchiveClaimingMoreThanItsCapInAllIsRefused) {
    // Entries that each claim 60 MB, under the cap of one entry; what counts is their sum.
    constexpr std::uint32_t CLAIM = 60u << 20;
    // If the entry cap were ever set below the claim, entries could be refused for their own size
    // and the sum would go untested, so the build stops here instead.
    static_assert(CLAIM <= engine::Archive::MAX_ENTRY_BYTES);
    const std::string zip = ReadFile(MakeArchive({"a", "b", "c", "d", "e"}));
    // Four claims make 251658240 bytes, just under the cap of 268435456; five make 314572800, over
    // it. The real contents are one byte each, so the refusal rests on the claimed sizes alone.
    for (const int claiming : {4, 5}) {
        SCOPED_TRACE(claiming);
        std::string patched = zip;
        for (int entry = 0; entry < claiming; ++entry)
            patched = PatchEntry(patched, Field::Size, CLAIM, entry);
        const fs::path path = folder / ("claims" + std::to_string(claiming));
        WriteFile(path, patched);
        LogCapture log;
        const auto archive = engine::Archive::Open(path.string());
        // The braces widen the claim to 64 bits before multiplying, so the product cannot wrap
        // even if the claim or the count is raised.
        const bool overCap = std::uint64_t{CLAIM} * claiming > engine::Archive::MAX_ARCHIVE_BYTES;
        EXPECT_EQ(archive == nullptr, overCap);
        if (overCap) {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find("archive '" + path.string() + "' cannot be opened"),
                      std::string::npos)
                << log.lines[0];
            EXPECT_NE(log.lines[0].find("more than the 268435456 bytes"), std::string::npos)
                << log.lines[0];
        } else {
            EXPECT_TRUE(log.lines.empty()) << log.Joined();
        }
    }
}

TEST_F(ArchiveTest, WriterRefusesUnsafeNamesAndKeepsTheOldFile) {
    const fs::path path = MakeArchive({"kept"});
    const std::string before = ReadFile(path);
    // "dup" is a valid name, refused only because it was already added above. The others are
    // refused for their own form, with ".." rejected as a whole path component.
    for (const std::string name : {"", "/abs", "../up", "a/../b", "a/..", "dir/", "dup"}) {
        SCOPED_TRACE("name '" + name + "'");
        engine::ArchiveWriter writer;
        writer.AddText("dup", "1");
        writer.AddText(name, "2");
        // Capturing begins after the entries are added, so the single expected line must come from
        // Write, which is also where the refusal is returned.
        LogCapture log;
        EXPECT_FALSE(writer.Write(path.string()));
        EXPECT_EQ(log.lines.size(), 1u);
        // Comparing the whole file shows that a refused write leaves the earlier archive byte for
        // byte as it was.
        EXPECT_EQ(ReadFile(path), before);
    }
    // Dots inside a name are fine.
    engine::ArchiveWriter writer;
    writer.AddText("a..b/..c", "ok");
    EXPECT_TRUE(writer.Write(path.string()));
}

TEST_F(ArchiveTest, EmptyArchiveOpensWithNoEntries) {
    const fs::path path = folder / "none";
    // A writer with no entries still produces a valid file. This differs from the zero-byte file
    // in the broken cases, which must not open.
    ASSERT_TRUE(engine::ArchiveWriter().Write(path.string()));
    const auto archive = engine::Archive::Open(path.string());
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->EntryNames().empty());
}

}  // namespace
