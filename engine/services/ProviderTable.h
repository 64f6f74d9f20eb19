#pragma once
// One table of providers per service, as SDL lists its video and audio drivers: entries in
// order of preference, each with a name, a way to make it and whether it is demand-only. A
// demand-only entry (the scripted test doubles) is made only when asked for by name, never as
// a default; without a name the first other entry that can be made serves.
//
//   const ProviderEntry<AdProvider> ADS[] = {
//       {"house", MakeHouseAds, false},
//       {"ready-complete", MakeScriptedAds<READY_COMPLETE>, true},
//   };

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

struct ServiceRequest;

template <class Provider>
struct ProviderEntry {
    const char* name;
    // Null when the provider cannot serve here (logged by it).
    std::unique_ptr<Provider> (*create)(const ServiceRequest& request);
    bool demandOnly;
};

template <class Provider>
struct ChosenProvider {
    std::unique_ptr<Provider> provider;
    const ProviderEntry<Provider>* entry = nullptr;
};

// The entry named `name` (empty: the first entry, not demand-only, that can be made), and the
// provider it made. No entry for an unknown name; an entry without a provider when the one
// named cannot be made.
template <class Provider>
ChosenProvider<Provider> ChooseProvider(std::span<const ProviderEntry<Provider>> table,
                                        std::string_view name, const ServiceRequest& request) {
    for (const ProviderEntry<Provider>& entry : table) {
        if (name.empty() ? entry.demandOnly : name != entry.name) continue;
        if (std::unique_ptr<Provider> provider = entry.create(request))
            return {std::move(provider), &entry};
        if (!name.empty()) return {nullptr, &entry};
    }
    return {};
}

// "a, b, c": the names, for messages.
template <class Provider>
std::string ProviderNames(std::span<const ProviderEntry<Provider>> table);

// The provider `name` asks for; when no entry has that name, or the one named cannot serve, one
// logged line that starts with `service` ("store") and the default, with *known false.
template <class Provider>
ChosenProvider<Provider> ChooseOrDefault(std::span<const ProviderEntry<Provider>> table,
                                         std::string_view name, const ServiceRequest& request,
                                         const char* service, bool* known) {
    ChosenProvider<Provider> chosen = ChooseProvider(table, name, request);
    if (chosen.provider) return chosen;
    const std::string asked(name);
    if (chosen.entry) {
        LogError("%s: the provider '%s' cannot serve here; using the default", service,
                 asked.c_str());
    } else {
        LogError("%s: no provider named '%s' (there are %s); using the default", service,
                 asked.c_str(), ProviderNames(table).c_str());
    }
    if (known) *known = false;
    return ChooseProvider(table, "", request);
}

// "a, b, c": the names, for messages.
template <class Provider>
std::string ProviderNames(std::span<const ProviderEntry<Provider>> table) {
    std::string names;
    for (const ProviderEntry<Provider>& entry : table)
        names.append(names.empty() ? "" : ", ").append(entry.name);
    return names;
}

}  // namespace engine
