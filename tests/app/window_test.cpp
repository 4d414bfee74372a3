// What the main window tells and offers around a run, driven offscreen as a user
// would: the status bar, the out-of-date tabs, the reason of a red line on hover,
// double clicks between the pages, Next and Previous error, the shortcuts, the notation
// help, misfit tints, the remembered size, place and folder, and a file named on the
// command line.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QThread>
#include <QToolTip>
#include <QtTest>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "command_line.h"
#include "controls.h"
#include "conversion_options.h"
#include "file_formats.h"
#include "line_notes.h"
#include "long_task.h"
#include "notation_help.h"
#include "program_fixture.h"
#include "run_status.h"
#include "stereonet_view.h"

using namespace orvane::app;
using namespace orvane::app::testing;

namespace {

// Two converted lines (the second 60 degrees off its plane), an error line, a
// comment and a blank line.
const char kBook[] =
    "# Valle Scura\n"
    "120 30 45 20 N # site 1\n"
    "90 40 270 20 N # site 2\n"
    "35 50 N # site 6\n"
    "\n";

QString Tab(const TForm1& w, QWidget* page) {
  return w.PageControl1->tabText(w.PageControl1->indexOf(page));
}

// The point of the viewport in the middle of the first characters of a line.
template <typename Pane>
QPoint PointOnLine(Pane* pane, int line) {
  QTextCursor c(pane->document()->findBlockByNumber(line));
  c.movePosition(QTextCursor::Right);
  return pane->cursorRect(c).center();
}

// What the mouse resting on a line of the input pane shows: the tool tip's text, or
// "" when the line has nothing to say (and the pane shows no tip).
QString HoverText(TForm1& w, int line) {
  const QPoint at = PointOnLine(w.RichEdit1, line);
  const QString note = w.findChild<LineNoteTips*>()->NoteAt(at);
  QHelpEvent help(QEvent::ToolTip, at, w.RichEdit1->viewport()->mapToGlobal(at));
  QApplication::sendEvent(w.RichEdit1->viewport(), &help);
  if (note.isEmpty()) return note;
  return QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("<no tip shown>");
}

// Options opened from the menu and closed with OK at once.
void ChangeOptions(Program& p) {
  QTimer::singleShot(0, p.form2, [&p] { p.form2->Button1Click(); });
  p.form1->Options1Click();
}

int SelectedLine(const QTextCursor& c) {
  return c.hasSelection() ? c.document()->findBlock(c.selectionStart()).blockNumber() : -1;
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString Settings() const { return dir_.filePath("ORV.ini"); }

 private slots:
  void init() { QFile::remove(Settings()); }

  void statusAfterConvertSaveAndOpen() {
    Program p(Settings());
    TForm1& w = *p.form1;
    w.Edit1->setText("2");
    p.Convert(kBook);
    QCOMPARE(w.StatusText(), QString("2 converted, 1 unreadable, 2 copied · declination 2°, "
                                     "untilting 0 % · 1 lineation off its plane by more "
                                     "than 20°"));
    p.nextFileNames << dir_.filePath("site");
    w.Save1->trigger();
    QCOMPARE(w.StatusText(),
             QString("Saved 3 lines to site.fdt (1 error line and 1 comment line left out)"));

    WriteAll(dir_.filePath("book.txt"), "120 30 45 20 N\n210/65 215/60 R\n\n");
    QVERIFY(w.LoadInputFile(dir_.filePath("book.txt")));
    QCOMPARE(w.StatusText(), QString("Opened book.txt: 3 lines"));
    WriteAll(dir_.filePath("site.csv"), "dd,dip,trend,plunge,sense\n120,30,45,20,N\n");
    QVERIFY(w.LoadInputFile(dir_.filePath("site.csv")));
    QVERIFY(w.StatusText().startsWith("Opened site.csv: 1 record, "));
    // A title row above the header: the status bar says on which line the header was.
    WriteAll(dir_.filePath("titled.csv"),
             "Ridge survey\ndd,dip,trend,plunge,sense\n120,30,45,20,N\n");
    QVERIFY(w.LoadInputFile(dir_.filePath("titled.csv")));
    QCOMPARE(w.StatusText(),
             QString("Opened titled.csv: 1 record, Spreadsheet with a header row on line 2"));
  }

  // A declination a StraboSpot project records: the status bar says it is there and
  // read as stored, a message what the run does with it.
  void recordedDeclinationIsTold() {
    Program p(Settings());
    TForm1& w = *p.form1;
    const QString path = dir_.filePath("project.json");
    WriteAll(path, R"({"projectDb": {"project": {"description": {"magnetic_declination": 12.5}}},
      "spotsDb": {"1": {"properties": {"orientation_data": [{"type": "planar_orientation",
        "feature_type": "fault", "dip_direction": 120, "dip": 30, "movement": "right_lateral"}]}}}})");
    const QString told = QString(
                             "\"%1\": The project records a magnetic declination of 12.5 "
                             "degrees (east positive), which StraboSpot may or may not have "
                             "applied to its measurements: they are read as stored, ")
                             .arg(path);
    QVERIFY(w.LoadInputFile(path));
    QCOMPARE(w.StatusText(), QString("Opened project.json: 1 record, StraboSpot project, "
                                     "declination 12.5 recorded, read as stored"));
    QCOMPARE(p.messages, QStringList{told + "with no declination applied; a declination of -12.5 "
                                            "(west positive) would apply the project's."});
    w.Edit1->setText("-12.5");
    QVERIFY(w.LoadInputFile(path));
    QCOMPARE(p.messages.size(), 2);
    QCOMPARE(p.messages.last(), told +
                                    "and the run's declination of -12.5 (west positive), the "
                                    "project's, is applied.");
  }

