// The save file against the reference implementation: the .NET binary formatter on Mono
// (NrbfPeer.cs) writes PlayerData graphs that we read, and reads the files we write.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <variant>

#include "game/data/PlayerDataFormat.h"
#include "game/data/PlayerDataStore.h"
#include "interop/TempFolder.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error, so the tests check for
// emptiness before they compare bytes.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Single quotes make the shell take spaces and other special characters literally; the text itself
// must hold no single quote, which would end the quoting early.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// The compiled peer: the one ctest builds first, or one compiled here for a direct run.
const std::string& PeerExe() {
    // The lambda runs on the first call and its result is kept, so a direct run compiles the peer
    // once, however many times RunPeer is called.
    static const std::string exe = [] {
        if (std::filesystem::exists(LILY_NRBF_PEER)) return std::string(LILY_NRBF_PEER);
        // Static because the returned path points into this folder and is used long after the
        // lambda has ended.
        static TempFolder folder;
        const std::string own = folder / "Lilyvault.exe";
        const std::string command = std::string(LILY_MCS) + " -nologo -out:" + Quoted(own) + " " +
                                    Quoted(LILY_NRBF_PEER_SOURCE) + " >&2";
        // The compiler's output was sent to standard error above. A failed compile is recorded
        // here, yet the path is still returned, so later runs of the peer fail as well.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return own;
    }();
    return exe;
}

// Runs the peer and returns its standard output; `input` goes to its standard input.
std::string RunPeer(const std::string& arguments, const std::string& input = "") {
    TempFolder folder;
    const std::string inputPath = folder / "input.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command below reads it. A file is used because popen in "r" mode pipes only
    // the output.
    std::ofstream(inputPath) << input;
    const std::string command = std::string(LILY_MONO) + " " + Quoted(PeerExe()) + " " + arguments +
                                " < " + Quoted(inputPath);
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[4096];
    std::size_t count = 0;
    // Reads to the end of the output before pclose waits for the peer, so a long printout cannot
    // leave the peer blocked on a full pipe.
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    // A non-zero exit status fails the test but the output is still returned, so the caller's own
    // checks can show how far the peer got.
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return output;
}

// Encodes a name as one token without spaces, whatever bytes it holds: "a b" becomes x612062. The
// leading x lets an empty name be written as a bare x, distinct from the "-" that CaseText writes
// for a missing one.
std::string Hex(const std::string& text) {
    static const char* const DIGITS = "0123456789abcdef";
    std::string out = "x";
    // Unsigned, because the bytes of non-ASCII names could be negative as plain char and c >> 4
    // would then index before DIGITS.
    for (const unsigned char c : text) {
        out.push_back(DIGITS[c >> 4]);
        out.push_back(DIGITS[c & 15]);
    }
    return out;
}

// Undoes Hex, starting at 1 to step over the x. For "x6162" the loop reads "61" at 1 and "62" at 3
// and gives "ab"; a bare "x" gives an empty string.
std::string Unhex(const std::string& token) {
    std::string out;
    for (std::size_t i = 1; i + 1 < token.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(token.substr(i, 2), nullptr, 16)));
    }
    return out;
}

struct Case {
    // Also the stem of the case's save file, so it must be unique and fit for a file name.
    std::string name;
    PlayerData data;
    // For each skin, the earlier skin whose name object it shares in the formatter's graph, or -1.
    std::vector<int> sharedWith;
};

TempSkinData Skin(std::int32_t skinIdx, std::optional<std::string> name, bool trail) {
    return {skinIdx, std::move(name), trail};
}

// The order matters: later tests pick entries by position, 2 for two_skins, 4 for five_skins and 5
// for twenty_eight_skins. New cases belong at the end.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"no_skins", {1, 0, {}}, {}});
    cases.push_back({"one_skin", {1, 0, {Skin(0, "FrogSkin_0", false)}}, {}});
    cases.push_back(
        {"two_skins", {3, 120, {Skin(0, "FrogSkin_0", false), Skin(7, "FrogSkin_7", true)}}, {}});
    cases.push_back(
        {"four_skins_fill_the_capacity",
         {9,
          40,
          {Skin(0, "a", false), Skin(1, "b", true), Skin(2, "c", false), Skin(3, "d", true)}},
         {}});
    // Mixes a missing name, non-ASCII text and a shared name object: the 2 in fourth place says
    // that skin 3 uses the name object of skin 2. This case is also written out as player5.nrbf
    // and compared with the checked-in fixture.
    cases.push_back(
        {"five_skins",
         {12,
          450,
          {Skin(0, "FrogSkin_0", false), Skin(1, std::nullopt, true), Skin(2, "Frög2", false),
           Skin(3, "Frög2", true), Skin(4, "FrogSkin_4", false)}},
         {-1, -1, -1, 2, -1}});
    Case all{"twenty_eight_skins", {57, 98765, {}}, {}};
    for (int i = 0; i < 28; ++i)
        all.data.currSkinData.push_back(Skin(i, "FrogSkin_" + std::to_string(i), i % 3 == 0));
    cases.push_back(all);
    cases.push_back({"non_ascii_names",
                     {2,
                      5,
                      {Skin(0, "Лягушка", false), Skin(1, "青蛙", true), Skin(2, "🐸 frog", false),
                       Skin(3, "quote \" and back\\slash", true), Skin(4, "", false)}},
                     {}});
    cases.push_back(
        {"missing_names",
         {4,
          0,
          {Skin(0, std::nullopt, false), Skin(5, "named", true), Skin(9, std::nullopt, true)}},
         {}});
    // Shared with a skin that is not the one just before: the formatter's ids skip a number.
    cases.push_back({"one_name_object_for_several_skins",
                     {6,
                      60,
                      {Skin(0, "Shared", false), Skin(1, "Shared", true), Skin(2, "other", false),
                       Skin(3, "Shared", true)}},
                     {-1, 0, -1, 0}});
    // Both ends of the 32-bit range in the stage, the coins and the skin indices, so a wrong width
    // or a lost sign shows up.
    cases.push_back({"large_and_negative_numbers",
                     {2147483647,
                      -2147483648,
                      {Skin(-1, "minus one", true), Skin(2147483647, "max", false),
                       Skin(-2147483648, "min", true)}},
                     {}});
    return cases;
}

