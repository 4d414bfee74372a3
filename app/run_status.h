// The run's status words (status_text.h) as the window shows them.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "status_text.h"

namespace orvane::app {

// A status text of the engine, UTF-8, as a QString.
QString StatusQString(const std::string& text);

SaveCounts CountSave(const QStringList& lines, bool removeComment);
QString SaveStatusText(const SaveCounts& counts, const QString& fileName,
                       const QString& staleBecause);
QString OpenStatusText(const QString& fileName, int lines, const QString& records);

// The engine's RunFreshness, its words as a QString.
class RunFreshness : public orvane::RunFreshness {
 public:
  QString ChangesSinceRun(const ConversionOptions& now) const;
};

}  // namespace orvane::app
