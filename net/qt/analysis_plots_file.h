// The analysis plots (analysis_plots.h) as SVG, PNG or PDF files: the one export
// that the desktop program and the batch converter share.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis_plots.h"
#include "svg_writer.h"

class QPdfWriter;

namespace orvane {

// Sets `pdf` to pages of `width` by `height` points, one point per pixel of a
// drawing, without margins, made by Orvane: every PDF the programs write.
void SetPdfPages(QPdfWriter& pdf, double width, double height);

// Writes the sites' plots (one kind, or every kind when `kind` is empty) to `sink`:
// SVG and PNG as one drawing of the sites one under the other (DrawSitesPlots), PDF
// with one page per site. PNG and PDF need a QGuiApplication for the fonts and are
// handed over in one piece. False for Unknown, or when the image or document
// cannot be made.
bool WriteAnalysisPlots(PlotFileFormat format, const ByteSink& sink,
                        std::span<const SitePlots> sites, std::optional<PlotKind> kind,
                        const PlotOptions& options = {});

// The same into the file `fileName` in the format its name asks for, through an
// AtomicFile (complete or not at all). False with a message naming the file
// otherwise: `Cannot write "plots.txt": the name must end in .svg, .png or .pdf`, or
// `Cannot write "out/plots.svg": No such file or directory`.
bool ExportAnalysisPlots(const std::filesystem::path& fileName, std::span<const SitePlots> sites,
                         std::optional<PlotKind> kind, std::string* error,
                         const PlotOptions& options = {});

}  // namespace orvane
