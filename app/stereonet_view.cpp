#include "stereonet_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

#include "controls.h"
#include "fault_values.h"

namespace orvane::app {

namespace {

// Beyond this many faults a drawing takes longer than a user waits without a sign
// (10,000 take a quarter of a second), so the busy cursor shows while it is made,
// and while the page is resized the last drawing stands in until resizing pauses.
constexpr std::size_t kSlowFaults = 5000;

// Room right of the drawing, whose texts end at its edge, so that they keep off the
// page's frame.
constexpr int kRightMargin = 8;

// How near, in pixels, the mouse must be to a point or a circle to find its fault.
constexpr double kHitTolerance = 4;

// The busy cursor for the life of the object, when asked for.
class BusyCursor {
 public:
  explicit BusyCursor(bool busy) : busy_(busy) {
    if (busy_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BusyCursor() {
    if (busy_) QGuiApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool busy_;
};

std::string Utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

}  // namespace

NetProvenance RunProvenance(const QString& inputFile, const QString& declination,
                            const QString& untilting) {
  NetProvenance p;
  p.source =
      inputFile.isEmpty() ? std::string("typed input") : Utf8(QFileInfo(inputFile).fileName());
  p.declination = Utf8(declination.trimmed());
  p.untilting = Utf8(untilting.trimmed());
  return p;
}

StereonetView::StereonetView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(120, 100);
  setMouseTracking(true);  // a pointing hand over the faults says they can be clicked

  controls_ = Named<QWidget>("Projection1", this);
  auto* row = new QHBoxLayout(controls_);
  row->setContentsMargins(8, 4, 8, 0);
  equalArea_ = Named<QRadioButton>("EqualArea1", QStringLiteral("Equal area"), controls_);
  equalAngle_ = Named<QRadioButton>("EqualAngle1", QStringLiteral("Equal angle"), controls_);
  equalArea_->setToolTip(QStringLiteral("Schmidt net: areas are kept, as for counting densities"));
  equalAngle_->setToolTip(QStringLiteral("Wulff net: angles are kept, as for constructions"));
  equalArea_->setChecked(true);
  row->addWidget(equalArea_);
  row->addWidget(equalAngle_);
  row->addStretch(1);
  site_ = Named<QComboBox>("Site1", controls_);
  site_->setToolTip(QStringLiteral("Draw the faults of all sites, or of one"));
  site_->hide();
  row->addWidget(site_);
  connect(site_, &QComboBox::activated, this,
          [this](int index) { ShowSite(index <= 0 ? QString() : site_->itemText(index)); });
  auto* group = new QButtonGroup(this);
  group->addButton(equalArea_);
  group->addButton(equalAngle_);
  connect(equalArea_, &QRadioButton::toggled, this, [this](bool checked) {
    SetProjection(checked ? NetProjection::EqualArea : NetProjection::EqualAngle);
  });

  resizeTimer_.setSingleShot(true);
  resizeTimer_.setInterval(200);
  connect(&resizeTimer_, &QTimer::timeout, this, [this] {
    resizeSettled_ = true;
    update();
  });
}

void StereonetView::SetRun(std::span<const LineResult> lines, const ConversionOptions& options,
                           NetProvenance provenance) {
  lines_ = lines;
  options_ = options;
  runProvenance_ = std::move(provenance);
  // The sites in the order of their first lines; the site shown stays where it can.
  // Only sites with a fault to draw are offered.
  QStringList sites;
  std::string_view listed;  // the site of the line before, when it is in `sites`
  for (const LineResult& line : lines_) {
    if (!sites.isEmpty() && line.site == listed) continue;
    NetData probe;
    probe.AddLine(line, options_.OneDecimal);
    if (probe.faults.empty()) continue;
    const QString site =
        QString::fromUtf8(line.site.data(), static_cast<qsizetype>(line.site.size()));
    if (!sites.contains(site)) sites.append(site);
    listed = line.site;
  }
  site_->clear();
  site_->addItem(QStringLiteral("All sites"));
  site_->addItems(sites);
  site_->setVisible(sites.size() > 1);
  if (!sites.contains(shownSite_)) shownSite_.clear();
  site_->setCurrentIndex(shownSite_.isEmpty() ? 0
                                              : static_cast<int>(sites.indexOf(shownSite_)) + 1);
  DrawRun();
}

QStringList StereonetView::Sites() const {
  QStringList sites;
  for (int i = 1; i < site_->count(); ++i) sites.append(site_->itemText(i));
  return sites;
}

void StereonetView::ShowSite(const QString& site) {
  const int index = site.isEmpty() ? 0 : site_->findText(site);
  if (index < 0) return;
  shownSite_ = site;
  site_->setCurrentIndex(index);
  DrawRun();
}

void StereonetView::DrawRun() {
  NetData run;
  run.faults.reserve(lines_.size());
  lineText_.clear();
  lineEnds_.clear();
  lineEnds_.reserve(lines_.size());
  lineFaults_.clear();
  lineFaults_.reserve(lines_.size());
  const QByteArray shownBytes = shownSite_.toUtf8();
  const std::string_view shown(shownBytes.constData(), static_cast<std::size_t>(shownBytes.size()));
  for (const LineResult& line : lines_) {
    // A line of another site counts as left out, so that the faults keep their lines.
    if (!shownSite_.isEmpty() && line.site != shown) {
      ++run.skippedLines;
      continue;
    }
    const std::size_t before = run.faults.size();
    run.AddLine(line, options_.OneDecimal);
    if (run.faults.size() == before) continue;
    lineText_.append(line.text);
    lineEnds_.push_back(lineText_.size());
    lineFaults_.push_back(line.fault);
  }
  data_ = std::move(run);
  provenance_ = runProvenance_;
  if (!shownSite_.isEmpty()) provenance_.source += ", site " + shownSite_.toStdString();
  Changed();
}

void StereonetView::SetData(NetData net) {
  lines_ = {};
  data_ = std::move(net);
  lineText_.clear();
  lineEnds_.clear();
  lineFaults_.clear();
  Changed();
}

void StereonetView::SetProjection(NetProjection projection) {
  if (projection == projection_) return;
  projection_ = projection;
  (projection == NetProjection::EqualArea ? equalArea_ : equalAngle_)->setChecked(true);
  Changed();
}

NetStyle StereonetView::Style() const {
  NetStyle style;
  style.projection = projection_;
  style.provenance = provenance_;
  return style;
}

QRect StereonetView::NetRect() const {
  return rect().adjusted(0, controls_->height(), -kRightMargin, 0);
}

void StereonetView::Changed() {
  drawingCurrent_ = false;
  hits_.reset();
  hoveredFault_.reset();
  FindLineFault();
  update();
}

void StereonetView::EmphasiseLine(std::optional<int> outputLine) {
  if (outputLine == emphasisedLine_) return;
  const auto before = EmphasisedFault();
  emphasisedLine_ = outputLine;
  FindLineFault();
  if (EmphasisedFault() != before) update();
}

void StereonetView::FindLineFault() {
  lineFault_.reset();
  if (!emphasisedLine_) return;
  // The faults keep the order of their lines.
  const auto& faults = data_.faults;
  const auto f =
      std::lower_bound(faults.begin(), faults.end(), *emphasisedLine_,
                       [](const NetFault& fault, int line) { return fault.outputLine < line; });
  if (f != faults.end() && f->outputLine == *emphasisedLine_) {
    lineFault_ = static_cast<std::size_t>(f - faults.begin());
  }
}

std::optional<std::size_t> StereonetView::EmphasisedFault() const {
  return hoveredFault_ ? hoveredFault_ : lineFault_;
}

void StereonetView::PointAt(std::optional<std::size_t> fault) {
  if (fault == hoveredFault_) return;
  const auto before = EmphasisedFault();
  hoveredFault_ = fault;
  if (EmphasisedFault() != before) update(NetRect());
}

bool StereonetView::SlowToDraw() const {
  return data_.faults.size() > kSlowFaults;
}

void StereonetView::MakeDrawing(const QRect& area, qreal ratio) {
  const BusyCursor busy(SlowToDraw());
  QImage image(std::max(1, static_cast<int>(std::ceil(area.width() * ratio))),
               std::max(1, static_cast<int>(std::ceil(area.height() * ratio))),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font());
  DrawStereonet(painter, QRectF(0, 0, area.width(), area.height()), data_, Style());
  painter.end();
  drawing_ = std::move(image);
  drawnArea_ = area;
  drawingCurrent_ = true;
  hits_.reset();
  ++drawingsMade_;
}

void StereonetView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = NetRect();
  painter.fillRect(QRect(0, 0, width(), area.top()), Qt::white);
  painter.fillRect(QRect(area.right() + 1, area.top(), width() - area.right() - 1, area.height()),
                   Qt::white);
  const qreal ratio = devicePixelRatioF();
  const bool sameSize = drawnArea_ == area && drawing_.devicePixelRatio() == ratio;
  if (!drawingCurrent_ || !sameSize) {
    // While a slow drawing is being resized, the last one stands in.
    if (drawingCurrent_ && SlowToDraw() && !resizeSettled_) {
      resizeTimer_.start();
      painter.fillRect(area, Qt::white);
      painter.setClipRect(area);
      painter.drawImage(area.topLeft(), drawing_);
      return;
    }
    resizeSettled_ = false;
    MakeDrawing(area, ratio);
  }
  painter.drawImage(area.topLeft(), drawing_);
  if (const auto fault = EmphasisedFault()) {
    painter.translate(area.topLeft());
    NetStyle style = Style();
    style.emphasised = fault;
    PaintDrawing(painter, QRectF(0, 0, area.width(), area.height()),
                 [&](NetCanvas& canvas, const NetArea& netArea) {
                   DrawNetEmphasis(canvas, netArea, data_, style);
                 });
  }
}

void StereonetView::resizeEvent(QResizeEvent* event) {
  controls_->setGeometry(0, 0, width(), controls_->sizeHint().height());
  QWidget::resizeEvent(event);
}

std::optional<std::size_t> StereonetView::FaultAt(QPoint pos) const {
  if (!drawingCurrent_ || !drawnArea_.contains(pos)) return std::nullopt;
  if (!hits_) {
    const QRect& a = drawnArea_;
    hits_.emplace(data_, Style(),
                  NetArea{double(a.x()), double(a.y()), double(a.width()), double(a.height())});
  }
  return hits_->FaultAt({pos.x() + 0.5, pos.y() + 0.5}, kHitTolerance);
}

std::optional<int> StereonetView::OutputLineAt(QPoint pos) const {
  const auto fault = FaultAt(pos);
  if (!fault || data_.faults[*fault].outputLine < 0) return std::nullopt;
  return data_.faults[*fault].outputLine;
}

QString StereonetView::ToolTipOf(std::size_t fault) const {
  const auto outputLine = static_cast<std::size_t>(data_.faults[fault].outputLine);
  std::string text;
  if (fault < lineEnds_.size()) {
    // The drawn line's record again, from what was kept of it.
    const std::size_t start = fault == 0 ? 0 : lineEnds_[fault - 1];
    LineResult line;
    line.outcome = LineOutcome::Converted;
    line.fault = lineFaults_[fault];
    line.text = std::string_view(lineText_).substr(start, lineEnds_[fault] - start);
    text = FaultHoverText(outputLine, &line, options_);
  } else {
    text = FaultHoverText(outputLine, nullptr, options_);
  }
  // Spaces kept, "<" shown as typed, a line for each value of the fault.
  return QStringLiteral("<p style='white-space:pre'>%1</p>")
      .arg(QString::fromStdString(text).toHtmlEscaped());
}

bool StereonetView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto fault = FaultAt(help->pos());
    if (fault && data_.faults[*fault].outputLine >= 0) {
      // The tip goes once the mouse leaves the fault, so that the next one can show.
      const QRect near(help->pos() - QPoint(3, 3), QSize(7, 7));
      QToolTip::showText(help->globalPos(), ToolTipOf(*fault), this, near);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

void StereonetView::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) {
    const auto fault = FaultAt(event->position().toPoint());
    const bool onFault = fault && data_.faults[*fault].outputLine >= 0;
    setCursor(onFault ? Qt::PointingHandCursor : Qt::ArrowCursor);
    PointAt(fault);
  }
  QWidget::mouseMoveEvent(event);
}

void StereonetView::leaveEvent(QEvent* event) {
  PointAt(std::nullopt);
  QWidget::leaveEvent(event);
}

void StereonetView::mousePressEvent(QMouseEvent* event) {
  pressedOnFault_ =
      event->button() == Qt::LeftButton && OutputLineAt(event->position().toPoint()).has_value();
  QWidget::mousePressEvent(event);
}

void StereonetView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && pressedOnFault_) {
    pressedOnFault_ = false;
    if (const auto line = OutputLineAt(event->position().toPoint())) emit FaultClicked(*line);
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace orvane::app
