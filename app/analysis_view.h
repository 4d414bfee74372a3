// The Analysis page: the stress and kinematic analysis of the last completed run, site
// by site, as the converter's --analysis computes it (the run's converted lines grouped
// by site, michael's bootstrap of 1,000 resamples from the engine's seed).
//
// At the top a table with a row per site and method: faults analysed, faults left out,
// sigma1 to sigma3 as trend/plunge, phi, regime, SHmax, mean misfit and michael's 95 %
// confidence; a click on a row chooses that site and method. Below it, at the left,
// the faults of the chosen site that fit the chosen method poorly (Angelier's "poor":
// misfit over 45 degrees or RUP over 75 %) and those the user left out: a click on a
// fault's row shows its line in the Input page, its check box leaves it out (or takes
// it back) and analyses the site again. At the right the chosen plot (or all six) of
// net/analysis_plots.h. The report (JSON, CSV or text, as the converter writes it with
// --exclude of the left-out lines), the shown plot (SVG, PNG, PDF) and a PDF report (a
// page per site: its table rows and plots) are exported from buttons under the list.
// The window tints the poorly fitting faults' lines (PoorLines) in its Input and Output
// pages.
//
// A run of more than kAnalysedAtOnce faults is analysed on a thread of its own, so that
// Convert returns at once: until it is done the page is empty and says "Analysing N
// faults…"; a newer run or a fault left out supersedes an analysis under way, whose
// result is then not shown.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_report.h"
#include "analysis/fault_analysis.h"
#include "analysis/site_faults.h"
#include "analysis_plots.h"
#include "conversion_options.h"
#include "output_line.h"

class QComboBox;
class QThread;
class QPlainTextEdit;
class QTextEdit;
class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace orvane::app {

class AnalysisPlotView;

class AnalysisView : public QWidget {
  Q_OBJECT
 public:
  explicit AnalysisView(QWidget* parent = nullptr);
  ~AnalysisView() override;  // waits for the analyses under way

  // The most faults analysed while the caller waits (about 0.1 s of processor time).
  static constexpr std::size_t kAnalysedAtOnce = 5000;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 public:
  // Analyses the run's records and shows the site shown before, or the first; the
  // faults left out before are taken back unless `keepLeftOut` (the same input untilted
  // otherwise). Record i is the Input page's line i + 1, and its fault is numbered by
  // its source line: sourceLines[i] for a text translated from another format (the
  // line of the file its record began on, as the converter numbers it), else i + 1.
  void SetRun(std::span<const LineResult> lines, const ConversionOptions& options,
              bool keepLeftOut = false, std::span<const long> sourceLines = {});
  // A run begins, or a new input replaces the one run: the analysis of the last run,
  // or one under way, is shown no more and its lines lose their tints.
  void RunStarting();
  // The source line of the Input page's line `inputLine` (0-based), and the other way
  // (-1 for a source line of no record).
  long SourceLineOf(int inputLine) const;
  int InputLineOf(long sourceLine) const;
  // The faults of every site of the last run, left out or not, also while they are
  // being analysed.
  std::size_t FaultCount() const { return faultCount_; }
  // An analysis is under way on its own thread.
  bool Analysing() const;

  // The source lines (1-based) the user left out, ascending: what --exclude takes.
  std::vector<long> LeftOutLines() const;
  // Leaves the fault of a source line out, or takes it back, and analyses its site again.
  void SetLeftOut(long line, bool leftOut);

  // The Input page's lines (1-based, ascending) of every site's faults that fit the
  // chosen method poorly, those left out not counted: what the window tints.
  std::vector<long> PoorLines() const;

  // The fault of a source line (1-based) drawn emphasised on the plot's nets, as the
  // caret in the Input or Output page or a listed fault points at it; nothing for none.
  // Painted over the plot kept, so that a large site's contours are not drawn again.
  void EmphasiseLine(std::optional<long> line);
  std::optional<long> EmphasisedLine() const { return emphasised_; }

