// The Analysis page driven offscreen as a user would: the sites of a run with the
// converter's numbers, the poorly fitting faults listed and shown in the Input page,
// faults left out as the converter's --exclude leaves them out, the exports, and the
// tab's out-of-date mark.
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "analysis_view.h"
#include "controls.h"
#include "program_fixture.h"
#include "stereonet_view.h"

using namespace orvane::app;
using namespace orvane::app::testing;
using orvane::analysis::ReportForm;

namespace {

const QString kThreeSites = QStringLiteral(ORVANE_SOURCE_DIR "/examples/three-sites.txt");

// A site of normal faults whose line 6 is one of them with the opposite sense: it
// fits every method's tensor poorly (misfit about 170 degrees).
const char kOneBadFault[] =
    "# site cliff\n"
    "276 37 241 32 N\n"
    "242 34 231 33 N\n"
    "105 45  88 43 N\n"
    "283 29 254 26 N\n"
    "276 37 241 32 R\n"
    "186 59 230 50 N\n"
    "359 71  59 56 N\n"
    "145 55 193 44 N\n"
    "169 50 206 43 N\n"
    "288 27 260 24 N\n"
    "109 52  86 50 N\n"
    "268 17 242 15 N\n";

// What orvane-convert writes as its analysis of `input` with the extra arguments.
QByteArray ConverterAnalysis(const QString& input, const QString& outName,
                             const QStringList& more = {}) {
  QTemporaryDir dir;
  const QString out = dir.filePath(outName);
  QProcess convert;
  convert.start(QStringLiteral(ORVANE_CONVERT), QStringList{"--analysis", out} + more +
                                                    QStringList{input, "-o", dir.filePath("x")});
  if (!convert.waitForFinished(60000) || convert.exitCode() != 0) {
    return "<converter failed: " + convert.readAllStandardError() + ">";
  }
  return ReadAll(out);
}

QByteArray Bytes(const std::string& s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The row of the fault list that lists source line `line`, or -1.
int RowOfLine(QTableWidget* list, long line) {
  for (int row = 0; row < list->rowCount(); ++row) {
    if (list->item(row, 1)->text() == QString::number(line)) return row;
  }
  return -1;
}

QString AxisOf(const QJsonObject& axis) {
  return QStringLiteral("%1/%2")
      .arg(static_cast<int>(std::lround(axis["trend"].toDouble())) % 360, 3, 10, QChar('0'))
      .arg(static_cast<int>(std::lround(axis["plunge"].toDouble())), 2, 10, QChar('0'));
}

}  // namespace

class AnalysisViewTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString Settings() const { return dir_.filePath("ORV.ini"); }

 private slots:
  void init() { QFile::remove(Settings()); }  // each test from the default settings

