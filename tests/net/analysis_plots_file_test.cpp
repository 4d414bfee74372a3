// The analysis plots exported to files through Qt: a PNG of the drawing's size, a PDF
// of a page per site, an SVG equal to the writer's, and the names refused.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "analysis/fault_analysis.h"
#include "analysis_plots_file.h"

using namespace orvane;

namespace {

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Normal faults of a field book: dip direction, dip, lineation trend and plunge.
analysis::SiteAnalysis SmallSite() {
  const double lines[][4] = {{276, 37, 241, 32}, {242, 34, 231, 33}, {105, 45, 88, 43},
                             {283, 29, 254, 26}, {186, 59, 230, 50}, {359, 71, 59, 56},
                             {145, 55, 193, 44}, {169, 50, 206, 43}, {109, 52, 86, 50}};
  std::vector<analysis::FaultRecord> faults;
  for (const auto& l : lines) {
    faults.push_back({static_cast<long>(faults.size()) + 1, l[0], l[1], true, l[2], l[3], 'N'});
  }
  analysis::AnalysisOptions options;
  options.bootstrap = 100;
  return analysis::AnalyseSite(faults, options);
}

}  // namespace

class AnalysisPlotsFileTest : public QObject {
  Q_OBJECT

 private slots:
  void eachFormatIsWritten() {
    QTemporaryDir dir;
    const analysis::SiteAnalysis site = SmallSite();
    const std::vector<SitePlots> sites = {{"north", &site}, {"south", &site}};
    std::string error;
    const QString png = dir.filePath("plots.PNG");
    QVERIFY2(ExportAnalysisPlots(png.toStdString(), sites, std::nullopt, &error), error.c_str());
    const QImage image(png);
    QCOMPARE(image.size(), QSize(2400, 2240));
    QVERIFY(
        ExportAnalysisPlots(dir.filePath("mohr.png").toStdString(), sites, PlotKind::Mohr, &error));
    QCOMPARE(QImage(dir.filePath("mohr.png")).size(), QSize(800, 1120));

    const QString pdf = dir.filePath("plots.pdf");
    QVERIFY2(ExportAnalysisPlots(pdf.toStdString(), sites, PlotKind::Stress, &error),
             error.c_str());
    const QByteArray document = ReadAll(pdf);
    QVERIFY(document.startsWith("%PDF-"));
    QCOMPARE(document.count("/Type /Page\n") + document.count("/Type /Page ") +
                 document.count("/Type /Page/"),
             2);

    const QString svg = dir.filePath("plots.svg");
    QVERIFY(ExportAnalysisPlots(svg.toStdString(), sites, PlotKind::Dihedra, &error));
    std::string written;
    WriteAnalysisPlotsSvg([&written](std::string_view bytes) { written += bytes; }, sites,
                          PlotKind::Dihedra);
    QCOMPARE(ReadAll(svg).toStdString(), written);
  }

  void otherNamesAndMissingFoldersAreRefused() {
    QTemporaryDir dir;
    const analysis::SiteAnalysis site = SmallSite();
    const std::vector<SitePlots> sites = {{"", &site}};
    for (const char* name : {"plots.txt", "plots"}) {
      const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
      std::string error;
      QVERIFY(!ExportAnalysisPlots(path, sites, std::nullopt, &error));
      QCOMPARE(error, "Cannot write \"" + path + "\": the name must end in .svg, .png or .pdf");
    }
    for (const char* name : {"missing/plots.svg", "missing/plots.pdf"}) {
      const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
      std::string error;
      QVERIFY(!ExportAnalysisPlots(path, sites, PlotKind::Misfit, &error));
      QCOMPARE(error, "Cannot write \"" + path + "\": No such file or directory");
    }
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(PlotFileFormatOf("a.b/plots.Pdf"), PlotFileFormat::Pdf);
    QCOMPARE(PlotFileFormatOf("plots.svg/"), PlotFileFormat::Unknown);
  }
};

QTEST_MAIN(AnalysisPlotsFileTest)
#include "analysis_plots_file_test.moc"
