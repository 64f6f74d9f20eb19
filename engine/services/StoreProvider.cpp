/*
 * Gives each purchase failure a short lower-case wording, as a string literal the caller need not
 * free.
 */
#include "engine/services/StoreProvider.h"

namespace engine {

const char* PurchaseFailureName(PurchaseFailure failure) {
    // No default case, so compilers can warn about an enumerator left out; "?" answers values
    // outside the enumeration.
    switch (failure) {
        case PurchaseFailure::NotInitialized:
            return "not initialized";
        case PurchaseFailure::UnknownProduct:
            return "unknown product";
        case PurchaseFailure::PurchaseInProgress:
            return "purchase in progress";
        case PurchaseFailure::Cancelled:
            return "cancelled";
        case PurchaseFailure::PaymentDeclined:
            return "payment declined";
        case PurchaseFailure::NotRecorded:
            return "not recorded";
    }
    return "?";
}

}  // namespace engine
