#include "tools/synth/Envelope.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/Curve.h"

namespace {

struct LevelAt {
    double seconds;
    double level;
};

synth::EnvelopeDef Adsr(double attack, double decay, double sustain, double release) {
    synth::EnvelopeDef def;
    def.attack = attack;
    def.decay = decay;
    def.sustain = sustain;
    def.release = release;
    return def;
}

TEST(Envelope, AdsrPassesThroughItsCorners) {
    const synth::EnvelopeDef def = Adsr(0.1, 0.2, 0.5, 0.3);
    const synth::Envelope envelope(def, 1.0);
    const LevelAt corners[] = {{0.0, 0.0}, {0.05, 0.5}, {0.1, 1.0}, {0.3, 0.5},
                               {0.6, 0.5}, {1.0, 0.5},  {1.3, 0.0}, {2.0, 0.0}};
    for (const LevelAt& corner : corners) {
        EXPECT_NEAR(envelope.At(corner.seconds), corner.level, 1e-9) << "at " << corner.seconds;
    }
    EXPECT_DOUBLE_EQ(envelope.EndTime(), 1.3);

    // Decay and release only ever fall, and bend: past half their level by half their time.
    for (double t = 0.1; t < 0.3; t += 0.001)
        EXPECT_GE(envelope.At(t), envelope.At(t + 0.001));
    for (double t = 1.0; t < 1.3; t += 0.001)
        EXPECT_GE(envelope.At(t), envelope.At(t + 0.001));
    EXPECT_LT(envelope.At(0.2), 0.75);
    EXPECT_LT(envelope.At(1.15), 0.25);

    synth::EnvelopeDef straight = def;
    straight.linear = true;
    EXPECT_NEAR(synth::Envelope(straight, 1.0).At(0.2), 0.75, 1e-9);
    EXPECT_NEAR(synth::Envelope(straight, 1.0).At(1.15), 0.25, 1e-9);
}

// A note let go during its attack releases from where it got to, never jumping up first.
TEST(Envelope, ShortGateReleasesFromTheLevelReached) {
    const synth::EnvelopeDef def = Adsr(0.1, 0.2, 0.5, 0.3);
    const synth::Envelope envelope(def, 0.04);
    EXPECT_NEAR(envelope.At(0.04), 0.4, 1e-9);
    for (double t = 0.04; t < 0.34; t += 0.001) {
        ASSERT_LE(envelope.At(t + 0.001), envelope.At(t)) << "at " << t;
    }
    EXPECT_EQ(envelope.At(0.34), 0.0);
}

TEST(Envelope, PointsAreJoinedAndEndTheSound) {
    synth::EnvelopeDef def;
    def.kind = synth::EnvelopeDef::Kind::POINTS;
    def.points =
        synth::Curve({{0.0, 0.0}, {0.1, 1.0}, {0.5, 0.2}, {0.9, 0.0}}, synth::CurveShape::LINEAR);
    const synth::Envelope envelope(def, 0.0);
    EXPECT_NEAR(envelope.At(0.05), 0.5, 1e-9);
    EXPECT_NEAR(envelope.At(0.3), 0.6, 1e-9);
    EXPECT_NEAR(envelope.At(0.7), 0.1, 1e-9);
    EXPECT_EQ(envelope.At(5.0), 0.0);
    EXPECT_DOUBLE_EQ(envelope.EndTime(), 0.9);
}

// Exponential curves take even steps in ratio; the reader that walks forward agrees with the
// curve's own lookup everywhere.
TEST(Curve, ExponentialSegmentsAndForwardReader) {
    const synth::Curve curve({{0.0, 100.0}, {1.0, 400.0}, {1.0, 50.0}, {2.0, 50.0}},
                             synth::CurveShape::EXPONENTIAL);
    EXPECT_NEAR(curve.At(0.5), 200.0, 1e-9);
    EXPECT_NEAR(curve.At(-1.0), 100.0, 1e-9);
    EXPECT_NEAR(curve.At(1.5), 50.0, 1e-9);
    synth::CurveReader reader(curve);
    for (double t = 0.0; t < 2.5; t += 0.01)
        ASSERT_DOUBLE_EQ(reader.At(t), curve.At(t)) << t;

    const synth::Curve fade({{0.0, 1.0}, {1.0, 0.0}}, synth::CurveShape::EXPONENTIAL);
    EXPECT_NEAR(fade.At(0.5), 0.01, 1e-9);  // half way to the -80 dB floor
    EXPECT_EQ(fade.At(1.0), 0.0);
}

}  // namespace
