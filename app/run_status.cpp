#include "run_status.h"

#include <QByteArray>

namespace orvane::app {

QString StatusQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

SaveCounts CountSave(const QStringList& lines, bool removeComment) {
  SaveCounts counts;
  for (const QString& line : lines) {
    const QByteArray bytes = line.toUtf8();
    counts.Add(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
               removeComment);
  }
  return counts;
}

QString SaveStatusText(const SaveCounts& counts, const QString& fileName,
                       const QString& staleBecause) {
  return StatusQString(
      orvane::SaveStatusText(counts, fileName.toStdString(), staleBecause.toStdString()));
}

QString OpenStatusText(const QString& fileName, int lines, const QString& records) {
  return StatusQString(
      orvane::OpenStatusText(fileName.toStdString(), lines, records.toStdString()));
}

QString RunFreshness::ChangesSinceRun(const ConversionOptions& now) const {
  return StatusQString(orvane::RunFreshness::ChangesSinceRun(now));
}

}  // namespace orvane::app
