#pragma once
// The command-line names of a scripted provider's outcomes ("ready-skip", "not-initialized"), one
// table per provider, read both ways.

#include <optional>
#include <span>
#include <string_view>

namespace engine {

template <class Outcome>
struct OutcomeName {
    Outcome outcome;
    std::string_view name;
};

template <class Outcome>
std::optional<Outcome> OutcomeFromName(std::span<const OutcomeName<Outcome>> names,
                                       std::string_view name) {
    for (const OutcomeName<Outcome>& entry : names)
        if (entry.name == name) return entry.outcome;
    return std::nullopt;
}

// "?" for an outcome the table lacks.
template <class Outcome>
std::string_view NameOfOutcome(std::span<const OutcomeName<Outcome>> names, Outcome outcome) {
    for (const OutcomeName<Outcome>& entry : names)
        if (entry.outcome == outcome) return entry.name;
    return "?";
}

}  // namespace engine
