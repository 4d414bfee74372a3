// Times the window as a user sees it, each step through the painting of its result:
// opening a field book of 100,000 lines (every tenth an error line), Convert, the
// Stereonet page shown first and again, and a book of 1,000,000 lines opened and
// converted. Set ORVANE_BENCH_BIG=0 to leave out the large book. With
// ORVANE_BENCH_SITE=FILE only the Analysis page's update for the site in FILE: Convert
// with the page shown, through the painting of its table and plot.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "analysis_view.h"
#include "dialogs.h"
#include "program_windows.h"

namespace {

using orvane::app::TForm1;

QByteArray FieldBook(int lines) {
  QByteArray text;
  text.reserve(lines * 28);
  for (int i = 0; i < lines; ++i) {
    text += (i % 10 == 9) ? QByteArray("120 x 45 20 N # bad\n")
                          : QByteArray::number(i % 360) + " 30 45 20 N # site " +
                                QByteArray::number(i) + "\n";
  }
  return text;
}

QString WriteBook(const QTemporaryDir& dir, int lines) {
  const QString path = dir.filePath(QStringLiteral("book-%1.txt").arg(lines));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(FieldBook(lines)) < 0) std::exit(2);
  return path;
}

// Seconds from the start of `step` until the window has painted what it changed.
double Timed(TForm1& window, const std::function<void()>& step) {
  QElapsedTimer timer;
  timer.start();
  step();
  QApplication::processEvents();
  window.repaint();
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orvane::app::SetMessageHook([](orvane::app::MessageKind, const QString&) {});
  TForm1::SetSettingsPathForTesting(QStringLiteral("/nonexistent/ORV.ini"));
  orvane::app::ProgramWindows windows;
  TForm1& form1 = windows.form1;
  form1.resize(1000, 700);
  form1.show();
  QApplication::processEvents();

  // ORVANE_BENCH_OPEN=FILE: only the time the window takes to open FILE.
  if (const char* given = std::getenv("ORVANE_BENCH_OPEN")) {
    const QString path = QString::fromLocal8Bit(given);
    std::printf("window, open %s: %.3f s\n", given,
                Timed(form1, [&] { form1.LoadInputFile(path); }));
    return 0;
  }

  if (const char* site = std::getenv("ORVANE_BENCH_SITE")) {
    if (!form1.LoadInputFile(QString::fromLocal8Bit(site))) return 2;
    form1.PageControl1->setCurrentWidget(form1.TabSheet4);
    form1.Button2Click();  // once, so that the page has its size and fonts
    auto& kinds = *form1.Analysis1->KindChooser();
    for (int kind : {0, kinds.count() - 1}) {  // the stress plot, all six
      kinds.setCurrentIndex(kind);
      double best = 1e9;
      for (int run = 0; run < 5; ++run) {
        best = std::min(best, Timed(form1, [&] { form1.Button2Click(); }));
      }
      std::printf("window, Analysis page (%s) of %s, Convert to painted: %.3f s (goal 0.1)\n",
                  qPrintable(kinds.currentText()), site, best);
    }
    return 0;
  }

  QTemporaryDir dir;
  const QString book = WriteBook(dir, 100000);
  const double open = Timed(form1, [&] { form1.LoadInputFile(book); });
  const double convert = Timed(form1, [&] { form1.Button2Click(); });
  const double again = Timed(form1, [&] { form1.Button2Click(); });
  const auto showNet = [&] {
    form1.PageControl1->setCurrentWidget(form1.TabSheet1);
    QApplication::processEvents();
    return Timed(form1, [&] { form1.PageControl1->setCurrentWidget(form1.TabSheet3); });
  };
  const double netFirst = showNet();
  const double netAgain = showNet();
  std::printf(
      "window, 100,000 lines: open %.3f s (goal 0.5), convert %.3f s, again %.3f s "
      "(goal 1.0)\n",
      open, convert, again);
  std::printf(
      "window, stereonet of 90,000 faults: first %.3f s, shown again %.3f s "
      "(goal 0.2)\n",
      netFirst, netAgain);

  const char* big = std::getenv("ORVANE_BENCH_BIG");
  if (big == nullptr || big[0] != '0') {
    form1.PageControl1->setCurrentWidget(form1.TabSheet1);
    const QString large = WriteBook(dir, 1000000);
    const double openLarge = Timed(form1, [&] { form1.LoadInputFile(large); });
    const double convertLarge = Timed(form1, [&] { form1.Button2Click(); });
    std::printf("window, 1,000,000 lines: open %.3f s, convert %.3f s\n", openLarge, convertLarge);
  }
  return 0;
}
