// Velkra::Utilities: each helper's cases as one table.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "game/services/Utilities.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/LogCapture.h"

namespace {

using Velkra::Utilities;

// Halves go to the even neighbour throughout these helpers, so 0.5 gives 0 and 2.5 gives 2, where
// std::round would give 1 and 3.
TEST(Utilities, ClampAndRounding) {
    struct ClampCase {
        int index, min, max, expected;
    };
    // Both bounds belong to the range: 12 in 0..9 is held at 9, not 8, and a range of 0..0 leaves
    // only 0.
    for (const ClampCase& c : {ClampCase{12, 0, 9, 9}, ClampCase{-3, 0, 9, 0},
                               ClampCase{4, 0, 9, 4}, ClampCase{0, 0, 0, 0}})
        EXPECT_EQ(Utilities::Clamp(c.index, c.min, c.max), c.expected) << c.index;

    struct RoundCase {
        float value;
        int expected;
    };
    // The last row holds what has no int: NaN becomes 0, and floats beyond the int range stop at
    // its nearest end. A bare cast of these values would be undefined behaviour in C++.
    for (const RoundCase& c :
         {RoundCase{0.5f, 0}, RoundCase{1.5f, 2}, RoundCase{2.5f, 2}, RoundCase{3.5f, 4},
          RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2}, RoundCase{2.4999f, 2}, RoundCase{2.51f, 3},
          RoundCase{NAN, 0}, RoundCase{1e20f, INT_MAX}, RoundCase{-1e20f, INT_MIN}})
        EXPECT_EQ(Utilities::RoundToInt(c.value), c.expected) << c.value;

    struct FloatCase {
        float value;
        int digits;
        float expected;
    };
    // The first row needs more than float precision on the way: 2.675f times 100 rounds to exactly
    // 267.5 as a float, a tie that would go to 268 and give 2.68. The comparison is exact, so each
    // result must be the very float its decimal literal names.
    for (const FloatCase& c : {
             FloatCase{2.675f, 2, 2.67f},  // the float is 2.67499995..., below halfway
             FloatCase{0.125f, 2, 0.12f},  // exactly halfway: to even
             FloatCase{0.375f, 2, 0.38f}, FloatCase{1.5f, 0, 2.0f}, FloatCase{2.5f, 0, 2.0f},
             FloatCase{3.14159f, 3, 3.142f}, FloatCase{3.14159f, -4, 3.0f},  // held at 0 digits
             FloatCase{1e30f, 2, 1e30f},                                     // no fraction to round
         })
        EXPECT_EQ(Utilities::RoundToFloat(c.value, c.digits), c.expected)
            << c.value << " to " << c.digits << " digits";

    EXPECT_EQ(Utilities::PowToInt(2.0f, 10.0f), 1024);
    // Truncating would give 2 here as well; what this row rules out is rounding halves up to 3.
    EXPECT_EQ(Utilities::PowToInt(6.25f, 0.5f), 2);  // 2.5, halfway to even
    EXPECT_FLOAT_EQ(Utilities::Pow(9.0f, 0.5f), 3.0f);
}

TEST(Utilities, RandomDrawsStayInTheirRanges) {
    engine::Random::Seed(11);
    bool sawThree = false, sawFloatTop = false;
    int wins = 0;
    constexpr int DRAWS = 20000;
    for (int i = 0; i < DRAWS; ++i) {
        // The int overload leaves out its upper bound, so 3 is the highest draw; sawThree makes
        // sure it is reached and the range is not one short.
        const int v = Utilities::RandomValue(0, 4);
        ASSERT_TRUE(v >= 0 && v < 4) << v;
        sawThree |= v == 3;
        // Float arguments pick the other overload, whose upper bound may be drawn.
        const float f = Utilities::RandomValue(0.0f, 1.0f);
        ASSERT_TRUE(f >= 0.0f && f <= 1.0f) << f;
        sawFloatTop |= f == 1.0f;
        // Here both ends count: a range of 0.0 to 2.0 may give 0, 1 or 2.
        const int r = Utilities::RandomRoundToInt(0.0f, 2.0f);
        ASSERT_TRUE(r >= 0 && r <= 2) << r;
        wins += Utilities::SucceedInGamble(0.3f) ? 1 : 0;
        // A chance of 1.0 has to win on each draw. If the number drawn can itself be 1.0, a strict
        // "draw < chance" would now and then lose.
        ASSERT_TRUE(Utilities::SucceedInGamble(1.0f));
        const glm::vec3 n = Utilities::RandomNormalVector();
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f);
        // No component is negative, so the vectors cover one eighth of the sphere; a caller who
        // wants all directions has to set the signs itself.
        ASSERT_TRUE(n.x >= 0.0f && n.y >= 0.0f && n.z >= 0.0f);
    }
    EXPECT_TRUE(sawThree);
    // About 6000 wins are expected. The tolerance of 0.02 is 400 wins, some six standard
    // deviations of about 65, so a fair draw practically does not fail here.
    EXPECT_NEAR(static_cast<double>(wins) / DRAWS, 0.3, 0.02);
    // The top of a float range can be drawn; with this many draws it may not be: say which.
    if (!sawFloatTop) GTEST_LOG_(INFO) << "1.0 not drawn in " << DRAWS << " float draws";
}

