/*
 * Shows the stress analysis of a conversion run: a table with three rows per site, one per method,
 * and below it the list of poorly fitting or left-out faults and a plot of the chosen site, method
 * and plot kind. SetRun groups the run's lines into sites and passes them to Analyse. Analyse
 * works at once for a small run, and otherwise on a low-priority thread whose result is shown only
 * if no newer request began meanwhile. Show fills the choosers under the filling_ guard, then
 * redraws the table, the list and the plot and emits PoorLinesChanged. Ticking a fault's Out box
 * changes leftOut_ and analyses again. The exports write a report, the chosen plot or a PDF with
 * one page per site.
 */
#include "analysis_view.h"

#include <QBuffer>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/analysis_report.h"
#include "analysis_plots_file.h"
#include "dialogs.h"
#include "file_text.h"
#include "line_notes.h"
#include "stereonet_drawing.h"

namespace orvane::app {

namespace {

// The order fixes the method chooser's indices and each site's row offset in the table (row % 3),
// so both follow from it.
constexpr StressMethod kMethods[] = {StressMethod::Michael, StressMethod::Angelier,
                                     StressMethod::Iterative};

// Angelier's "poor": misfit over 45 degrees or RUP over 75 %.
bool Poor(double misfit, double rup) {
  // Both limits are strict: misfit 50 with RUP 30 is poor, while misfit 45 with RUP 75 is not.
  return misfit > 45 || rup > 75;
}

QString Number(double value, int decimals) {
  // No "-0.0" for a value that rounds to zero.
  if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  return QString::number(value, 'f', decimals);
}

QString Name(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Cells are never editable; numbers are right-aligned.
QTableWidgetItem* Cell(const QString& text, bool number = true) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// The fault of a line as its numbers read, whole degrees: "276/37 241/32 R".
QString FaultText(const std::vector<analysis::FaultRecord>& faults, long line) {
  // The first fault on the line is used; a line without a fault gives an empty text.
  const auto f = std::find_if(faults.begin(), faults.end(),
                              [line](const analysis::FaultRecord& r) { return r.line == line; });
  if (f == faults.end()) return {};
  // Rounds to a whole number and pads with zeros to the width: a dip of 5.6 at width 2 reads "06",
  // a dip direction of 276.4 reads "276".
  const auto whole = [](double v, int width) {
    return QStringLiteral("%1").arg(static_cast<int>(std::lround(v)), width, 10, QChar('0'));
  };
  QString text = whole(f->dipDirection, 3) + QStringLiteral("/") + whole(f->dip, 2);
  if (f->hasLineation)
    text += QStringLiteral(" ") + whole(f->trend, 3) + QStringLiteral("/") + whole(f->plunge, 2);
  // The sense is kept as a character code, with 0 for none.
  if (f->sense != 0) text += QStringLiteral(" ") + QChar(f->sense);
  return text;
}

}  // namespace

// The chosen plot, or all six, painted to fit the widget in the plots' own proportions.
class AnalysisPlotView : public QWidget {
 public:
  explicit AnalysisPlotView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  void Show(const analysis::SiteAnalysis* site, std::optional<PlotKind> kind,
            const PlotOptions& options) {
    site_ = site;
    kind_ = kind;
    options_ = options;
    // The cached image is drawn without emphasis, so pointing at another fault only repaints the
    // overlay.
    options_.emphasisedLine.reset();  // painted over the drawing, which is kept without it
    // A null image makes the next paint draw the plots again.
    drawn_ = QImage();
    update();
  }
  void Emphasise(std::optional<long> line) {
    // An unchanged line causes no repaint.
    if (line == emphasised_) return;
    emphasised_ = line;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (site_ == nullptr) return;
    const PlotSize size = AnalysisPlotSize(kind_);
    // The plots keep their proportions: a 1200 x 800 plot in a 600 x 600 widget scales by min(0.5,
    // 0.75) = 0.5 to 600 x 400 and is centred 100 pixels down.
    const double scale = std::min(width() / double(size.width), height() / double(size.height));
    const QSize fitted(std::max(1, int(size.width * scale)), std::max(1, int(size.height * scale)));
    const qreal ratio = devicePixelRatioF();
    // Drawn once per size: a large site's contours take a while.
    if (drawn_.isNull() || drawn_.size() != fitted * ratio) {
      drawn_ = QImage(fitted * ratio, QImage::Format_ARGB32_Premultiplied);
      drawn_.setDevicePixelRatio(ratio);
      drawn_.fill(Qt::white);
      QPainter image(&drawn_);
      image.setRenderHint(QPainter::Antialiasing);
      PaintDrawing(image, QRectF(0, 0, fitted.width(), fitted.height()),
                   [this](NetCanvas& canvas, const NetArea& area) {
                     if (kind_) {
                       DrawAnalysisPlot(canvas, area, *site_, *kind_, options_);
                     } else {
                       DrawAnalysisPlots(canvas, area, *site_, options_);
                     }
                   });
    }
    const QPoint at((width() - fitted.width()) / 2, (height() - fitted.height()) / 2);
    painter.drawImage(at, drawn_);
    // The emphasised fault is painted fresh on each paint, over the cached image, at the same
    // offset and size.
    if (emphasised_) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.translate(at);
      PlotOptions options = options_;
      options.emphasisedLine = emphasised_;
      PaintDrawing(painter, QRectF(0, 0, fitted.width(), fitted.height()),
                   [&](NetCanvas& canvas, const NetArea& area) {
                     DrawAnalysisEmphasis(canvas, area, *site_, kind_, options);
                   });
    }
  }

