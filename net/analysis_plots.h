// The plots of a site's fault analysis (analysis/fault_analysis.h) as drawings,
// described once like the stereonet (net_drawing.h) and painted by the SVG writer
// (WriteAnalysisPlotSvg here) or by Qt (net/qt/analysis_plots_qt.h).
//
// Each kind draws one panel into an area: a title line at the top, the plot on the
// left (a lower-hemisphere net in the stereonet's frame, or axes for the histogram
// and the Mohr diagram) and its legend in a column on the right.
//   Stress      the chosen method's sigma1 (filled square), sigma2 (filled triangle)
//               and sigma3 (filled circle); michael's 95 % bootstrap cones as small
//               circles around its axes; SHmax as two arrows at the rim pointing
//               inward; the other computed methods' sigma1 and sigma3 as small open
//               grey symbols with the method's initial. Legend: axes as trend/plunge,
//               phi (with its 95 % interval), regime and R', SHmax.
//   Kinematics  each fault's P (filled circle) and T (open circle) axes, the density
//               contours of each (Kamb), and the site's P, B, T axes of
//               the summed moment tensor as large labelled symbols.
//   Dihedra     right dihedra: the compression percentage in grey (white 0 %, black
//               100 %, bands of 10 %) with its scale, the maximum compression ("P",
//               a white square) and extension ("T", a white circle) marked.
//   Hoeppener   each plane's pole with an arrow in the direction the hanging wall
//               moves (the horizontal part of its slip), drawn from the pole.
//   Misfit      histogram of the chosen method's misfit angles, 0-180 degrees in bins
//               of 10 (each bin holds its lower edge; 180 goes to the last), with a
//               line at 45 degrees (beyond it a fit counts as poor).
//   Mohr        the Mohr diagram of the chosen tensor scaled to sigma1 = 1, sigma3 = 0
//               (sigma2 = phi): the three circles and each fault's normal and shear
//               stress.
// The nets (all but the misfit and Mohr plots) draw the fault the user points at
// (PlotOptions::emphasisedLine) last, emphasised as on the stereonet; the Mohr diagram
// draws its point last, larger and in the emphasis colour.
// Above kDensityFaults faults the kinematics and Hoeppener plots draw only density
// contours (of P and T, of the poles) in place of each fault's symbols, so that large
// sets stay readable and fast.
//
// Density: Kamb's method with exponential smoothing (Vollmer 1995): each axis adds
// exp(f (|cos a| - 1)) at a node a degrees away, f = 2 (1 + n / 9), so that the sum
// has the mean (3 sigma for a uniform set) and standard deviation of Kamb's count;
// densities are in sigma, on a square grid of the net. Beyond 1,000 axes f stays at
// its value for 1,000 (Kamb's area would hold about nine axes and draw noise), and
// the uniform density lies above 3 sigma. Contours every 2 sigma (coarser steps of 5,
// 10, 20, 50 ... sigma when that would give more than nine lines); the legend states
// the interval and the uniform density.
//
// Output depends on the input only: the same analysis gives the same canvas calls.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fault_analysis.h"
#include "net_canvas.h"
#include "net_drawing.h"
#include "svg_writer.h"