TEST(Utilities, SpecialCharactersAreTheTwentyThree) {
    const std::string special = "~!@#$%^&*()=+|\\/:;?\"<>'";
    // The backslash and the double quote are escaped in the literal but count once each; the size
    // check catches a slip in the escaping.
    ASSERT_EQ(special.size(), 23u);
    // The character stands in the middle of the text, so looking only at its start or end would
    // not find it.
    for (const char c : special)
        EXPECT_TRUE(Utilities::CheckingSpecialText(std::string("frog") + c + "pond")) << c;
    // Brackets, braces, the backtick and a tab are allowed. So is text outside ASCII: its UTF-8
    // bytes are all 0x80 or above and cannot match one of the ASCII characters looked for.
    for (const std::string& plain :
         {std::string("Lily pad 12_a.b,c-d"), std::string(""), std::string("한국어 日本語 Ёж"),
          std::string("tab\there"), std::string("[]{}`")})
        EXPECT_FALSE(Utilities::CheckingSpecialText(plain)) << plain;
}

TEST(Utilities, ListHelpers) {
    const std::vector<int> some = {4, 3, 9};
    EXPECT_TRUE(Utilities::IsExistInArray(3, some));
    EXPECT_FALSE(Utilities::IsExistInArray(5, some));
    EXPECT_FALSE(Utilities::IsExistInArray(3, {}));

    // "to" is the index in the finished list, and the items between shift by one: moving 0 to 2
    // takes A out and puts it third, giving B C A D. A swap would give C B A D.
    struct MoveCase {
        int from, to;
        std::vector<std::string> expected;
    };
    for (const MoveCase& c :
         {MoveCase{0, 2, {"B", "C", "A", "D"}}, MoveCase{3, 0, {"D", "A", "B", "C"}},
          MoveCase{1, 1, {"A", "B", "C", "D"}},
          MoveCase{4, 0, {"A", "B", "C", "D"}},  // out of range: unmoved
          MoveCase{0, -1, {"A", "B", "C", "D"}}}) {
        // The list is built anew for each case because MoveIdx changes it in place.
        std::vector<std::string> list = {"A", "B", "C", "D"};
        testsupport::LogCapture log;
        // Comparing addresses shows that the caller's own list comes back, not a copy, also when
        // nothing was moved.
        EXPECT_EQ(&Utilities::MoveIdx(list, c.from, c.to), &list);
        EXPECT_EQ(list, c.expected) << c.from << " to " << c.to;
    }

    std::vector<int> a(20), b(20), c(20);
    for (int i = 0; i < 20; ++i)
        a[i] = b[i] = c[i] = i;
    Utilities::ShuffleList(a, 42);
    Utilities::ShuffleList(b, 42);
    Utilities::ShuffleList(c, 43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Sorted again, the list must be 0 to 19, so the shuffle neither lost nor doubled an item.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sorted[i], i);
    // The order a seed gives is the same on every machine: mt19937's numbers are fixed.
    std::vector<int> five = {0, 1, 2, 3, 4};
    // Only the generator's numbers are fixed by the standard. std::shuffle and
    // std::uniform_int_distribution may turn them into different orders from one library to
    // another, so bringing either into the helper could break this expectation.
    Utilities::ShuffleList(five, 1);
    EXPECT_EQ(five, (std::vector<int>{0, 4, 2, 3, 1}));
    std::vector<int> empty;
    // With no items, an unsigned bound of size() - 1 would wrap round to a huge number; the empty
    // list must simply come back.
    EXPECT_TRUE(Utilities::ShuffleList(empty, 1).empty());
}

