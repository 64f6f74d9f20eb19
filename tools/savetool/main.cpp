// savetool: the save file from the command line.
//
//   savetool dump FILE       the player data as one line of JSON
//   savetool write FILE --stage N --coins N [--skin IDX:TRAIL[:NAME]]...
//   savetool records FILE    every record of the stream, one a line, with its byte offset
//
// Errors are one sentence on standard error: exit 1 for a file that cannot be read or written,
// exit 2 for a command line that makes no sense.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/Nrbf.h"
#include "game/data/PlayerDataStore.h"

namespace {

constexpr const char* USAGE =
    "usage: savetool dump FILE | savetool write FILE --stage N --coins N "
    "[--skin IDX:TRAIL[:NAME]]... | savetool records FILE";

// Prints the sentence with the usage text and returns exit code 2, so a caller reports and leaves
// in one statement.
int UsageError(const std::string& sentence) {
    std::fprintf(stderr, "savetool: %s\n%s\n", sentence.c_str(), USAGE);
    return 2;
}

// Leaves out the usage text, because here the command line was understood and the file was the
// trouble.
int FileError(const std::string& sentence) {
    std::fprintf(stderr, "savetool: %s\n", sentence.c_str());
    return 1;
}

// Succeeds only if the whole text is one decimal number in range: from_chars skips no spaces and
// takes no leading plus sign, reports overflow through its code, and stops early on trailing
// characters. So "-7" passes, while "+7", " 7", "7x" and "3000000000" fail.
bool ParseInt32(std::string_view text, std::int32_t& out) {
    const char* end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, out);
    return code == std::errc() && stop == end && !text.empty();
}

int Dump(const std::string& path) {
    std::string error;
    const std::optional<PlayerData> data = ReadPlayerDataFile(path, error);
    if (!data) return FileError(error);
    // The ordered variant of the JSON type keeps keys in insertion order, so the output follows
    // the order of the assignments below. Starting from an explicit array makes a save without
    // skins print [] and not null.
    nlohmann::ordered_json skins = nlohmann::ordered_json::array();
    for (const TempSkinData& skin : data->currSkinData) {
        nlohmann::ordered_json entry;
        entry["skinIdx"] = skin.skinIdx;
        // A skin without a name prints as null, which keeps it distinct from one whose name is an
        // empty string.
        entry["skinName"] = skin.skinName ? nlohmann::ordered_json(*skin.skinName) : nullptr;
        entry["hasCustomTrail"] = skin.hasCustomTrail;
        skins.push_back(std::move(entry));
    }
    nlohmann::ordered_json json;
    json["currStage"] = data->currStage;
    json["currCoin"] = data->currCoin;
    json["currSkinData"] = std::move(skins);
    std::printf("%s\n", json.dump().c_str());
    return 0;
}

// Reads the options as pairs of name and value, and touches the file only after all of them have
// parsed. A repeated --stage or --coins overwrites the earlier one, while each --skin adds an
// entry in command-line order.
int Write(const std::string& path, const std::vector<std::string>& args) {
    PlayerData data;
    // Whatever list a new PlayerData starts with is dropped, so the file holds just the skins
    // given here.
    data.currSkinData.clear();
    bool hasStage = false;
    bool hasCoins = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option != "--stage" && option != "--coins" && option != "--skin") {
            return UsageError("unknown option '" + option + "'");
        }
        // Must come before the ++i below, which would otherwise step past the last argument.
        if (i + 1 == args.size()) return UsageError(option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--stage" || option == "--coins") {
            std::int32_t number = 0;
            if (!ParseInt32(value, number)) {
                return UsageError(option + " takes a 32-bit integer, not '" + value + "'");
            }
            (option == "--stage" ? data.currStage : data.currCoin) = number;
            (option == "--stage" ? hasStage : hasCoins) = true;
            continue;
        }
        // IDX:TRAIL[:NAME]; the name is everything after the second colon, colons included.
        const std::size_t first = value.find(':');
        // For "3:1:Red:Blue", first is 1 and second is 3, so the index is "3", the trail "1" and
        // the name "Red:Blue". For "3:1" second is npos and the trail runs to the end of the
        // value.
        const std::size_t second = first == std::string::npos ? first : value.find(':', first + 1);
        TempSkinData skin;
        const std::string_view trail =
            first == std::string::npos
                ? std::string_view()
                : std::string_view(value).substr(first + 1, second == std::string::npos
                                                                ? std::string::npos
                                                                : second - first - 1);
        // The npos test comes first: without a colon, substr(0, first) would take the whole value
        // as the index.
        if (first == std::string::npos ||
            !ParseInt32(std::string_view(value).substr(0, first), skin.skinIdx) ||
            (trail != "0" && trail != "1")) {
            return UsageError("--skin takes IDX:TRAIL[:NAME] with TRAIL 0 or 1, not '" + value +
                              "'");
        }
        skin.hasCustomTrail = trail == "1";
        // "3:1:" sets an empty name, whereas "3:1" does not touch skinName.
        if (second != std::string::npos) skin.skinName = value.substr(second + 1);
        data.currSkinData.push_back(std::move(skin));
    }
    if (!hasStage || !hasCoins) return UsageError("write needs --stage and --coins");
    std::string error;
    if (!WritePlayerDataFile(path, data, error)) return FileError(error);
    return 0;
}

int Records(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return FileError("'" + path + "' cannot be opened: " + std::strerror(errno));
    const engine::nrbf::ReadLimits limits;
    std::vector<std::uint8_t> bytes;
    // One byte past the limit is enough for the reader to tell the stream is too long.
    bytes.resize(limits.maxBytes + 1);
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case here, so
    // only bad() counts as a failure; gcount() then gives the real length.
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) return FileError("'" + path + "' cannot be read");
    bytes.resize(static_cast<std::size_t>(file.gcount()));

    std::vector<engine::nrbf::RecordEntry> records;
    engine::nrbf::ReadOptions options;
    // The reader fills this list through the pointer. It is printed before the result is checked,
    // so records gathered from a stream that turns out invalid are still shown ahead of the error.
    options.records = &records;
    std::string error;
    const std::optional<engine::nrbf::Graph> graph = engine::nrbf::Read(bytes, error, options);
    for (const engine::nrbf::RecordEntry& record : records) {
        // The starred width pads an empty string to two spaces per nesting level, so depth 3
        // indents by six.
        std::printf("%6zu  %*s%s\n", record.offset, 2 * record.depth, "", record.text.c_str());
    }
    if (!graph) return FileError("'" + path + "' is not a valid stream: " + error);
    if (graph->streamLength < bytes.size()) {
        std::printf("%6zu  (%zu bytes after MessageEnd, ignored)\n", graph->streamLength,
                    bytes.size() - graph->streamLength);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Both args[0] and args[1] are read right after this, so the size has to be checked first.
    if (args.size() < 2) return UsageError("a command and a file are needed");
    const std::string& command = args[0];
    const std::string& path = args[1];
    if (command == "dump" && args.size() == 2) return Dump(path);
    if (command == "records" && args.size() == 2) return Records(path);
    if (command == "write") return Write(path, {args.begin() + 2, args.end()});
    return UsageError("unknown command '" + command + "'");
}
