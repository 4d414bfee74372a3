#include "run_status.h"

#include "fault_file.h"

namespace orvane::app {

namespace {

QString Plural(int count, const char* one, const char* many) {
  return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

// "a", "a and b", "a, b and c".
QString JoinedWithAnd(const QStringList& parts) {
  if (parts.size() <= 1) return parts.join(QString());
  return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
         parts.last();
}

QString Degrees(double value) {
  return QString::number(value, 'g', 15);
}

}  // namespace

QString RunStatusText(const RunCounts& counts, const ConversionOptions& options) {
  QString text = QStringLiteral("%1 converted, %2 unreadable, %3 copied")
                     .arg(counts.converted)
                     .arg(counts.unreadable)
                     .arg(counts.copied);
  const QString untilting = QString::fromStdString(options.UntiltingText);
  text += QStringLiteral(" · declination %1°, untilting %2 %")
              .arg(QString::fromStdString(options.DeclinationText),
                   untilting.isEmpty() ? QStringLiteral("0") : untilting);
  if (counts.misfits > 0) {
    text += QStringLiteral(" · %1 off their planes by more than %2°")
                .arg(Plural(static_cast<int>(counts.misfits), "lineation", "lineations"),
                     Degrees(options.MaxMisfit));
  }
  return text;
}

SaveCounts CountSave(const QStringList& lines, bool removeComment) {
  SaveCounts counts;
  for (const QString& line : lines) {
    const QByteArray bytes = line.toUtf8();
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!LeftOutOfFile(view, removeComment)) {
      ++counts.written;
    } else if (IsErrorLine(view)) {
      ++counts.errorLinesLeftOut;
    } else {
      ++counts.commentLinesLeftOut;
    }
  }
  return counts;
}

QString SaveStatusText(const SaveCounts& counts, const QString& fileName,
                       const QString& staleBecause) {
  QString text =
      QStringLiteral("Saved %1 to %2").arg(Plural(counts.written, "line", "lines"), fileName);
  QStringList leftOut;
  if (counts.errorLinesLeftOut > 0) {
    leftOut << Plural(counts.errorLinesLeftOut, "error line", "error lines");
  }
  if (counts.commentLinesLeftOut > 0) {
    leftOut << Plural(counts.commentLinesLeftOut, "comment line", "comment lines");
  }
  if (!leftOut.isEmpty()) text += QStringLiteral(" (%1 left out)").arg(JoinedWithAnd(leftOut));
  if (!staleBecause.isEmpty()) {
    text += QStringLiteral("; the output was out of date: %1").arg(staleBecause);
  }
  return text;
}

QString OpenStatusText(const QString& fileName, int lines, const QString& records) {
  return QStringLiteral("Opened %1: %2")
      .arg(fileName, records.isEmpty() ? Plural(lines, "line", "lines") : records);
}

void RunFreshness::RunCompleted(const ConversionOptions& options) {
  run_ = options;
  inputEdited_ = false;
  stopped_ = false;
}

void RunFreshness::RunStopped() {
  stopped_ = true;
}

void RunFreshness::InputEdited() {
  inputEdited_ = true;
}

bool RunFreshness::OutputOfCurrentInput() const {
  return run_ && !inputEdited_ && !stopped_;
}

QString RunFreshness::ChangesSinceRun(const ConversionOptions& now) const {
  if (stopped_) return QStringLiteral("the last Convert stopped before the end");
  if (!run_) return {};  // nothing converted yet
  QStringList changed;
  if (inputEdited_) changed << QStringLiteral("the input");
  // The options with words of their own by name; any other difference in what the
  // run reads, whatever the option, as "the options".
  ConversionOptions rest = *run_;
  for (const OptionRow& row : kOptionRows) {
    if (row.ReadByRun && !row.Change.empty() && !SameOption(row, *run_, now)) {
      changed << QString::fromUtf8(row.Change.data(), static_cast<qsizetype>(row.Change.size()));
    }
    if (!row.ReadByRun || !row.Change.empty()) CopyOption(row, now, rest);
  }
  if (!(rest == now)) changed << QStringLiteral("the options");
  if (changed.isEmpty()) return {};
  return JoinedWithAnd(changed) + QStringLiteral(" changed");
}

bool RunFreshness::OnlyUntiltingChanged(const ConversionOptions& now) const {
  if (!run_ || stopped_ || inputEdited_ || run_->UntiltingText == now.UntiltingText) return false;
  // Everything else the run reads as it was.
  ConversionOptions others = now;
  others.UntiltingText = run_->UntiltingText;
  for (const OptionRow& row : kOptionRows) {
    if (!row.ReadByRun) CopyOption(row, *run_, others);
  }
  return others == *run_;
}

}  // namespace orvane::app