namespace orvane {

enum class PlotKind { Stress, Kinematics, Dihedra, Hoeppener, Misfit, Mohr };
inline constexpr PlotKind kPlotKinds[] = {PlotKind::Stress,  PlotKind::Kinematics,
                                          PlotKind::Dihedra, PlotKind::Hoeppener,
                                          PlotKind::Misfit,  PlotKind::Mohr};

// The names used on the command line and in file names: "stress", "kinematics",
// "dihedra", "hoeppener", "misfit", "mohr".
std::string_view PlotKindName(PlotKind kind);
std::optional<PlotKind> PlotKindOf(std::string_view name);

enum class StressMethod { Michael, Angelier, Iterative };
std::string_view StressMethodName(StressMethod method);  // "michael", ...
const analysis::StressResult& StressOf(const analysis::SiteAnalysis& site, StressMethod method);

// Above this many analysed faults, density contours replace the faults' symbols.
inline constexpr std::size_t kDensityFaults = 2000;

struct PlotOptions {
  NetProjection projection = NetProjection::EqualArea;
  StressMethod method = StressMethod::Michael;
  std::string site;  // printed in the title when not empty
  // The line (FaultSlip::line) of the fault the user points at: drawn emphasised
  // (DrawEmphasis) over everything else on each net, contours included.
  std::optional<long> emphasisedLine;
};

// Draws one plot into `area` as groups "background", "title", "frame" (nets),
// the plot's own groups and "legend". An area too small for the plot gets the
// background and the title only.
void DrawAnalysisPlot(NetCanvas& canvas, const NetArea& area, const analysis::SiteAnalysis& site,
                      PlotKind kind, const PlotOptions& options = {});

// All six kinds in a grid of three columns and two rows, in kPlotKinds order.
void DrawAnalysisPlots(NetCanvas& canvas, const NetArea& area, const analysis::SiteAnalysis& site,
                       const PlotOptions& options = {});

// Only what DrawAnalysisPlot (a kind) or DrawAnalysisPlots (no kind) draw last for
// options.emphasisedLine, where they draw it: a painter that keeps a plot drawn
// without an emphasis paints this over it when the user points at another fault,
// instead of counting densities and drawing contours again. Nothing for a line that
// is not among the site's analysed faults.
void DrawAnalysisEmphasis(NetCanvas& canvas, const NetArea& area,
                          const analysis::SiteAnalysis& site, std::optional<PlotKind> kind,
                          const PlotOptions& options);

// One site's analysis under its name, for the writers of several sites.
struct SitePlots {
  std::string name;  // printed in the titles when not empty
  const analysis::SiteAnalysis* analysis = nullptr;
};

// The size in pixels of one site's panel: one plot (kind), or the grid of all
// (no kind).
struct PlotSize {
  int width = 0;
  int height = 0;
};
PlotSize AnalysisPlotSize(std::optional<PlotKind> kind);

// Each site's plot (kind) or grid (no kind) one under the other, AnalysisPlotSize
// each, in the sites' order: the drawing of an SVG or PNG file of a run. The sites'
// names replace options.site.
void DrawSitesPlots(NetCanvas& canvas, const NetArea& area, std::span<const SitePlots> sites,
                    std::optional<PlotKind> kind, const PlotOptions& options = {});
// The size of that drawing: AnalysisPlotSize, as high as the sites together (one
// panel's height for no site).
PlotSize SitesPlotSize(std::size_t siteCount, std::optional<PlotKind> kind);

// DrawSitesPlots as a standalone SVG document of SitesPlotSize (written like
// WriteStereonetSvg).
void WriteAnalysisPlotsSvg(const ByteSink& sink, std::span<const SitePlots> sites,
                           std::optional<PlotKind> kind, const PlotOptions& options = {});

// The form of a plot file by its name's extension, in any letter case: "plots.svg",
// "plots.PNG", "plots.pdf"; anything else is Unknown.
enum class PlotFileFormat { Svg, Png, Pdf, Unknown };
PlotFileFormat PlotFileFormatOf(std::string_view fileName);

// Where the density of axial directions is counted and how its contours run: the
// counts of a square grid of `Size()` x `Size()` nodes over the unit disc, row 0 at
// the top (north). Exposed for tests.
class DensityGrid {
 public:
  // `directions` are unit vectors (north, east, down), either sense.
  DensityGrid(const std::vector<Vector3>& directions, NetProjection projection);
  int Size() const { return size_; }
  // The density at node (column, row), in multiples of sigma.
  double At(int column, int row) const { return density_[row * size_ + column]; }
  double Maximum() const { return maximum_; }
  // The unit-disc point of a node.
  NetPoint Node(int column, int row) const;
  // The contour interval: 2, or 5, 10, 20, 50, ... for at most nine lines.
  double Interval() const;
  // The density of a uniform set of as many axes (3 up to 1,000 axes).
  double Uniform() const { return uniform_; }
  // The directions counted (those of nonzero finite length).
  std::size_t Count() const { return count_; }

 private:
  int size_;
  std::vector<double> density_;
  double maximum_ = 0;
  std::size_t count_ = 0;
  double uniform_ = 3;
};

}  // namespace orvane