 private:
  const analysis::SiteAnalysis* site_ = nullptr;
  std::optional<PlotKind> kind_;
  PlotOptions options_;
  QImage drawn_;
  std::optional<long> emphasised_;
};

AnalysisView::AnalysisView(QWidget* parent) : QWidget(parent) {
  table_ = new QTableWidget(0, static_cast<int>(analysis::kAnalysisTableWidth), this);
  table_->setObjectName(QStringLiteral("SiteTable1"));
  QStringList headers;
  for (std::string_view column : analysis::kAnalysisTableColumns) headers << Name(column);
  table_->setHorizontalHeaderLabels(headers);
  table_->setToolTip(QStringLiteral(
      "Axes as trend/plunge in degrees; φ = (σ2 - σ3)/(σ1 - σ3); regime after Delvaux et al. "
      "(1997); SHmax after Lund and Townend (2007); confidence from michael's bootstrap of "
      "1,000 resamples. Click a row to plot that site and method"));
  table_->verticalHeader()->hide();
  // Row height is the font's height plus 6 pixels; FitTable and the PDF row count rely on this
  // uniform height.
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  siteChooser_ = new QComboBox(this);
  siteChooser_->setObjectName(QStringLiteral("AnalysisSite1"));
  methodChooser_ = new QComboBox(this);
  methodChooser_->setObjectName(QStringLiteral("AnalysisMethod1"));
  for (StressMethod method : kMethods) methodChooser_->addItem(Name(StressMethodName(method)));
  kindChooser_ = new QComboBox(this);
  kindChooser_->setObjectName(QStringLiteral("AnalysisPlot1"));
  for (PlotKind kind : kPlotKinds) kindChooser_->addItem(Name(PlotKindName(kind)));
  // "all six" is the last item, after kPlotKinds; ChosenKind maps it to nullopt, which draws every
  // plot.
  kindChooser_->addItem(QStringLiteral("all six"));

  faults_ = new QTableWidget(0, 5, this);
  faults_->setObjectName(QStringLiteral("PoorFaults1"));
  faults_->setHorizontalHeaderLabels({QStringLiteral("Out"), QStringLiteral("Line"),
                                      QStringLiteral("Fault"), QStringLiteral("Misfit"),
                                      QStringLiteral("RUP")});
  faults_->verticalHeader()->hide();
  faults_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  faults_->setSelectionBehavior(QAbstractItemView::SelectRows);
  faults_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  legend_ = new QLabel(
      QStringLiteral("Listed: faults that fit the chosen method poorly (Angelier's \"poor\": "
                     "misfit over 45° or RUP over 75 %), and those left out. Tick to leave a "
                     "fault out of its site's analysis; click a line to see it in the Input page."),
      this);
  legend_->setWordWrap(true);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("PoorCount1"));
  exportReport_ = new QPushButton(QStringLiteral("Export report..."), this);
  exportReport_->setObjectName(QStringLiteral("ExportReport1"));
  exportPlot_ = new QPushButton(QStringLiteral("Export plot..."), this);
  exportPlot_->setObjectName(QStringLiteral("ExportPlot1"));
  exportPdf_ = new QPushButton(QStringLiteral("Export PDF report..."), this);
  exportPdf_->setObjectName(QStringLiteral("ExportPdfReport1"));

