// The stereonet of a conversion run as one drawing, described once: what is drawn,
// where, in which colours and widths, and with which texts. Painters (net/qt for the
// window and PNG, svg_writer.h for SVG) only carry out the canvas calls.
//
// The drawing: a white background; the frame (primitive circle, ticks every 10
// degrees, a centre cross, "N" above the north point); one great circle per plane;
// per lineation a point and, when the line has a sense letter, an arrow in the
// direction the hanging wall slipped; to the right the title block (projection,
// "lower hemisphere", optional provenance lines), the legend (one colour per sense
// letter, with counts) and the count note ("12 faults drawn", "3 lines left out").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net_canvas.h"
#include "stereonet.h"

namespace orvane {

// The faults of one conversion run, taken from its lines.
struct NetData {
  std::vector<NetFault> faults;
  int skippedLines = 0;  // blank, comment and error lines, and lines that cannot be drawn

  // Takes one line of the run: a converted line becomes a fault (NetFaultOf) that keeps
  // the line's 0-based index (faults.size() + skippedLines before it was added) as its
  // outputLine; every other line counts as left out.
  void AddLine(const LineResult& line, bool oneDecimal);
};

// Where the drawn lines came from, printed under the title. An empty field prints
// nothing; a line too long for the column is shortened with "…".
struct NetProvenance {
  std::string source;       // the input file's name, or "typed input"
  std::string declination;  // degrees as typed: "2" prints "declination 2°"
  std::string untilting;    // percent as typed: "100" prints "untilting 100 %"
};

struct NetStyle {
  NetProjection projection = NetProjection::EqualArea;
  bool drawTitle = true;  // the title block: projection, hemisphere, provenance
  NetProvenance provenance;
  // The index in NetData::faults of the fault the user points at, drawn emphasised
  // (DrawEmphasis) over everything else; it changes nothing else of the drawing.
  std::optional<std::size_t> emphasised;
};

// The rectangle the net is drawn into, in the canvas's pixels.
struct NetArea {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// How crowding changes the drawing. Each step keeps a large net readable (and fast
// to paint) at the cost of detail that many overlapping faults hide anyway:
// beyond kManyFaults the great circles are drawn fainter; beyond kCrowdedFaults they
// are coarser (30 instead of 60 segments), opaque light tints, unsmoothed, and the
// primitive circle is drawn again over their ends; beyond kVeryCrowdedFaults the
// points and arrows are unsmoothed too. Arrows shrink from 300 faults on.
inline constexpr std::size_t kManyFaults = 500;
inline constexpr std::size_t kCrowdedFaults = 2000;
inline constexpr std::size_t kVeryCrowdedFaults = 5000;

// The number of segments of each great circle that DrawNet draws for `faultCount`
// faults (GreatCircle's `segments`).
int GreatCircleSegments(std::size_t faultCount);

// Where DrawNet puts the net in an area: the primitive circle's centre and radius in
// the canvas's pixels.
struct NetPlacement {
  NetXY centre;
  double radius = 0;

  NetXY ToCanvas(const NetPoint& p) const {
    return {centre.x + p.x * radius, centre.y - p.y * radius};
  }
  NetPoint FromCanvas(const NetXY& p) const {
    return {(p.x - centre.x) / radius, (centre.y - p.y) / radius};
  }
};

// The placement DrawNet uses for the same arguments; nothing when it draws no net.
std::optional<NetPlacement> PlaceNet(const NetArea& area, const NetData& data,
                                     const NetStyle& style = {});

// The frame of a net as DrawNet draws it, in a group "frame": the primitive circle,
// ticks every 10 degrees (longer at the four quarters), the centre cross and "N"
// above the north point in text of `fontSize` pixels.
void DrawNetFrame(NetCanvas& canvas, const NetPlacement& placement, double fontSize);

// Draws the net into `area` on `canvas`, in the order described above, as groups
// "background", "frame", "great-circles", "lineations", "title", "legend" and
// "count", and last "emphasis" when the style emphasises a fault. An area too small
// for a net (under about 20 pixels for its diameter) gets the background only.
void DrawNet(NetCanvas& canvas, const NetArea& area, const NetData& data,
             const NetStyle& style = {});

// The fault a user points at, drawn over a net so that it stands out from any number
// of others: its great circle, its lineation's point and its slip arrow (as the net
// draws them, the arrow a little longer than an uncrowded net's), in kEmphasisColour
// kEmphasisWidth pixels wide over a white halo, as a group "emphasis".
struct EmphasisedFault {
  double dipDirection = 0;
  double dip = 0;
  std::optional<Vector3> lineation;  // (north, east, down), either way along the line
  std::optional<NetPoint> arrow;     // drawn at the lineation's point: SlipArrow's direction
};
inline constexpr NetColour kEmphasisColour{204, 0, 102};
inline constexpr double kEmphasisWidth = 3;
EmphasisedFault EmphasisOf(const NetFault& fault);
void DrawEmphasis(NetCanvas& canvas, const NetPlacement& placement, NetProjection projection,
                  const EmphasisedFault& fault);

// Only what DrawNet draws last for style.emphasised, where it draws it: a painter that
// keeps the drawing of the net without an emphasis paints this over it when the user
// points at another fault, instead of drawing the whole net again. Nothing when the
// style emphasises no fault, or one out of range.
void DrawNetEmphasis(NetCanvas& canvas, const NetArea& area, const NetData& data,
                     const NetStyle& style);

// The colour of a sense letter's faults ('N', 'R', 'D', 'S'; anything else is
// "no sense"), and the darker colour that outlines their points and arrows.
NetColour SenseColour(char sense);
NetColour SenseOutlineColour(char sense);

// The form of a stereonet file by its name's extension, in any letter case:
// "net.svg" and "NET.SVG" are Svg, "net.png" Png, "net.txt" and "net" Unknown.
enum class NetFileFormat { Svg, Png, Unknown };
NetFileFormat NetFileFormatOf(std::string_view fileName);

// The width of a line of UTF-8 text in pixels, estimated from the advance widths of
// DejaVu Sans (Debian's default sans-serif face, and close to Verdana): exact for
// ASCII, 0.7 em for other letters below U+0800 and 1 em beyond, so that foreign
// text is rather over- than underestimated. A byte that is not UTF-8 counts as a
// replacement character (1 em).
double EstimateTextWidth(std::string_view utf8, double pixelSize, bool bold);

}  // namespace orvane
