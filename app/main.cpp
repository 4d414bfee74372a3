// Orvane: start-up of the desktop program.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

#include "command_line.h"
#include "controls.h"
#include "dialogs.h"
#include "orvane_version.h"
#include "program_end.h"
#include "program_windows.h"

namespace {

const char kUsage[] =
    "Usage: orvane [OPTIONS] [FILE]\n"
    "Converts fault-slip measurements from field books in a window; orvane-convert\n"
    "does the same for files and scripts. FILE, a field book or a file of another\n"
    "program that File, Open reads, is opened at start.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n";

// --help and --version answer before any window exists, so they need no display.
// Every other argument is left to Qt, as always.
int AnswerWithoutWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--version") {
      std::printf("orvane (Orvane) %s\n", orvane::kVersion);
      return 0;
    }
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = AnswerWithoutWindow(argc, argv); status >= 0) return status;
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(orvane::app::kApplicationTitle));
  QApplication::setApplicationDisplayName(QString::fromUtf8(orvane::app::kApplicationTitle));
  QApplication::setApplicationVersion(QString::fromUtf8(orvane::kVersion));
  // Matches the installed orvane.desktop, so that Wayland shells find the icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));
  orvane::io::ReportUncaughtExceptions("orvane");
  try {
    QApplication::setWindowIcon(orvane::app::ApplicationIcon());
    orvane::app::ProgramWindows windows;
    windows.form1.show();
    orvane::app::OpenFromCommandLine(windows.form1, QApplication::arguments().mid(1));
    QApplication::exec();
  } catch (const std::bad_alloc&) {
    // Said first where saying it needs no memory; the windows are gone by now, and
    // with them most of what was held, so the box usually shows as well.
    orvane::io::WriteToStandardError("orvane: out of memory\n");
    try {
      orvane::app::ShowError(nullptr, QStringLiteral("Orvane ran out of memory and ends."));
    } catch (...) {
    }
    return 2;
  } catch (const std::exception& error) {
    orvane::app::ShowError(nullptr, QString::fromUtf8(error.what()));
  }
  return 0;
}