  plot_ = new AnalysisPlotView(this);
  plot_->setObjectName(QStringLiteral("AnalysisPlotView1"));

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(legend_);
  leftLayout->addWidget(count_);
  leftLayout->addWidget(faults_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(exportReport_);
  buttons->addWidget(exportPlot_);
  buttons->addWidget(exportPdf_);
  leftLayout->addLayout(buttons);

  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* choosers = new QHBoxLayout;
  choosers->addWidget(new QLabel(QStringLiteral("Site:"), right));
  choosers->addWidget(siteChooser_, 1);
  choosers->addWidget(new QLabel(QStringLiteral("Method:"), right));
  choosers->addWidget(methodChooser_);
  choosers->addWidget(new QLabel(QStringLiteral("Plot:"), right));
  choosers->addWidget(kindChooser_);
  rightLayout->addLayout(choosers);
  rightLayout->addWidget(plot_, 1);

  auto* below = new QSplitter(Qt::Horizontal, this);
  below->addWidget(left);
  below->addWidget(right);
  below->setStretchFactor(0, 1);
  below->setStretchFactor(1, 3);
  below->setSizes({360, 900});
  split_ = new QSplitter(Qt::Vertical, this);
  split_->addWidget(table_);
  split_->addWidget(below);
  split_->setStretchFactor(0, 0);
  split_->setStretchFactor(1, 1);
  // Once the user drags the divider, FitTable no longer sizes the table.
  connect(split_, &QSplitter::splitterMoved, this, [this] { userSized_ = true; });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(split_);

  const auto chosen = [this] {
    // Show refills the choosers under filling_, so their index signals do not redraw halfway
    // through.
    if (filling_) return;
    ShowChosenRow();
    ShowFaults();
    ShowPlot();
  };
  connect(siteChooser_, &QComboBox::currentIndexChanged, this, chosen);
  connect(methodChooser_, &QComboBox::currentIndexChanged, this, chosen);
  connect(methodChooser_, &QComboBox::currentIndexChanged, this, [this] {
    // Only the method changes which lines are poor: PoorLines covers every site, so a change of
    // site emits nothing.
    if (!filling_) emit PoorLinesChanged();
  });
  connect(kindChooser_, &QComboBox::currentIndexChanged, this, [this] { ShowPlot(); });
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) {
    // Table row 7 chooses site 2 and method 1 (Angelier); the choosers' own signals then redraw.
    siteChooser_->setCurrentIndex(row / 3);
    methodChooser_->setCurrentIndex(row % 3);
  });
  connect(faults_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column == 0) return;  // the check box
    // Column 1 keeps the fault's line as the analysis numbers it; InputLineOf turns it into a
    // 0-based input line, -1 when it is not in the map.
    emit FaultClicked(
        InputLineOf(static_cast<long>(faults_->item(row, 1)->data(Qt::UserRole).toLongLong())));
  });
  // Pointing at a listed fault, or moving to its row, emphasises it on the nets.
  faults_->setMouseTracking(true);
  faults_->viewport()->setMouseTracking(true);
  const auto pointAt = [this](int row) {
    // Ignored while the list is being refilled, and for a row without a line cell.
    if (filling_ || row < 0 || faults_->item(row, 1) == nullptr) return;
    const long line = static_cast<long>(faults_->item(row, 1)->data(Qt::UserRole).toLongLong());
    EmphasiseLine(line);
    emit FaultPointed(InputLineOf(line));
  };
  connect(faults_, &QTableWidget::cellEntered, this, [pointAt](int row, int) { pointAt(row); });
  connect(faults_, &QTableWidget::currentCellChanged, this,
          [pointAt](int row, int, int, int) { pointAt(row); });
  connect(faults_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // ShowFaults's own setCheckState calls also emit itemChanged; filling_ keeps them from
    // changing leftOut_.
    if (filling_ || item->column() != 0) return;
    const long line = static_cast<long>(item->data(Qt::UserRole).toLongLong());
    const bool out = item->checkState() == Qt::Checked;
    // The list is made again: not from within its own signal.
    QTimer::singleShot(0, this, [this, line, out] { SetLeftOut(line, out); });
  });
  connect(exportReport_, &QPushButton::clicked, this, &AnalysisView::AskExportReport);
  connect(exportPlot_, &QPushButton::clicked, this, &AnalysisView::AskExportPlot);
  connect(exportPdf_, &QPushButton::clicked, this, &AnalysisView::AskExportPdfReport);
}