// Writes one case in the peer's line format. In four_skins_fill_the_capacity, Skin(1, "b", true)
// becomes "skin 1 1 x62"; a missing name ends in "-", and "=2" means the name object of skin 2.
// With inPlace the peer is asked to write over the existing file.
std::string CaseText(const Case& c, const std::string& path, bool inPlace = false) {
    std::ostringstream text;
    text << "case " << path << (inPlace ? " inplace" : "") << "\n";
    text << "stage " << c.data.currStage << "\ncoins " << c.data.currCoin << "\n";
    for (std::size_t i = 0; i < c.data.currSkinData.size(); ++i) {
        const TempSkinData& skin = c.data.currSkinData[i];
        text << "skin " << skin.skinIdx << " " << (skin.hasCustomTrail ? 1 : 0) << " ";
        // sharedWith may be shorter than the skin list, and most cases leave it empty; a skin
        // without an entry counts as not shared.
        if (i < c.sharedWith.size() && c.sharedWith[i] >= 0) {
            text << "=" << c.sharedWith[i];
        } else {
            text << (skin.skinName ? Hex(*skin.skinName) : "-");
        }
        text << "\n";
    }
    text << "end\n";
    return text.str();
}

// The peer's printout of the files it read, by path; a file it could not read maps to its error.
std::map<std::string, std::variant<PlayerData, std::string>> ParseRead(const std::string& output) {
    std::map<std::string, std::variant<PlayerData, std::string>> files;
    std::istringstream lines(output);
    std::string line, path;
    PlayerData data;
    std::optional<std::string> error;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "file") {
            // Takes the rest of the line after "file " instead of the next field, so a path with
            // spaces stays whole.
            path = line.substr(5);
            // Data and error carry over between lines, so both are cleared here or one file's
            // skins would be added to the next file's.
            data = PlayerData{0, 0, {}};
            error.reset();
        } else if (key == "stage") {
            fields >> data.currStage;
        } else if (key == "coins") {
            fields >> data.currCoin;
        } else if (key == "skin") {
            TempSkinData skin;
            int trail = 0;
            std::string name;
            fields >> skin.skinIdx >> trail >> name;
            skin.hasCustomTrail = trail == 1;
            // "-" leaves skinName without a value, while "x" sets it to an empty string; the
            // comparison with the expected data tells the two apart.
            if (name != "-") skin.skinName = Unhex(name);
            data.currSkinData.push_back(skin);
        } else if (key == "error") {
            // Keeps the whole line as the message; it is stored at "end", where it takes the place
            // of any values read before it.
            error = line;
        } else if (key == "end") {
            // A file enters the map only here, so a printout cut off before "end" leaves its path
            // absent and the lookup in the test fails.
            if (error) {
                files[path] = *error;
            } else {
                files[path] = data;
            }
        }
    }
    return files;
}

std::string Describe(const PlayerData& data) {
    std::ostringstream text;
    text << "stage " << data.currStage << ", coins " << data.currCoin << ", skins [";
    for (const TempSkinData& skin : data.currSkinData) {
        text << " (" << skin.skinIdx << ", "
             << (skin.skinName ? "\"" + *skin.skinName + "\"" : "null") << ", "
             << skin.hasCustomTrail << ")";
    }
    return text.str() + " ]";
}

