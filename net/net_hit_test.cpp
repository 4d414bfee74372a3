#include "net_hit_test.h"

#include <algorithm>
#include <cmath>

#include "angles.h"

namespace orvane {

namespace {

// The squared distance from p to the segment a-b.
double SquaredDistanceToSegment(NetXY p, NetXY a, NetXY b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

}  // namespace

NetHitTest::NetHitTest(const NetData& data, const NetStyle& style, const NetArea& area)
    : placement_(PlaceNet(area, data, style)),
      projection_(style.projection),
      segments_(GreatCircleSegments(data.faults.size())) {
  if (!placement_) return;
  faults_.reserve(data.faults.size());
  for (const NetFault& f : data.faults) {
    Fault h{};
    h.hasPoint = f.hasLineation;
    if (f.hasLineation) {
      h.point = placement_->ToCanvas(ProjectDirection(f.trend, f.plunge, projection_));
    }
    h.pole = DirectionOf(f.dipDirection + 180, 90 - f.dip);
    h.dipDirection = f.dipDirection;
    h.dip = f.dip;
    faults_.push_back(h);
  }
}

std::optional<std::size_t> NetHitTest::FaultAt(NetXY at, double tolerance) const {
  if (!placement_ || !(tolerance >= 0)) return std::nullopt;
  if (auto point = NearestPoint(at, tolerance)) return point;
  return NearestCircle(at, tolerance);
}

std::optional<std::size_t> NetHitTest::NearestPoint(NetXY at, double tolerance) const {
  std::optional<std::size_t> found;
  double best = tolerance * tolerance;
  for (std::size_t i = 0; i < faults_.size(); ++i) {
    const Fault& f = faults_[i];
    if (!f.hasPoint) continue;
    const double dx = f.point.x - at.x, dy = f.point.y - at.y;
    const double d2 = dx * dx + dy * dy;
    if (d2 <= best) {
      best = d2;
      found = i;
    }
  }
  return found;
}

std::optional<std::size_t> NetHitTest::NearestCircle(NetXY at, double tolerance) const {
  // Both projections map an angle of a radians on the sphere to at least a * radius / 2
  // pixels, so a circle within `tolerance` pixels passes within `angle` of the
  // direction under `at` (the extra pixel covers the chords of the drawing): a cheap
  // test against each pole. Of a circle that passes it, only the segments within twice
  // that angle of its point nearest to the direction are measured in pixels.
  const Vector3 v = DirectionAtPoint(placement_->FromCanvas(at), projection_);
  const double angle = 2 * (tolerance + 1) / placement_->radius;
  const double limit = angle >= kPi / 2 ? 1.0 : std::sin(angle);
  const double reach = 2 * angle / kPi * segments_;  // in segments
  std::optional<std::size_t> found;
  double best = tolerance * tolerance;
  for (std::size_t i = 0; i < faults_.size(); ++i) {
    const Fault& f = faults_[i];
    const double along = Dot(v, f.pole);
    if (!(std::abs(along) <= limit)) continue;  // also a pole that is not finite
    const GreatCirclePath path(f.dipDirection, f.dip, projection_, segments_);
    const double nearest = path.NearestPosition(v);
    const int first = std::max(static_cast<int>(std::floor(nearest - reach)), 0);
    const int last = std::min(static_cast<int>(std::ceil(nearest + reach)), segments_);
    NetXY a = placement_->ToCanvas(path.Point(first));
    for (int k = first + 1; k <= last; ++k) {
      const NetXY b = placement_->ToCanvas(path.Point(k));
      const double d2 = SquaredDistanceToSegment(at, a, b);
      if (d2 <= best) {
        best = d2;
        found = i;
      }
      a = b;
    }
  }
  return found;
}

}  // namespace orvane
