// The save store's own promises: first runs, the first-run skin, damaged files (moved aside,
// never deleted), and writes that fail (the old file stays as it was).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/assets/ArchiveWriter.h"
#include "engine/core/Log.h"
#include "game/data/PlayerDataFormat.h"
#include "game/data/PlayerDataStore.h"
#include "interop/TempFolder.h"
#include "tests/support/FileFaults.h"
#include "tests/support/LogCapture.h"

namespace {

// A missing file reads as no bytes, the same as an empty one, so tests that care about the
// difference check that the file exists separately.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the bytes are
// there for the next call that opens the file. Existing contents are replaced.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

using testsupport::FileFaults;
using testsupport::LogCapture;
using Call = FileFaults::Call;

// Compared as a whole, the sorted list shows a leftover temporary file or backup as well as a
// missing save.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The trail flag is true on purpose: the built-in skin zero used as a fallback has it false, so a
// test can tell the two apart.
const SkinData AUTHORED{0, std::string("FrogSkin_0"), true};

// The source holds a reference to the caller's pointer, so that variable must outlive each use of
// the source. Handing out the same pointer lets tests check that the loader passes on this very
// object and not an equal one.
FirstRunSkinSource Authored(std::shared_ptr<const SkinData>& skin) {
    skin = std::make_shared<const SkinData>(AUTHORED);
    return [&skin] { return skin; };
}

// The middle skin has no name at all, which must survive the round trip as absent and not as an
// empty string. The indices have gaps, so they cannot be confused with positions in the list.
PlayerData Sample() {
    return {
        14, 2300, {{0, "FrogSkin_0", false}, {6, std::nullopt, true}, {11, "FrogSkin_11", false}}};
}

TEST(SaveStore, FirstRunWithoutAFile) {
    TempFolder folder;
    const std::string path = SavePath(folder.path);
    EXPECT_EQ(path, folder.path + "/playerData.save");
    std::shared_ptr<const SkinData> skin;
    LogCapture log;
    // No save and no copy of one exist in the new folder, so the loader has to ask the source for
    // its skin.
    const LoadedPlayerData loaded = LoadPlayerData(path, Authored(skin));
    EXPECT_FALSE(loaded.fromFile);
    EXPECT_EQ(loaded.currStage, 1);
    EXPECT_EQ(loaded.currCoin, 0);
    ASSERT_EQ(loaded.currSkinData.size(), 1u);
    // Compares pointers, not contents.
    EXPECT_EQ(loaded.currSkinData[0], skin) << "the authored asset itself, not a copy";
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written before a save point";
}

TEST(SaveStore, SavedProgressLoadsBackInOrderAsCopies) {
    TempFolder folder;
    const std::string path = SavePath(folder.path);
    SkinDataList owned;
    for (const TempSkinData& record : Sample().currSkinData) {
        owned.push_back(std::make_shared<const SkinData>(
            SkinData{record.skinIdx, record.skinName, record.hasCustomTrail}));
    }
    // Coins come first and stage second here, the reverse of the order in PlayerData. Both are
    // integers, so swapping them would compile; the comparison with Sample() catches it.
    const PlayerData saved = CreateSavingObject(2300, 14, owned);
    EXPECT_EQ(saved, Sample());
    ASSERT_TRUE(SavePlayerData(path, saved));

    bool asked = false;
    // Records whether the loader calls the source at all. The null it returns would also leave no
    // usable first-run skin if it were called.
    const LoadedPlayerData loaded = LoadPlayerData(path, [&] {
        asked = true;
        return nullptr;
    });
    EXPECT_FALSE(asked) << "the first-run skin is only loaded without a save";
    EXPECT_TRUE(loaded.fromFile);
    EXPECT_EQ(loaded.currStage, 14);
    EXPECT_EQ(loaded.currCoin, 2300);
    // Stops the test on a wrong count, because the loop below indexes both lists up to the size of
    // the first.
    ASSERT_EQ(loaded.currSkinData.size(), owned.size());
    for (std::size_t i = 0; i < owned.size(); ++i) {
        EXPECT_EQ(*loaded.currSkinData[i], *owned[i]) << i;
        // The line above compares the skins by value; this one compares the pointers, which must
        // differ.
        EXPECT_NE(loaded.currSkinData[i], owned[i]) << "loaded skins are new copies";
    }
    EXPECT_EQ(ConvertSkinDataToTempSkinData(loaded.currSkinData), Sample().currSkinData);
}

TEST(SaveStore, FirstRunSkinComesFromTheDataArchive) {
    TempFolder folder;
    // The archive's folder is made first, since the writer is then asked to put a file named data
    // in it.
    std::filesystem::create_directories(folder / "respack");
    engine::ArchiveWriter writer;
    // Two skins are stored, so the loader has to pick the right one by name and cannot just take
    // what it finds.
    writer.AddText("FrogSkin_0.json",
                   R"({"skinIdx":0,"skinName":"FrogSkin_0","hasCustomTrail":true})");
    writer.AddText("FrogSkin_1.json",
                   R"({"skinIdx":1,"skinName":"FrogSkin_1","hasCustomTrail":false})");
    ASSERT_TRUE(writer.Write(folder / "respack/data"));
    LogCapture log;
    const std::shared_ptr<const SkinData> skin = LoadFirstRunSkin(folder.path);
    ASSERT_NE(skin, nullptr);
    // The true trail flag shows that the skin was read from the archive, as the fallback would
    // give false.
    EXPECT_EQ(*skin, AUTHORED);
    EXPECT_TRUE(log.lines.empty());
}

TEST(SaveStore, MissingOrBrokenFirstRunSkinGivesSkinZero) {
    struct Case {
        const char* name;
        const char* asset;  // nullptr: no archive at all
        const char* logged;
    };
    // Each case breaks a later step than a missing archive: the lookup, the JSON, a field that is
    // absent, a field of the wrong type. All must end with the same usable skin.
    const Case cases[] = {
        {"no archive", nullptr, "cannot be opened"},
        {"no such asset", R"({"skinIdx":3})", "FrogSkin_0"},
        {"broken JSON", "{\"skinIdx\":", "not valid JSON"},
        {"missing field", R"({"skinIdx":0,"skinName":"FrogSkin_0"})",
         "skin field \"hasCustomTrail\" is missing"},
        {"mistyped field", R"({"skinIdx":"zero","skinName":"FrogSkin_0","hasCustomTrail":false})",
         "skin field \"skinIdx\" should be an integer, not a string"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (c.asset != nullptr) {
            std::filesystem::create_directories(folder / "respack");
            engine::ArchiveWriter writer;
            // For the missing asset, the data is stored under another name, so the archive opens
            // but the lookup of FrogSkin_0 finds nothing.
            writer.AddText(
                std::string(c.name) == "no such asset" ? "FrogSkin_3.json" : "FrogSkin_0.json",
                c.asset);
            ASSERT_TRUE(writer.Write(folder / "respack/data")) << c.name;
        }
        LogCapture log;
        const std::shared_ptr<const SkinData> skin = LoadFirstRunSkin(folder.path);
        ASSERT_NE(skin, nullptr) << c.name;
        // The result is the built-in skin with no custom trail, even in cases where the asset held
        // some readable fields: a partly read skin is not used.
        EXPECT_EQ(*skin, (SkinData{0, std::string("FrogSkin_0"), false})) << c.name;
        // The cause and the notice about the fallback may be on different lines, so both are
        // looked for in the joined text.
        std::string all;
        for (const std::string& line : log.lines)
            all += line + "\n";
        EXPECT_NE(all.find(c.logged), std::string::npos) << c.name << ":\n" << all;
        EXPECT_NE(all.find("first-run skin \"FrogSkin_0\" is missing"), std::string::npos)
            << c.name << ":\n"
            << all;
    }
}

TEST(SaveStore, ADamagedFileIsMovedAsideAndTheGameStartsFresh) {
    std::string error;
    // A real encoded save is the starting point, so the cut and flipped cases are wrong in just
    // the one way each names.
    const std::vector<std::uint8_t> real = EncodePlayerData(Sample(), error).value();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The last case has readable contents whose root is not a save, so it must be turned down by
    // what it holds and not by how it is framed.
    const Case cases[] = {
        {"empty file", {}, "the stream ends in the middle of the stream header"},
        {"not a stream", {'h', 'e', 'l', 'l', 'o'}, "does not start with a stream header"},
        {"cut short", {real.begin(), real.end() - 20}, "the stream ends in the middle of"},
        {"one byte flipped",
         [&] {
             std::vector<std::uint8_t> bytes = real;
             // Flipping bit 0x40 turns an ASCII letter into another ASCII character that is not a
             // letter, as 'c' (0x63) becomes '#' (0x23). The length stays the same, so the name is
             // wrong but the framing around it is not. The offset fits this sample's encoding and
             // has to move with it.
             bytes[110] ^= 0x40;  // inside the member name "currStage"
             return bytes;
         }(),
         "cannot be read"},
        {"another graph",
         {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,   0,   0,
          0, 0, 0, 0, 6, 1,    0,    0,    0,    2, 'h', 'i', 11},
         "the root is a string, not a PlayerData object"},
    };
    // The name carries a time stamp and may end in a number, which leaves room for files moved
    // aside within the same second.
    const std::regex asideName(R"(playerData\.save\.bad-\d{8}T\d{6}Z(-\d+)?)");
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = SavePath(folder.path);
        WriteBytes(path, c.bytes);
        std::shared_ptr<const SkinData> skin;
        LogCapture log;
        const LoadedPlayerData loaded = LoadPlayerData(path, Authored(skin));
        EXPECT_FALSE(loaded.fromFile) << c.name;
        EXPECT_EQ(loaded.currStage, 1) << c.name;
        ASSERT_EQ(loaded.currSkinData.size(), 1u) << c.name;
        EXPECT_EQ(loaded.currSkinData[0], skin) << c.name;

        // Reason and new name share a single line. The source supplies a skin, so there is no
        // second line about a missing one.
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << c.name << ": " << log.lines[0];
        EXPECT_NE(log.lines[0].find("moved it to"), std::string::npos) << log.lines[0];
        EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
            aside.push_back(entry.path().filename().string());
        }
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_TRUE(std::regex_match(aside[0], asideName)) << aside[0];
        // Compares every byte with what was written, the empty file included.
        EXPECT_EQ(ReadBytes(folder / aside[0]), c.bytes)
            << c.name << ": the player's file is kept whole";
    }
}