// Checks both directions on the same files: the peer writes them, our decoder must give back the
// values, and our encoder must then reproduce the bytes.
TEST(Interop, FormatterFilesReadWithExactlyTheirValues) {
    TempFolder folder;
    std::string input;
    for (const Case& c : Cases())
        input += CaseText(c, folder / (c.name + ".save"));
    RunPeer("write", input);

    for (const Case& c : Cases()) {
        const std::vector<std::uint8_t> bytes = ReadBytes(folder / (c.name + ".save"));
        ASSERT_FALSE(bytes.empty()) << c.name;
        std::string error;
        const std::optional<PlayerData> data = DecodePlayerData(bytes, error);
        ASSERT_TRUE(data.has_value()) << c.name << ": " << error;
        EXPECT_EQ(*data, c.data) << c.name << "\n  expected: " << Describe(c.data)
                                 << "\n  actual:   " << Describe(*data);
        // And our writer, given the same values, writes the formatter's very bytes.
        const auto ours = EncodePlayerData(c.data, error);
        // The encoder is given the values but not sharedWith, so in five_skins and
        // one_name_object_for_several_skins the bytes match only if equal names are written as one
        // shared object.
        ASSERT_TRUE(ours.has_value()) << c.name << ": " << error;
        EXPECT_EQ(*ours, bytes) << c.name;
    }
}

TEST(Interop, OurFilesReadByTheFormatterWithExactlyOurValues) {
    TempFolder folder;
    std::string arguments = "read";
    for (const Case& c : Cases()) {
        const std::string path = folder / (c.name + ".save");
        std::string error;
        ASSERT_TRUE(WritePlayerDataFile(path, c.data, error)) << error;
        // All paths go on one command line, so the peer starts once for the whole set of cases.
        arguments += ' ';
        arguments += Quoted(path);
    }
    const auto files = ParseRead(RunPeer(arguments));
    for (const Case& c : Cases()) {
        const auto found = files.find(folder / (c.name + ".save"));
        ASSERT_NE(found, files.end()) << c.name;
        // The message is built only if the assertion fails, when the variant does hold the error
        // string; std::get would throw on a file that was read properly.
        ASSERT_TRUE(std::holds_alternative<PlayerData>(found->second))
            << c.name << ": " << std::get<std::string>(found->second);
        const PlayerData& data = std::get<PlayerData>(found->second);
        EXPECT_EQ(data, c.data) << c.name << "\n  expected: " << Describe(c.data)
                                << "\n  actual:   " << Describe(data);
    }
}

// Covers a file whose valid graph is followed by leftover bytes from a longer save, then the
// replacement of that file by our own save.
TEST(Interop, ASaveOverALongerOldFileStillLoads) {
    TempFolder folder;
    const std::vector<Case> cases = Cases();
    // These refer into the vector above, which must stay a named local; a reference into the
    // temporary from Cases() would dangle.
    const Case& longer = cases[5];  // 28 skins
    const Case& shorter = cases[2];
    ASSERT_EQ(longer.data.currSkinData.size(), 28u);

    // The formatter saving the old way: in place over the old bytes, without truncating them.
    const std::string old = folder / "old.save";
    // Both cases name the same path and run in order, so the two-skin graph lands on top of the
    // 28-skin file.
    RunPeer("write", CaseText(longer, old) + CaseText(shorter, old, true));
    std::string error;
    const auto shorterBytes = EncodePlayerData(shorter.data, error);
    ASSERT_TRUE(shorterBytes.has_value()) << error;
    // Proves that a tail is really there; without one, the read below would pass without testing
    // anything.
    ASSERT_GT(std::filesystem::file_size(old), shorterBytes->size())
        << "the old tail should remain";
    std::optional<PlayerData> data = ReadPlayerDataFile(old, error);
    ASSERT_TRUE(data.has_value()) << error;
    EXPECT_EQ(*data, shorter.data);

    // Our save replaces the whole file: no tail, and the formatter reads it.
    ASSERT_TRUE(SavePlayerData(old, shorter.data));
    // The formatter and our encoder give the same bytes for these values, so the exact size shows
    // that nothing of the old file is left.
    EXPECT_EQ(std::filesystem::file_size(old), shorterBytes->size());
    const auto files = ParseRead(RunPeer("read " + Quoted(old)));
    ASSERT_EQ(files.count(old), 1u);
    ASSERT_TRUE(std::holds_alternative<PlayerData>(files.at(old)));
    EXPECT_EQ(std::get<PlayerData>(files.at(old)), shorter.data);
}

TEST(Interop, CheckedInFixturesAreWhatTheFormatterWrites) {
    // The codec's own tests read these files without Mono; here they are made again and compared.
    TempFolder folder;
    RunPeer("kitchen " + Quoted(folder / "kitchen.nrbf"));
    RunPeer("untyped " + Quoted(folder / "untyped.nrbf"));
    // Index 4 is five_skins. Changing that case, or moving it, makes player5.nrbf differ from the
    // checked-in file.
    RunPeer("write", CaseText(Cases()[4], folder / "player5.nrbf"));
    for (const char* name : {"kitchen.nrbf", "untyped.nrbf", "player5.nrbf"}) {
        const std::vector<std::uint8_t> fresh = ReadBytes(folder / name);
        // Two unreadable files would both give empty vectors and compare equal, so the fresh one
        // must have content first.
        ASSERT_FALSE(fresh.empty()) << name;
        EXPECT_EQ(fresh, ReadBytes(std::string(LILY_NRBF_FIXTURES) + "/" + name)) << name;
    }
}

}  // namespace
