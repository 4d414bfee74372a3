// Which fault of a drawn net lies under a point, for hovering over and clicking on
// a net that DrawNet drew: the same placement, projection and great-circle segments.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "net_drawing.h"
#include "vector3.h"

namespace orvane {

class NetHitTest {
 public:
  NetHitTest() = default;  // finds nothing
  // Prepares for the drawing DrawNet makes of `data` in `area` with `style`: a few
  // milliseconds for 100,000 faults. Keeps no reference to `data`.
  NetHitTest(const NetData& data, const NetStyle& style, const NetArea& area);

  // The index in data.faults of the fault drawn at `at` (the canvas's pixels): the
  // one whose lineation point is nearest to `at` within `tolerance` pixels, else the
  // one whose great circle is. Of faults equally near, the one drawn last, which lies
  // on top. Nothing when no fault is that near.
  std::optional<std::size_t> FaultAt(NetXY at, double tolerance) const;

 private:
  struct Fault {
    NetXY point;   // the lineation's, in the canvas's pixels
    Vector3 pole;  // unit normal of the plane (north, east, down)
    bool hasPoint;
    double dipDirection, dip;
  };

  std::optional<std::size_t> NearestPoint(NetXY at, double tolerance) const;
  std::optional<std::size_t> NearestCircle(NetXY at, double tolerance) const;

  std::vector<Fault> faults_;
  std::optional<NetPlacement> placement_;
  NetProjection projection_ = NetProjection::EqualArea;
  int segments_ = 60;
};

}  // namespace orvane
