#include "stereonet.h"

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "numbers.h"
#include "sense_rules.h"
#include "text.h"
#include "vector3.h"

namespace orvane {

NetPoint ProjectVector(Vector3 v, NetProjection projection) {
  if (v[2] < 0) v = {-v[0], -v[1], -v[2]};  // lower hemisphere
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(len > 0)) return {};  // also a vector of angles too large to be finite
  const double horizontal = std::hypot(v[0], v[1]) / len;
  // Angle from the vertical: 0 at the centre, 90 degrees on the primitive circle.
  const double fromVertical = std::atan2(horizontal, v[2] / len);
  const double r = projection == NetProjection::EqualArea
                       ? std::sqrt(2.0) * std::sin(fromVertical / 2)
                       : std::tan(fromVertical / 2);
  const double h = std::hypot(v[0], v[1]);
  if (h == 0) return {};
  return {r * v[1] / h, r * v[0] / h};
}

NetPoint ProjectDirection(double trend, double plunge, NetProjection projection) {
  return ProjectVector(DirectionOf(trend, plunge), projection);
}

Vector3 DirectionAtPoint(NetPoint point, NetProjection projection) {
  const double r = std::hypot(point.x, point.y);
  if (!(r > 0)) return {0, 0, 1};
  const double fromVertical = projection == NetProjection::EqualArea
                                  ? 2 * std::asin(std::min(r / std::sqrt(2.0), std::sqrt(0.5)))
                                  : 2 * std::atan(std::min(r, 1.0));
  const double s = std::sin(fromVertical);
  return {s * point.y / r, s * point.x / r, std::cos(fromVertical)};
}

std::vector<NetPoint> GreatCircle(double dipDirection, double dip, NetProjection projection,
                                  int segments) {
  const GreatCirclePath path(dipDirection, dip, projection, segments);
  std::vector<NetPoint> points;
  points.reserve(static_cast<std::size_t>(path.Segments()) + 1);
  for (int i = 0; i <= path.Segments(); ++i) points.push_back(path.Point(i));
  return points;
}

// Lines in the plane, turned from the strike (dip direction - 90) through the dip
// line to the other strike end.
GreatCirclePath::GreatCirclePath(double dipDirection, double dip, NetProjection projection,
                                 int segments)
    : strike_(DirectionOf(dipDirection - 90, 0)),
      dipLine_(DirectionOf(dipDirection, dip)),
      projection_(projection),
      segments_(std::max(segments, 1)) {}

NetPoint GreatCirclePath::Point(int index) const {
  const double a = kPi * index / segments_;
  const double c = std::cos(a), s = std::sin(a);
  return ProjectVector({c * strike_[0] + s * dipLine_[0], c * strike_[1] + s * dipLine_[1],
                        c * strike_[2] + s * dipLine_[2]},
                       projection_);
}

double GreatCirclePath::NearestPosition(const Vector3& v) const {
  // The circle's direction at angle a from the strike is cos a strike + sin a dipLine;
  // its cosine with v is largest at the angle of v's own components.
  const double a = std::atan2(Dot(v, dipLine_), Dot(v, strike_));
  // Nearest above the horizon: the drawn half is nearest at the strike end nearer it.
  if (!(a >= 0)) return a < -kPi / 2 ? segments_ : 0;  // also for a direction not finite
  return a / kPi * segments_;
}

std::optional<NetFault> NetFaultOf(const LineResult& line, bool oneDecimal) {
  if (line.outcome != LineOutcome::Converted) return std::nullopt;
  const FaultNumbers written = WrittenFault(line.fault, oneDecimal);
  NetFault fault;
  fault.dipDirection = written.dipDirection;
  fault.dip = written.dip;
  fault.hasLineation = written.hasLineation;
  fault.trend = written.trend;
  fault.plunge = written.plunge;
  fault.sense = written.sense;
  return fault;
}

std::optional<NetPoint> SlipArrow(const NetFault& fault) {
  if (!fault.hasLineation || fault.sense == 0) return std::nullopt;
  // The converted lineation plunges downward; the sense letter says whether the
  // hanging wall moves along it or against it, by the rules that oriented it.
  const bool along = !SenseReversesLineation(fault.sense, fault.trend, fault.dipDirection);
  Vector3 slip = DirectionOf(fault.trend, fault.plunge);
  if (!along) slip = {-slip[0], -slip[1], -slip[2]};
  const double h = std::hypot(slip[0], slip[1]);
  if (!(h >= 1e-9)) return std::nullopt;  // vertical, or not finite
  return NetPoint{slip[1] / h, slip[0] / h};
}

}  // namespace orvane