AnalysisView::~AnalysisView() {
  // QPointer turns null once a finished thread has been deleted, so only threads still alive are
  // waited for.
  for (const QPointer<QThread>& thread : analysing_) {
    if (thread) thread->wait();
  }
}

// True from a thread's start until deleteLater has removed it after it finished.
bool AnalysisView::Analysing() const {
  return std::any_of(analysing_.begin(), analysing_.end(),
                     [](const QPointer<QThread>& thread) { return !thread.isNull(); });
}

void AnalysisView::SetRun(std::span<const LineResult> lines, const ConversionOptions& options,
                          bool keepLeftOut, std::span<const long> sourceLines) {
  sourceLines_.assign(sourceLines.begin(), sourceLines.end());
  // A new run keeps earlier left-out lines only when keepLeftOut asks for it.
  if (!keepLeftOut) leftOut_.clear();
  std::vector<analysis::SiteFaults> sites = analysis::SitesOfLines(lines, options, sourceLines_);
  faultCount_ = 0;
  // The total fault count decides in Analyse whether the analysis runs at once or on a thread.
  for (const auto& site : sites) faultCount_ += site.faults.size();
  Analyse(std::move(sites));
}

void AnalysisView::RunStarting() {
  // Raising the counter makes a thread still at work for an older request discard its result.
  ++analysisRequests_;
  if (!sites_.empty()) shownSite_ = siteChooser_->currentText();
  Show({}, {});
}

namespace {

// The analysis of each site, its faults on `leftOut` lines left out.
std::vector<analysis::SiteAnalysis> AnalyseSites(std::vector<analysis::SiteFaults> sites,
                                                 const std::set<long>& leftOut) {
  std::vector<analysis::LineRange> ranges;
  // Each left-out line becomes a one-line range for MarkExcluded.
  for (long line : leftOut) ranges.push_back({line, line});
  for (auto& site : sites) {
    // Marks the faults arrive with are cleared, so exactly the lines in leftOut end up excluded.
    for (auto& fault : site.faults) fault.excluded = false;
  }
  analysis::MarkExcluded(sites, ranges);
  std::vector<analysis::SiteAnalysis> analyses;
  for (const auto& site : sites) {
    analyses.push_back(analysis::AnalyseSite(site.faults, analysis::AnalysisOptions{}));
  }
  return analyses;
}

}  // namespace

void AnalysisView::Analyse(std::vector<analysis::SiteFaults> sites) {
  // Each analysis has a number; only the latest may be shown.
  const std::uint64_t request = ++analysisRequests_;
  if (!sites_.empty()) shownSite_ = siteChooser_->currentText();
  if (faultCount_ <= kAnalysedAtOnce) {
    // sites is copied here because it is moved into Show afterwards.
    std::vector<analysis::SiteAnalysis> analyses = AnalyseSites(sites, leftOut_);
    Show(std::move(sites), std::move(analyses));
    return;
  }
  // Nothing of an older run or choice stays on show meanwhile.
  Show({}, {});
  count_->setText(QStringLiteral("Analysing %1 faults…").arg(faultCount_));
  struct Job {
    std::vector<analysis::SiteFaults> sites;
    std::set<long> leftOut;
    std::vector<analysis::SiteAnalysis> analyses;
  };
  // The job is shared by the thread's function and the finished handler, so it lives until both
  // are done; leftOut_ is copied so ticks made meanwhile do not touch this analysis.
  auto job = std::make_shared<Job>(Job{std::move(sites), leftOut_, {}});
  QThread* thread =
      QThread::create([job] { job->analyses = AnalyseSites(job->sites, job->leftOut); });
  connect(thread, &QThread::finished, this, [this, job, request] {
    // Request 5 running when a tick starts request 6 finishes with its result dropped; only
    // request 6 is shown.
    if (request == analysisRequests_) Show(std::move(job->sites), std::move(job->analyses));
  });
  // Deleting the finished thread makes its QPointer in analysing_ null, which Analysing and the
  // pruning below rely on.
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  std::erase_if(analysing_, [](const QPointer<QThread>& done) { return done.isNull(); });
  analysing_.emplace_back(thread);
  thread->start(QThread::LowPriority);
}

