// The "Stereonet" page: the converted faults of the last completed run, where they
// came from, a choice of projection, and the output line of the fault under the
// mouse.
#pragma once

#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net_hit_test.h"
#include "stereonet_drawing.h"

class QComboBox;
class QRadioButton;

namespace orvane::app {

// The provenance lines of a run: the input file's name without its folder, or
// "typed input" when the text was not opened from a file, and the declination and
// untilting as typed.
NetProvenance RunProvenance(const QString& inputFile, const QString& declination,
                            const QString& untilting);

class StereonetView : public QWidget {
  Q_OBJECT
 public:
  explicit StereonetView(QWidget* parent);

  // Shows a run made with `options`: its lines (NetData::AddLine, numbers to tenths with
  // OneDecimal), and where they came from. The text and numbers of each drawn line are
  // kept for hovering (FaultHoverText). With lines
  // of two sites or more the page offers all sites or one (Site1), and draws the faults
  // of the one chosen, which the provenance names. The lines are kept (as a view) until
  // the next run is shown.
  void SetRun(std::span<const LineResult> lines, const ConversionOptions& options,
              NetProvenance provenance);
  // The site drawn (as Site1 offers them), or empty for all sites.
  void ShowSite(const QString& site);
  QString ShownSite() const { return shownSite_; }
  // The sites Site1 offers, "All sites" not counted.
  QStringList Sites() const;
  // Shows faults without the text of their lines; the provenance stays.
  void SetData(NetData net);
  const NetData& Data() const { return data_; }
  const NetProvenance& Provenance() const { return provenance_; }

  // The page's projection; the control on the page sets it too.
  void SetProjection(NetProjection projection);
  NetProjection Projection() const { return projection_; }
  // Everything the page draws besides the data, for an export that matches the page.
  NetStyle Style() const;

  // Where the net is drawn: the page below the projection control, but for a margin
  // on the right.
  QRect NetRect() const;
  // The output line (0-based) of the fault drawn at `pos` in the page, or nothing.
  std::optional<int> OutputLineAt(QPoint pos) const;

  // How many drawings the page has made: one per run, projection and size that it
  // has shown; repainting reuses the last one.
  int DrawingsMade() const { return drawingsMade_; }

  // The fault of an output line (0-based), as the caret in the Input or Output page or a
  // listed fault of the Analysis page points at it, drawn emphasised; nothing for none.
  // The fault under the mouse is emphasised instead while the mouse is over one. Painted
  // over the drawing kept (DrawNetEmphasis), never a new drawing.
  void EmphasiseLine(std::optional<int> outputLine);
  // The index in Data().faults of the fault drawn emphasised, if any.
  std::optional<std::size_t> EmphasisedFault() const;

 signals:
  // A click on a fault: the 0-based index of the output line it was drawn from.
  void FaultClicked(int outputLine);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Changed();
  void MakeDrawing(const QRect& area, qreal ratio);
  bool SlowToDraw() const;
  std::optional<std::size_t> FaultAt(QPoint pos) const;
  QString ToolTipOf(std::size_t fault) const;

  QWidget* controls_;
  QRadioButton* equalArea_;
  QRadioButton* equalAngle_;
  QComboBox* site_;

  void DrawRun();
  std::span<const LineResult> lines_;  // of the run shown
  ConversionOptions options_;          // of the run shown
  NetProvenance runProvenance_;
  QString shownSite_;

  NetData data_;
  NetProvenance provenance_;
  NetProjection projection_ = NetProjection::EqualArea;
  std::string lineText_;                  // the drawn lines' UTF-8 text, one after another
  std::vector<std::size_t> lineEnds_;     // per fault, where its text ends in lineText_
  std::vector<FaultNumbers> lineFaults_;  // per fault, its line's numbers at full precision

  QImage drawing_;  // what was drawn last, at the screen's pixel density
  QRect drawnArea_;
  bool drawingCurrent_ = false;  // false after the data or the style changed
  bool resizeSettled_ = false;
  int drawingsMade_ = 0;
  QTimer resizeTimer_;                      // a slow drawing is remade once resizing pauses
  mutable std::optional<NetHitTest> hits_;  // for drawnArea_, made on first use
  bool pressedOnFault_ = false;
  std::optional<int> emphasisedLine_;        // as EmphasiseLine set it
  std::optional<std::size_t> lineFault_;     // its fault, for the data shown
  std::optional<std::size_t> hoveredFault_;  // under the mouse
  void PointAt(std::optional<std::size_t> fault);
  void FindLineFault();
};

}  // namespace orvane::app