  void outOfDateUntilTheNextConvert() {
    Program p(Settings());
    TForm1& w = *p.form1;
    QCOMPARE(Tab(w, w.TabSheet2), QString("Output"));  // nothing converted yet
    p.Convert(kBook);
    QCOMPARE(Tab(w, w.TabSheet2), QString("Output"));
    QVERIFY(!w.StaleLabel1->isVisibleTo(&w));

    w.Edit1->setText("3");
    QCOMPARE(Tab(w, w.TabSheet2), QString("Output (out of date)"));
    QCOMPARE(Tab(w, w.TabSheet3), QString("Stereonet (out of date)"));
    QCOMPARE(w.StaleLabel1->text(), QString("Out of date: the declination changed"));
    w.Edit1->setText("0");  // back to what the run read
    QCOMPARE(Tab(w, w.TabSheet2), QString("Output"));

    QTextCursor c(w.RichEdit1->document());
    c.insertText("210/65 215/60 R\n");
    w.Image3Click();
    p.form2->CheckBox1->setChecked(false);  // the projection: read by the run
    ChangeOptions(p);
    QCOMPARE(w.StaleLabel1->text(),
             QString("Out of date: the input, the untilting and the options changed"));
    p.form2->CheckBox1->setChecked(true);
    p.form2->CheckBox5->setChecked(false);  // "Remove comment line" is Save's
    ChangeOptions(p);
    QCOMPARE(w.StaleLabel1->text(), QString("Out of date: the input and the untilting changed"));

    p.nextFileNames << dir_.filePath("stale.fdt");
    w.Save1->trigger();
    QVERIFY(w.StatusText().endsWith(
        "; the output was out of date: the input and the untilting changed"));

    w.Button2Click();
    QCOMPARE(Tab(w, w.TabSheet2), QString("Output"));
    QCOMPARE(Tab(w, w.TabSheet3), QString("Stereonet"));
    QVERIFY(!w.StaleLabel1->isVisibleTo(&w));

    // A run that stops leaves both pages out of date.
    w.Image1Click();
    w.Edit1->setText("abc");
    w.Button2Click();
    QCOMPARE(p.errors, QStringList{"Declination \"abc\" is not a number"});
    QCOMPARE(Tab(w, w.TabSheet2), QString("Output (out of date)"));
    QCOMPARE(w.StatusText(), QString("Convert stopped at line 1"));
  }

  // Every option a run reads, changed alone, makes the last run out of date, named
  // as its row says; one only the writers read does not.
  void everyOptionOfTheRunMakesItOutOfDate() {
    for (const orvane::OptionRow& row : orvane::kOptionRows) {
      const orvane::ConversionOptions ran;
      orvane::ConversionOptions now;
      std::visit(
          [&]<typename T>(T orvane::ConversionOptions::*member) {
            if constexpr (std::is_same_v<T, bool>) {
              now.*member = !(now.*member);
            } else if constexpr (std::is_same_v<T, std::string>) {
              now.*member += "1";
            } else {
              now.*member += 1;
            }
          },
          row.Field);
      RunFreshness freshness;
      freshness.RunCompleted(ran);
      QCOMPARE(freshness.ChangesSinceRun(ran), QString());
      const QString expected =
          !row.ReadByRun ? QString()
          : row.Change.empty()
              ? QStringLiteral("the options changed")
              : QString::fromUtf8(row.Change.data(), static_cast<qsizetype>(row.Change.size())) +
                    QStringLiteral(" changed");
      QCOMPARE(freshness.ChangesSinceRun(now), expected);
    }
  }

