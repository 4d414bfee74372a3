// File, "Export as..." driven through the real window, offscreen: every format, the
// remembered choice, the completed name, the location, the encoding, and the error
// box of a format that refuses the run or a file that cannot be written.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "Unit1.h"
#include "Unit2.h"
#include "controls.h"
#include "dialogs.h"
#include "program_fixture.h"
#include "program_windows.h"
#include "stereonet_view.h"

using namespace orvane::app;
using namespace orvane::app::testing;

namespace {

// File, "Export as..." answered with `name` and the filter entry `filter`.
void Export(Program& p, const QString& name, const QString& filter) {
  p.nextFileNames << name;
  p.nextFilters << filter;
  p.form1->ExportAs1->trigger();
}

const char kBook[] =
    "# Valle Scura\n120 30 45 20 N # site 1, quarry\n210/65 215/60 R\n35 50 N # site 6";
const QString kCsv = "CSV table (*.csv)";
const QByteArray kCsvHeader =
    "dip_direction,dip,trend,plunge,sense,comment,line,p_trend,p_plunge,t_trend,t_plunge,b_trend,"
    "b_plunge,site\r\n";
const QString kFpl = "TectonicsFP fault file (*.fpl)";
const QString kRgf = "SG2PS data file (*.rgf)";
const QString kFdt = "Fault data file (*.fdt)";

}  // namespace

class ExportTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString Path(const QString& name) const { return dir_.filePath(name); }

 private slots:
  void init() { QFile::remove(Path("ORV.ini")); }

  void everyFormatFromTheMenu() {
    Program p(Path("ORV.ini"));
    TForm1& w = *p.form1;
    QCOMPARE(w.ExportAs1->text(), QString("Export as..."));
    p.form2->CheckBox1->setChecked(false);  // no projection: the numbers as typed
    p.Convert(kBook);
    Export(p, Path("net"), kCsv);
    QCOMPARE(p.requests.last().filter, kFdt + ";;" + kCsv + ";;" + kFpl + ";;" + kRgf);
    QCOMPARE(ReadAll(Path("net.csv")),
             QByteArray(kCsvHeader + "120,30,45,20,N,\"site 1, quarry\",2,14,52,249,24,146,27,"
                                     "typed input\r\n"
                                     "210,65,215,60,R,,3,212,18,24,72,121,2,typed input\r\n"));
    Export(p, Path("net.fpl"), kFpl);
    QCOMPARE(ReadAll(Path("net.fpl")), QByteArray("2,120,30,45,20,site 1, quarry\r\n"
                                                  "1,210,65,215,60\r\n"));
    Export(p, Path("net"), kRgf);
    QCOMPARE(ReadAll(Path("net.rgf")),
             QByteArray("DATA_ID\tDEPTH\tGROUP_CODE\tCOLOR_CODE\tLOCATION\tLOC_X\tLOC_Y\t"
                        "FORMATION\tDATATYPE\tDIP_DIR\tDIP\tL_DIP_DIR\tL_DIP\tSENSE\t"
                        "PALEONORTH\tCOMMENT\t\r\n"
                        "L2\t\t\t\ttyped input\t0.000000\t0.000000\t\tSTRIAE\t120.0\t30.0\t"
                        "45.0\t20.0\tNORMAL\t\tsite 1, quarry\t\r\n"
                        "L3\t\t\t\ttyped input\t0.000000\t0.000000\t\tSTRIAE\t210.0\t65.0\t"
                        "215.0\t60.0\tINVERSE\t\t\t\r\n"));
    // The fault data file is what Save writes, comment rule included.
    p.form2->CheckBox5->setChecked(false);
    Export(p, Path("net"), kFdt);
    p.nextFileNames << Path("saved");
    p.nextFilters << QString();
    w.Save1Click();
    QCOMPARE(ReadAll(Path("net.fdt")), ReadAll(Path("saved.fdt")));
    QVERIFY(ReadAll(Path("net.fdt")).startsWith("# Valle Scura\r\n 120 30  45 20 N # site 1"));
    // And the comment rule reaches TectonicsFP's comment lines.
    Export(p, Path("net"), kFpl);
    QVERIFY(ReadAll(Path("net.fpl")).startsWith("; Valle Scura\r\n2,120,30,45,20"));
    QVERIFY(
        ReadAll(Path("net.fpl")).endsWith("\r\n; error in liniation data [35 50 N # site 6]\r\n"));
    QVERIFY(p.errors.isEmpty());
  }

  // The files are made from the run's lines as the run wrote them, whatever the
  // options say since; once the Output page has been edited, from its text read back,
  // tabs and signs as a person types them included.
  void runLinesOrTheEditedPage() {
    Program p(Path("ORV.ini"));
    TForm1& w = *p.form1;
    p.form2->CheckBox1->setChecked(false);
    p.form2->RadioButton4->setChecked(true);  // one decimal
    p.Convert("120.44 30 45 20.26 N # a\n35 50 N\n");
    p.form2->RadioButton3->setChecked(true);  // integers, for the next run only
    Export(p, Path("run"), kCsv);
    QCOMPARE(ReadAll(Path("run.csv")),
             kCsvHeader + "120.4,30,45,20.3,N,a,1,14.2,52,249.5,24,146.1,27.5,typed input\r\n");
    QCOMPARE(w.Stereonet1->Data().faults.size(), std::size_t{1});
    QCOMPARE(w.Stereonet1->Data().faults[0].dipDirection, 120.4);

    w.RichEdit2->setPlainText("# edited\n120.4\t30\t45\t20.3\tN # b\n +7 8 N\n nan 30\n");
    Export(p, Path("by-hand"), kCsv);
    QCOMPARE(p.errors, QStringList{"Cannot write \"" + Path("by-hand.csv") +
                                   "\": line 4 is not a converted line:  nan 30"});
    p.errors.clear();
    w.RichEdit2->setPlainText("# edited\n120.4\t30\t45\t20.3\tN # b\n +7 8 N\n");
    Export(p, Path("by-hand"), kCsv);
    QCOMPARE(ReadAll(Path("by-hand.csv")),
             QByteArray(kCsvHeader + "120.4,30,45,20.3,N,b,2,14.2,52.1,249.5,23.9,146.1,27.5,"
                                     "typed input\r\n"
                                     "7,8,,,N,,3,,,,,,,typed input\r\n"));
    // Save writes the page's text as it is.
    p.nextFileNames << Path("by-hand");
    w.Save1Click();
    QCOMPARE(ReadAll(Path("by-hand.fdt")), QByteArray("120.4\t30\t45\t20.3\tN # b\r\n +7 8 N\r\n"));
    QVERIFY(p.errors.isEmpty());
  }

  void choiceIsRememberedAndNamesCompleted() {
    Program p(Path("ORV.ini"));
    p.Convert(kBook);
    Export(p, Path("first"), kRgf);
    QCOMPARE(p.requests.last().selectedFilter, QString());  // the dialog's first entry
    Export(p, Path("second.txt"), kCsv);
    QCOMPARE(p.requests.last().selectedFilter, kRgf);
    QCOMPARE(p.requests.last().suggestedName, Path("first"));
    QVERIFY(QFile::exists(Path("first.rgf")));
    QVERIFY(QFile::exists(Path("second.txt.csv")));
    // Cancelled: nothing written, the choice kept.
    p.form1->ExportAs1->trigger();
    QCOMPARE(p.requests.last().selectedFilter, kCsv);
    QCOMPARE(p.requests.last().suggestedName, Path("second.txt"));
    // A completed name that exists is asked about; "no" writes nothing.
    p.answer = false;
    QFile::remove(Path("first.csv"));
    QFile(Path("first.csv")).open(QIODevice::WriteOnly);
    Export(p, Path("first"), kCsv);
    QCOMPARE(p.questions, QStringList{"first.csv already exists.\nDo you want to replace it?"});
    QCOMPARE(ReadAll(Path("first.csv")), QByteArray());
    QVERIFY(p.errors.isEmpty());
  }

  // An extension typed that names a format is written as typed, in that format,
  // whatever the filter; another name gets the filter's extension, once.
  void theExtensionTypedWins() {
    Program p(Path("ORV.ini"));
    p.Convert(kBook);
    const struct {
      const char* typed;
      const QString& filter;
      const char* written;
      const char* startsWith;  // of the file: which format it is in
      const QString& offeredNext;
    } rows[] = {
        {"out.csv", kFdt, "out.csv", "dip_direction,dip,trend,plunge,", kCsv},
        {"ext-test.fpl", kRgf, "ext-test.fpl", "2,120,30,", kFpl},
        {"net.rgf", kCsv, "net.rgf", "DATA_ID\t", kRgf},
        {"back.fdt", kFpl, "back.fdt", " 120 30  50 11 N # site 1", kFdt},
        {"plain", kFpl, "plain.fpl", "2,120,30,", kFpl},
        {"notes.txt", kCsv, "notes.txt.csv", "dip_direction,", kCsv},
        // Letter case counts, as in the converter's -o.
        {"upper.CSV", kFdt, "upper.CSV.fdt", " 120 30  50 11 N # site 1", kFdt},
    };
    for (const auto& r : rows) {
      Export(p, Path(r.typed), r.filter);
      const QByteArray written = ReadAll(Path(r.written));
      QVERIFY2(written.startsWith(r.startsWith),
               (r.typed + QByteArray(": ") + written.left(40)).constData());
      QCOMPARE(p.form1->StatusText(), QString("Exported to %1").arg(r.written));
      // The next export offers the format written.
      p.form1->ExportAs1->trigger();
      QCOMPARE(p.requests.last().selectedFilter, r.offeredNext);
    }
    QVERIFY(!QFile::exists(Path("out.csv.fdt")));
    QVERIFY(!QFile::exists(Path("ext-test.fpl.rgf")));
    QVERIFY(p.errors.isEmpty());
  }

  void locationAndEncodingOfAnOpenedFile() {
    Program p(Path("ORV.ini"));
    // A Windows-1252 field book: the export keeps its encoding, as Save does.
    QFile book(Path("Valle Scura 3.txt"));
    QVERIFY(book.open(QIODevice::WriteOnly));
    book.write("120 30 45 20 N # Caf\xE9 12\xB0\r\n");
    book.close();
    QVERIFY(p.form1->LoadInputFile(Path("Valle Scura 3.txt")));
    p.form2->CheckBox1->setChecked(false);
    QTest::mouseClick(p.form1->Button2, Qt::LeftButton);
    Export(p, Path("net"), kRgf);
    QVERIFY(ReadAll(Path("net.rgf")).contains("\r\nL1\t\t\t\tValle Scura 3\t0.000000\t"));
    QVERIFY(ReadAll(Path("net.rgf")).endsWith("\tNORMAL\t\tCaf\xE9 12\xB0\t\r\n"));
    Export(p, Path("net"), kCsv);
    QCOMPARE(ReadAll(Path("net.csv")),
             kCsvHeader + "120,30,45,20,N,Caf\xE9 12\xB0,1,14,52,249,24,146,27,Valle Scura 3\r\n");
  }

  void failuresShowTheErrorBoxNamingTheFile() {
    Program p(Path("ORV.ini"));
    // TectonicsFP needs lineations.
    p.form2->CheckBox3->setChecked(false);
    p.Convert("120 30 N\n");
    Export(p, Path("planes"), kFpl);
    QCOMPARE(p.errors, QStringList{"Cannot write \"" + Path("planes.fpl") +
                                   "\": a TectonicsFP fault file (fpl) needs a lineation on "
                                   "every line, and this run reads none (lineation data is off)"});
    QVERIFY(!QFile::exists(Path("planes.fpl")));
    Export(p, Path("planes"), kCsv);  // the same run is fine as CSV
    QCOMPARE(ReadAll(Path("planes.csv")), kCsvHeader + "120,30,,,N,,1,,,,,,,typed input\r\n");
    // A line edited by hand into something else.
    p.errors.clear();
    p.form1->RichEdit2->setPlainText(" 120 30 N \nlooks like nothing");
    Export(p, Path("edited"), kCsv);
    QCOMPARE(p.errors, QStringList{"Cannot write \"" + Path("edited.csv") +
                                   "\": line 2 is not a converted line: looks like nothing"});
    QVERIFY(!QFile::exists(Path("edited.csv")));
    // A folder that does not exist.
    p.errors.clear();
    Export(p, Path("no/such/folder/net"), kCsv);
    QCOMPARE(p.errors.size(), 1);
    QVERIFY2(p.errors[0].startsWith("Cannot write \"" + Path("no/such/folder/net.csv") + "\": "),
             qPrintable(p.errors[0]));
  }
};

QTEST_MAIN(ExportTest)
#include "export_test.moc"
