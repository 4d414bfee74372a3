#include "format_open.h"

#include <QFileInfo>

#include "format_readers.h"

namespace orvane::app {

bool OpenInputFile(const QString& path, const ConversionOptions& options, SenseCodes codes,
                   OpenedInput* result, OpenFailure* failure) {
  DecodedFile file;
  if (!ReadTextFile(path, &file, &failure->message)) return false;
  const std::string text = file.text.toStdString();
  const InputFormat& format = InputFormatOfFile(QFile::encodeName(path).toStdString(), text);
  if (!format.read) {
    *result = {std::move(file), path, {}, {}};
    return true;
  }
  ReaderOptions reader;
  reader.surface = options.SurfaceData;
  reader.lineation = options.LineationData;
  reader.sense = options.SenseData;
  reader.senseCodes = codes;
  if (format.name == "rgf") {
    const QString set =
        QFile::decodeName(RgfSettingsFileName(QFile::encodeName(path).toStdString()).c_str());
    DecodedFile setFile;
    reader.rightHandRuleStrikes = QFileInfo::exists(set) && ReadTextFile(set, &setFile, nullptr) &&
                                  RgfSettingsSayRightHandRule(setFile.text.toStdString());
  }
  try {
    const TranslatedBook book = format.read(text, reader);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(book.lines.size()));
    for (const auto& line : book.lines) lines.append(QString::fromStdString(line));
    result->file.text = lines.join(QLatin1Char('\n'));
    result->file.encoding = file.encoding;
    result->records =
        QStringLiteral("%1 %2, %3")
            .arg(book.records)
            .arg(book.records == 1 ? QStringLiteral("record") : QStringLiteral("records"))
            .arg(QString::fromUtf8(format.title.data(),
                                   static_cast<qsizetype>(format.title.size())));
    // Lines above a spreadsheet's header row were taken as titles: say where it was.
    if (book.headerLine > 1) result->records += QStringLiteral(" on line %1").arg(book.headerLine);
    result->caption = QStringLiteral("%1 (%2)").arg(path, result->records);
    if (book.records == 0) result->notice = QStringLiteral("No fault records in \"%1\"").arg(path);
    return true;
  } catch (const ReaderStopped& stop) {
    QString where = QStringLiteral("\"%1\"").arg(path);
    if (stop.Line() > 0) where += QStringLiteral(", line %1").arg(stop.Line());
    failure->message = where + QStringLiteral(": ") + QString::fromStdString(stop.what());
    failure->needsSenseCodes = stop.NeedsSenseCodes();
    return false;
  }
}

}  // namespace orvane::app
