/*
 * Evaluates breakpoint curves in two ways: Curve::At searches for the segment at any time, while
 * CurveReader::At remembers its segment and steps forward. Both hold the end values outside the
 * points and share Segment for the interpolation.
 */
#include "tools/synth/Curve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace synth {

Curve::Curve(std::vector<std::pair<double, double>> points, CurveShape shape)
    : points(std::move(points)), shape(shape) {
    assert(!this->points.empty());
    // With asserts compiled out, an empty list becomes a constant 0, so front() and back() stay
    // valid.
    if (this->points.empty()) this->points.push_back({0.0, 0.0});
}

double Curve::Segment(std::size_t index, double seconds) const {
    const auto& [t0, v0] = points[index];
    const auto& [t1, v1] = points[index + 1];
    if (seconds >= t1) return v1;
    if (t1 <= t0) return v1;
    const double u = (seconds - t0) / (t1 - t0);
    if (shape == CurveShape::LINEAR) return v0 + (v1 - v0) * u;
    const double a = std::max(v0, EXP_FLOOR);
    const double b = std::max(v1, EXP_FLOOR);
    // Equal times give equal ratios: halfway from 100 to 400 is 200, where a line gives 250. The
    // floor keeps the division defined.
    return a * std::pow(b / a, u);
}

double Curve::At(double seconds) const {
    if (seconds <= points.front().first) return points.front().second;
    if (seconds >= points.back().first) return points.back().second;
    const auto after = std::upper_bound(
        points.begin(), points.end(), seconds,
        [](double t, const std::pair<double, double>& point) { return t < point.first; });
    return Segment(static_cast<std::size_t>(after - points.begin()) - 1, seconds);
}

// The segment never moves back, so times must not decrease.
double CurveReader::At(double seconds) {
    const auto& points = curve->points;
    if (points.size() == 1 || seconds <= points.front().first) return points.front().second;
    if (seconds >= points.back().first) return points.back().second;
    while (segment + 2 < points.size() && seconds >= points[segment + 1].first)
        ++segment;
    return curve->Segment(segment, seconds);
}

}  // namespace synth
