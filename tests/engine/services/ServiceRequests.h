#pragma once
// Service requests for the services' tests: the providers by name, the rest left empty (no data
// folder: a store keeps its ledger in memory).

#include <string>

#include "engine/services/Services.h"

namespace servicestest {

inline engine::ServiceRequest Request(std::string ads, std::string assetsFolder,
                                      std::string store = {}) {
    engine::ServiceRequest request;
    request.ads = std::move(ads);
    request.assetsFolder = std::move(assetsFolder);
    request.store = std::move(store);
    return request;
}

}  // namespace servicestest
