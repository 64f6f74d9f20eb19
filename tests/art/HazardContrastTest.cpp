// Hazards read as hazards against everything a stage shows, and the scenery stays calm.
//
// Every deadly piece's art (as the content build rasterized it) shares one look: a warm red
// fill and a near-black outline. By its fill or by its outline it keeps a contrast of at least
// 3:1 against each of the twelve colour sets' backdrop (the plain background, both gradient
// masks, the cloud body and its lit edge) and against the scenery that passes in front of that
// backdrop: the fish, bubbles, cloud puffs and side plants, tinted as the shipped scene and the
// set tint them. The scenery itself keeps within 2:1 of the set's background, and is drawn
// behind every pattern piece; and no harmless piece wears the hazards' red.

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArtTestSupport.h"
#include "tools/artcheck/ArtCheck.h"

using namespace arttest;
using Json = nlohmann::json;

namespace {

constexpr double MIN_HAZARD_CONTRAST = 3.0;
constexpr double MAX_SCENERY_CONTRAST = 2.0;
const char* const HAZARDS[] = {"spike", "spike_strip", "urchin", "thorn"};
// The pieces that do not kill: none of them may wear the hazards' colour.
const char* const HARMLESS[] = {"block_1x1",   "block_2x1", "block_3x1",     "block_1x3",
                                "block_round", "block_log", "jumping_block", "jumping_block_pad",
                                "creeper_a",   "creeper_b", "falling_stone", "rotor_bar",
                                "starfish",    "coin"};
// The outline: pixels this dark (relative luminance), at least this share of the opaque ones.
constexpr double OUTLINE_LUMINANCE = 0.012;
constexpr double MIN_OUTLINE_SHARE = 0.06;
// The fill's family: warm reds, from crimson to coral (hue in degrees either side of red), and
// saturated.
constexpr double MAX_HUE_FROM_RED = 22.0;
constexpr double MIN_SATURATION = 0.45;

struct Rgb {
    double r = 0, g = 0, b = 0;
    double Lum() const { return Luminance(r, g, b); }
};

// What a sprite shows: the mean colour (sRGB) of its visible pixels, weighted by their alpha,
// and how opaque they are on the whole; for outlined art also the mean of its fill (the pixels
// brighter than its outline) and the share of outline pixels.
struct Look {
    Rgb mean, fill, outline;
    double alpha = 0, outlineShare = 0;
};

bool LookOf(const std::string& name, Look& look, std::string& why) {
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
    double weight = 0, alphaSum = 0, visible = 0, fillWeight = 0, opaque = 0, outline = 0;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + x * 4;
            const double a = p[3] / 255.0;
            if (a < 0.05) continue;
            const Rgb c{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
            look.mean.r += c.r * a;
            look.mean.g += c.g * a;
            look.mean.b += c.b * a;
            weight += a;
            alphaSum += a;
            visible += 1;
            if (a < 0.5) continue;
            opaque += 1;
            if (c.Lum() < OUTLINE_LUMINANCE) {
                outline += 1;
                look.outline.r += c.r;
                look.outline.g += c.g;
                look.outline.b += c.b;
                continue;
            }
            look.fill.r += c.r * a;
            look.fill.g += c.g * a;
            look.fill.b += c.b * a;
            fillWeight += a;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (weight <= 0.0) {
        why = path + ": has no visible pixels";
        return false;
    }
    look.mean = {look.mean.r / weight, look.mean.g / weight, look.mean.b / weight};
    if (fillWeight > 0)
        look.fill = {look.fill.r / fillWeight, look.fill.g / fillWeight, look.fill.b / fillWeight};
    if (outline > 0)
        look.outline = {look.outline.r / outline, look.outline.g / outline,
                        look.outline.b / outline};
    look.alpha = alphaSum / visible;
    look.outlineShare = opaque > 0 ? outline / opaque : 0.0;
    return true;
}

// The look of a sprite, or nothing with the reason as a test failure.
std::optional<Look> Loaded(const std::string& name) {
    Look look;
    std::string why;
    if (LookOf(name, look, why)) return look;
    ADD_FAILURE() << why;
    return std::nullopt;
}

// `over` with `alpha` laid on `under` the way the renderer blends.
Rgb Over(const Rgb& under, const Rgb& over, double alpha) {
    return {under.r * (1 - alpha) + over.r * alpha, under.g * (1 - alpha) + over.g * alpha,
            under.b * (1 - alpha) + over.b * alpha};
}
Rgb Tinted(const Rgb& c, const std::vector<double>& tint) {
    return {c.r * tint[0], c.g * tint[1], c.b * tint[2]};
}
Rgb Rgb3(const glm::vec4& c) {
    return {c[0], c[1], c[2]};
}

// Hue (degrees from red, 0..180) and saturation of an sRGB colour.
void HueAndSaturation(const Rgb& c, double& fromRed, double& saturation) {
    const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    saturation = hi > 0 ? (hi - lo) / hi : 0;
    double hue = 0;
    if (hi - lo > 1e-9) {
        if (hi == c.r)
            hue = 60 * std::fmod((c.g - c.b) / (hi - lo), 6.0);
        else if (hi == c.g)
            hue = 60 * ((c.b - c.r) / (hi - lo) + 2);
        else
            hue = 60 * ((c.r - c.g) / (hi - lo) + 4);
    }
    hue = std::fmod(hue + 360.0, 360.0);
    fromRed = std::min(hue, 360.0 - hue);
}

Json ReadJson(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return Json::parse(in, nullptr, false);
}

// The scene object at a path of names from the top ("GameManager/Pool/Fish_Koi").
const Json* FindObject(const Json& scene, const std::string& path) {
    const Json* objects = &scene["objects"];
    const Json* found = nullptr;
    std::stringstream names(path);
    std::string name;
    while (std::getline(names, name, '/')) {
        found = nullptr;
        for (const Json& o : *objects)
            if (o.value("name", "") == name) found = &o;
        if (!found) return nullptr;
        objects = &(*found)["children"];
    }
    return found;
}
const Json* Component(const Json& object, const std::string& type) {
    for (const Json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// The scenery of the shipped scene: what it draws with, its tint, its sorting order; side plants
// take the set's lotus colour.
struct Scenery {
    std::string what;
    std::vector<std::string> sprites;  // their looks are averaged
    std::vector<double> tint;          // rgba
    bool lotus = false;
    int order = 0;
};

std::vector<Scenery> ShippedScenery(const Json& scene) {
    std::vector<Scenery> out;
    const auto sprite = [&](const std::string& path, const char* what) {
        const Json* o = FindObject(scene, path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return;
        const Json& r = *Component(*o, "SpriteRenderer");
        out.push_back({what,
                       {r["sprite"]},
                       r.value("color", std::vector<double>{1, 1, 1, 1}),
                       false,
                       r.value("sortingOrder", 0)});
    };
    for (const char* fish : {"Fish_Koi", "Fish_Minnow", "Fish_Angel"})
        sprite(std::string("GameManager/Pool/") + fish, fish);
    for (const char* puff : {"CloudPuff_L", "CloudPuff_R"})
        sprite(std::string("Main Camera/Background/Puffs/") + puff, puff);
    if (const Json* bubbles = FindObject(scene, "Bubbles")) {
        const Json& p = *Component(*bubbles, "ParticleSystem");
        out.push_back({"Bubbles",
                       {"bubble"},
                       p["main"]["startColor"]["colorMin"],
                       false,
                       p.value("sortingOrder", 0)});
    } else {
        ADD_FAILURE() << "no Bubbles in the scene";
    }
    for (const char* kind : {"a", "b", "c"}) {
        const std::string base = std::string("bg_plant_") + kind;
        const Json* o = FindObject(scene, "Main Camera/Background/Decorations/" + base + "_L");
        EXPECT_NE(o, nullptr) << base;
        if (!o) continue;
        out.push_back({base,
                       {base + "_leaves", base + "_stem", base + "_top"},
                       {1, 1, 1, 1},
                       true,
                       Component(*o, "SkeletonRenderer")->value("sortingOrder", 0)});
    }
    return out;
}

// The lowest sorting order of any renderer in the shipped patterns.
int LowestPieceOrder() {
    int lowest = std::numeric_limits<int>::max();
    const auto walk = [&](const Json& o, const auto& self) -> void {
        for (const Json& c : o.value("components", Json::array())) {
            if (c.contains("sortingOrder")) lowest = std::min(lowest, c["sortingOrder"].get<int>());
        }
        for (const Json& child : o.value("children", Json::array()))
            self(child, self);
    };
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(LILY_ART_SOURCE_DIR "/../patterns")) {
        if (entry.path().extension() != ".json") continue;
        const Json pattern = ReadJson(entry.path().string());
        if (!pattern.is_discarded() && pattern.contains("name")) walk(pattern, walk);
    }
    return lowest;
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

TEST(HazardContrast, EveryHazardSharesOneLookAndStandsOutInEveryColorSet) {
    std::ifstream in(COLOR_SETS_FILE);
    ASSERT_TRUE(in) << COLOR_SETS_FILE;
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<artcheck::ColorSet> sets;
    std::string error;
    ASSERT_TRUE(artcheck::ParseColorSets(text.str(), COLOR_SETS_FILE, sets, error)) << error;
    const Json scene = ReadJson(LILY_ART_SOURCE_DIR "/../scenes/game.json");
    ASSERT_FALSE(scene.is_discarded());
    const std::vector<Scenery> scenery = ShippedScenery(scene);

    // The scenery as each set shows it, over the set's background.
    struct Shown {
        std::string what;
        Rgb colour;
    };
    std::vector<std::vector<Shown>> shownBySet(sets.size());
    for (const Scenery& s : scenery) {
        Look sum;
        int n = 0;
        for (const std::string& sprite : s.sprites) {
            const std::optional<Look> look = Loaded(sprite);
            if (!look) continue;
            sum.mean = {sum.mean.r + look->mean.r, sum.mean.g + look->mean.g,
                        sum.mean.b + look->mean.b};
            sum.alpha += look->alpha;
            ++n;
        }
        if (n == 0) continue;
        const Rgb mean{sum.mean.r / n, sum.mean.g / n, sum.mean.b / n};
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const glm::vec4 lotus = sets[i].lotusColor;
            const std::vector<double> tint =
                s.lotus ? std::vector<double>{lotus[0], lotus[1], lotus[2], lotus[3]} : s.tint;
            const Rgb bg = Rgb3(sets[i].bgColor);
            const Rgb shown = Over(bg, Tinted(mean, tint), tint[3] * sum.alpha / n);
            shownBySet[i].push_back({s.what, shown});
            EXPECT_LE(ContrastRatio(shown.Lum(), bg.Lum()), MAX_SCENERY_CONTRAST)
                << s.what << " is not calm against the background of colour set " << i << " '"
                << sets[i].name << "' (" << ContrastRatio(shown.Lum(), bg.Lum()) << ":1)";
        }
    }

    const int lowestPiece = LowestPieceOrder();
    for (const Scenery& s : scenery)
        EXPECT_LT(s.order, lowestPiece) << s.what << " is drawn over pattern pieces";

    for (const char* piece : HARMLESS) {
        const std::optional<Look> look = Loaded(piece);
        if (!look) continue;
        double fromRed = 0, saturation = 0;
        HueAndSaturation(look->mean, fromRed, saturation);
        EXPECT_FALSE(fromRed <= MAX_HUE_FROM_RED && saturation >= MIN_SATURATION)
            << piece << " is harmless but wears the hazards' red (" << fromRed
            << " degrees from red, saturation " << saturation << ")";
    }

    for (const char* hazard : HAZARDS) {
        const std::optional<Look> loaded = Loaded(hazard);
        if (!loaded) continue;
        const Look& look = *loaded;
        double fromRed = 0, saturation = 0;
        HueAndSaturation(look.fill, fromRed, saturation);
        EXPECT_LE(fromRed, MAX_HUE_FROM_RED) << hazard << ": its fill is not of the red family";
        EXPECT_GE(saturation, MIN_SATURATION) << hazard << ": its fill is washed out";
        EXPECT_GE(look.outlineShare, MIN_OUTLINE_SHARE) << hazard << " has no dark outline";
        const double fill = look.fill.Lum(), rim = look.outline.Lum();
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const artcheck::ColorSet& set = sets[i];
            const Rgb bg = Rgb3(set.bgColor);
            std::vector<Shown> around = {
                {"background", bg},
                {"upper mask", Over(bg, Rgb3(set.gmColorUp), set.gmColorUp[3])},
                {"lower mask", Over(bg, Rgb3(set.gmColorDown), set.gmColorDown[3])},
                {"cloud body", Over(bg, Rgb3(set.cloudColorBody), set.cloudColorBody[3])},
                {"cloud edge", Over(bg, Rgb3(set.cloudColorEdge), set.cloudColorEdge[3])},
            };
            around.insert(around.end(), shownBySet[i].begin(), shownBySet[i].end());
            for (const Shown& s : around) {
                const double best = std::max(ContrastRatio(fill, s.colour.Lum()),
                                             ContrastRatio(rim, s.colour.Lum()));
                EXPECT_GE(best, MIN_HAZARD_CONTRAST)
                    << hazard << " (fill luminance " << fill << ") against the " << s.what
                    << " of colour set " << i << " '" << set.name << "' (luminance "
                    << s.colour.Lum() << ")";
            }
        }
    }
}

}  // namespace
