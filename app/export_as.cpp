#include "export_as.h"

#include <QFileInfo>
#include <string>
#include <vector>

#include "dialogs.h"
#include "file_formats.h"
#include "file_text.h"
#include "file_types.h"

namespace orvane::app {

namespace {

const FileFormat& FormatOfFilterEntry(const QString& entry) {
  for (const FileFormat& format : FileFormats()) {
    if (format.writer && FilterEntry(format) == entry) return format;
  }
  return FileFormats().front();
}

}  // namespace

QString ExportFilter() {
  QStringList entries;
  for (const FileFormat& format : FileFormats()) {
    if (format.writer) entries.append(FilterEntry(format));
  }
  return entries.join(QStringLiteral(";;"));
}

QString InputLocation(const QString& openedPath) {
  if (openedPath.isEmpty()) return QStringLiteral("typed input");
  return QFileInfo(openedPath).completeBaseName();
}

std::optional<QString> ExportOutput(QWidget* parent, const ExportSource& source,
                                    ExportChoice& last) {
  QString filter = last.filter;
  const auto chosen =
      AskFileName(parent, {FileDialogKind::Save, ExportFilter(), last.name, last.filter, &filter});
  if (!chosen) return std::nullopt;
  // An extension typed that names a format wins over the filter.
  const FileFormat& format =
      WrittenFormatOfFileName(chosen->toStdString(), FormatOfFilterEntry(filter));
  last.name = *chosen;
  last.filter = FilterEntry(format);
  const QString path = QString::fromStdString(WrittenFileName(format, chosen->toStdString()));
  if (!MayWriteCompletedName(parent, *chosen, path)) return std::nullopt;
  std::string bytes;
  try {
    bytes = FormatFileBytes(*format.writer, source.lines, source.options, source.encoding);
  } catch (const FormatError& refused) {
    ShowError(
        parent,
        QStringLiteral("Cannot write \"%1\": %2").arg(path, QString::fromUtf8(refused.what())));
    return std::nullopt;
  }
  QString error;
  if (!WriteWholeFile(path, bytes, &error)) {
    ShowError(parent, error);
    return std::nullopt;
  }
  return path;
}

}  // namespace orvane::app
