// The desktop program driven as a user would, offscreen: start-up, the untilting
// and declination controls, Convert, the options dialog, the settings file, and
// opening, dropping and saving files. Every modal box goes through a test hook.
#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <memory>
#include <variant>

#include "Unit1.h"
#include "Unit2.h"
#include "VersionForm.h"
#include "controls.h"
#include "dialogs.h"
#include "program_fixture.h"
#include "program_windows.h"
#include "stereonet_view.h"

using namespace orvane::app;

using namespace orvane::app::testing;

namespace {

// A saved settings file up to the window's own section, which follows the eight
// settings in a file the program wrote itself.
QByteArray EightSettings(const QByteArray& saved) {
  // indexOf gives -1 when the text has no "[Window]" line, and then the whole text comes back
  // unchanged; otherwise everything from that header on is cut, so tests can compare the eight
  // settings without the window's own section.
  const qsizetype window = saved.indexOf("[Window]\n");
  return window < 0 ? saved : saved.left(window);
}

}  // namespace

// Every slot builds its own Program on one settings path in a temporary folder that lasts for the
// whole run. Tests that need the file written let the Program go out of scope inside a block and
// then read the file.
class AppTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // Every slot uses this one path, so a file left by one test would be read by the next unless
  // init removes it.
  QString Settings() const { return dir_.filePath("ORV.ini"); }

 private slots:
  // QtTest calls init before every test slot. Removing the file here makes each Program start from
  // the built-in defaults unless the test writes its own file first.
  void init() { QFile::remove(Settings()); }

  // No settings file exists here, so every value checked below is a built-in default.
  void startUpState() {
    Program p(Settings());
    TForm1& w = *p.form1;
    QCOMPARE(w.windowTitle(), QString(" Orvane"));
    QCOMPARE(w.size(), QSize(445, 351));
    QCOMPARE(w.minimumSize(), QSize(300, 250));
    QCOMPARE(w.Edit1->text(), QString("0"));
    QCOMPARE(w.Edit2->text(), QString("0"));
    QCOMPARE(w.TrackBar1->value(), 0);
    QCOMPARE(w.TrackBar1->tickInterval(), 10);
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet1);
    QCOMPARE(w.PageControl1->tabText(0), QString("Input"));
    QCOMPARE(w.PageControl1->tabText(1), QString("Output"));
    QVERIFY(!w.SpeedButton1->isEnabled());
    QCOMPARE(w.Button2->text(), QString("Convert"));
    // The tooltip matches the value that Image4Click puts on the bar in the next test.
    QCOMPARE(w.Image4->toolTip(), QString("75%"));
    // This checks that the member and the widget found by its object name are the same widget.
    QVERIFY(w.findChild<QLineEdit*>("Edit1") == w.Edit1);
    QCOMPARE(p.form2->windowTitle(), QString("Options"));
    QCOMPARE(p.form3->windowTitle(), QString("Version Info"));
    QCOMPARE(p.form3->Label1->text(), QString("Orvane"));
    QCOMPARE(p.form3->Label2->text(), QString("Version 2.3"));
    QVERIFY(p.form2->Button1->isDefault());
    // Both edits start at "0", which is valid input, so start-up raises no message box.
    QVERIFY(p.messages.isEmpty());
  }

  // Image4Click and Image1Click set the bar to 75 and 0, and the edit follows the bar both times.
  void untiltingControlsKeepInStep() {
    Program p(Settings());
    TForm1& w = *p.form1;
    w.Image4Click();
    QCOMPARE(w.TrackBar1->value(), 75);
    QCOMPARE(w.Edit2->text(), QString("75"));
    w.Image1Click();
    QCOMPARE(w.TrackBar1->value(), 0);
    QCOMPARE(w.Edit2->text(), QString("0"));
    // Each row gives the typed text, the bar value and edit text expected afterwards, and the
    // number of messages. The rows run in order against the state the previous row left behind.
    // For example, "150" from 50 moves the bar to 100 and rewrites the text to "100". The same
    // "150" typed again leaves the bar at 100 and the text as typed. "0", "30-10", "-7" and ""
    // leave the bar where it was. Only "abc" raises a message.
    const struct {
      const char* typed;
      int bar;
      const char* shown;
      int messages;
    } rows[] = {
        {"50", 50, "50", 0},    {"0", 50, "0", 0},          {"150", 100, "100", 0},
        {"150", 100, "150", 0}, {"30-10", 100, "30-10", 0}, {"-7", 100, "-7", 0},
        {"", 100, "", 0},       {"abc", 100, "abc", 1},     {"40", 40, "40", 0},
        {"101", 100, "100", 0},
    };
    // Messages are cleared for each row, so each count covers only that row's typing.
    for (const auto& r : rows) {
      p.messages.clear();
      w.Edit2->setText(r.typed);
      QCOMPARE(w.TrackBar1->value(), r.bar);
      QCOMPARE(w.Edit2->text(), QString(r.shown));
      QCOMPARE(p.messages.size(), r.messages);
    }
    QCOMPARE(p.messages.value(0), QString());  // cleared above; "abc" said it before
  }

  // "12.5", "-7" and the empty text are accepted silently. "7W" raises one message, but the edit
  // keeps the typed text rather than correcting it.
  void declinationWarns() {
    Program p(Settings());
    for (const char* ok : {"12.5", "-7", ""}) {
      p.form1->Edit1->setText(ok);
      QVERIFY2(p.messages.isEmpty(), ok);
    }
    p.form1->Edit1->setText("7W");
    QCOMPARE(p.messages, QStringList{"Input rotation angle"});
    QCOMPARE(p.form1->Edit1->text(), QString("7W"));
  }

  // With CheckBox1 off, the valid line is only reformatted. The line with "x" becomes an "# error"
  // comment that quotes it, and the blank line and comment pass through. The second input line
  // turns red and bold, the first stays black, and only the one valid line reaches the stereonet.
  void convertFillsOutputAndMarksLines() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.form2->CheckBox1->setChecked(false);
    p.Type("120 30 45 20 N # site\n120 x 45 20 N\n\n# note");
    // A real mouse click is used here, so the button's signal wiring is checked as well as the
    // slot itself.
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet2);
    QCOMPARE(p.Output(), QString(" 120 30  45 20 N # site\n# error in surface data with 'ddd dd' "
                                 "format [120 x 45 20 N]\n\n# note\n"));
    QVERIFY(w.SpeedButton1->isEnabled());
    QCOMPARE(FormatOfLine(w.RichEdit1, 1).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(FormatOfLine(w.RichEdit1, 1).fontWeight(), int(QFont::Bold));
    QCOMPARE(FormatOfLine(w.RichEdit1, 0).foreground().color(), QColor(0, 0, 0));
    QCOMPARE(w.Stereonet1->Data().faults.size(), std::size_t{1});
    // The line fixed, a second run marks it black again.
    w.RichEdit1->setPlainText("120 30 45 20 N\n120 30 45 20 N");
    // Convert formats every line again, so the colour of a line that is now valid goes back to
    // black.
    w.Button2Click();
    QCOMPARE(FormatOfLine(w.RichEdit1, 1).foreground().color(), QColor(0, 0, 0));
    QVERIFY(p.errors.isEmpty());
  }

  // A bad untilting value stops Convert before any output. It shows one message box and leaves
  // SpeedButton1 disabled. A bad declination is instead reported as an error that quotes the text.
  void stoppedRunShowsOneMessage() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.Type("120 30 45 20 N 90/30\n120 30 45 20 N 90/30\n");
    w.Edit2->setText("abc");
    // Typing "abc" already raised a message of its own, so the list is cleared so that only
    // Convert's message is counted.
    p.messages.clear();
    w.Button2Click();
    QCOMPARE(p.messages, QStringList{"input [0-100]"});
    QVERIFY(p.errors.isEmpty());
    QVERIFY(!w.SpeedButton1->isEnabled());
    w.Edit2->setText("0");
    w.Edit1->setText("x");
    // Typing "x" into Edit1 raises the declination warning, so it is cleared. The check after
    // Convert then looks only at the error list.
    p.messages.clear();
    w.Button2Click();
    QCOMPARE(p.errors, QStringList{"Declination \"x\" is not a number"});
  }

  // Options() is read after each change, so this shows the dialog is read at call time. The
  // mapping is CheckBox2 to SurfaceData, CheckBox4 to SenseData, CheckBox5 to RemoveComment,
  // CheckBox3 to LineationData and CheckBox1 to ProjectionToSurface. Unticking CheckBox3 greys
  // CheckBox1 without clearing what it holds.
  void optionsDialogMapsToConversionOptions() {
    Program p(Settings());
    TForm2& o = *p.form2;
    auto opts = [&] { return p.form1->Options(); };
    QVERIFY(opts().SurfaceData && opts().LineationData && opts().SenseData);
    QVERIFY(opts().ProjectionToSurface && !opts().OneDecimal && opts().RemoveComment);
    o.CheckBox2->setChecked(false);
    QVERIFY(!opts().SurfaceData);
    o.CheckBox4->setChecked(false);
    QVERIFY(!opts().SenseData);
    o.CheckBox5->setChecked(false);
    QVERIFY(!opts().RemoveComment);
    o.CheckBox3->setChecked(false);
    QVERIFY(!opts().LineationData);
    QVERIFY(!o.CheckBox1->isEnabled());
    QVERIFY(opts().ProjectionToSurface);  // the greyed box still counts
    o.CheckBox1->setChecked(false);
    QVERIFY(!opts().ProjectionToSurface);
    o.CheckBox3->setChecked(true);
    QVERIFY(o.CheckBox1->isEnabled());
    // click() is used, not setChecked, so the pair's automatic exclusion takes effect and
    // RadioButton3 is unticked.
    o.RadioButton4->click();
    QVERIFY(o.RadioButton4->isChecked() && !o.RadioButton3->isChecked());
    QVERIFY(opts().OneDecimal);
    o.RadioButton4->setChecked(false);  // neither: one decimal
    QVERIFY(opts().OneDecimal);
    o.RadioButton3->click();
    QVERIFY(!opts().OneDecimal);
    // The two edit texts reach the options exactly as typed, as std::string, without any parsing
    // here.
    p.form1->Edit1->setText("7");
    p.form1->Edit2->setText("30-10");
    QCOMPARE(opts().DeclinationText, std::string("7"));
    QCOMPARE(opts().UntiltingText, std::string("30-10"));
  }

  // Each switch with a caption has its check box, captioned, placed and ticked as
  // its row says, and the run reads it; the projection's caption is its label's.
  void optionsDialogHasACheckBoxForEverySwitchOfTheTable() {
    // Rows with an empty caption have no check box and are skipped.
    Program p(Settings());
    TForm2& o = *p.form2;
    int boxes = 0;
    for (const orvane::OptionRow& row : orvane::kOptionRows) {
      if (row.Caption.empty()) continue;
      // std::get throws if the row's field is not a bool member pointer, which would fail the test
      // for any captioned row of another kind.
      const auto member = std::get<bool orvane::ConversionOptions::*>(row.Field);
      QAbstractButton* box = o.SwitchOf(member);
      QVERIFY(box != nullptr);
      ++boxes;
      const QString caption = QString::fromUtf8(row.Caption.data(), qsizetype(row.Caption.size()));
      // CheckBox1 shows its caption on Label1, so the expected caption is read from there.
      QCOMPARE(box == o.CheckBox1 ? o.Label1->text() : box->text(), caption);
      QCOMPARE(box->parentWidget(),
               row.Place == orvane::OptionPlace::InputData ? o.GroupBox2 : o.GroupBox1);
      // The initial tick has to equal the member's value in a default-constructed
      // ConversionOptions.
      QCOMPARE(box->isChecked(), orvane::ConversionOptions().*member);
      // Each box is flipped, read back through Options(), and flipped again, so every later row
      // starts from the defaults.
      box->setChecked(!box->isChecked());
      QCOMPARE(p.form1->Options().*member, box->isChecked());
      box->setChecked(!box->isChecked());
    }
    // Five captioned rows are expected in the table, one box each.
    QCOMPARE(boxes, 5);
  }

  // The Program is destroyed at the end of the block, and that writes the settings file read
  // below. Keys are lower-case and each appears with its default.
  void settingsWithoutFileAndAfterClose() {
    {
      Program p(Settings());
      QVERIFY(p.form2->RadioButton3->isChecked());
      QVERIFY(p.form2->CheckBox1->isEnabled());
    }
    QCOMPARE(EightSettings(ReadAll(Settings())),
             QByteArray("[correction]\nwest=0\n[bedding dip correction]\nratio=0\n[OutputForm]\n"
                        "int=1\ndouble=0\n[Options]\nprojection to the surface=1\n"
                        "liniation data=1\nsense data=1\nremove comment=1\n"));
  }

  // The file is hand-made: it has CR LF endings, a comment line, section and key names in other
  // cases, spaces around "=", a quoted value, an unknown section, "int=yes" and a ratio outside 0
  // to 100. Only "liniation data" is given in the Options section.
  void settingsFromAHandEditedFile() {
    WriteAll(Settings(),
             "; written by hand\r\n[CORRECTION]\r\nWest = \"5.5W\"\r\n[Other]\r\n"
             "keep=me\r\n[bedding dip correction]\r\nratio=250\r\n[outputform]\r\n"
             "int=yes\r\ndouble=1\r\n[options]\r\nliniation data=0\r\n");
    {
      Program p(Settings());
      QCOMPARE(p.form1->Edit1->text(), QString("5.5W"));
      // Reading "5.5W" into Edit1 raises the same warning as typing it would.
      QCOMPARE(p.messages, QStringList{"Input rotation angle"});
      // The 250 read from the file is clamped to the bar's maximum of 100.
      QCOMPARE(p.form1->TrackBar1->value(), 100);
      QCOMPARE(p.form1->Edit2->text(), QString("100"));
      QVERIFY(p.form2->RadioButton4->isChecked());
      QVERIFY(!p.form2->RadioButton3->isChecked());  // "int" fell back to 1, "double" cleared it
      QVERIFY(!p.form2->CheckBox3->isChecked());
      QVERIFY(!p.form2->CheckBox1->isEnabled());
      // CheckBox1 is greyed because lineation data is off, yet it keeps its default tick.
      QVERIFY(p.form2->CheckBox1->isChecked());
    }
    // On saving, the lines before the ratio come back byte for byte, including the comment,
    // quotes, case and the unknown section. Only the ratio becomes 100, "int" is written as 0 to
    // match the radio buttons, CR LF is kept, and the missing "remove comment" key is added.
    const QByteArray saved = ReadAll(Settings());
    QVERIFY(
        saved.startsWith("; written by hand\r\n[CORRECTION]\r\nWest = \"5.5W\"\r\n[Other]\r\n"
                         "keep=me\r\n[bedding dip correction]\r\nratio=100\r\n"));
    QVERIFY(saved.contains("int=0\r\ndouble=1\r\n"));
    QVERIFY(saved.contains("liniation data=0\r\n"));
    QVERIFY(saved.contains("remove comment=1\r\n"));
  }

  // When "int" and "double" are both 1, decimals win. OneDecimal is the inverse of RadioButton3,
  // including the row where neither button ends up ticked. The ratio is written in hex, and 0x1E
  // reads as 30.
  void settingsFormatCombinations() {
    const struct {
      const char* intValue;
      const char* doubleValue;
      bool integers, decimals;
    } rows[] = {{"1", "0", true, false},
                {"0", "1", false, true},
                {"0", "0", false, false},
                {"1", "1", false, true}};
    for (const auto& r : rows) {
      WriteAll(Settings(), QByteArray("[OutputForm]\nint=") + r.intValue + "\ndouble=" +
                               r.doubleValue + "\n[bedding dip correction]\nratio=0x1E\n");
      Program p(Settings());
      QCOMPARE(p.form2->RadioButton3->isChecked(), r.integers);
      QCOMPARE(p.form2->RadioButton4->isChecked(), r.decimals);
      QCOMPARE(p.form1->Options().OneDecimal, !r.integers);
      QCOMPARE(p.form1->TrackBar1->value(), 30);
    }
  }

  // What is saved is the bar's value, not the edit's text "0".
  void settingsStoreTheTrackBar() {
    {
      Program p(Settings());
      p.form1->Image3Click();
      p.form1->Edit2->setText("0");  // the bar stays at 50
    }
    QVERIFY(ReadAll(Settings()).contains("ratio=50\n"));
  }

  // The pasted declination keeps its line break in the edit, but the saved value is the plain
  // "5.5". The ratio of 75 and "sense data=0" show that the other changes made before the close
  // were saved as well.
  void settingsAreSavedWhenTheDeclinationHoldsALineBreak() {
    {
      Program p(Settings());
      QGuiApplication::clipboard()->setText("5.5\r\n");
      p.form1->Edit1->selectAll();
      p.form1->Edit1->paste();
      QVERIFY(p.form1->Edit1->text().contains('\n'));  // kept as pasted
      p.form1->Image4Click();
      p.form2->CheckBox4->setChecked(false);
      p.form1->close();
      QVERIFY(p.errors.isEmpty());
    }
    QCOMPARE(EightSettings(ReadAll(Settings())),
             QByteArray("[correction]\nwest=5.5\n[bedding dip correction]\nratio=75\n[OutputForm]\n"
                        "int=1\ndouble=0\n[Options]\nprojection to the surface=1\n"
                        "liniation data=1\nsense data=0\nremove comment=1\n"));
  }

  // The settings path is a folder that has content, so it cannot be replaced.
  void settingsInAReadOnlyPlace() {
    // A folder in place of the file cannot be replaced: the error shows once and
    // the window still closes.
    QTemporaryDir blocked;
    const QString path = blocked.filePath("ORV.ini");
    QDir().mkpath(path + "/inside");
    Program p(path);
    QVERIFY(p.errors.size() <= 1);  // reading a folder may already complain
    // The count is reset, so the next check counts only the error raised by closing.
    p.errors.clear();
    p.form1->close();
    QCOMPARE(p.errors.size(), 1);
    QVERIFY(p.errors.first().contains("ORV.ini"));
    QVERIFY(!p.form1->isVisible());
  }

  // With RemoveComment on by default, lines whose "#" is in the first column are dropped, while
  // the indented "  # note" is kept. Trailing spaces survive, and every line, including the last
  // one without a newline, ends in CR LF. ".fdt" is added unless the name already ends in
  // lower-case ".fdt".
  void saveRules() {
    Program p(Settings());
    TForm1& w = *p.form1;
    w.RichEdit2->setPlainText("# comment\n# error in x [y]\n 120 30 \n  # note\n 10 5 ");
    const struct {
      const char* chosen;
      const char* written;
    } names[] = {{"result", "result.fdt"},
                 {"result.fdt", "result.fdt"},
                 {"result.FDT", "result.FDT.fdt"},
                 {"result.txt", "result.txt.fdt"}};
    for (const auto& n : names) {
      // The target is removed first, so the content read back comes from this save alone.
      QFile::remove(dir_.filePath(n.written));
      // The queued name answers the next file dialog in place of a user.
      p.nextFileNames = {dir_.filePath(n.chosen)};
      w.Save1Click();
      QCOMPARE(ReadAll(dir_.filePath(n.written)), QByteArray(" 120 30 \r\n  # note\r\n 10 5 \r\n"));
    }
    // With RemoveComment off, SpeedButton1Click writes every line, including the comment and error
    // lines.
    p.form2->CheckBox5->setChecked(false);
    p.nextFileNames = {dir_.filePath("all.fdt")};
    w.SpeedButton1Click();
    QCOMPARE(ReadAll(dir_.filePath("all.fdt")),
             QByteArray("# comment\r\n# error in x [y]\r\n 120 30 \r\n  # note\r\n 10 5 \r\n"));
    // Cancel writes nothing; an empty pane writes an empty file.
    w.RichEdit2->clear();
    // An empty queue makes the dialog return no name, which acts as Cancel.
    p.nextFileNames.clear();
    w.Save1Click();
    p.nextFileNames = {dir_.filePath("empty")};
    w.Save1Click();
    QCOMPARE(ReadAll(dir_.filePath("empty.fdt")), QByteArray());
    QVERIFY(!QFile::exists(dir_.filePath("empty")));
  }

  // "old" is completed to "old.fdt", which already exists, so the save asks first. p.answer is the
  // reply to that question.
  void saveAsksBeforeReplacingACompletedName() {
    Program p(Settings());
    TForm1& w = *p.form1;
    WriteAll(dir_.filePath("old.fdt"), "keep\r\n");
    w.RichEdit2->setPlainText(" 1 2 ");
    p.answer = false;
    p.nextFileNames = {dir_.filePath("old")};
    w.Save1Click();
    QCOMPARE(p.questions.size(), 1);
    QCOMPARE(ReadAll(dir_.filePath("old.fdt")), QByteArray("keep\r\n"));
    p.answer = true;
    p.nextFileNames = {dir_.filePath("old")};
    w.Save1Click();
    QCOMPARE(ReadAll(dir_.filePath("old.fdt")), QByteArray(" 1 2 \r\n"));
    // A save that fails leaves the old file and names it in the error.
    QTemporaryDir ro;
    // Making a folder at the target path, with content inside it, makes the write fail.
    QDir().mkpath(ro.filePath("target.fdt/x"));
    p.nextFileNames = {ro.filePath("target.fdt")};
    w.Save1Click();
    QCOMPARE(p.errors.size(), 1);
    QVERIFY(p.errors.first().contains("target.fdt"));
    QVERIFY(QFileInfo(ro.filePath("target.fdt")).isDir());
  }

  // Opening loads the input pane with CR LF turned into LF, shows the path as the title, switches
  // to the Input tab and disables SpeedButton1. The earlier result is left in the output pane.
  void openAndDrop() {
    Program p(Settings());
    TForm1& w = *p.form1;
    const QString a = dir_.filePath("a.txt"), b = dir_.filePath("b.txt");
    WriteAll(a, "120 30 45 20 N\r\n");
    WriteAll(b, "b\n");
    w.RichEdit2->setPlainText("earlier result");
    w.SpeedButton1->setEnabled(true);
    w.PageControl1->setCurrentWidget(w.TabSheet2);
    p.nextFileNames = {a};
    w.Open1Click();
    // Every type at once first, then the six of the field books and a filter per other
    // format before "All files".
    const QStringList filters = p.requests.last().filter.split(";;");
    QCOMPARE(
        filters,
        (QStringList{
            "All supported files (*.txt *.csv *.tsv *.prn *.fdt *.dat *.json *.fpl "
            "*.cor *.rgf)",
            "Text File (*.txt)", "Text File with Comma Delimiter (*.csv)",
            "Text File with Tab Delimiter (*.tsv)", "Text File with Space Delimiter (*.prn)",
            "Fault data file (*.fdt)", "Spreadsheet with a header row (*.csv)",
            "Table of columns (*.txt *.tsv *.prn *.dat)", "StraboSpot project (*.json)",
            "TectonicsFP fault file (*.fpl *.cor)", "SG2PS data file (*.rgf)", "All files (*)"}));
    // The fault data file has that one name in the other dialogs too.
    w.Save1Click();
    // Save offers only the fault data file type and "All files".
    QCOMPARE(p.requests.last().filter, QString("Fault data file (*.fdt);;All files (*)"));
    w.ExportAs1Click();
    QCOMPARE(p.requests.last().filter.section(";;", 0, 0), QString("Fault data file (*.fdt)"));
    // These checks on the opened file come after the save and export dialogs, so they also show
    // those dialogs left the loaded input alone.
    QCOMPARE(w.RichEdit1->toPlainText(), QString("120 30 45 20 N\n"));
    QCOMPARE(w.windowTitle(), a);
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet1);
    QVERIFY(!w.SpeedButton1->isEnabled());
    QCOMPARE(w.RichEdit2->toPlainText(), QString("earlier result"));

    // A drop of three files loads the first.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(a), QUrl::fromLocalFile(a)});
    // The window must accept the drag-enter event, or a real drop would never arrive.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &drop);
    // Only the first URL, b, is loaded, although a appears twice after it.
    QCOMPARE(w.RichEdit1->toPlainText(), QString("b\n"));
    QCOMPARE(w.windowTitle(), b);

    // An unreadable file changes nothing.
    p.nextFileNames = {dir_.filePath("missing.txt")};
    w.Open1Click();
    QCOMPARE(p.errors.size(), 1);
    QVERIFY(p.errors.first().contains("missing.txt"));
    QCOMPARE(w.windowTitle(), b);
    QCOMPARE(w.RichEdit1->toPlainText(), QString("b\n"));
  }

  // Other programs' files arrive as field-book lines that Convert converts; a reader
  // that stops shows why and changes nothing.
  void openOtherFormats() {
    Program p(Settings());
    TForm1& w = *p.form1;
    const QString csv = dir_.filePath("site.csv"), fpl = dir_.filePath("site.fpl");
    const QString codes = dir_.filePath("codes.csv");
    WriteAll(csv,
             "Station;Dip Direction;Dip;Trend;Plunge;Sense\r\n"
             "A1;120;30;45;20;normal\r\nA2;120;30;45;20;\r\n");
    WriteAll(fpl, "12,120,30,45,20,wall\n");
    WriteAll(codes, "dip_direction,dip,trend,plunge,sense\n120,30,45,20,2\n");
    p.nextFileNames = {csv};
    w.Open1Click();
    QCOMPARE(w.RichEdit1->toPlainText(),
             QString("# Station;Dip Direction;Dip;Trend;Plunge;Sense\n"
                     "120 30 45 20 N # Station A1\n120 30 45 20 # Station A2"));
    QCOMPARE(w.windowTitle(), csv + " (2 records, Spreadsheet with a header row)");
    // With the default options, A1's lineation comes out as 50 11. A2 has no sense letter and
    // fails as character data.
    w.Button2Click();
    QCOMPARE(w.RichEdit2->toPlainText(),
             QString("# Station;Dip Direction;Dip;Trend;Plunge;Sense\n"
                     " 120 30  50 11 N # Station A1\n"
                     "# error in character data [120 30 45 20 # Station A2]\n"));

    // A drop goes the same way.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(fpl)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &drop);
    QCOMPARE(w.RichEdit1->toPlainText(), QString("120 30 45 20 R # quality 2; wall"));
    // A single record gives "1 record" in the singular in the title.
    QCOMPARE(w.windowTitle(), fpl + " (1 record, TectonicsFP fault file)");

    // Numeric senses of unknown meaning: the reader's message asks what they mean;
    // cancelled, nothing changed.
    p.nextFileNames = {codes};
    w.Open1Click();
    QCOMPARE(p.errors.size(), 0);
    QCOMPARE(p.questions.size(), 1);
    QCOMPARE(p.questions.first(),
             "\"" + codes +
                 "\", line 2: column \"sense\" gives the sense as numbers, whose meaning "
                 "differs between programs: choose apsg (1 normal, -1 reverse) or tectonicsfp "
                 "(1 reverse, 2 normal, 3 dextral, 4 sinistral)\n\nRead the numbers as: "
                 "[TectonicsFP codes|APSG codes]");
    QCOMPARE(w.RichEdit1->toPlainText(), QString("120 30 45 20 R # quality 2; wall"));
    QCOMPARE(w.windowTitle(), fpl + " (1 record, TectonicsFP fault file)");
    QCOMPARE(p.messages.size(), 0);

    // A sheet saved as UTF-16 is refused with the cause.
    const QString utf16 = dir_.filePath("utf16.csv");
    // The size is given explicitly because the literal holds zero bytes, which would otherwise end
    // the byte array early.
    WriteAll(utf16, QByteArray("\xFF\xFE"
                               "d\0d\0,\0d\0i\0p\0\r\0\n\0",
                               16));
    p.nextFileNames = {utf16};
    w.Open1Click();
    QCOMPARE(p.errors.size(), 1);
    QCOMPARE(p.errors.first(), "\"" + utf16 +
                                   "\": the file is UTF-16 text, which is not read: save it as "
                                   "UTF-8 (in a spreadsheet, as \"CSV UTF-8\")");
    QCOMPARE(w.windowTitle(), fpl + " (1 record, TectonicsFP fault file)");

    // A file without a fault record is opened, and the window says that it has none.
    const QString empty = dir_.filePath("empty.fpl");
    WriteAll(empty, "; only a note\n");
    p.nextFileNames = {empty};
    w.Open1Click();
    QCOMPARE(w.RichEdit1->toPlainText(), QString("# only a note"));
    QCOMPARE(p.messages, QStringList{"No fault records in \"" + empty + "\""});
  }

  // RemoveComment and CheckBox1 are both off, so the comment stays and the lineation keeps 45 20
  // in the output.
  void roundTripOfAWindowsFieldBook() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.form2->CheckBox5->setChecked(false);
    p.form2->CheckBox1->setChecked(false);
    // CR LF and Windows-1252: a degree sign (0xB0) and an e acute (0xE9).
    const QString book = dir_.filePath("book.prn");
    WriteAll(book, "# Caf\xe9 quarry, 12\xb0 slope\r\n120 30 45 20 N # r\xe9sum\xe9\r\n120 30\r\n");
    p.nextFileNames = {book};
    w.Open1Click();
    // The Windows-1252 bytes appear as Unicode in the pane. The saved file holds the same single
    // bytes again, with CR LF, and the short "120 30" line becomes an error comment.
    QVERIFY(w.RichEdit1->toPlainText().contains(QString::fromUtf8("Café")));
    w.Button2Click();
    p.nextFileNames = {dir_.filePath("book")};
    w.Save1Click();
    QCOMPARE(ReadAll(dir_.filePath("book.fdt")),
             QByteArray("# Caf\xe9 quarry, 12\xb0 slope\r\n 120 30  45 20 N # r\xe9sum\xe9\r\n"
                        "# more data are expected [120 30]\r\n"));
  }

  // CheckBox1 is off so the values stay as typed. RemoveComment is still on, so the "# note" line
  // does not reach the saved file.
  void fieldBookWithAByteOrderMarkIsSavedWithOne() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.form2->CheckBox1->setChecked(false);
    const QString marked = dir_.filePath("marked.txt"), plain = dir_.filePath("plain.txt");
    WriteAll(marked,
             "\xEF\xBB\xBF"
             "120 30 45 20 N # S\xC3\xBC"
             "d\r\n# note\r\n");
    WriteAll(plain,
             "120 30 45 20 N # S\xC3\xBC"
             "d\n");
    const QByteArray converted =
        " 120 30  45 20 N # S\xC3\xBC"
        "d\r\n";
    p.nextFileNames = {marked};
    w.Open1Click();
    // The mark is not part of the first line, which therefore converts.
    QCOMPARE(w.RichEdit1->document()->firstBlock().text(),
             QString::fromUtf8("120 30 45 20 N # Süd"));
    w.Button2Click();
    p.nextFileNames = {dir_.filePath("marked")};
    w.Save1Click();
    // The marked file was opened last, so its save starts with the byte order mark.
    QCOMPARE(ReadAll(dir_.filePath("marked.fdt")), "\xEF\xBB\xBF" + converted);
    // The next file opened decides again.
    p.nextFileNames = {plain};
    w.Open1Click();
    w.Button2Click();
    p.nextFileNames = {dir_.filePath("plain")};
    w.Save1Click();
    // The plain file, opened afterwards, gives a save without the mark.
    QCOMPARE(ReadAll(dir_.filePath("plain.fdt")), converted);
    QVERIFY(p.errors.isEmpty());
  }

  // Two valid lines give two faults in the stereonet. Exporting to "net" writes "net.svg", which
  // contains an SVG element.
  void stereonetExport() {
    Program p(Settings());
    TForm1& w = *p.form1;
    p.Type("90 60 90 60 N\n270 40 270 40 R\n");
    w.Button2Click();
    QCOMPARE(w.Stereonet1->Data().faults.size(), std::size_t{2});
    p.nextFileNames = {dir_.filePath("net")};
    w.ExportNet1Click();
    QVERIFY(ReadAll(dir_.filePath("net.svg")).contains("<svg"));
    QVERIFY(p.errors.isEmpty());
  }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot. The moc
// include that follows is needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(AppTest)
#include "app_test.moc"
