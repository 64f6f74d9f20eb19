// The requests the services tests start with.
#pragma once

#include <string>
#include <utility>

#include "engine/services/Services.h"

namespace testsupport {

// The advertisements as asked; the other services as the tests' doubles, so nothing of the
// player's data folder is touched.
inline engine::ServiceRequest AdsRequest(std::string ads, std::string assetsFolder) {
    engine::ServiceRequest request;
    request.ads = std::move(ads);
    request.assetsFolder = std::move(assetsFolder);
    request.analytics = request.push = request.notifications = request.webView = "scripted";
    request.rating = "scripted";
    return request;
}

}  // namespace testsupport
