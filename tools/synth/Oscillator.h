#pragma once
// One tone source: a periodic wave or noise. The phase runs in cycles (0..1); the edges of the
// square and saw are smoothed (polyBLEP) so high notes do not fold back into harsh tones.

#include <cstdint>

namespace synth {

enum class Wave { SINE, TRIANGLE, SQUARE, SAW, NOISE };
enum class NoiseColor { WHITE, PINK };

// A small, fast generator, seeded so a recipe always renders the same bytes.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed);
    double White();  // uniform in [-1, 1]
    double Pink();   // about -3 dB per octave, roughly in [-1, 1]

private:
    std::uint32_t state;
    double pink[7] = {};
};

class Oscillator {
public:
    // `pulseWidth` (0..1) is the high part of the square's cycle.
    Oscillator(Wave wave, double pulseWidth, NoiseColor color, std::uint32_t seed);

    // The next sample at `frequency` Hz; `phaseShift` (cycles) is added to the phase for this
    // sample only, which is how FM drives it.
    double Next(double frequency, double phaseShift = 0.0);

private:
    Wave wave;
    double pulseWidth;
    NoiseColor color;
    NoiseSource noise;
    double phase = 0.0;
};

}  // namespace synth
