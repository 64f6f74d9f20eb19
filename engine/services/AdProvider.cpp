/*
 * Maps banner sizes to fixed heights in density-independent units, with 0 for the size that has no
 * fixed height.
 */
#include "engine/services/AdProvider.h"

namespace engine {

float BannerDpHeight(BannerSize size) {
    switch (size) {
        case BannerSize::BANNER:
            return 50.0f;
        case BannerSize::LARGE_BANNER:
            return 100.0f;
        case BannerSize::MEDIUM_RECTANGLE:
            return 250.0f;
        case BannerSize::SMART_BANNER:
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace engine
