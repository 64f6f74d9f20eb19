#pragma once
// Shared by the art tests: where the content build put the art, the archives it packed, and
// colour arithmetic for the contrast checks.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/Archive.h"

namespace arttest {

inline const std::string ASSETS = LILY_ASSETS_DIR;
inline const std::string PNG_DIR = LILY_ART_PNG_DIR;
inline const std::string COLOR_SETS_FILE = LILY_ART_SOURCE_DIR "/colorsets/colorsets.json";

inline std::unique_ptr<engine::Archive> OpenArchive(const std::string& name) {
    auto archive = engine::Archive::Open(ASSETS + "/respack/" + name);
    EXPECT_TRUE(archive) << "respack/" << name << " was not built into " << ASSETS;
    return archive;
}

// sRGB channel (0..1) to linear light.
inline double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// WCAG relative luminance of an sRGB colour given in linear light.
inline double LuminanceOfLinear(double r, double g, double b) {
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

inline double Luminance(double r, double g, double b) {
    return LuminanceOfLinear(Linear(r), Linear(g), Linear(b));
}

// (lighter + 0.05) / (darker + 0.05): 1 for equal luminance, 21 for white on black.
inline double ContrastRatio(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

}  // namespace arttest
