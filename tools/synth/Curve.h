#pragma once
// A value that changes over a sound's time: a constant, or breakpoints joined by straight lines
// or by exponential segments (even steps in pitch or in decibels). Pitch sweeps, filter cutoffs,
// the FM index and point envelopes are all curves.

#include <cstddef>
#include <utility>
#include <vector>

namespace synth {

enum class CurveShape { LINEAR, EXPONENTIAL };

class Curve {
public:
    // Exponential segments treat values at or below this as this (-80 dB), so a fade to 0 works.
    static constexpr double EXP_FLOOR = 1e-4;

    Curve() : Curve(0.0) {}
    explicit Curve(double constant) : points{{0.0, constant}} {}
    // `points` are (seconds, value), times non-decreasing, at least one point.
    Curve(std::vector<std::pair<double, double>> points, CurveShape shape);

    // The value at `seconds`: the first value before the first point, the last after the last.
    double At(double seconds) const;
    double EndTime() const { return points.back().first; }
    bool IsConstant() const { return points.size() == 1; }
    const std::vector<std::pair<double, double>>& Points() const { return points; }

private:
    friend class CurveReader;
    double Segment(std::size_t index, double seconds) const;

    std::vector<std::pair<double, double>> points;
    CurveShape shape = CurveShape::LINEAR;
};

// Reads a curve at times that only move forward (one sample after the other), without searching
// the breakpoints each time.
class CurveReader {
public:
    explicit CurveReader(const Curve& curve) : curve(&curve) {}
    double At(double seconds);

private:
    const Curve* curve;
    std::size_t segment = 0;
};

}  // namespace synth
