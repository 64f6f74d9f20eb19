// libFuzzer target for the save-file reader (built and run by scripts/fuzz, not by ctest).
// Every input must end in a graph or a clean error; every graph must write and read back to the
// same bytes; every PlayerData the game's decoder accepts must encode and decode unchanged.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/serialization/Nrbf.h"
#include "game/data/PlayerDataFormat.h"

namespace nrbf = engine::nrbf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    std::vector<nrbf::RecordEntry> records;
    nrbf::ReadOptions options;
    options.records = &records;  // the listing code runs on hostile input too
    const std::optional<nrbf::Graph> graph = nrbf::Read(bytes, error, options);
    if (graph) {
        const auto written = nrbf::Write(*graph, error);
        if (!written) std::abort();
        const auto again = nrbf::Read(*written, error);
        if (!again) std::abort();
        const auto rewritten = nrbf::Write(*again, error);
        if (!rewritten || *rewritten != *written) std::abort();
    } else if (error.empty()) {
        std::abort();
    }

    std::string decodeError;
    const std::optional<PlayerData> player = DecodePlayerData(bytes, decodeError);
    if (player) {
        const auto encoded = EncodePlayerData(*player, decodeError);
        if (!encoded) std::abort();
        const std::optional<PlayerData> back = DecodePlayerData(*encoded, decodeError);
        if (!back || !(*back == *player)) std::abort();
    } else if (decodeError.empty()) {
        std::abort();
    }
    return 0;
}