void AnalysisView::Show(std::vector<analysis::SiteFaults> sites,
                        std::vector<analysis::SiteAnalysis> analyses) {
  sites_ = std::move(sites);
  analyses_ = std::move(analyses);
  {
    // filling_ returns to its previous value at the end of the block.
    const QScopedValueRollback filling(filling_, true);
    siteChooser_->clear();
    for (const auto& site : sites_) siteChooser_->addItem(Name(site.site));
    // A new run of the same sites keeps the one shown.
    siteChooser_->setCurrentIndex(std::max(0, siteChooser_->findText(shownSite_)));
  }
  ShowTable();
  ShowFaults();
  ShowPlot();
  emit PoorLinesChanged();
}

void AnalysisView::FitTable() {
  // The table is not sized before the widget has a height, nor once the user has sized it.
  if (split_ == nullptr || userSized_ || height() <= 0) return;
  // Every row (at least three), but no more than half the page.
  const int rows = std::max(table_->rowCount(), 3);
  const int want = table_->horizontalHeader()->sizeHint().height() +
                   rows * table_->verticalHeader()->defaultSectionSize() +
                   2 * table_->frameWidth() + table_->horizontalScrollBar()->sizeHint().height();
  // Two sites make 6 rows; their full height is used unless it exceeds half the page height.
  const int top = std::min(want, height() / 2);
  split_->setSizes({top, height() - top});
}

void AnalysisView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitTable();
}

void AnalysisView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitTable();
}

void AnalysisView::ShowChosenRow() {
  const QScopedValueRollback filling(filling_, true);
  // The selected row is site × 3 + method, matching the order of kMethods.
  table_->selectRow(siteChooser_->currentIndex() * 3 + methodChooser_->currentIndex());
}

long AnalysisView::SourceLineOf(int inputLine) const {
  const auto i = static_cast<std::size_t>(inputLine);
  return inputLine >= 0 && i < sourceLines_.size() ? sourceLines_[i] : long{inputLine} + 1;
}

int AnalysisView::InputLineOf(long sourceLine) const {
  if (sourceLines_.empty()) return static_cast<int>(sourceLine - 1);
  const auto at = std::find(sourceLines_.begin(), sourceLines_.end(), sourceLine);
  return at == sourceLines_.end() ? -1 : static_cast<int>(at - sourceLines_.begin());
}

std::vector<long> AnalysisView::LeftOutLines() const {
  return {leftOut_.begin(), leftOut_.end()};
}

void AnalysisView::SetLeftOut(long line, bool leftOut) {
  // Returns without analysing again when the set already stood that way: insert found the line, or
  // erase found none.
  if (leftOut ? !leftOut_.insert(line).second : leftOut_.erase(line) == 0) return;
  Analyse(sites_);
}

