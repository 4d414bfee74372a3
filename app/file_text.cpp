#include "file_text.h"

#include <QFile>

#include "atomic_file.h"
#include "regular_file.h"

namespace orvane::app {

namespace {

QString FileMessage(const char* verb, const QString& path, const QString& reason) {
  return QStringLiteral("Cannot %1 \"%2\": %3").arg(QLatin1String(verb), path, reason);
}

}  // namespace

QString CannotReadMessage(const QString& path, const QString& reason) {
  return FileMessage("read", path, reason);
}

std::filesystem::path FilePath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool ReadTextFile(const QString& path, DecodedFile* result, QString* error) {
  std::string bytes;
  if (const std::error_code failure =
          io::ReadRegularFile(QFile::encodeName(path).toStdString(), kMaxOpenedFileBytes, bytes)) {
    static_assert(kMaxOpenedFileBytes == std::uint64_t{64} << 20, "the message names the limit");
    const QString reason =
        failure == FileRefusal::TooLarge
            ? QStringLiteral(
                  "larger than 64 MiB, the most the window opens; convert it with orvane-convert")
            : QString::fromStdString(failure.message());
    if (error) *error = CannotReadMessage(path, reason);
    return false;
  }
  const DecodedText decoded = DecodeFileText(bytes);
  result->text = QString::fromStdString(decoded.text);
  result->encoding = decoded.encoding;
  return true;
}

bool WriteWholeFile(const QString& path, const std::string& bytes, QString* error) {
  try {
    WriteFileAtomically(FilePath(path), bytes);
    return true;
  } catch (const FileError& failure) {
    if (error) {
      *error = FileMessage("write", path, QString::fromStdString(failure.Code().message()));
    }
    return false;
  }
}

RunRecords ReadOutputLines(const QStringList& lines) {
  RunRecords records;
  for (const QString& line : lines) {
    const QByteArray utf8 = line.toUtf8();
    records.Append(
        ParseOutputLine(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
  }
  return records;
}

QString FaultDataFileName(const QString& chosen) {
  return QString::fromStdString(orvane::FaultDataFileName(chosen.toStdString()));
}

}  // namespace orvane::app