  // The report of every site as the converter writes it: JSON, CSV or text.
  std::string Report(analysis::ReportForm form) const;
  // Writes the report (by the name's extension as the converter's --analysis) or the
  // shown plot (by the name's extension: .svg, .png, .pdf). False with the message.
  bool ExportReport(const QString& path, QString* error) const;
  bool ExportPlot(const QString& path, QString* error) const;
  // Writes the PDF report: a page per site, its rows of the table above its six plots
  // (the chosen method's). False with the message.
  bool ExportPdfReport(const QString& path, QString* error) const;

  // The sites analysed, in order, and the chosen one's analysis (null without a run).
  int SiteCount() const { return static_cast<int>(sites_.size()); }
  const analysis::SiteAnalysis* ChosenAnalysis() const;
  QString ChosenSite() const;
  StressMethod ChosenMethod() const;
  std::optional<PlotKind> ChosenKind() const;  // none: all six

  // Controls, for the window and its tests.
  QTableWidget* SiteTable() const { return table_; }
  QTableWidget* FaultList() const { return faults_; }  // row per listed fault
  QComboBox* SiteChooser() const { return siteChooser_; }
  QComboBox* MethodChooser() const { return methodChooser_; }
  QComboBox* KindChooser() const { return kindChooser_; }
  QPushButton* ExportReportButton() const { return exportReport_; }
  QPushButton* ExportPlotButton() const { return exportPlot_; }
  QPushButton* ExportPdfReportButton() const { return exportPdf_; }

 signals:
  // A listed fault was clicked: its Input page's line, 0-based.
  void FaultClicked(int line);
  // The mouse or the current row came to a listed fault: its Input page's line, 0-based.
  void FaultPointed(int line);
  // PoorLines changed: a new run, a fault left out or taken back, another method.
  void PoorLinesChanged();

 private:
  // Analyses `sites` with the faults left out and shows them: here for up to
  // kAnalysedAtOnce faults, else on a thread of its own.
  void Analyse(std::vector<analysis::SiteFaults> sites);
  void Show(std::vector<analysis::SiteFaults> sites, std::vector<analysis::SiteAnalysis> analyses);
  void ShowTable();
  void ShowChosenRow();  // the table's row of the chosen site and method selected
  void FitTable();       // the table as high as its rows, until the user moves the divider
  void ShowFaults();
  void ShowPlot();
  void AskExportReport();
  void AskExportPlot();
  void AskExportPdfReport();

  std::vector<analysis::SiteFaults> sites_;
  std::vector<analysis::SiteAnalysis> analyses_;
  std::set<long> leftOut_;
  std::optional<long> emphasised_;
  std::vector<long> sourceLines_;  // of the run's records, as SetRun took them
  std::size_t faultCount_ = 0;
  QString shownSite_;                   // the site to show again after an analysis
  std::uint64_t analysisRequests_ = 0;  // counts the analyses asked for: the last one is shown
  std::vector<QPointer<QThread>> analysing_;  // the threads of analyses under way
  bool filling_ = false;                      // the program, not the user, is changing the controls
  bool userSized_ = false;                    // the user moved the divider under the table

  QSplitter* split_ = nullptr;
  QTableWidget* table_;
  QComboBox* siteChooser_;
  QComboBox* methodChooser_;
  QComboBox* kindChooser_;
  QTableWidget* faults_;
  QLabel* legend_;
  QLabel* count_;  // how many listed faults fit poorly
  QPushButton* exportReport_;
  QPushButton* exportPlot_;
  QPushButton* exportPdf_ = nullptr;
  AnalysisPlotView* plot_;
};

// Tints the panes' lines of the given source lines (1-based) a pale red over their
// own formats, as extra selections that leave the text and its formats unchanged;
// the lines tinted before lose their tint.
void TintPoorLines(QTextEdit& pane, std::span<const long> lines);
void TintPoorLines(QPlainTextEdit& pane, std::span<const long> lines);

}  // namespace orvane::app