  void hoverTellsWhyAndHowFarOff() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.Convert(kBook);
    w.PageControl1->setCurrentWidget(w.TabSheet1);
    QCOMPARE(HoverText(w, 3), QString("error in liniation data"));
    QCOMPARE(HoverText(w, 2), QString("lineation 60.0 degrees off its plane"));
    QCOMPARE(HoverText(w, 1), QString());
    // The misfit line is tinted; its characters stay black and plain.
    const QTextCharFormat tinted = FormatOfLine(w.RichEdit1, 2);
    QCOMPARE(tinted.background().color(), MisfitTint().background().color());
    QCOMPARE(tinted.foreground().color(), QColor(0, 0, 0));
    QCOMPARE(tinted.fontWeight(), int(QFont::Normal));
    QCOMPARE(FormatOfLine(w.RichEdit1, 3).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(FormatOfLine(w.RichEdit1, 1).background().style(), Qt::NoBrush);

    // Corrected and converted again: no tint, no note.
    w.RichEdit1->setPlainText("90 40 270 20 N\n");
    w.Button2Click();
    QCOMPARE(HoverText(w, 0), QString("lineation 60.0 degrees off its plane"));
    w.RichEdit1->setPlainText("90 40 90 20 N\n");
    w.Button2Click();
    QCOMPARE(HoverText(w, 0), QString());
  }

  // Whole-line tints (the Analysis page's poorly fitting lines) are held by the lines in
  // view and some either side, not by every tinted line: each is a cursor, and a pane
  // whose document once held 17,000 of them took minutes over each later text.
  void lineTintsAreHeldAroundTheViewOnly() {
    const auto check = [](auto& pane) {
      QString text;
      for (int i = 0; i < 5000; ++i) text += QString::number(i) + "\n";
      pane.setPlainText(text);
      pane.resize(300, 200);
      pane.show();
      QVERIFY(QTest::qWaitForWindowExposed(&pane));
      std::vector<long> odd;  // 1-based: every other line from the first
      for (long line = 1; line <= 5000; line += 2) odd.push_back(line);
      QTextCharFormat format;
      format.setBackground(QColor(255, 200, 200));
      TintLines(pane, odd, format);
      const auto tinted = [&pane] {
        QList<int> lines;
        for (const auto& s : pane.extraSelections()) lines << s.cursor.blockNumber();
        return lines;
      };
      const auto inView = [&pane] {  // inside the document's margin
        const int inset = static_cast<int>(pane.document()->documentMargin()) + 1;
        return std::pair(
            pane.cursorForPosition(QPoint(inset, inset)).blockNumber(),
            pane.cursorForPosition(QPoint(inset, pane.viewport()->height() - inset)).blockNumber());
      };
      for (int end : {0, 1}) {
        if (end == 1) {
          pane.moveCursor(QTextCursor::End);
          pane.ensureCursorVisible();
        }
        const QList<int> lines = tinted();
        QVERIFY2(!lines.isEmpty() && lines.size() < 300, qPrintable(QString::number(lines.size())));
        const auto [first, last] = inView();
        QVERIFY(lines.front() <= first && lines.back() >= std::min(last, 4998));
        for (int i = 0; i < lines.size(); ++i) QCOMPARE(lines[i], lines.front() + 2 * i);
        QCOMPARE(end == 0 ? lines.front() : lines.back(), end == 0 ? 0 : 4998);
      }
      TintLines(pane, {}, format);
      QCOMPARE(tinted(), QList<int>{});
    };
    QPlainTextEdit plain;
    check(plain);
    QTextEdit rich;
    check(rich);
  }

