// Net geometry for drawing converted faults on a lower-hemisphere stereonet.
//
// The net is the unit disc with north up (+y) and east right (+x). Directions are
// trend/plunge in degrees, plunge positive downward.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "output_line.h"
#include "vector3.h"

namespace orvane {

enum class NetProjection {
  EqualArea,   // Schmidt: r = sqrt(2) sin((90 - plunge) / 2)
  EqualAngle,  // Wulff:   r = tan((90 - plunge) / 2)
};

struct NetPoint {
  double x = 0;  // east
  double y = 0;  // north
};

// The point of a direction on the lower hemisphere; an upward direction is plotted
// as its opposite. A vertical line is the centre, a horizontal one lies on the
// circle at its azimuth.
NetPoint ProjectDirection(double trend, double plunge, NetProjection projection);
// The same for a vector (north, east, down) of any nonzero length; the zero vector
// and a vertical one give the centre.
NetPoint ProjectVector(Vector3 v, NetProjection projection);

// The other way: the lower-hemisphere unit direction (north, east, down) plotted at a
// point of the unit disc; a point outside the disc is taken on the circle.
Vector3 DirectionAtPoint(NetPoint point, NetProjection projection);

// The great circle of a plane as a polyline from one strike end to the other,
// `segments` + 1 points.
std::vector<NetPoint> GreatCircle(double dipDirection, double dip, NetProjection projection,
                                  int segments = 90);

// The same polyline a point at a time, for looking at a part of it.
class GreatCirclePath {
 public:
  GreatCirclePath(double dipDirection, double dip, NetProjection projection, int segments = 90);
  int Segments() const { return segments_; }
  // Point `index` (0 to Segments()) of GreatCircle's polyline, the same bits.
  NetPoint Point(int index) const;
  // Where along the polyline (0 at its first point, Segments() at its last) the circle
  // comes nearest to the direction (north, east, down) `v` on the sphere.
  double NearestPosition(const Vector3& v) const;

 private:
  Vector3 strike_;   // the first point's direction (north, east, down)
  Vector3 dipLine_;  // the middle point's
  NetProjection projection_;
  int segments_;
};

// One converted fault, as its output line shows it.
struct NetFault {
  double dipDirection = 0;
  double dip = 0;
  bool hasLineation = false;
  double trend = 0;
  double plunge = 0;
  char sense = 0;  // 'N', 'R', 'D', 'S', or 0 when the line carries none
  // The 0-based index of the run's line it was drawn from (NetData::AddLine), or -1
  // when it was made otherwise. It takes room the fields above leave free.
  int outputLine = -1;
};

// The fault a converted line of a run draws: its numbers as the line shows them
// (WrittenFault, integers or with `oneDecimal` tenths). Nothing for any other line.
std::optional<NetFault> NetFaultOf(const LineResult& line, bool oneDecimal);

// The direction in which the hanging wall slips, as an arrow on the net at the
// lineation's point: a unit vector (dx east, dy north) along the horizontal part of
// the slip. Normal faults point away from the centre, reverse faults toward it, and
// strike-slip faults along the circle in the direction of the hanging wall's motion.
// Nothing when the fault has no lineation or sense, or the slip is vertical.
std::optional<NetPoint> SlipArrow(const NetFault& fault);

}  // namespace orvane
