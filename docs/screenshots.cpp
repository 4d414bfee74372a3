// Makes the README's screenshots: the real window with a sample field book, at its
// first size and enlarged, with each page (the Stereonet page with the fault of the
// caret's line emphasised) and both dialogs, the status bar after a run with errors,
// the out-of-date tabs, the notation help, a misfit's tool tip (from a second book,
// argument 5) and the Analysis page (of a third, argument 6). Run under a display
// (xvfb-run) with the output folder as argument:
//   screenshots examples/field-notes.txt docs 0 "" examples/fifty-faults.txt
//               examples/three-sites.txt
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include "dialogs.h"
#include "line_notes.h"
#include "notation_help.h"
#include "program_windows.h"

using namespace orvane::app;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".");
  const QString book = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  TForm1::SetSettingsPathForTesting(QDir(out).filePath("screenshots-ORV.ini"));
  SetMessageHook([](MessageKind, const QString&) {});
  ProgramWindows windows;
  TForm1& form1 = windows.form1;
  TForm2& form2 = windows.form2;
  TForm3& form3 = windows.form3;
  form1.show();
  const auto settle = [] {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
  };
  settle();
  if (!book.isEmpty()) form1.LoadInputFile(book);
  form1.Edit1->setText("2");
  if (argc > 3) form1.Edit2->setText(QString::fromLocal8Bit(argv[3]));
  const QString prefix = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
  if (!prefix.isEmpty()) {
    // Only the stereonet page, for a named field book.
    form1.Button2Click();
    form1.resize(900, 600);
    form1.PageControl1->setCurrentWidget(form1.TabSheet3);
    settle();
    form1.grab().save(QDir(out).filePath(prefix + ".png"));
    QFile::remove(QDir(out).filePath("screenshots-ORV.ini"));
    return 0;
  }
  settle();
  form1.RichEdit1->document()->setModified(false);
  form1.Button2Click();
  form1.PageControl1->setCurrentWidget(form1.TabSheet1);
  settle();
  form1.grab().save(QDir(out).filePath("main-window.png"));
  form1.PageControl1->setCurrentWidget(form1.TabSheet2);
  settle();
  form1.grab().save(QDir(out).filePath("main-window-output.png"));
  form1.resize(900, 600);
  // The caret on the first fault's line: its fault is emphasised on the net.
  form1.RichEdit1->setTextCursor(QTextCursor(form1.RichEdit1->document()->findBlockByNumber(2)));
  form1.PageControl1->setCurrentWidget(form1.TabSheet3);
  settle();
  form1.grab().save(QDir(out).filePath("main-window-stereonet.png"));
  form1.PageControl1->setCurrentWidget(form1.TabSheet1);
  settle();
  form1.grab().save(QDir(out).filePath("main-window-large.png"));
  form2.show();
  settle();
  form2.grab().save(QDir(out).filePath("options.png"));
  form2.hide();
  form3.show();
  settle();
  form3.grab().save(QDir(out).filePath("version.png"));
  form3.hide();

  // The status bar after a run with errors, then the tabs once the declination changed.
  form1.resize(760, 420);
  form1.PageControl1->setCurrentWidget(form1.TabSheet1);
  settle();
  form1.grab().save(QDir(out).filePath("main-window-status.png"));
  form1.Edit1->setText("3");
  form1.PageControl1->setCurrentWidget(form1.TabSheet2);
  settle();
  form1.grab().save(QDir(out).filePath("main-window-out-of-date.png"));
  form1.FieldNotations1->trigger();
  auto* help = form1.findChild<NotationHelp*>("NotationHelp");
  help->resize(640, 620);
  settle();
  help->grab().save(QDir(out).filePath("field-notations.png"));
  help->hide();

  // A misfit's tool tip: the screen's picture, for the tip is a window of its own.
  if (argc > 5) {
    form1.LoadInputFile(QString::fromLocal8Bit(argv[5]));
    form1.Edit1->setText("0");
    form1.Button2Click();
    form1.PageControl1->setCurrentWidget(form1.TabSheet1);
    settle();
    QTextDocument& document = *form1.RichEdit1->document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      LineNoteKind kind;
      if (LineNoteText(block, &kind).isEmpty() || kind != LineNoteKind::Misfit) continue;
      QTextCursor cursor(block);
      cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
      const QPoint at = form1.RichEdit1->cursorRect(cursor).center();
      QWidget* viewport = form1.RichEdit1->viewport();
      QCursor::setPos(viewport->mapToGlobal(at));  // a tip goes when the mouse is elsewhere
      settle();
      QHelpEvent hover(QEvent::ToolTip, at, viewport->mapToGlobal(at));
      QApplication::sendEvent(viewport, &hover);
      break;
    }
    for (int i = 0; i < 5; ++i) {  // the tip is mapped and painted, and soon gone again
      QApplication::processEvents();
      QThread::msleep(20);
    }
    const QRect frame = form1.frameGeometry();
    form1.screen()->grabWindow(0).copy(frame).save(QDir(out).filePath("misfit-tooltip.png"));
  }
  // The Analysis page of a book of several sites.
  if (argc > 6) {
    form1.LoadInputFile(QString::fromLocal8Bit(argv[6]));
    form1.Edit1->setText("0");
    form1.Edit2->setText("0");
    form1.resize(1200, 780);
    form1.Button2Click();
    form1.PageControl1->setCurrentWidget(form1.TabSheet4);
    settle();
    form1.grab().save(QDir(out).filePath("main-window-analysis.png"));
  }
  QFile::remove(QDir(out).filePath("screenshots-ORV.ini"));
  return 0;
}