std::vector<long> AnalysisView::PoorLines() const {
  std::vector<long> lines;
  for (const analysis::SiteAnalysis& site : analyses_) {
    const analysis::StressResult& r = StressOf(site, ChosenMethod());
    if (!r.computed) continue;
    for (std::size_t i = 0; i < site.faults.size(); ++i) {
      // Lines are given 1-based, over every site, for the chosen method.
      if (Poor(r.misfit[i], r.rup[i])) lines.push_back(InputLineOf(site.faults[i].line) + 1);
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

const analysis::SiteAnalysis* AnalysisView::ChosenAnalysis() const {
  const int i = siteChooser_->currentIndex();
  if (i < 0 || i >= SiteCount()) return nullptr;
  return &analyses_[static_cast<std::size_t>(i)];
}

QString AnalysisView::ChosenSite() const {
  return siteChooser_->currentText();
}

StressMethod AnalysisView::ChosenMethod() const {
  // An empty chooser (index -1) counts as Michael.
  return kMethods[std::clamp(methodChooser_->currentIndex(), 0, 2)];
}

std::optional<PlotKind> AnalysisView::ChosenKind() const {
  const int i = kindChooser_->currentIndex();
  // Index 6 ("all six") and -1 both give nullopt.
  if (i < 0 || i >= static_cast<int>(std::size(kPlotKinds))) return std::nullopt;
  return kPlotKinds[i];
}

void AnalysisView::ShowTable() {
  std::vector<analysis::NamedSite> named;
  // sites_ and analyses_ are parallel: Show always receives both of the same length.
  for (std::size_t i = 0; i < sites_.size(); ++i) named.push_back({sites_[i].site, &analyses_[i]});
  const std::vector<analysis::AnalysisTableRow> rows = analysis::AnalysisTable(named);
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    const analysis::AnalysisTableRow& r = rows[static_cast<std::size_t>(row)];
    for (std::size_t c = 0; c < r.cells.size(); ++c) {
      // Numbers to the right; names, the regime, a reason and the confidence to the left.
      const bool number = c >= 2 && c != 8 && c != 11 && (r.computed || c < 4);
      table_->setItem(row, static_cast<int>(c), Cell(Name(r.cells[c]), number));
    }
  }
  table_->resizeColumnsToContents();
  ShowChosenRow();
  FitTable();
}

void AnalysisView::ShowFaults() {
  const QScopedValueRollback filling(filling_, true);
  // Emptied first, so a missing site leaves the list and count empty.
  faults_->setRowCount(0);
  count_->clear();
  const int s = siteChooser_->currentIndex();
  if (s < 0 || s >= SiteCount()) return;
  const analysis::SiteAnalysis& site = analyses_[static_cast<std::size_t>(s)];
  const analysis::StressResult& r = StressOf(site, ChosenMethod());
  struct Listed {
    long line;
    QString misfit, rup;
    bool out;
  };
  std::vector<Listed> listed;
  // A method that was not computed lists no poor faults, only left-out ones.
  if (r.computed) {
    for (std::size_t i = 0; i < site.faults.size(); ++i) {
      if (Poor(r.misfit[i], r.rup[i])) {
        listed.push_back({site.faults[i].line, Number(r.misfit[i], 1) + QStringLiteral("°"),
                          Number(r.rup[i], 1) + QStringLiteral(" %"), false});
      }
    }
  }
  for (const auto& out : site.leftOut) {
    // A fault the site reports as left out is listed only while leftOut_ still holds its line.
    if (leftOut_.count(out.line) != 0) {
      listed.push_back({out.line, QStringLiteral("left out"), QString(), true});
    }
  }
  // Left-out rows are not counted as poor.
  const auto poor =
      std::count_if(listed.begin(), listed.end(), [](const Listed& f) { return !f.out; });
  count_->setText(QStringLiteral("%1, %2: %3")
                      .arg(ChosenSite(), Name(StressMethodName(ChosenMethod())),
                           !r.computed ? QStringLiteral("not computed")
                           : poor == 0 ? QStringLiteral("no fault fits poorly")
                           : poor == 1 ? QStringLiteral("1 fault fits poorly")
                                       : QStringLiteral("%1 faults fit poorly").arg(poor)));
  // Poor and left-out faults are merged in line order.
  std::sort(listed.begin(), listed.end(),
            [](const Listed& a, const Listed& b) { return a.line < b.line; });
  faults_->setRowCount(static_cast<int>(listed.size()));
  for (int row = 0; row < faults_->rowCount(); ++row) {
    const Listed& f = listed[static_cast<std::size_t>(row)];
    auto* box = new QTableWidgetItem;
    box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    box->setCheckState(f.out ? Qt::Checked : Qt::Unchecked);
    // Both column 0 and column 1 carry the line, since the tick handler reads the box and the
    // click handlers read the line cell.
    box->setData(Qt::UserRole, static_cast<qlonglong>(f.line));
    faults_->setItem(row, 0, box);
    auto* line = Cell(QString::number(f.line));
    line->setData(Qt::UserRole, static_cast<qlonglong>(f.line));
    faults_->setItem(row, 1, line);
    faults_->setItem(row, 2,
                     Cell(FaultText(sites_[static_cast<std::size_t>(s)].faults, f.line), false));
    faults_->setItem(row, 3, Cell(f.misfit));
    faults_->setItem(row, 4, Cell(f.rup));
  }
  faults_->resizeColumnsToContents();
}

void AnalysisView::EmphasiseLine(std::optional<long> line) {
  emphasised_ = line;
  plot_->Emphasise(line);
}

void AnalysisView::ShowPlot() {
  PlotOptions options;
  options.method = ChosenMethod();
  options.site = ChosenSite().toStdString();
  plot_->Show(ChosenAnalysis(), ChosenKind(), options);
}

std::string AnalysisView::Report(analysis::ReportForm form) const {
  analysis::AnalysisWriter writer(form);
  // Every site goes to the writer, in table order, whatever site is chosen.
  for (std::size_t i = 0; i < sites_.size(); ++i) writer.Add({sites_[i].site, &analyses_[i]});
  return writer.Finish();
}

bool AnalysisView::ExportReport(const QString& path, QString* error) const {
  // The report form is chosen from the path's name.
  return WriteWholeFile(path, Report(analysis::ReportFormOfName(path.toStdString())), error);
}

bool AnalysisView::ExportPlot(const QString& path, QString* error) const {
  // Only the chosen site, method and plot kind are exported.
  const analysis::SiteAnalysis* site = ChosenAnalysis();
  if (site == nullptr) {
    *error = QStringLiteral("No analysis to export: convert first");
    return false;
  }
  PlotOptions options;
  options.method = ChosenMethod();
  const std::string name = ChosenSite().toStdString();
  const SitePlots plots[] = {{name, site}};
  std::string message;
  if (!ExportAnalysisPlots(FilePath(path), plots, ChosenKind(), &message, options)) {
    *error = QString::fromStdString(message);
    return false;
  }
  return true;
}

bool AnalysisView::ExportPdfReport(const QString& path, QString* error) const {
  if (SiteCount() == 0) {
    *error = QStringLiteral("No analysis to export: convert first");
    return false;
  }
  // A page as wide as the plots: the site's three rows of the table, then its plots
  // at one point per pixel of their drawing, as the converter's PDF pages.
  const PlotSize plots = AnalysisPlotSize(std::nullopt);
  constexpr double kMargin = 16, kRow = 20;
  const int columns = table_->columnCount();
  // Margins and four rows, the header and three method rows: 2 × 16 + 4 × 20 = 112 points above
  // the plots.
  const double tableHeight = 2 * kMargin + 4 * kRow;
  QByteArray bytes;
  // The document is made in memory and handed to WriteWholeFile once complete.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer's scope ends before the bytes are read, so the document is finished by then.
    QPdfWriter pdf(&buffer);
    SetPdfPages(pdf, plots.width, tableHeight + plots.height);
    QPainter painter;
    if (!painter.begin(&pdf)) {
      *error = "Cannot write \"" + path + "\": the document could not be made";
      return false;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font = painter.font();
    font.setPointSizeF(12);
    QFont bold = font;
    bold.setBold(true);
    // Columns as wide as their widest text over every site, so that the pages agree.
    std::vector<double> widths(static_cast<std::size_t>(columns), 0);
    const auto text = [this](int row, int column) {
      const QTableWidgetItem* item =
          row < 0 ? table_->horizontalHeaderItem(column) : table_->item(row, column);
      return item ? item->text() : QString();
    };
    // Row -1 is the header, measured in bold; each column also gets 12 points of padding.
    for (int row = -1; row < table_->rowCount(); ++row) {
      const QFontMetricsF metrics(row < 0 ? bold : font, &pdf);
      for (int c = 0; c < columns; ++c)
        widths[static_cast<std::size_t>(c)] = std::max(
            widths[static_cast<std::size_t>(c)], metrics.horizontalAdvance(text(row, c)) + 12);
    }
    double total = 0;
    for (double w : widths) total += w;
    // Only shrinks, never enlarges: columns totalling 1500 on a 1200-wide page scale by (1200 -
    // 32) / 1500 ≈ 0.78.
    const double scale = std::min(1.0, (plots.width - 2 * kMargin) / std::max(total, 1.0));
    for (int s = 0; s < SiteCount(); ++s) {
      // Every site after the first starts a new page.
      if (s > 0 && !pdf.newPage()) {
        *error = "Cannot write \"" + path + "\": the document could not be made";
        return false;
      }
      painter.save();
      painter.translate(kMargin, kMargin);
      painter.scale(scale, scale);
      for (int line = 0; line < 4; ++line) {
        // Site s uses table rows s × 3 to s × 3 + 2 under the header.
        const int row = line == 0 ? -1 : s * 3 + line - 1;
        painter.setFont(line == 0 ? bold : font);
        double x = 0;
        for (int c = 0; c < columns; ++c) {
          painter.drawText(QRectF(x, line * kRow, widths[static_cast<std::size_t>(c)], kRow),
                           Qt::AlignLeft | Qt::AlignVCenter, text(row, c));
          x += widths[static_cast<std::size_t>(c)];
        }
      }
      painter.setPen(QPen(Qt::gray, 0.5));
      // The rule under the header is drawn in the scaled space, so its length matches the columns.
      painter.drawLine(QPointF(0, kRow), QPointF(total, kRow));
      // The translation and scale are undone, so the plots are drawn at full size below the table.
      painter.restore();
      const std::size_t i = static_cast<std::size_t>(s);
      PlotOptions options;
      options.method = ChosenMethod();
      const SitePlots site[] = {{sites_[i].site, &analyses_[i]}};
      PaintDrawing(painter, QRectF(0, tableHeight, plots.width, plots.height),
                   [&](NetCanvas& canvas, const NetArea& area) {
                     DrawSitesPlots(canvas, area, site, std::nullopt, options);
                   });
    }
    painter.end();
  }
  return WriteWholeFile(
      path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}

void AnalysisView::AskExportPdfReport() {
  const auto chosen = AskFileName(
      this, {FileDialogKind::Save, QStringLiteral("PDF (*.pdf)"), QStringLiteral("analysis.pdf")});
  if (!chosen) return;
  QString error;
  // A failed export is reported in an error box; nothing else changes.
  if (!ExportPdfReport(*chosen, &error)) ShowError(this, error);
}

void AnalysisView::AskExportReport() {
  const auto chosen = AskFileName(
      this,
      {FileDialogKind::Save,
       QStringLiteral("JSON (*.json);;CSV of the per-fault values (*.csv);;Text report (*.txt)"),
       QStringLiteral("analysis.json")});
  if (!chosen) return;
  QString error;
  if (!ExportReport(*chosen, &error)) ShowError(this, error);
}

namespace {

// A light red background with FullWidthSelection, so the tint spans the whole width of the line.
QTextCharFormat PoorTint() {
  QTextCharFormat tint;
  tint.setBackground(QColor(255, 200, 200));
  tint.setProperty(QTextFormat::FullWidthSelection, true);
  return tint;
}

}  // namespace

// Overloads for both pane types share one tint and pass the lines on as a set.
void TintPoorLines(QTextEdit& pane, std::span<const long> lines) {
  TintLines(pane, {lines.begin(), lines.end()}, PoorTint());
}

void TintPoorLines(QPlainTextEdit& pane, std::span<const long> lines) {
  TintLines(pane, {lines.begin(), lines.end()}, PoorTint());
}

void AnalysisView::AskExportPlot() {
  const auto chosen = AskFileName(
      this, {FileDialogKind::Save, QStringLiteral("SVG (*.svg);;PNG (*.png);;PDF (*.pdf)"),
             QStringLiteral("plot.svg")});
  if (!chosen) return;
  QString error;
  if (!ExportPlot(*chosen, &error)) ShowError(this, error);
}

}  // namespace orvane::app
