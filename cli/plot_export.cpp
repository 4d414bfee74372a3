#include "plot_export.h"

#ifdef ORVANE_HAVE_NETDRAW
#include "analysis_plots_file.h"
#include "offscreen_gui.h"
#endif

namespace orvane::cli {

namespace {

std::string Cannot(const std::string& fileName, const std::string& why) {
  return "cannot write '" + fileName + "': " + why;
}

}  // namespace

std::optional<std::string> PlotNameError(const std::string& fileName) {
  const PlotFileFormat format = PlotFileFormatOf(fileName);
  if (format == PlotFileFormat::Svg) return std::nullopt;
  if (format == PlotFileFormat::Png || format == PlotFileFormat::Pdf) {
#ifdef ORVANE_HAVE_NETDRAW
    return std::nullopt;
#else
    return Cannot(fileName, "this build writes no PNG or PDF; use .svg");
#endif
  }
  return Cannot(fileName, "the name must end in .svg, .png or .pdf");
}

std::variant<PlotKind, std::string> PlotKindArgument(std::string_view text) {
  if (const auto kind = PlotKindOf(text)) return *kind;
  std::string message = "unknown plot kind '" + std::string(text) + "': one of ";
  for (const PlotKind kind : kPlotKinds) {
    if (kind != kPlotKinds[0]) message += ", ";
    message += PlotKindName(kind);
  }
  return message;
}

bool WritePlots(const std::string& fileName, std::span<const SitePlots> sites,
                std::optional<PlotKind> kind, const PlotOptions& options,
                const orvane::ByteSink& sink, std::string& error) {
  if (PlotFileFormatOf(fileName) == PlotFileFormat::Svg) {
    WriteAnalysisPlotsSvg(sink, sites, kind, options);
    return true;
  }
#ifdef ORVANE_HAVE_NETDRAW
  const OffscreenGui gui;
  if (WriteAnalysisPlots(PlotFileFormatOf(fileName), sink, sites, kind, options)) return true;
  error = Cannot(fileName, "the image could not be made");
#else
  error = PlotNameError(fileName).value_or(Cannot(fileName, "the image could not be made"));
#endif
  return false;
}

}  // namespace orvane::cli
