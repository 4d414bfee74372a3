// The Stereonet page on its own, offscreen: where the run came from on the page and
// in its export, the projection control, the drawing made once per run, projection
// and size, and the fault under the mouse.
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "fault_values.h"
#include "file_text.h"
#include "recording_canvas.h"
#include "stereonet_view.h"

using namespace orvane;
using namespace orvane::app;

namespace {

// A run's output: faults on lines 1, 2, 4 and 5 (0-based); line 4 is a plane alone.
const QStringList kRunOutput = {
    "# Valle Scura",
    " 118 30  48 11 N # site 1",
    " 208 65 214 65 R # a <b> & c",
    "# error in liniation data [35 50 N]",
    " 120 40 ",
    " 300 15  30 10 D",
};

// The options of that run: numbers to tenths.
ConversionOptions OneDecimalRun() {
  ConversionOptions options;
  options.OneDecimal = true;
  return options;
}

NetArea AreaOf(const QRect& r) {
  return NetArea{double(r.x()), double(r.y()), double(r.width()), double(r.height())};
}

// The drawing the page should show, by the recording canvas.
testing::RecordingCanvas Recorded(const StereonetView& view) {
  testing::RecordingCanvas canvas;
  DrawNet(canvas, AreaOf(view.NetRect()), view.Data(), view.Style());
  return canvas;
}

QPoint Pixel(NetXY p) {
  return QPoint(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// The point of a fault's lineation on the page.
QPoint PointOf(const StereonetView& view, std::size_t pointIndex) {
  return Pixel(Recorded(view).In("lineations", testing::Shape::kCircle).at(pointIndex).points[0]);
}

// The vertex of a fault's great circle farthest from everything else drawn.
QPoint LonelyVertexOf(const StereonetView& view, std::size_t fault) {
  const testing::RecordingCanvas canvas = Recorded(view);
  std::vector<NetXY> others;
  for (const auto& s : canvas.In("lineations", testing::Shape::kCircle))
    others.push_back(s.points[0]);
  const auto& polylines = canvas.batches.at(0).polylines;
  for (std::size_t f = 0; f < polylines.size(); ++f) {
    if (f != fault) others.insert(others.end(), polylines[f].begin(), polylines[f].end());
  }
  NetXY best{};
  double bestDistance = -1;
  for (const NetXY& p : polylines.at(fault)) {
    double nearest = INFINITY;
    for (const NetXY& o : others) nearest = std::min(nearest, std::hypot(o.x - p.x, o.y - p.y));
    if (nearest > bestDistance) {
      bestDistance = nearest;
      best = p;
    }
  }
  return Pixel(best);
}

// What the page shows of the net.
QImage Shown(StereonetView& view) {
  return view.grab().toImage().copy(view.NetRect()).convertToFormat(QImage::Format_RGB32);
}

// The net as DrawStereonet paints it with the page's style.
QImage Expected(const StereonetView& view, NetProjection projection) {
  QImage image(view.NetRect().size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(view.font());
  NetStyle style = view.Style();
  style.projection = projection;
  DrawStereonet(painter, QRectF(QPointF(0, 0), view.NetRect().size()), view.Data(), style);
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

// The net with one fault emphasised, painted whole.
QImage ExpectedEmphasised(const StereonetView& view, std::size_t fault) {
  QImage image(view.NetRect().size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(view.font());
  NetStyle style = view.Style();
  style.emphasised = fault;
  DrawStereonet(painter, QRectF(QPointF(0, 0), view.NetRect().size()), view.Data(), style);
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

// A resize of the shown page, once it has arrived and the page can be painted again.
bool ResizeTo(StereonetView& view, QSize size) {
  view.resize(size);
  return QTest::qWaitFor([&] { return view.size() == size; }) &&
         QTest::qWaitForWindowExposed(&view);
}

QString ToolTipAt(StereonetView& view, QPoint pos) {
  QHelpEvent help(QEvent::ToolTip, pos, view.mapToGlobal(pos));
  QCoreApplication::sendEvent(&view, &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

class StereonetViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    view_ = std::make_unique<StereonetView>(nullptr);
    view_->resize(700, 500);
    runRecords_ = ReadOutputLines(kRunOutput);
    view_->SetRun(runRecords_.Lines(), OneDecimalRun(),
                  RunProvenance("/data/Valle Scura/fifty-faults.txt", "2", "100"));
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    view_->repaint();
  }
  void cleanup() {
    QToolTip::hideText();
    view_.reset();
  }

  void provenanceOnThePageAndInTheExport() {
    StereonetView& view = *view_;
    const QStringList title = {"Equal area", "lower hemisphere", "fifty-faults.txt",
                               "declination 2\u00B0", "untilting 100 %"};
    QStringList drawn;
    for (const std::string& t : Recorded(view).Texts("title")) drawn << QString::fromStdString(t);
    QCOMPARE(drawn, title);
    // The page shows exactly that drawing.
    QCOMPARE(Shown(view), Expected(view, NetProjection::EqualArea));

    QTemporaryDir dir;
    const QString path = dir.filePath("net.svg");
    QString error;
    QVERIFY2(ExportStereonet(path, view.Data(), &error, view.Style()), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    for (const QString& text : title) QVERIFY2(svg.contains(">" + text + "<"), qPrintable(text));

    // Typed text, and the fields as typed but for surrounding spaces.
    const NetProvenance typed = RunProvenance(QString(), " 2.5 ", "50");
    QCOMPARE(typed.source, std::string("typed input"));
    QCOMPARE(typed.declination, std::string("2.5"));
    QCOMPARE(typed.untilting, std::string("50"));
  }

  void projectionControlSwitchesTheDrawing() {
    StereonetView& view = *view_;
    auto* area = view.findChild<QRadioButton*>("EqualArea1");
    auto* angle = view.findChild<QRadioButton*>("EqualAngle1");
    QVERIFY(area && angle);
    QVERIFY(area->isChecked() && !angle->isChecked());
    const int made = view.DrawingsMade();

    QTest::mouseClick(angle, Qt::LeftButton);
    QCOMPARE(view.Projection(), NetProjection::EqualAngle);
    QCOMPARE(view.Style().projection, NetProjection::EqualAngle);
    QCOMPARE(Recorded(view).Texts("title").at(0), std::string("Equal angle"));
    const QImage shown = Shown(view);
    QCOMPARE(shown, Expected(view, NetProjection::EqualAngle));
    QVERIFY(shown != Expected(view, NetProjection::EqualArea));
    QCOMPARE(view.DrawingsMade(), made + 1);

    view.SetProjection(NetProjection::EqualArea);
    QVERIFY(area->isChecked() && !angle->isChecked());
    QCOMPARE(Shown(view), Expected(view, NetProjection::EqualArea));
    QCOMPARE(view.DrawingsMade(), made + 2);
  }

  void drawingIsMadeOncePerRunProjectionAndSize() {
    StereonetView& view = *view_;
    QCOMPARE(view.DrawingsMade(), 1);
    // Repainting, hiding and showing (a tab switch) and grabbing reuse it.
    view.repaint();
    view.hide();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    Shown(view);
    QCOMPARE(view.DrawingsMade(), 1);

    QVERIFY(ResizeTo(view, QSize(640, 480)));
    view.update();
    QTRY_COMPARE(view.DrawingsMade(), 2);
    const RunRecords firstLines = ReadOutputLines(kRunOutput.mid(0, 3));
    view.SetRun(firstLines.Lines(), OneDecimalRun(), RunProvenance("b.txt", "0", "0"));
    view.repaint();
    QCOMPARE(view.DrawingsMade(), 3);
    QCOMPARE(Shown(view), Expected(view, NetProjection::EqualArea));
    view.SetProjection(NetProjection::EqualAngle);
    view.repaint();
    QCOMPARE(view.DrawingsMade(), 4);
    view.SetProjection(NetProjection::EqualAngle);  // no change
    view.SetData(NetData(view.Data()));
    view.repaint();
    QCOMPARE(view.DrawingsMade(), 5);
    view.repaint();
    QCOMPARE(view.DrawingsMade(), 5);
  }

  void slowDrawingIsRemadeOnceResizingPauses() {
    StereonetView& view = *view_;
    NetData many;
    NetFault f;
    f.dipDirection = 120;
    f.dip = 40;
    many.faults.assign(6000, f);
    view.SetData(many);
    view.repaint();
    const int made = view.DrawingsMade();
    for (int width = 650; width < 700; width += 10) {
      QVERIFY(ResizeTo(view, QSize(width, 480)));
      Shown(view);                          // painted at once
      QCOMPARE(view.DrawingsMade(), made);  // the last drawing stands in
    }
    QTRY_COMPARE(view.DrawingsMade(), made + 1);
    QCOMPARE(Shown(view), Expected(view, NetProjection::EqualArea));
  }

  void hoverShowsTheOutputLine() {
    StereonetView& view = *view_;
    // The engine's hover text of the line's record (its values to tenths, as the run's),
    // a line each.
    const QString tip = ToolTipAt(view, PointOf(view, 0));
    QCOMPARE(tip,
             "<p style='white-space:pre'>" +
                 QString::fromStdString(FaultHoverText(1, &runRecords_.Lines()[1], OneDecimalRun()))
                     .toHtmlEscaped() +
                 "</p>");
    QVERIFY(
        tip.startsWith("<p style='white-space:pre'>Output line 2:  118 30  48 11 N # site 1\n"
                       "P axis 17.9/48.4\nT axis 250.2/28.5\nB axis 143.8/27.5"));
    QVERIFY(ToolTipAt(view, PointOf(view, 1) + QPoint(2, -1))
                .contains("Output line 3:  208 65 214 65 R # a &lt;b&gt; &amp; c"));
    // A plane alone, on its circle: its line, and no axes.
    const QString plane = ToolTipAt(view, LonelyVertexOf(view, 2));
    QCOMPARE(plane,
             "<p style='white-space:pre'>" +
                 QString::fromStdString(FaultHoverText(4, &runRecords_.Lines()[4], OneDecimalRun()))
                     .toHtmlEscaped() +
                 "</p>");
    QVERIFY(plane.contains("Output line 5:  120 40 ") && !plane.contains("axis"));
    // Nothing away from the faults: the last tip goes.
    const QPoint empty = view.NetRect().bottomRight() - QPoint(5, 5);
    QHelpEvent help(QEvent::ToolTip, empty, view.mapToGlobal(empty));
    QCoreApplication::sendEvent(&view, &help);
    QVERIFY(!help.isAccepted());
    QTRY_VERIFY(!QToolTip::isVisible());
    // Faults without their lines' text still name the line.
    view.SetData(NetData(view.Data()));
    view.repaint();
    QVERIFY(ToolTipAt(view, PointOf(view, 2)).contains(">Output line 6<"));
  }

  void hoverAndClickFollowTheProjection() {
    StereonetView& view = *view_;
    QSignalSpy clicked(&view, &StereonetView::FaultClicked);
    for (const NetProjection projection : {NetProjection::EqualArea, NetProjection::EqualAngle}) {
      view.SetProjection(projection);
      view.repaint();
      const QPoint point = PointOf(view, 2);
      QVERIFY(ToolTipAt(view, point).contains("Output line 6:  300 15  30 10 D\nP axis 44.7/48.2"));
      QTest::mouseMove(&view, point);
      QCOMPARE(view.cursor().shape(), Qt::PointingHandCursor);
      QTest::mouseClick(&view, Qt::LeftButton, {}, point);
      QCOMPARE(clicked.size(), 1);
      QCOMPARE(clicked.takeFirst().at(0).toInt(), 5);
      const QPoint circle = LonelyVertexOf(view, 2);
      QTest::mouseClick(&view, Qt::LeftButton, {}, circle);
      QCOMPARE(clicked.size(), 1);
      QCOMPARE(clicked.takeFirst().at(0).toInt(), 4);
    }
    // Not on a fault: nothing, and the arrow.
    const QPoint empty = view.NetRect().bottomRight() - QPoint(5, 5);
    QTest::mouseMove(&view, empty);
    QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(&view, Qt::LeftButton, {}, empty);
    QTest::mouseClick(&view, Qt::RightButton, {}, PointOf(view, 0));
    QCOMPARE(clicked.size(), 0);
  }

  // The fault under the mouse, else the one of the line the window points at, is
  // painted emphasised as DrawNet draws it, over the drawing kept: none is made again.
  void hoverAndLineEmphasiseAFaultOverTheKeptDrawing() {
    StereonetView& view = *view_;
    const int made = view.DrawingsMade();
    QCOMPARE(view.EmphasisedFault(), std::nullopt);
    QTest::mouseMove(&view, PointOf(view, 1));
    QCOMPARE(view.EmphasisedFault(), std::optional<std::size_t>(1));
    QCOMPARE(Shown(view), ExpectedEmphasised(view, 1));
    QVERIFY(Shown(view) != Expected(view, NetProjection::EqualArea));
    view.EmphasiseLine(4);  // the plane alone, fault 2; the mouse still wins
    QCOMPARE(view.EmphasisedFault(), std::optional<std::size_t>(1));
    QTest::mouseMove(&view, view.NetRect().bottomRight() - QPoint(5, 5));
    QCOMPARE(view.EmphasisedFault(), std::optional<std::size_t>(2));
    QCOMPARE(Shown(view), ExpectedEmphasised(view, 2));
    view.EmphasiseLine(3);  // an error line: no fault
    QCOMPARE(view.EmphasisedFault(), std::nullopt);
    QCOMPARE(Shown(view), Expected(view, NetProjection::EqualArea));
    QCOMPARE(view.DrawingsMade(), made);
    // Another projection keeps the line's fault.
    view.EmphasiseLine(5);
    view.SetProjection(NetProjection::EqualAngle);
    QCOMPARE(view.EmphasisedFault(), std::optional<std::size_t>(3));
    QCOMPARE(Shown(view), ExpectedEmphasised(view, 3));
  }

  // On a net of 100,000 faults a hover paints the emphasis over the drawing kept.
  void hoverOnAHundredThousandFaults() {
    StereonetView& view = *view_;
    NetData many;
    for (int i = 0; i < 100000; ++i) {
      NetFault f;
      f.dipDirection = (i * 37) % 360;
      f.dip = 5 + (i * 13) % 85;
      f.hasLineation = true;
      f.trend = f.dipDirection;
      f.plunge = f.dip;
      f.sense = 'N';
      f.outputLine = i;
      many.faults.push_back(f);
    }
    view.SetData(many);
    view.repaint();
    const int made = view.DrawingsMade();
    QPoint point = PointOf(view, 0);
    QElapsedTimer timer;
    timer.start();
    QTest::mouseMove(&view, point);
    view.repaint();
    const qint64 first = timer.elapsed();  // the hit test is prepared on the first
    point += QPoint(30, 0);
    timer.restart();
    QTest::mouseMove(&view, point);
    view.repaint();
    const qint64 next = timer.elapsed();
    qInfo("hover on 100,000 faults: %lld ms (first, with the hit test made), then %lld ms", first,
          next);
    QVERIFY(view.EmphasisedFault().has_value());
    QCOMPARE(view.DrawingsMade(), made);
  }

 private:
  std::unique_ptr<StereonetView> view_;
  RunRecords runRecords_;  // the lines view_ shows
};

QTEST_MAIN(StereonetViewTest)
#include "stereonet_view_test.moc"