  void threeSitesAsTheConverterAnalysesThem() {
    Program p(Settings());
    TForm1& w = *p.form1;
    QVERIFY(w.LoadInputFile(kThreeSites));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    AnalysisView& a = *w.Analysis1;
    QCOMPARE(w.PageControl1->tabText(w.PageControl1->indexOf(w.TabSheet4)), QString("Analysis"));
    QCOMPARE(a.SiteCount(), 3);
    QCOMPARE(a.SiteChooser()->count(), 3);
    QCOMPARE(a.SiteChooser()->itemText(1), QString("road-cut"));
    QCOMPARE(a.SiteTable()->rowCount(), 9);  // a row per site and method

    // The whole report, byte for byte, and the table's values from it.
    const QByteArray json = ConverterAnalysis(kThreeSites, "a.json");
    QCOMPARE(Bytes(a.Report(ReportForm::Json)), json);
    QCOMPARE(Bytes(a.Report(ReportForm::Text)), ConverterAnalysis(kThreeSites, "a.txt"));
    const QJsonArray sites = QJsonDocument::fromJson(json).object()["sites"].toArray();
    QCOMPARE(sites.size(), 3);
    const char* methods[] = {"michael", "angelier", "iterative"};
    for (int s = 0; s < 3; ++s) {
      const QJsonObject site = sites[s].toObject();
      for (int m = 0; m < 3; ++m) {
        const int row = s * 3 + m;
        const auto cell = [&](int column) { return a.SiteTable()->item(row, column)->text(); };
        const QJsonObject r = site["stress"].toObject()[methods[m]].toObject();
        QCOMPARE(cell(0), site["site"].toString());
        QCOMPARE(cell(1), QString(methods[m]));
        QCOMPARE(cell(2), QString::number(site["faults"].toInt()));
        QCOMPARE(cell(3), QString::number(site["left_out"].toArray().size()));
        QCOMPARE(cell(4).left(6), AxisOf(r["sigma1"].toObject()));
        QCOMPARE(cell(5).left(6), AxisOf(r["sigma2"].toObject()));
        QCOMPARE(cell(6).left(6), AxisOf(r["sigma3"].toObject()));
        QCOMPARE(cell(7).toDouble(), std::round(r["phi"].toDouble() * 100) / 100);
        QCOMPARE(cell(8), r["regime"].toString());
        QCOMPARE(cell(9),
                 QString("%1°").arg(std::lround(r["shmax"].toDouble()) % 180, 3, 10, QChar('0')));
        QVERIFY2(std::abs(cell(10).chopped(1).toDouble() - r["mean_misfit"].toDouble()) <= 0.051,
                 qPrintable(cell(10)));
        QCOMPARE(cell(11).isEmpty(), m != 0);  // only michael has a bootstrap
      }
    }
    // Every cell is the engine's text for the tables, which the web page shows too.
    for (int s = 0; s < 3; ++s) {
      a.SiteChooser()->setCurrentIndex(s);
      const std::string name = a.ChosenSite().toStdString();
      const orvane::analysis::NamedSite site[] = {{name, a.ChosenAnalysis()}};
      const auto rows = orvane::analysis::AnalysisTable(site);
      QCOMPARE(rows.size(), std::size_t{3});
      for (int m = 0; m < 3; ++m) {
        for (int c = 0; c < a.SiteTable()->columnCount(); ++c) {
          QCOMPARE(a.SiteTable()->item(s * 3 + m, c)->text(),
                   QString::fromStdString(rows[static_cast<std::size_t>(m)].cells[c]));
        }
      }
    }
    a.SiteChooser()->setCurrentIndex(0);
    // A click on a row chooses its site and method; the plot follows the choosers.
    QTest::mouseClick(a.SiteTable()->viewport(), Qt::LeftButton, {},
                      a.SiteTable()->visualItemRect(a.SiteTable()->item(5, 3)).center());
    QCOMPARE(a.ChosenSite(), QString("road-cut"));
    QCOMPARE(a.ChosenMethod(), orvane::StressMethod::Iterative);

    // Out of date like the other pages once the input changes.
    w.RichEdit1->insertPlainText("# changed\n");
    QCOMPARE(w.PageControl1->tabText(w.PageControl1->indexOf(w.TabSheet4)),
             QString("Analysis (out of date)"));
  }

