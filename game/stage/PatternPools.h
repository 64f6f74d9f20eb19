#pragma once
// The pattern pools by the word that names them on the command line and in the archives'
// paths ("easy" is respack/pattern/easy under the assets folder), for the designers' tools.

#include <string>
#include <string_view>

#include "game/core/GameManager.h"

struct PatternPoolWord {
    std::string_view word;
    GameManager::PatternType type;
};

// The pool a word names, or null.
const PatternPoolWord* FindPatternPool(std::string_view word);
// The archive the pool's templates ship in.
std::string PatternArchivePath(std::string_view word);
// One clear sentence (prefixed with `flag`) when the word names no pool or its archive cannot be
// opened, with *exitCode set (2 for a bad word, 1 for a broken install); empty when it is fine.
std::string CheckPatternPool(std::string_view flag, std::string_view word, int* exitCode);
