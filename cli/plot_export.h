// The analysis plots of a batch run as an SVG, PNG or PDF file (--plot FILE,
// --plot-kind KIND): the same bytes as the desktop program's export.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "analysis_plots.h"
#include "svg_writer.h"

namespace orvane::cli {

// Nothing when this build can write the plots that `fileName` asks for (".svg", or
// ".png" and ".pdf" where Qt's painting is built in; any letter case); otherwise the
// message naming the file: "cannot write 'plots.txt': the name must end in .svg, .png
// or .pdf", "cannot write 'plots.pdf': this build writes no PNG or PDF; use .svg".
std::optional<std::string> PlotNameError(const std::string& fileName);

// The plot kind a --plot-kind argument names ("stress", "kinematics", "dihedra",
// "hoeppener", "misfit", "mohr"), or the message "unknown plot kind 'Mohr': one of
// stress, kinematics, dihedra, hoeppener, misfit, mohr".
std::variant<PlotKind, std::string> PlotKindArgument(std::string_view text);

// Draws the sites' plots (one kind, or all of them in a grid per site) as the file
// `fileName` wants them and hands the bytes to `sink`: SVG streamed in pieces, PNG and
// PDF (a page per site) in one piece. The name must have passed PlotNameError. False
// with a message naming the file when the image cannot be made; exceptions of the
// sink pass through.
bool WritePlots(const std::string& fileName, std::span<const SitePlots> sites,
                std::optional<PlotKind> kind, const PlotOptions& options,
                const orvane::ByteSink& sink, std::string& error);

}  // namespace orvane::cli