  void aPoorFaultIsListedAndShowsItsLine() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.Convert(kOneBadFault);
    AnalysisView& a = *w.Analysis1;
    QCOMPARE(a.SiteCount(), 1);
    // Michael's and Angelier's tensors fit only line 6 poorly; the iterative one
    // leaves RUP above 75 % on four more (as the converter's text report says).
    const QStringList poor[] = {{"6"}, {"6"}, {"4", "5", "6", "11", "12"}};
    for (int m = 0; m < 3; ++m) {
      a.MethodChooser()->setCurrentIndex(m);
      QStringList lines;
      for (int row = 0; row < a.FaultList()->rowCount(); ++row) {
        lines << a.FaultList()->item(row, 1)->text();
        QCOMPARE(a.FaultList()->item(row, 0)->checkState(), Qt::Unchecked);
      }
      QCOMPARE(lines, poor[m]);
      QCOMPARE(a.findChild<QLabel*>("PoorCount1")->text(),
               QString("cliff, %1: %2")
                   .arg(a.MethodChooser()->currentText(),
                        m < 2 ? "1 fault fits poorly" : "5 faults fit poorly"));
      const int six = RowOfLine(a.FaultList(), 6);
      QCOMPARE(a.FaultList()->item(six, 2)->text(), QString("276/37 241/32 R"));
      QVERIFY(a.FaultList()->item(six, 3)->text().chopped(1).toDouble() > 160);
    }
    a.MethodChooser()->setCurrentIndex(0);
    // Tinted in the Input and Output pages, and no longer once left out.
    const auto tinted = [](const auto* pane) {
      QList<int> lines;
      for (const auto& s : pane->extraSelections()) lines << s.cursor.blockNumber();
      return lines;
    };
    QCOMPARE(tinted(w.RichEdit1), QList<int>{5});
    QCOMPARE(tinted(w.RichEdit2), QList<int>{5});
    a.MethodChooser()->setCurrentIndex(2);
    QCOMPARE(tinted(w.RichEdit1), QList<int>({3, 4, 5, 10, 11}));
    a.MethodChooser()->setCurrentIndex(0);
    a.SetLeftOut(6, true);
    QCOMPARE(tinted(w.RichEdit1), QList<int>{});
    QCOMPARE(tinted(w.RichEdit2), QList<int>{});
    a.SetLeftOut(6, false);
    QCOMPARE(tinted(w.RichEdit1), QList<int>{5});
    w.PageControl1->setCurrentWidget(w.TabSheet4);
    QTest::mouseClick(a.FaultList()->viewport(), Qt::LeftButton, {},
                      a.FaultList()->visualItemRect(a.FaultList()->item(0, 1)).center());
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet1);
    const QTextCursor c = w.RichEdit1->textCursor();
    QVERIFY(c.hasSelection());
    QCOMPARE(w.RichEdit1->document()->findBlock(c.selectionStart()).blockNumber(), 5);
    QCOMPARE(c.selectedText(), QString("276 37 241 32 R"));
  }

  // The caret's line in the Input or Output page, or a listed fault, emphasises its
  // fault on the Stereonet page's net and on the Analysis page's plot.
  void caretAndListedFaultEmphasiseTheFault() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.Convert(kOneBadFault);
    AnalysisView& a = *w.Analysis1;
    StereonetView& net = *w.Stereonet1;
    const auto netLine = [&net]() -> int {
      const auto f = net.EmphasisedFault();
      return f ? net.Data().faults[*f].outputLine : -1;
    };
    QWidget* plot = a.findChild<QWidget*>("AnalysisPlotView1");
    QVERIFY(plot);
    // Pixels of the emphasis colour in the plot as painted.
    const auto emphasised = [plot] {
      const QImage image = plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRgb colour =
          qRgb(orvane::kEmphasisColour.r, orvane::kEmphasisColour.g, orvane::kEmphasisColour.b);
      int count = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
      }
      return count;
    };
    w.PageControl1->setCurrentWidget(w.TabSheet4);
    a.KindChooser()->setCurrentIndex(3);  // hoeppener
    QCOMPARE(emphasised(), 0);
    QCOMPARE(netLine(), -1);

    QTextCursor caret(w.RichEdit1->document()->findBlockByNumber(2));
    w.RichEdit1->setTextCursor(caret);
    QCOMPARE(netLine(), 2);
    QCOMPARE(a.EmphasisedLine(), std::optional<long>(3));
    QVERIFY(emphasised() > 20);
    QTextCursor outputCaret(w.RichEdit2->document()->findBlockByNumber(8));
    w.RichEdit2->setTextCursor(outputCaret);
    QCOMPARE(netLine(), 8);
    QCOMPARE(a.EmphasisedLine(), std::optional<long>(9));
    // The comment line: no fault.
    w.RichEdit1->setTextCursor(QTextCursor(w.RichEdit1->document()->findBlockByNumber(0)));
    QCOMPARE(netLine(), -1);
    QCOMPARE(emphasised(), 0);

    // The listed fault of line 6 (0-based 5), under the mouse, and as its row becomes
    // current.
    QCOMPARE(a.FaultList()->rowCount(), 1);
    a.show();
    QVERIFY(QTest::qWaitForWindowExposed(&a));
    QTest::mouseMove(a.FaultList()->viewport(),
                     a.FaultList()->visualItemRect(a.FaultList()->item(0, 2)).center());
    QTRY_COMPARE(a.EmphasisedLine(), std::optional<long>(6));
    QCOMPARE(netLine(), 5);
    w.RichEdit1->setTextCursor(QTextCursor(w.RichEdit1->document()->findBlockByNumber(1)));
    QCOMPARE(netLine(), 1);
    a.FaultList()->setCurrentCell(0, 2);
    QCOMPARE(a.EmphasisedLine(), std::optional<long>(6));
    QCOMPARE(netLine(), 5);
    QVERIFY(emphasised() > 20);
  }

  // A spreadsheet's faults are numbered by the file's lines, as the converter numbers
  // them (a title above the header, a comment over two lines), not by the Input page's
  // translated lines; a click on a listed fault still shows its Input line.
  void spreadsheetFaultsByTheirSourceLines() {
    QTemporaryDir dir;
    const QString path = dir.filePath("cliff.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "Cliff above the quarry\n"
        "dip_direction,dip,trend,plunge,sense,comment\n"
        "276,37,241,32,N,\"striae\nclear\"\n"
        "242,34,231,33,N,\n"
        "105,45,88,43,N,\n"
        "283,29,254,26,N,\n"
        "276,37,241,32,R,opposite\n"
        "186,59,230,50,N,\n"
        "359,71,59,56,N,\n"
        "145,55,193,44,N,\n"
        "169,50,206,43,N,\n"
        "288,27,260,24,N,\n");
    file.close();
    Program p(Settings());
    TForm1& w = *p.form1;
    QVERIFY(w.LoadInputFile(path));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    AnalysisView& a = *w.Analysis1;
    const QByteArray json = ConverterAnalysis(path, "a.json");
    QVERIFY2(json.contains("\"faults_detail\":[{\"line\":3,"), json.left(300).constData());
    QCOMPARE(Bytes(a.Report(ReportForm::Json)), json);
    QCOMPARE(Bytes(a.Report(ReportForm::Csv)), ConverterAnalysis(path, "a.csv"));
    // The poor fault is the file's line 8, the Input page's translated line elsewhere.
    QCOMPARE(a.FaultList()->rowCount(), 1);
    QCOMPARE(a.FaultList()->item(0, 1)->text(), QString("8"));
    const int input = a.InputLineOf(8);
    QVERIFY(input >= 0 && input != 7);
    QCOMPARE(a.SourceLineOf(input), 8L);
    QCOMPARE(a.PoorLines(), std::vector<long>{input + 1});
    w.PageControl1->setCurrentWidget(w.TabSheet4);
    QTest::mouseClick(a.FaultList()->viewport(), Qt::LeftButton, {},
                      a.FaultList()->visualItemRect(a.FaultList()->item(0, 1)).center());
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet1);
    const QTextCursor c = w.RichEdit1->textCursor();
    QCOMPARE(w.RichEdit1->document()->findBlock(c.selectionStart()).blockNumber(), input);
    QVERIFY2(c.selectedText().contains(QRegularExpression("^ *276\\D+37\\D.*R")),
             qPrintable(c.selectedText()));
    // Leaving it out by its source line is the converter's --exclude 8.
    a.SetLeftOut(8, true);
    QCOMPARE(Bytes(a.Report(ReportForm::Json)),
             ConverterAnalysis(path, "x.json", {"--exclude", "8"}));
    // Once the text is edited it is numbered by its own lines.
    a.SetLeftOut(8, false);
    w.RichEdit1->moveCursor(QTextCursor::End);
    w.RichEdit1->insertPlainText("\n");
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QCOMPARE(a.SourceLineOf(input), long{input} + 1);
  }

  void leavingFaultsOutIsTheConvertersExclude() {
    Program p(Settings());
    TForm1& w = *p.form1;
    const QString input = dir_.filePath("cliff.txt");
    WriteAll(input, kOneBadFault);
    QVERIFY(w.LoadInputFile(input));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    AnalysisView& a = *w.Analysis1;
    const std::string before = a.Report(ReportForm::Json);
    QCOMPARE(Bytes(before), ConverterAnalysis(input, "a.json"));
    const double misfitBefore = a.ChosenAnalysis()->michael.meanMisfit;

    // The box of the listed fault: left out, the site analysed again.
    a.FaultList()->item(RowOfLine(a.FaultList(), 6), 0)->setCheckState(Qt::Checked);
    QTRY_COMPARE(a.LeftOutLines(), std::vector<long>{6});
    QCOMPARE(Bytes(a.Report(ReportForm::Json)),
             ConverterAnalysis(input, "a.json", {"--exclude", "6"}));
    QCOMPARE(Bytes(a.Report(ReportForm::Text)),
             ConverterAnalysis(input, "a.txt", {"--exclude", "6"}));
    QCOMPARE(a.ChosenAnalysis()->faults.size(), std::size_t{11});
    QVERIFY(a.ChosenAnalysis()->michael.meanMisfit < misfitBefore / 2);
    QCOMPARE(a.SiteTable()->item(0, 3)->text(), QString("1"));
    // Still listed, ticked, to be taken back.
    const int row = RowOfLine(a.FaultList(), 6);
    QVERIFY(row >= 0);
    QCOMPARE(a.FaultList()->item(row, 0)->checkState(), Qt::Checked);
    QCOMPARE(a.FaultList()->item(row, 3)->text(), QString("left out"));

    // Two left out, then one taken back.
    a.SetLeftOut(2, true);
    QCOMPARE(Bytes(a.Report(ReportForm::Json)),
             ConverterAnalysis(input, "a.json", {"--exclude", "2,6"}));
    a.FaultList()->item(RowOfLine(a.FaultList(), 6), 0)->setCheckState(Qt::Unchecked);
    QTRY_COMPARE(a.LeftOutLines(), std::vector<long>{2});
    QCOMPARE(Bytes(a.Report(ReportForm::Json)),
             ConverterAnalysis(input, "a.json", {"--exclude", "2"}));

    // A new run starts again with nothing left out.
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QVERIFY(a.LeftOutLines().empty());
    QCOMPARE(a.Report(ReportForm::Json), before);
  }

  // A run of more faults than are analysed at once: Convert returns with the analysis
  // under way and nothing of the last run shown; the analysis shown at the end is the
  // converter's, also after a newer run has superseded one under way and after a fault
  // is left out.
  void largeRunsAreAnalysedOnAThreadOfTheirOwn() {
    Program p(Settings());
    TForm1& w = *p.form1;
    const QString input = dir_.filePath("cliffs.txt");
    std::string book;
    const std::size_t copies = AnalysisView::kAnalysedAtOnce / 12 + 1;
    for (std::size_t i = 0; i < copies; ++i) book += std::string(kOneBadFault).substr(13);
    book.insert(0, "# site cliff\n");
    WriteAll(input, QByteArray::fromStdString(book));
    QVERIFY(w.LoadInputFile(input));
    AnalysisView& a = *w.Analysis1;
    const auto settled = [&a] { return !a.Analysing() && a.SiteCount() == 1; };

    w.Edit1->setText("10");
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QVERIFY(a.Analysing());
    QCOMPARE(a.SiteCount(), 0);
    QCOMPARE(a.FaultCount(), copies * 12);
    // A newer run before the first is done: only the newer one is shown.
    w.Edit1->setText("0");
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 120000);
    QCOMPARE(Bytes(a.Report(ReportForm::Json)), ConverterAnalysis(input, "a.json"));
    QCOMPARE(a.SiteTable()->rowCount(), 3);

    // Leaving a fault out analyses again on the thread.
    a.SetLeftOut(6, true);
    QVERIFY(a.Analysing());
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 120000);
    QCOMPARE(Bytes(a.Report(ReportForm::Json)),
             ConverterAnalysis(input, "a.json", {"--exclude", "6"}));

    // Another file opened while an analysis is under way: it is dropped, and nothing of
    // the old run is shown on the new file or tints its lines.
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QVERIFY(a.Analysing());
    const QString other = dir_.filePath("cliff.txt");
    WriteAll(other, kOneBadFault);
    QVERIFY(w.LoadInputFile(other));
    QTRY_VERIFY_WITH_TIMEOUT(!a.Analysing(), 120000);
    QCoreApplication::processEvents();
    QCOMPARE(a.SiteCount(), 0);
    QVERIFY(a.PoorLines().empty());
  }

  void followsTheUntiltingSliderWhileShown() {
    Program p(Settings());
    TForm1& w = *p.form1;
    const QString input = dir_.filePath("tilted.txt");
    WriteAll(input, QByteArray("# site cliff\n# bedding 120/40\n") + (kOneBadFault + 13));
    QVERIFY(w.LoadInputFile(input));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    AnalysisView& a = *w.Analysis1;
    const std::string asMeasured = a.Report(ReportForm::Json);
    a.SetLeftOut(7, true);  // the badly fitting fault, a line further down
    const auto tab = [&w] { return w.PageControl1->tabText(w.PageControl1->indexOf(w.TabSheet4)); };

    w.PageControl1->setCurrentWidget(w.TabSheet4);
    w.TrackBar1->setValue(50);
    QCOMPARE(tab(), QString("Analysis"));
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet4);
    QCOMPARE(a.LeftOutLines(), std::vector<long>{7});
    QCOMPARE(Bytes(a.Report(ReportForm::Json)),
             ConverterAnalysis(input, "a.json", {"--untilting", "50", "--exclude", "7"}));

    // Another page shown: the analysis waits for Convert, out of date.
    const std::string atFifty = a.Report(ReportForm::Json);
    w.PageControl1->setCurrentWidget(w.TabSheet1);
    w.TrackBar1->setValue(100);
    QCOMPARE(tab(), QString("Analysis (out of date)"));
    QCOMPARE(a.Report(ReportForm::Json), atFifty);
    QVERIFY(atFifty != asMeasured);
  }

  void exportsAreTheConvertersFiles() {
    Program p(Settings());
    TForm1& w = *p.form1;
    QVERIFY(w.LoadInputFile(kThreeSites));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    AnalysisView& a = *w.Analysis1;
    a.SetLeftOut(20, true);
    a.SiteChooser()->setCurrentIndex(1);
    a.KindChooser()->setCurrentIndex(0);  // stress

    // Report through the button and its dialog: JSON, CSV or text by the name.
    p.nextFileNames = {dir_.filePath("report.JSON"), dir_.filePath("report.txt"),
                       dir_.filePath("report.csv")};
    for (int i = 0; i < 3; ++i) QTest::mouseClick(a.ExportReportButton(), Qt::LeftButton);
    QCOMPARE(ReadAll(dir_.filePath("report.JSON")),
             ConverterAnalysis(kThreeSites, "a.json", {"--exclude", "20"}));
    QCOMPARE(ReadAll(dir_.filePath("report.txt")),
             ConverterAnalysis(kThreeSites, "a.txt", {"--exclude", "20"}));
    const QByteArray csv = ReadAll(dir_.filePath("report.csv"));
    QCOMPARE(csv, ConverterAnalysis(kThreeSites, "a.csv", {"--exclude", "20"}));
    QVERIFY(csv.contains(",20,,,,,,,,,,,,,excluded\r\n"));

    // The shown plot: the converter's plot of that site and kind.
    p.nextFileNames = {dir_.filePath("plot.svg")};
    QTest::mouseClick(a.ExportPlotButton(), Qt::LeftButton);
    QTemporaryDir d;
    QProcess convert;
    convert.start(QStringLiteral(ORVANE_CONVERT),
                  {"--plot", d.filePath("c.svg"), "--plot-kind", "stress", "--site", "road-cut",
                   "--exclude", "20", kThreeSites, "-o", d.filePath("x")});
    QVERIFY(convert.waitForFinished(60000));
    QCOMPARE(convert.exitCode(), 0);
    QCOMPARE(ReadAll(dir_.filePath("plot.svg")), ReadAll(d.filePath("c.svg")));
    for (const char* name : {"plot.png", "plot.pdf"}) {
      QString error;
      QVERIFY2(a.ExportPlot(dir_.filePath(name), &error), qPrintable(error));
      QVERIFY(ReadAll(dir_.filePath(name)).size() > 1000);
    }
    QString error;
    QVERIFY(!a.ExportPlot(dir_.filePath("plot.txt"), &error));
    QCOMPARE(error, "Cannot write \"" + dir_.filePath("plot.txt") +
                        "\": the name must end in .svg, .png or .pdf");
    QVERIFY(p.errors.isEmpty());
  }

  void pdfReportHasAPagePerSite() {
    Program p(Settings());
    TForm1& w = *p.form1;
    AnalysisView& a = *w.Analysis1;
    QString error;
    QVERIFY(!a.ExportPdfReport(dir_.filePath("none.pdf"), &error));
    QCOMPARE(error, QString("No analysis to export: convert first"));
    QVERIFY(!QFile::exists(dir_.filePath("none.pdf")));

    // The page objects of a PDF file ("/Type /Page", not "/Type /Pages").
    const auto pages = [](const QByteArray& pdf) {
      return static_cast<int>(
          QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
    };
    p.Convert(kOneBadFault);
    QVERIFY(a.ExportPdfReport(dir_.filePath("one.pdf"), &error));
    const QByteArray one = ReadAll(dir_.filePath("one.pdf"));
    QVERIFY(one.startsWith("%PDF-"));
    QCOMPARE(pages(one), 1);

    QVERIFY(w.LoadInputFile(kThreeSites));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QCOMPARE(a.SiteCount(), 3);
    p.nextFileNames = {dir_.filePath("three.pdf")};
    QTest::mouseClick(a.ExportPdfReportButton(), Qt::LeftButton);
    const QByteArray three = ReadAll(dir_.filePath("three.pdf"));
    QCOMPARE(pages(three), 3);
    QVERIFY(p.errors.isEmpty());
  }
};

QTEST_MAIN(AnalysisViewTest)
#include "analysis_view_test.moc"
