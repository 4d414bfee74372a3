#include "format_open.h"

#include <QFile>
#include <new>

#include "file_formats.h"
#include "format_readers.h"
#include "regular_file.h"
#include "run_status.h"

namespace orvane::app {

namespace {

bool ReadInput(const QString& path, const ConversionOptions& options, SenseCodes codes,
               char namedSense, OpenedInput* result, OpenFailure* failure) {
  DecodedFile file;
  if (!ReadTextFile(path, &file, &failure->message)) return false;
  const std::string text = file.text.toStdString();
  const InputFormat& format = InputFormatOfFile(QFile::encodeName(path).toStdString(), text);
  if (!format.read) {
    *result = OpenedInput();
    result->file = std::move(file);
    result->caption = path;
    return true;
  }
  ReaderOptions reader = ReaderOptionsOf(options, codes, namedSense);
  if (const Sidecar* sidecar = format.sidecar) {
    // A sidecar (SG2PS's ".set") says how to read the file; one that exists but
    // cannot be read leaves that unknown, and the file is not opened.
    const std::string name = sidecar->fileName(QFile::encodeName(path).toStdString());
    std::string sidecarText;
    const std::error_code error = io::ReadRegularFileStart(name, sidecar->readBytes, sidecarText);
    if (error && error != std::errc::no_such_file_or_directory) {
      failure->message = CannotReadMessage(QFile::decodeName(name.c_str()),
                                           QString::fromStdString(error.message()));
      return false;
    }
    if (!error) sidecar->apply(sidecarText, reader);
  }
  try {
    const TranslatedBook book = format.read(text, reader);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(book.lines.size()));
    for (const auto& line : book.lines) lines.append(QString::fromStdString(line));
    result->file.text = lines.join(QLatin1Char('\n'));
    if (book.siteNames.size() > 1) {
      for (const auto& name : book.siteNames)
        result->siteNames.append(QString::fromStdString(name));
      result->lineSites.assign(book.lineSites.begin(), book.lineSites.end());
    }
    result->sourceLines.assign(book.sourceLines.begin(), book.sourceLines.end());
    result->file.encoding = file.encoding;
    result->withoutSenseColumn = book.withoutSenseColumn;
    result->records = StatusQString(RecordsText(book, format.title));
    result->caption = QStringLiteral("%1 (%2)").arg(path, result->records);
    if (book.records == 0) result->notice = QStringLiteral("No fault records in \"%1\"").arg(path);
    // A declination the project records: the status bar and a message say what it is
    // and what the run does with it.
    if (const std::string note =
            RecordedDeclinationNote(book.recordedDeclination, options.DeclinationText);
        !note.empty()) {
      result->records += StatusQString(RecordedDeclinationText(book, options.DeclinationText));
      QString told = QString::fromStdString(note);
      told[0] = told[0].toUpper();
      told = QStringLiteral("\"%1\": %2.").arg(path, told);
      result->notice = result->notice.isEmpty() ? told : result->notice + "\n\n" + told;
    }
    return true;
  } catch (const ReaderStopped& stop) {
    QString where = QStringLiteral("\"%1\"").arg(path);
    if (stop.Line() > 0) where += QStringLiteral(", line %1").arg(stop.Line());
    failure->message = where + QStringLiteral(": ") + QString::fromStdString(stop.what());
    failure->needsSenseCodes = stop.NeedsSenseCodes();
    return false;
  }
}

}  // namespace

bool OpenInputFile(const QString& path, const ConversionOptions& options, SenseCodes codes,
                   char namedSense, OpenedInput* result, OpenFailure* failure) {
  try {
    return ReadInput(path, options, codes, namedSense, result, failure);
  } catch (const std::bad_alloc&) {
    // What was read is freed by now: the window goes on as it was.
    *result = OpenedInput();
    failure->message =
        QStringLiteral("Not enough memory to open \"%1\"; convert it with orvane-convert")
            .arg(path);
    return false;
  }
}

}  // namespace orvane::app
