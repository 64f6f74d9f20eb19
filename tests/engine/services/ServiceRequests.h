#pragma once
// Service requests for the services' tests: the advertisements and the store by name, every
// other service as the tests' double, no data folder (a store keeps its ledger in memory), so
// nothing of the player's folder is touched.

#include <string>
#include <utility>

#include "engine/services/Services.h"

namespace servicestest {

inline engine::ServiceRequest Request(std::string ads, std::string assetsFolder,
                                      std::string store = {}) {
    engine::ServiceRequest request;
    request.ads = std::move(ads);
    request.assetsFolder = std::move(assetsFolder);
    request.store = std::move(store);
    request.analytics = request.push = request.notifications = request.webView = "scripted";
    request.rating = "scripted";
    return request;
}

}  // namespace servicestest
