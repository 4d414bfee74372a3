// The converter's analysis plots: the same bytes as the desktop program's export, and
// the names and kinds it refuses.
#include "plot_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "analysis/fault_analysis.h"
#include "analysis_plots_file.h"

namespace orvane::cli {
namespace {

analysis::SiteAnalysis Site() {
  const double lines[][4] = {{276, 37, 241, 32}, {242, 34, 231, 33}, {105, 45, 88, 43},
                             {283, 29, 254, 26}, {186, 59, 230, 50}, {359, 71, 59, 56},
                             {145, 55, 193, 44}, {169, 50, 206, 43}, {109, 52, 86, 50}};
  std::vector<analysis::FaultRecord> faults;
  for (const auto& l : lines) {
    faults.push_back({static_cast<long>(faults.size()) + 1, l[0], l[1], true, l[2], l[3], 'N'});
  }
  analysis::AnalysisOptions options;
  options.bootstrap = 50;
  return analysis::AnalyseSite(faults, options);
}

TEST(PlotExport, SameBytesAsTheWindowsExport) {
  const analysis::SiteAnalysis site = Site();
  const std::vector<SitePlots> sites = {{"quarry", &site}};
  const auto drawn = [&](const std::string& name, std::optional<PlotKind> kind) {
    std::string bytes, error;
    EXPECT_TRUE(WritePlots(
        name, sites, kind, {}, [&bytes](std::string_view piece) { bytes.append(piece); }, error))
        << error;
    return bytes;
  };
  // Before any application object: the converter makes its own for PNG and PDF.
  const std::string svg = drawn("plots.SVG", PlotKind::Stress);
  const std::string png = drawn("plots.png", std::nullopt);
  const std::string pdf = drawn("plots.pdf", PlotKind::Mohr);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_EQ(png.rfind("\x89PNG", 0), 0u);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);

  int argc = 1;
  char name[] = "plot_export_test";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const auto& [file, kind, bytes] :
       {std::tuple{"a.svg", std::optional{PlotKind::Stress}, &svg},
        std::tuple{"a.png", std::optional<PlotKind>{}, &png}}) {
    const std::string path = dir.filePath(QString::fromLatin1(file)).toStdString();
    std::string error;
    ASSERT_TRUE(ExportAnalysisPlots(path, sites, kind, &error)) << error;
    QFile written(QString::fromStdString(path));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray expected = written.readAll();
    EXPECT_TRUE(*bytes ==
                std::string(expected.constData(), static_cast<std::size_t>(expected.size())))
        << file;
  }
}

TEST(PlotExport, OtherNamesAndKindsAreRefused) {
  EXPECT_EQ(PlotNameError("plots.txt"),
            "cannot write 'plots.txt': the name must end in .svg, .png or .pdf");
  EXPECT_EQ(PlotNameError("pdf"), "cannot write 'pdf': the name must end in .svg, .png or .pdf");
  for (const char* good : {"plots.svg", "plots.PNG", "a.b/plots.Pdf"}) {
    EXPECT_EQ(PlotNameError(good), std::nullopt) << good;
  }
  EXPECT_EQ(std::get<PlotKind>(PlotKindArgument("hoeppener")), PlotKind::Hoeppener);
  EXPECT_EQ(std::get<std::string>(PlotKindArgument("Mohr")),
            "unknown plot kind 'Mohr': one of stress, kinematics, dihedra, hoeppener, misfit, "
            "mohr");
  EXPECT_EQ(std::get<std::string>(PlotKindArgument("")),
            "unknown plot kind '': one of stress, kinematics, dihedra, hoeppener, misfit, mohr");
}

}  // namespace
}  // namespace orvane::cli