TEST(SaveStore, TwoBadFilesInOneSecondAreBothKept) {
    TempFolder folder;
    const std::string path = SavePath(folder.path);
    // The two loads run right after each other, usually within one second, so the time stamp alone
    // would give both files the same name. Different bytes show which file was kept.
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{1}, std::vector<std::uint8_t>{2}}) {
        // The first file has been moved away by the time of the second pass, so this makes a new
        // file at the same path.
        WriteBytes(path, bytes);
        LogCapture log;
        LoadPlayerData(path, [] { return nullptr; });
    }
    // Each kept file holds its one byte.
    std::string kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        // The bytes 1 and 2 become the characters '1' and '2'. If the second file replaced the
        // first, only "2" would be left.
        for (const std::uint8_t byte : ReadBytes(entry.path()))
            kept.push_back(static_cast<char>('0' + byte));
    }
    // The folder may be listed in any order, so the characters are sorted before the comparison.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, "12");
}

TEST(SaveStore, AFailedWriteLeavesTheOldFileAsItWas) {
    TempFolder folder;
    const std::string path = SavePath(folder.path);
    ASSERT_TRUE(SavePlayerData(path, Sample()));
    const std::vector<std::uint8_t> before = ReadBytes(path);

    PlayerData next = Sample();
    // The coins must differ from the saved ones; otherwise a write that did get through would
    // leave the same bytes and go unnoticed.
    next.currCoin = 99999;
    // A disk that fails at each step of the write.
    for (const auto& [call, error] : {std::pair{Call::Open, EDQUOT}, std::pair{Call::Write, ENOSPC},
                                      std::pair{Call::Flush, EIO}, std::pair{Call::Rename, EIO}}) {
        SCOPED_TRACE(static_cast<int>(call));
        // The fault ends with each pass, so the next step fails alone. As each pass must leave the
        // folder as it found it, they all start from the same state.
        const FileFaults fault(call, error);
        LogCapture log;
        EXPECT_FALSE(SavePlayerData(path, next));
        // One line per failed save, which has to tell both that the write failed and that the old
        // file still stands.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("was not written"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("the old file is unchanged"), std::string::npos)
            << log.lines[0];
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(Listing(folder.path), (std::vector<std::string>{"playerData.save"}))
            << "no temporary file or backup is left";
    }

    // A name that cannot be encoded is refused before the file is touched.
    next.currSkinData[0].skinName = std::string("\xC3");
    {
        LogCapture log;
        // 0xC3 opens a two-byte UTF-8 sequence, and the string ends before the second byte. No
        // fault is active here, so the refusal comes from the encoding and not from the disk.
        EXPECT_FALSE(SavePlayerData(path, next));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("not valid UTF-8"), std::string::npos) << log.lines[0];
    }
    EXPECT_EQ(ReadBytes(path), before);
}

}  // namespace
