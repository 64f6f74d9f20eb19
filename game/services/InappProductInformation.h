#pragma once
// One store product as the facade lists it for display (ExternalFunctions::GetInAppInformations).

#include <string>
#include <utility>

namespace Velkra {

struct InappProductInformation {
    std::string productName;  // the catalogue's product name
    std::string local_title;  // the store's localized title
    std::string local_price;  // the store's localized, formatted price

    InappProductInformation(std::string productName, std::string local_title,
                            std::string local_price)
        : productName(std::move(productName)),
          local_title(std::move(local_title)),
          local_price(std::move(local_price)) {}
};

}  // namespace Velkra