TEST(Utilities, ParticleEffectsScaleTheirSizesSpeedsAndDrift) {
    enginetest::RuntimeFixture fixture;
    auto* particles = engine::GameObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
    particles->transform->SetLocalScale({2.0f, 2.0f, 2.0f});
    particles->main.startSize = 0.5f;
    particles->main.startSpeed = engine::MinMaxCurve::TwoConstants(1.0f, 3.0f);
    particles->velocityOverLifetime.x = 4.0f;
    particles->velocityOverLifetime.y = engine::MinMaxCurve::TwoConstants(-1.0f, 1.0f);
    particles->velocityOverLifetime.z = 7.0f;
    // With true the transform keeps its scale of 2; the call with false further down changes it as
    // well.
    Utilities::SetResolutionParticle(*particles, 2.0f, true);
    EXPECT_EQ(particles->main.startSize.mode, engine::MinMaxCurve::Mode::Constant);
    EXPECT_FLOAT_EQ(particles->main.startSize.constantMax, 1.0f);
    // Both ends of a random range are multiplied, 1..3 becoming 2..6, so the spread grows with the
    // speed.
    EXPECT_FLOAT_EQ(particles->main.startSpeed.constantMin, 2.0f);
    EXPECT_FLOAT_EQ(particles->main.startSpeed.constantMax, 6.0f);
    // A constant drift stays constant (not a draw from 0 to it).
    EXPECT_EQ(particles->velocityOverLifetime.x.mode, engine::MinMaxCurve::Mode::Constant);
    EXPECT_FLOAT_EQ(particles->velocityOverLifetime.x.constantMax, 8.0f);
    EXPECT_FLOAT_EQ(particles->velocityOverLifetime.y.constantMin, -2.0f);
    EXPECT_FLOAT_EQ(particles->velocityOverLifetime.z.constantMax, 7.0f);  // z untouched
    EXPECT_EQ(particles->transform->LocalScale(), glm::vec3(2.0f));

    // Sizes per axis, and a random size range, which stays as it was.
    particles->main.startSize3D = true;
    particles->main.startSizeX = engine::MinMaxCurve::TwoConstants(1.0f, 2.0f);
    // The factor applies to the values as they now stand, so repeated calls add up: nothing
    // remembers the sizes from before the first call.
    Utilities::SetResolutionParticle(*particles, 0.5f, false);
    EXPECT_FLOAT_EQ(particles->main.startSizeX.constantMin, 0.5f);
    EXPECT_FLOAT_EQ(particles->main.startSizeX.constantMax, 1.0f);
    EXPECT_FLOAT_EQ(particles->main.startSizeY.constantMax, 0.5f);
    // While sizes are per axis the single startSize is left alone: it is still the 1.0 of the
    // first call, not 0.5.
    EXPECT_FLOAT_EQ(particles->main.startSize.constantMax, 1.0f);
    EXPECT_EQ(particles->transform->LocalScale(), glm::vec3(1.0f));
    particles->main.startSize3D = false;
    particles->main.startSize = engine::MinMaxCurve::TwoConstants(1.0f, 2.0f);
    Utilities::SetResolutionParticle(*particles, 3.0f, true);
    // A random single size is not scaled, though the random X size above was: the top stays 2, not
    // 6.
    EXPECT_FLOAT_EQ(particles->main.startSize.constantMax, 2.0f);
}

// Headless there is nothing to vibrate: nothing happens, and it is said once.
TEST(Utilities, VibrateWithoutADeviceSaysSoOnce) {
    engine::Haptics::Close();
    // SDL_WasInit(0) returns a mask of all running subsystems, so 0 means none is up. The same
    // check at the end shows that asking to vibrate did not start one.
    ASSERT_EQ(SDL_WasInit(0), 0u);
    testsupport::LogCapture log;
    Utilities::Vibrate(true);
    Utilities::Vibrate(false);
    EXPECT_FALSE(Utilities::vib().Vibrate(100));
    // At most one, not exactly one: if the notice was already given before this capture began,
    // there is none left to count.
    EXPECT_LE(log.Count("haptics"), 1) << log.Joined();
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

}  // namespace