  void doubleClickShowsTheSameLineOfTheOtherPage() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.Convert(kBook);
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet2);
    QTest::mouseDClick(w.RichEdit2->viewport(), Qt::LeftButton, {}, PointOnLine(w.RichEdit2, 3));
    QTRY_COMPARE(w.PageControl1->currentWidget(), w.TabSheet1);
    QCOMPARE(SelectedLine(w.RichEdit1->textCursor()), 3);
    QTest::mouseDClick(w.RichEdit1->viewport(), Qt::LeftButton, {}, PointOnLine(w.RichEdit1, 1));
    QTRY_COMPARE(w.PageControl1->currentWidget(), w.TabSheet2);
    QCOMPARE(SelectedLine(w.RichEdit2->textCursor()), 1);
  }

  void nextAndPreviousErrorAndTheShortcuts() {
    Program p(Settings());
    TForm1& w = *p.form1;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));  // shortcuts act in the active window
    w.RichEdit1->setPlainText("bad one\n120 30 45 20 N\nbad two\n# note\nbad three\n");
    w.RichEdit1->setFocus();
    QTest::keyClick(w.RichEdit1, Qt::Key_F5);
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet2);
    QCOMPARE(w.StatusText().left(33), QString("1 converted, 3 unreadable, 1 copi"));

    w.PageControl1->setCurrentWidget(w.TabSheet1);
    w.RichEdit1->moveCursor(QTextCursor::Start);
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(SelectedLine(w.RichEdit1->textCursor()), 2);
    QCOMPARE(w.StatusText(), QString("Line 3: error in surface data"));
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(SelectedLine(w.RichEdit1->textCursor()), 4);
    QTest::keyClick(&w, Qt::Key_F8);  // round the end
    QCOMPARE(SelectedLine(w.RichEdit1->textCursor()), 0);
    QTest::keyClick(&w, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(SelectedLine(w.RichEdit1->textCursor()), 4);
    QCOMPARE(w.NextError1->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(w.PreviousError1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));

    // Ctrl+Return converts from within the input, where Return starts a new line.
    w.RichEdit1->setPlainText("120 30 45 20 N");
    w.PageControl1->setCurrentWidget(w.TabSheet1);
    w.RichEdit1->setFocus();
    QTest::keyClick(w.RichEdit1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(w.RichEdit1->toPlainText(), QString("120 30 45 20 N"));
    qDebug() << p.Output();
    QCOMPARE(p.Output().toStdString(), std::string(" 120 30  50 11 N \n"));
    QVERIFY(w.Button2->toolTip().contains("F5"));
    QVERIFY(w.Button2->toolTip().contains("Ctrl+Return"));

    w.RichEdit1->setPlainText("120 30 45 20 N\n");
    w.Button2Click();
    w.NextError1->trigger();
    QCOMPARE(w.StatusText(), QString("No unreadable lines in the input"));
  }

  void notationHelpAndToolTips() {
    Program p(Settings());
    TForm1& w = *p.form1;
    w.FieldNotations1->trigger();
    auto* help = w.findChild<NotationHelp*>("NotationHelp");
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QString("Field notations"));
    const QString text = help->Text->toPlainText();
    for (const char* example :
         {"120 30", "N28E32S", "NS70W", "EW45N", "210/65", "45 20", "R70N", "P5S", "N40W03N",
          "AN10W", "AS30W25", "215/60", "N10E30E", "90/30", "sinistral", "hanging wall"}) {
      QVERIFY2(text.contains(QLatin1String(example)), example);
    }
    // Every format read is named with its file types, from the formats' table.
    for (const orvane::InputFormat& format : orvane::InputFormats()) {
      const QString item = QString::fromUtf8(format.title.data(), format.title.size()) + " (" +
                           QString::fromUtf8(format.extensions.data(), format.extensions.size()) +
                           ")";
      QVERIFY2(text.contains(item), qPrintable(item));
    }
    QVERIFY(text.contains("Fault data file (*.fdt)"));  // a field book, and opened as one
    QVERIFY(w.Edit1->toolTip().contains("declination"));
    QVERIFY(w.Edit2->toolTip().contains("bedding"));
    QCOMPARE(w.Image5->toolTip(), QString("100%"));
  }

  void sizePlaceAndFolderAreRemembered() {
    WriteAll(Settings(), "[Other]\nkeep=me\n");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect place(screen.left() + 30, screen.top() + 40, 520, 400);
    {
      Program p(Settings());
      QCOMPARE(p.form1->size(), QSize(445, 351));  // the first start ever
      p.form1->setGeometry(place);
      p.nextFileNames << dir_.filePath("book.txt");
      WriteAll(dir_.filePath("book.txt"), "120 30 45 20 N\n");
      p.form1->Open1->trigger();
    }
    const QByteArray saved = ReadAll(Settings());
    QVERIFY(saved.startsWith("[Other]\nkeep=me\n"));
    QVERIFY(saved.contains("[Window]\n"));
    {
      Program p(Settings());
      QCOMPARE(p.form1->geometry(), place);
      p.form1->Save1->trigger();  // cancelled: the dialog starts in the folder
      QCOMPARE(p.requests.last().suggestedName, QDir(dir_.path()).absolutePath());
    }
    // A place on no screen is not taken: the window opens centred at its first size.
    QString moved = QString::fromLatin1(ReadAll(Settings()));
    moved.replace(QRegularExpression("left=-?\\d+"), "left=-90000");
    WriteAll(Settings(), moved.toLatin1());
    Program p(Settings());
    QCOMPARE(p.form1->size(), QSize(445, 351));
    QVERIFY(screen.contains(p.form1->geometry().center()));
  }

  // At the first size the four pages' tabs are in view whole; made longer by "(out of
  // date)", the last ones are reached with the tab bar's arrows.
  void everyTabInViewAtTheFirstSize() {
    Program p(Settings());
    TForm1& w = *p.form1;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(445, 351));
    p.Convert(kBook);
    const QTabBar* bar = w.PageControl1->tabBar();
    QCOMPARE(bar->count(), 4);
    for (int i = 0; i < bar->count(); ++i) {
      QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(QString("%1 at %2..%3 of %4")
                                                                     .arg(bar->tabText(i))
                                                                     .arg(bar->tabRect(i).left())
                                                                     .arg(bar->tabRect(i).right())
                                                                     .arg(bar->width())));
    }
    w.Edit1->setText("7");
    QCOMPARE(bar->tabText(3), QString("Analysis (out of date)"));
    QVERIFY(bar->usesScrollButtons());
    QCOMPARE(bar->tabToolTip(3), bar->tabText(3));
  }

  void stereonetPageTellsWhereItCameFrom() {
    Program p(Settings());
    TForm1& w = *p.form1;
    WriteAll(dir_.filePath("ridge.txt"), kBook);
    QVERIFY(w.LoadInputFile(dir_.filePath("ridge.txt")));
    w.Edit1->setText("2");
    w.Button2Click();
    w.findChild<QRadioButton*>("EqualAngle1")->click();
    p.nextFileNames << dir_.filePath("net.svg");
    w.ExportNet1->trigger();
    const QByteArray svg = ReadAll(dir_.filePath("net.svg"));
    for (const char* text : {"Equal angle", "ridge.txt", "declination 2°", "untilting 0 %"}) {
      QVERIFY2(svg.contains(text), text);
    }
    // A click on a fault shows its line in the Output page.
    w.PageControl1->setCurrentWidget(w.TabSheet3);
    emit w.Stereonet1->FaultClicked(2);
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet2);
    QCOMPARE(SelectedLine(w.RichEdit2->textCursor()), 2);
  }

  // The status bar names the site of the caret's line as the last run found it; the
  // Stereonet page offers all sites or one.
  void sitesInTheStatusBarAndTheStereonet() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.Convert(
        "120 30 45 20 N\n"
        "# site North quarry\n"
        "# bedding 90/30\n"
        "90 60 90 60 N\n"
        "90 60 90 60 N\n"
        "#Site: B\n"
        "200 60 250 40 D\n");
    const auto siteAt = [&w](int line) {
      QTextCursor c(w.RichEdit1->document()->findBlockByNumber(line));
      w.RichEdit1->setTextCursor(c);
      return w.SiteText();
    };
    QCOMPARE(siteAt(0), QString("Site: typed input"));
    QCOMPARE(siteAt(1), QString("Site: North quarry"));
    QCOMPARE(siteAt(4), QString("Site: North quarry"));
    QCOMPARE(siteAt(6), QString("Site: B"));
    QVERIFY(w.findChild<QLabel*>("SiteLabel1")->isVisible());

    StereonetView& net = *w.Stereonet1;
    QCOMPARE(net.Sites(), QStringList({"typed input", "North quarry", "B"}));
    QVERIFY(net.findChild<QComboBox*>("Site1")->isVisibleTo(&net));
    QCOMPARE(net.Data().faults.size(), std::size_t{4});
    net.ShowSite("North quarry");
    QCOMPARE(net.Data().faults.size(), std::size_t{2});
    QCOMPARE(net.Data().faults[0].outputLine, 3);  // the faults keep their output lines
    QCOMPARE(net.Data().faults[1].outputLine, 4);
    QCOMPARE(net.Provenance().source, std::string("typed input, site North quarry"));
    // A new run of the same sites keeps the one shown.
    w.Button2Click();
    QCOMPARE(net.ShownSite(), QString("North quarry"));
    QCOMPARE(net.Data().faults.size(), std::size_t{2});
    net.ShowSite({});
    QCOMPARE(net.Data().faults.size(), std::size_t{4});

    // Edited since the run: the site is not told until the next run.
    w.RichEdit1->setTextCursor(QTextCursor(w.RichEdit1->document()->findBlockByNumber(6)));
    w.RichEdit1->insertPlainText("# changed\n");
    QCOMPARE(w.SiteText(), QString());
  }

  // An SG2PS file: LOCATION is the site, its bedding rows untilt its faults.
  void sg2psLocationsAndBeddingInTheWindow() {
    Program p(Settings());
    TForm1& w = *p.form1;
    const QString rgf = dir_.filePath("beds.rgf");
    WriteAll(rgf,
             "DATA_ID\tLOCATION\tDATATYPE\tDIP_DIR\tDIP\tL_DIP_DIR\tL_DIP\tSENSE\n"
             "1\tALPHA\tSTRIAE\t90\t79.7197\t90\t79.7197\tNORMAL\n"
             "2\t\tBEDDING\t80\t20\n3\t\tBEDDING\t100\t20\n"
             "4\tBETA\tSTRIAE\t90\t60\t90\t60\tNORMAL\n");
    QVERIFY(w.LoadInputFile(rgf));
    QVERIFY(w.RichEdit1->toPlainText().contains("90 79.7197 90 79.7197 N 90/19.7197 # id 1"));
    w.Edit2->setText("100");
    w.Button2Click();
    const QStringList out = w.RichEdit2->toPlainText().split('\n');
    QCOMPARE(out[1], QString("  90 60  90 60 N # id 1; ALPHA"));
    QCOMPARE(out[4], QString("# error in bedding dip data [90 60 90 60 N # id 4; BETA]"));
    w.RichEdit1->setTextCursor(QTextCursor(w.RichEdit1->document()->findBlockByNumber(0)));
    QCOMPARE(w.SiteText(), QString("Site: beds"));
    w.RichEdit1->setTextCursor(QTextCursor(w.RichEdit1->document()->findBlockByNumber(4)));
    QCOMPARE(w.SiteText(), QString("Site: BETA"));
    QCOMPARE(w.Stereonet1->Sites(), QStringList({"ALPHA"}));  // BETA's fault is an error line
  }

  void numericSensesAreReadAsTheUserSays() {
    Program p(Settings());
    TForm1& w = *p.form1;
    const QString csv = dir_.filePath("codes.csv");
    WriteAll(csv, "dd,dip,trend,plunge,sense\n120,30,45,20,1\n210,65,215,60,2\n");
    QVERIFY(!w.LoadInputFile(csv));  // cancelled: nothing changes, no error box
    QCOMPARE(p.questions.size(), 1);
    QVERIFY(p.questions[0].contains("column \"sense\""));
    QVERIFY(p.questions[0].endsWith("[TectonicsFP codes|APSG codes]"));
    QVERIFY(p.errors.isEmpty());
    QCOMPARE(w.RichEdit1->toPlainText(), QString());

    p.choice = 0;  // TectonicsFP: 1 reverse, 2 normal
    QVERIFY(w.LoadInputFile(csv));
    QVERIFY(w.RichEdit1->toPlainText().contains("120 30 45 20 R"));
    QVERIFY(w.RichEdit1->toPlainText().contains("210 65 215 60 N"));
    p.choice = 1;  // APSG: 1 normal; 2 means nothing there
    QVERIFY(w.LoadInputFile(csv));
    QVERIFY(w.RichEdit1->toPlainText().contains("120 30 45 20 N"));
    QCOMPARE(p.questions.size(), 3);
  }

  // Tables of other programs and papers, opened as a new user would: Angelier's shape
  // asks for the sense its columns do not give; OpenStereo's states its own codes.
  void tablesOfPapersAndPrograms() {
    Program p(Settings());
    TForm1& w = *p.form1;
    const QString crete = dir_.filePath("crete.txt");
    WriteAll(crete, "# Normal faults\n#Strike\tDip\tRake\n045\t60S\t80E\n030\t40E\t340\n");
    QVERIFY(!w.LoadInputFile(crete));  // cancelled: nothing changes
    QCOMPARE(p.questions,
             QStringList{"\"crete.txt\" has no sense column.\n\nRead all its faults as: "
                         "[Normal (N)|Reverse (R)|Dextral (D)|Sinistral (S)|Without a sense]"});
    QCOMPARE(w.RichEdit1->toPlainText(), QString());
    p.choice = 0;
    QVERIFY(w.LoadInputFile(crete));
    QCOMPARE(
        w.RichEdit1->toPlainText(),
        QString(
            "# Normal faults\n#Strike\tDip\tRake\n135 60 R80N N\n120 40 160 32.73240720961235 N"));
    QVERIFY2(w.windowTitle().endsWith("(2 records, Table of columns, header row on line 2)"),
             qPrintable(w.windowTitle()));
    w.Button2Click();
    // Worked by hand: the rake 80 from the end 045 of 135/60 is 115.57/58.53.
    QCOMPARE(p.Output(), QString("# Normal faults\n#Strike\tDip\tRake\n 135 60 116 59 N \n"
                                 " 120 40 160 33 N \n"));
    p.choice = 4;  // without a sense: no letter
    QVERIFY(w.LoadInputFile(crete));
    QVERIFY(w.RichEdit1->toPlainText().endsWith("\n120 40 160 32.73240720961235"));

    const QString os = dir_.filePath("faults.txt");
    WriteAll(os,
             "# normal = N,n,2,-\n# inverse = I,i,1,+\n120\t50\t130\t49.6\t2\n"
             "300\t30\t290\t29.6\t1\n");
    p.questions.clear();
    QVERIFY(w.LoadInputFile(os));
    QVERIFY(p.questions.isEmpty());
    QCOMPARE(w.RichEdit1->toPlainText(),
             QString("# normal = N,n,2,-\n# inverse = I,i,1,+\n120 50 130 49.6 N\n"
                     "300 30 290 29.6 R"));
  }

  void longStepsShowABusyCursorAndTheirProgress() {
    Program p(Settings());
    TForm1& w = *p.form1;
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    {
      LongTask task(*w.ProgressBar1);
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
      task.Progress(10, 100);  // too soon for a bar
      QVERIFY(!w.ProgressBar1->isVisibleTo(&w));
      task.Busy(true);  // a long step ahead: the bar at once, going on
      QVERIFY(w.ProgressBar1->isVisibleTo(&w));
      QCOMPARE(w.ProgressBar1->maximum(), 0);
      QThread* aside = nullptr;
      task.RunAside([&aside] { aside = QThread::currentThread(); });
      QVERIFY(aside != nullptr && aside != QThread::currentThread());
      QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                               task.RunAside([] { throw std::runtime_error("unreadable"); }));
    }
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(!w.ProgressBar1->isVisibleTo(&w));
  }

  // Open, a drop and Exit ask before they drop input typed or changed since it was
  // opened or since the output of a run of it was saved.
  void unsavedInputIsAskedAbout() {
    Program p(Settings());
    TForm1& w = *p.form1;
    const QString other = dir_.filePath("other.txt");
    WriteAll(other, "210/65 215/60 R\n");
    const QString question =
        "The input has changed since it was opened or saved.\n"
        "Save it, converted, as a fault data file?";
    const auto drop = [&w](const QString& path) {
      QMimeData mime;
      mime.setUrls({QUrl::fromLocalFile(path)});
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&w, &enter);
      QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&w, &event);
    };

    // Nothing typed: nothing asked.
    p.nextFileNames << other;
    w.Open1->trigger();
    QVERIFY(p.unsavedQuestions.isEmpty());
    QCOMPARE(w.RichEdit1->toPlainText(), QString("210/65 215/60 R\n"));

    // Typed: Cancel keeps it, before any file dialog.
    QTextCursor(w.RichEdit1->document()).insertText("120 30 45 20 N\n");
    p.unsavedAnswer = UnsavedChoice::Cancel;
    const qsizetype dialogs = p.requests.size();
    w.Open1->trigger();
    drop(other);
    w.Exit1->trigger();
    QCOMPARE(p.unsavedQuestions, QStringList(3, question));
    QCOMPARE(p.requests.size(), dialogs);
    QVERIFY(w.isVisible());
    QCOMPARE(w.RichEdit1->toPlainText(), QString("120 30 45 20 N\n210/65 215/60 R\n"));

    // Save converts the input (the output is not of it) and saves; then the file opens,
    // and the input opened counts as unchanged.
    p.unsavedAnswer = UnsavedChoice::Save;
    p.form2->CheckBox1->setChecked(false);
    p.nextFileNames << dir_.filePath("kept") << other;
    w.Open1->trigger();
    QCOMPARE(ReadAll(dir_.filePath("kept.fdt")),
             QByteArray(" 120 30  45 20 N \r\n 210 65 215 60 R \r\n"));
    QCOMPARE(w.RichEdit1->toPlainText(), QString("210/65 215/60 R\n"));
    p.unsavedQuestions.clear();
    drop(other);
    QVERIFY(p.unsavedQuestions.isEmpty());

    // Typed, converted and saved by hand: saved. Typed again: asked again.
    QTextCursor(w.RichEdit1->document()).insertText("# note\n");
    w.Button2Click();
    p.nextFileNames << dir_.filePath("by-hand");
    w.Save1->trigger();
    drop(other);
    QVERIFY(p.unsavedQuestions.isEmpty());
    QTextCursor(w.RichEdit1->document()).insertText("# note\n");
    w.Button2Click();
    p.nextFileNames << dir_.filePath("exported.csv");
    p.form2->CheckBox5->setChecked(true);  // the comment left out: CSV takes the rest
    w.ExportAs1->trigger();
    QVERIFY(QFile::exists(dir_.filePath("exported.csv")));
    drop(other);
    QVERIFY(p.unsavedQuestions.isEmpty());

    // A Save whose run stops says why, and discards nothing; a cancelled save dialog
    // neither.
    QTextCursor(w.RichEdit1->document()).insertText("90 40 270 20 N\n");
    w.Edit1->setText("abc");
    w.Exit1->trigger();
    QCOMPARE(p.errors, QStringList{"Declination \"abc\" is not a number"});
    QVERIFY(w.isVisible());
    w.Edit1->setText("0");
    const qsizetype before = p.requests.size();
    w.Exit1->trigger();  // converts, then the save dialog is cancelled
    QCOMPARE(p.requests.size(), before + 1);
    QVERIFY(w.isVisible());
    QCOMPARE(p.unsavedQuestions.size(), 2);

    // Discard lets it go.
    p.unsavedAnswer = UnsavedChoice::Discard;
    w.Exit1->trigger();
    QVERIFY(!w.isVisible());
  }

  // A file opened after a run with errors shows as plain as any new text, even with the
  // caret left on a red line by Next error; its comment lines stay plain after Convert.
  void anOpenedFileIsPlain() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.Convert(kBook);
    w.NextError1->trigger();
    QCOMPARE(FormatOfLine(w.RichEdit1, 3).foreground().color(), QColor(255, 0, 0));
    const QString next = dir_.filePath("next.txt");
    WriteAll(next, "# Monte Rosso\n120 30 45 20 N # site 1\n# the end\n");
    const auto plain = [&w] {
      for (QTextBlock b = w.RichEdit1->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
          const QTextCharFormat f = it.fragment().charFormat();
          if (f.fontWeight() > QFont::Normal || f.foreground().color() == QColor(255, 0, 0)) {
            return false;
          }
        }
      }
      return true;
    };
    p.nextFileNames << next;
    w.Open1->trigger();
    QCOMPARE(w.RichEdit1->toPlainText(),
             QString("# Monte Rosso\n120 30 45 20 N # site 1\n# the end\n"));
    QVERIFY(plain());
    w.Button2Click();
    QVERIFY(plain());
    QVERIFY(w.StatusText().startsWith("1 converted, 0 unreadable, 2 copied"));
    // Text typed into it is plain too.
    QTextCursor c(w.RichEdit1->document());
    c.insertText("# typed\n");
    QVERIFY(plain());
  }

  // Export stereonet writes the type chosen in the filter unless the name names one,
  // and says what it wrote.
  void stereonetExportWritesTheTypeChosen() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.Convert(kBook);
    const QString svg = "SVG drawing (*.svg)", png = "PNG image (*.png)";
    const struct {
      const char* typed;
      QString filter;
      const char* written;
      const char* type;
    } rows[] = {
        {"net", png, "net.png", "PNG image"},   {"net", svg, "net.svg", "SVG drawing"},
        {"a.png", svg, "a.png", "PNG image"},   {"b.svg", png, "b.svg", "SVG drawing"},
        {"c.PNG", svg, "c.PNG", "PNG image"},   {"d.v2", png, "d.v2.png", "PNG image"},
        {"e", QString(), "e.png", "PNG image"},  // the entry offered: the last chosen
    };
    for (const auto& r : rows) {
      p.nextFileNames << dir_.filePath(r.typed);
      p.nextFilters << r.filter;
      w.ExportNet1->trigger();
      QCOMPARE(p.requests.last().filter, svg + ";;" + png);
      const QByteArray bytes = ReadAll(dir_.filePath(r.written));
      QVERIFY2(
          QString(r.type) == "PNG image" ? bytes.startsWith("\x89PNG\r\n") : bytes.contains("<svg"),
          r.typed);
      QCOMPARE(w.StatusText(), QString("Exported the stereonet to %1 (%2)").arg(r.written, r.type));
    }
    QCOMPARE(QImage(dir_.filePath("net.png")).size(), QSize(1000, 800));
    w.ExportNet1->trigger();
    QCOMPARE(p.requests.last().selectedFilter, png);
    QVERIFY(p.errors.isEmpty());
  }

  void fileNamedOnTheCommandLine() {
    Program p(Settings());
    TForm1& w = *p.form1;
    WriteAll(dir_.filePath("-odd name.txt"), "120 30 45 20 N\n");
    OpenFromCommandLine(w, {"--", dir_.filePath("-odd name.txt")});
    QCOMPARE(w.RichEdit1->toPlainText(), QString("120 30 45 20 N\n"));
    QCOMPARE(w.windowTitle(), dir_.filePath("-odd name.txt"));
    QVERIFY(p.messages.isEmpty());

    OpenFromCommandLine(w, {"--frobnicate", dir_.filePath("-odd name.txt"), "b.txt"});
    QCOMPARE(p.messages,
             QStringList{"Orvane opens one field book given by name; left alone: --frobnicate, "
                         "b.txt"});
    OpenFromCommandLine(w, {dir_.filePath("missing.txt")});
    QCOMPARE(p.errors.size(), 1);
    QVERIFY(p.errors[0].contains("missing.txt"));
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
