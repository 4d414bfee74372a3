#include "analysis_plots_file.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "atomic_file.h"
#include "stereonet_drawing.h"

namespace orvane {

namespace {

void Hand(const ByteSink& sink, const QByteArray& bytes) {
  sink(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool WritePng(const ByteSink& sink, std::span<const SitePlots> sites, std::optional<PlotKind> kind,
              const PlotOptions& options) {
  const PlotSize size = SitesPlotSize(sites.size(), kind);
  QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return false;
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  PaintDrawing(painter, QRectF(0, 0, size.width, size.height),
               [&](NetCanvas& canvas, const NetArea& area) {
                 DrawSitesPlots(canvas, area, sites, kind, options);
               });
  painter.end();
  // Encoded whole before the sink sees it: no exception may cross the encoder.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return false;
  Hand(sink, bytes);
  return true;
}

// One page per site, one point per pixel of the SVG's drawing.
bool WritePdf(const ByteSink& sink, std::span<const SitePlots> sites, std::optional<PlotKind> kind,
              const PlotOptions& options) {
  const PlotSize size = AnalysisPlotSize(kind);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    SetPdfPages(pdf, size.width, size.height);
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    const std::size_t pages = std::max<std::size_t>(sites.size(), 1);
    for (std::size_t i = 0; i < pages; ++i) {
      if (i > 0 && !pdf.newPage()) return false;
      const std::span<const SitePlots> one = sites.empty() ? sites : sites.subspan(i, 1);
      PaintDrawing(painter, QRectF(0, 0, size.width, size.height),
                   [&](NetCanvas& canvas, const NetArea& area) {
                     DrawSitesPlots(canvas, area, one, kind, options);
                   });
    }
    painter.end();
  }
  Hand(sink, bytes);
  return true;
}

}  // namespace

void SetPdfPages(QPdfWriter& pdf, double width, double height) {
  pdf.setResolution(72);
  pdf.setCreator(QStringLiteral("Orvane"));
  pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point),
                                QPageLayout::Portrait, QMarginsF()));
}

bool WriteAnalysisPlots(PlotFileFormat format, const ByteSink& sink,
                        std::span<const SitePlots> sites, std::optional<PlotKind> kind,
                        const PlotOptions& options) {
  switch (format) {
    case PlotFileFormat::Svg:
      WriteAnalysisPlotsSvg(sink, sites, kind, options);
      return true;
    case PlotFileFormat::Png:
      return WritePng(sink, sites, kind, options);
    case PlotFileFormat::Pdf:
      return WritePdf(sink, sites, kind, options);
    case PlotFileFormat::Unknown:
      break;
  }
  return false;
}

bool ExportAnalysisPlots(const std::filesystem::path& fileName, std::span<const SitePlots> sites,
                         std::optional<PlotKind> kind, std::string* error,
                         const PlotOptions& options) {
  std::string why;
  const PlotFileFormat format = PlotFileFormatOf(fileName.native());
  if (format == PlotFileFormat::Unknown) {
    why = "the name must end in .svg, .png or .pdf";
  } else {
    try {
      AtomicFile file(fileName);
      if (WriteAnalysisPlots(
              format, [&file](std::string_view bytes) { file.Write(bytes); }, sites, kind,
              options)) {
        file.Commit();
      } else {
        why = "the image could not be made";
      }
    } catch (const FileError& e) {
      why = e.Code().message();
    }
  }
  if (!why.empty() && error) *error = "Cannot write \"" + fileName.string() + "\": " + why;
  return why.empty();
}

}  // namespace orvane
