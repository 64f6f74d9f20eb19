// Hazards must read against every stage colour: the average colour of each hazard sprite, as
// the content build rasterized it, must keep a luminance contrast of at least 3:1 against the
// background colour of each of the twelve colour sets, against both gradient masks laid over
// that background, and against the cloud body (white art tinted by the set, so the tint itself
// is its lightest part).

#include <SDL_image.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "ArtTestSupport.h"
#include "tools/artcheck/ArtCheck.h"

using namespace arttest;

namespace {

constexpr double MIN_CONTRAST = 3.0;
const char* const HAZARDS[] = {"spike", "spike_strip", "urchin", "thorn"};

// Relative luminance of the hazard's opaque pixels, averaged in linear light and weighted by
// coverage (the soft antialiased rim counts for less).
bool HazardLuminance(const std::string& name, double& luminance, std::string& why) {
    const std::string path = PNG_DIR + "/" + name + ".png";
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        why = path + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        why = path + ": cannot be converted";
        return false;
    }
    double r = 0, g = 0, b = 0, weight = 0;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + x * 4;
            const double a = p[3] / 255.0;
            if (a < 0.5) continue;
            r += Linear(p[0] / 255.0) * a;
            g += Linear(p[1] / 255.0) * a;
            b += Linear(p[2] / 255.0) * a;
            weight += a;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (weight <= 0.0) {
        why = path + ": has no opaque pixels";
        return false;
    }
    luminance = LuminanceOfLinear(r / weight, g / weight, b / weight);
    return true;
}

// A mask colour blended over the background the way the renderer blends it.
double OverLuminance(const glm::vec4& background, const glm::vec4& mask) {
    const double a = mask[3];
    return Luminance(background[0] * (1 - a) + mask[0] * a, background[1] * (1 - a) + mask[1] * a,
                     background[2] * (1 - a) + mask[2] * a);
}

TEST(HazardContrast, RatioFollowsRelativeLuminance) {
    struct Case {
        double r1, g1, b1, r2, g2, b2, expected;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 21.0},                                // the whole range
        {0.5, 0.2, 0.8, 0.5, 0.2, 0.8, 1.0},                     // no contrast with itself
        {119 / 255.0, 119 / 255.0, 119 / 255.0, 1, 1, 1, 4.48},  // mid grey on white
        {1, 0, 0, 0, 0, 0, 5.25},                                // red is far darker than white
    };
    for (const Case& c : cases) {
        const double ratio =
            ContrastRatio(Luminance(c.r1, c.g1, c.b1), Luminance(c.r2, c.g2, c.b2));
        EXPECT_NEAR(ratio, c.expected, 0.01)
            << "(" << c.r1 << ", " << c.g1 << ", " << c.b1 << ") against (" << c.r2 << ", " << c.g2
            << ", " << c.b2 << ")";
    }
}

TEST(HazardContrast, EveryHazardStandsOutInEveryColorSet) {
    std::ifstream in(COLOR_SETS_FILE);
    ASSERT_TRUE(in) << COLOR_SETS_FILE;
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<artcheck::ColorSet> sets;
    std::string error;
    ASSERT_TRUE(artcheck::ParseColorSets(text.str(), COLOR_SETS_FILE, sets, error)) << error;

    for (const char* hazard : HAZARDS) {
        double hazardLuminance = 0;
        std::string why;
        if (!HazardLuminance(hazard, hazardLuminance, why)) {
            ADD_FAILURE() << why;
            continue;
        }
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const artcheck::ColorSet& set = sets[i];
            const struct {
                const char* what;
                double luminance;
            } backdrops[] = {
                {"background", Luminance(set.bgColor[0], set.bgColor[1], set.bgColor[2])},
                {"upper mask", OverLuminance(set.bgColor, set.gmColorUp)},
                {"lower mask", OverLuminance(set.bgColor, set.gmColorDown)},
                {"cloud body", OverLuminance(set.bgColor, set.cloudColorBody)},
            };
            for (const auto& backdrop : backdrops) {
                const double ratio = ContrastRatio(hazardLuminance, backdrop.luminance);
                EXPECT_GE(ratio, MIN_CONTRAST)
                    << hazard << " (luminance " << hazardLuminance << ") against the "
                    << backdrop.what << " of colour set " << i << " '" << set.name
                    << "' (luminance " << backdrop.luminance << ")";
            }
        }
    }
}

}  // namespace
