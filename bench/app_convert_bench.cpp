// Times Convert in the real window on 100,000 input lines, every tenth of them an
// error line to be marked red and bold, and the Stereonet page of that run: shown
// first (the drawing is made) and shown again (the drawing is reused).
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <cstdio>

#include "dialogs.h"
#include "program_windows.h"
#include "stereonet_view.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orvane::app::SetMessageHook([](orvane::app::MessageKind, const QString&) {});
  orvane::app::TForm1::SetSettingsPathForTesting(QStringLiteral("/nonexistent/ORV.ini"));
  orvane::app::ProgramWindows windows;
  orvane::app::TForm1& form1 = windows.form1;
  form1.show();

  QString text;
  for (int i = 0; i < 100000; ++i) {
    text += (i % 10 == 9) ? QStringLiteral("120 x 45 20 N # bad\n")
                          : QStringLiteral("%1 30 45 20 N # site %2\n").arg(i % 360).arg(i);
  }
  form1.RichEdit1->setPlainText(text);
  QElapsedTimer timer;
  timer.start();
  form1.Button2Click();
  QApplication::processEvents();
  const double first = timer.nsecsElapsed() / 1e9;
  timer.restart();
  form1.Button2Click();  // a second run re-marks every line
  QApplication::processEvents();
  const double second = timer.nsecsElapsed() / 1e9;
  std::printf("Convert of 100,000 lines in the window: %.3f s, again %.3f s (goal under 1.5 s)\n",
              first, second);

  // The page as the user switches to it, until it is painted, in a window of a
  // common size.
  form1.resize(1200, 800);
  QApplication::processEvents();
  const auto show = [&form1, &timer](QWidget* page) {
    timer.restart();
    form1.PageControl1->setCurrentWidget(page);
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e9;
  };
  const double drawn = show(form1.TabSheet3);
  show(form1.TabSheet2);
  const double again = show(form1.TabSheet3);
  std::printf(
      "Stereonet page of %zu faults: first shown %.3f s, shown again %.3f s "
      "(goal under 0.2 s); %d drawing(s) made\n",
      form1.Stereonet1->Data().faults.size(), drawn, again, form1.Stereonet1->DrawingsMade());
  return 0;
}
