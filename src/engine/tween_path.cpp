/*
 * Turns a list of points into a polyline that can be walked at even speed. The constructor samples
 * the curve and records the distance travelled up to each sample; At turns progress into a
 * distance, finds the two samples around it and mixes them.
 */
#include <algorithm>
#include <cmath>

#include "platform/tween.h"

namespace vt::engine {
namespace {
// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents there.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}
}  // namespace

PathCurve::PathCurve(std::vector<glm::vec3> points, PathType type, int subdivisions) {
    // Repeated points make zero-length segments that add nothing but noise.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // With no samples, At returns the origin.
    if (points.empty()) return;
    const int steps = type == PathType::Linear ? 1 : std::clamp(subdivisions, 1, 100);
    samples_.push_back(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // The end segments have no outer neighbour, so the end point stands in for it.
        const glm::vec3& p0 = points[i == 0 ? 0 : i - 1];
        const glm::vec3& p3 = points[std::min(i + 2, points.size() - 1)];
        for (int s = 1; s <= steps; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(steps);
            // The last step takes the point itself, so rounding cannot make the path miss it.
            samples_.push_back(s == steps ? points[i + 1] : CatmullRom(p0, points[i], points[i + 1], p3, u));
        }
    }
    cumulative_.reserve(samples_.size());
    float total = 0.0f;
    cumulative_.push_back(0.0f);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        total += glm::length(samples_[i] - samples_[i - 1]);
        cumulative_.push_back(total);
    }
}

glm::vec3 PathCurve::At(float t) const {
    if (samples_.empty()) return glm::vec3(0.0f);
    const float length = Length();
    if (!(t > 0.0f) || length <= 0.0f) return samples_.front();
    if (t >= 1.0f) return samples_.back();
    const float d = t * length;
    // With distances 0, 3, 7 and t = 0.5, d is 3.5: hi = 2, lo = 1 and u = 0.125. The leading 0 is
    // never above d, so hi is at least 1; the min covers d rounding up to the full length.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    const std::size_t hi = std::min(static_cast<std::size_t>(it - cumulative_.begin()), samples_.size() - 1);
    const std::size_t lo = hi - 1;
    const float span = cumulative_[hi] - cumulative_[lo];
    const float u = span > 0.0f ? (d - cumulative_[lo]) / span : 0.0f;
    return glm::mix(samples_[lo], samples_[hi], u);
}

}  // namespace vt::engine
