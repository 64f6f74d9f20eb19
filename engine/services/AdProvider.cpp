/*
 * Maps each banner size to a fixed height, with 0 for the adaptive banner and for values outside
 * the enum.
 */
#include "engine/services/AdProvider.h"

namespace engine {

float BannerDpHeight(BannerSize size) {
    switch (size) {
        case BannerSize::Banner:
            return 50.0f;
        case BannerSize::LargeBanner:
            return 100.0f;
        case BannerSize::MediumRectangle:
            return 250.0f;
        case BannerSize::SmartBanner:
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace engine
