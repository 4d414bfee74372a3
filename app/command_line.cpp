#include "command_line.h"

#include <QFileInfo>

#include "Unit1.h"
#include "dialogs.h"

namespace orvane::app {

void OpenFromCommandLine(TForm1& window, const QStringList& arguments) {
  QStringList files;
  QStringList others;
  bool optionsEnd = false;
  for (const QString& argument : arguments) {
    if (!optionsEnd && argument == QLatin1String("--")) {
      optionsEnd = true;
    } else if (!optionsEnd && argument.startsWith(QLatin1Char('-'))) {
      others << argument;
    } else {
      files << argument;
    }
  }
  if (!files.isEmpty()) window.LoadInputFile(QFileInfo(files.takeFirst()).absoluteFilePath());
  others << files;
  if (!others.isEmpty()) {
    ShowMessage(&window, QStringLiteral("Orvane opens one field book given by name; left alone: %1")
                             .arg(others.join(QStringLiteral(", "))));
  }
}

}  // namespace orvane::app
