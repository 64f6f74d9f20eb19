#pragma once
// The bytes of the save file: one MS-NRBF stream of a PlayerData graph, laid out as the .NET
// binary formatter lays it out (root class, a generic list whose element array is sized to the
// list's capacity, one TempSkinData record per owned skin).
//
// Decoding follows references from the root's "currSkinData" member through the list object to
// its element array and the skin records, finding everything by member name; it depends on no
// type or library name, no object id, and not on the list's own member names or capacity.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/data/PlayerData.h"

// The display name of the library that defines PlayerData and TempSkinData in saved files.
inline constexpr const char* PLAYER_DATA_LIBRARY =
    "Lilyvault, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// nullopt with `error` set when a name is not valid UTF-8.
std::optional<std::vector<std::uint8_t>> EncodePlayerData(const PlayerData& data,
                                                          std::string& error);

// Reads the stream at the start of `bytes`; bytes after its end are ignored. nullopt with one
// sentence in `error` naming the field or byte at fault.
std::optional<PlayerData> DecodePlayerData(std::span<const std::uint8_t> bytes, std::string& error);
