#include "status_text.h"

#include <vector>

#include "fault_file.h"
#include "numbers.h"
#include "output_line.h"

namespace orvane {

namespace {

void AppendCount(std::string& out, long count) {
  AppendInteger(out, static_cast<double>(count));
}

// "1 line", "2 lines".
void AppendPlural(std::string& out, long count, std::string_view one, std::string_view many) {
  AppendCount(out, count);
  out += ' ';
  out += count == 1 ? one : many;
}

// "a", "a and b", "a, b and c".
std::string JoinedWithAnd(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

std::string RunStatusText(const RunCounts& counts, const ConversionOptions& options) {
  std::string text;
  AppendCount(text, counts.converted);
  text += " converted, ";
  AppendCount(text, counts.unreadable);
  text += " unreadable, ";
  AppendCount(text, counts.copied);
  text += " copied · declination ";
  text += options.DeclinationText;
  text += "°, untilting ";
  text += options.UntiltingText.empty() ? "0" : options.UntiltingText;
  text += " %";
  if (counts.misfits > 0) {
    text += " · ";
    AppendPlural(text, counts.misfits, "lineation", "lineations");
    text +=
        counts.misfits == 1 ? " off its plane by more than " : " off their planes by more than ";
    AppendGeneral(text, options.MaxMisfit);
    text += "°";
  }
  return text;
}

std::string StoppedStatusText(long line) {
  std::string text = "Convert stopped at line ";
  AppendCount(text, line);
  return text;
}

void SaveCounts::Add(std::string_view line, bool removeComment) {
  if (!LeftOutOfFile(line, removeComment)) {
    ++written;
  } else if (IsErrorLine(line)) {
    ++errorLinesLeftOut;
  } else {
    ++commentLinesLeftOut;
  }
}

std::string SaveStatusText(const SaveCounts& counts, std::string_view fileName,
                           std::string_view staleBecause) {
  std::string text = "Saved ";
  AppendPlural(text, counts.written, "line", "lines");
  text += " to ";
  text += fileName;
  std::vector<std::string> leftOut;
  if (counts.errorLinesLeftOut > 0) {
    AppendPlural(leftOut.emplace_back(), counts.errorLinesLeftOut, "error line", "error lines");
  }
  if (counts.commentLinesLeftOut > 0) {
    AppendPlural(leftOut.emplace_back(), counts.commentLinesLeftOut, "comment line",
                 "comment lines");
  }
  if (!leftOut.empty()) text += " (" + JoinedWithAnd(leftOut) + " left out)";
  if (!staleBecause.empty()) {
    text += "; the output was out of date: ";
    text += staleBecause;
  }
  return text;
}

std::string OpenStatusText(std::string_view fileName, long lines, std::string_view records) {
  std::string text = "Opened ";
  text += fileName;
  text += ": ";
  if (records.empty()) {
    AppendPlural(text, lines, "line", "lines");
  } else {
    text += records;
  }
  return text;
}

std::string RecordsText(const TranslatedBook& book, std::string_view formatTitle) {
  std::string text;
  AppendPlural(text, book.records, "record", "records");
  text += ", ";
  text += formatTitle;
  // Lines above a spreadsheet's header row were taken as titles: say where it was.
  if (book.headerLine > 1) {
    text += formatTitle.ends_with("header row") ? " on line " : ", header row on line ";
    AppendCount(text, book.headerLine);
  }
  return text;
}

std::string RecordedDeclinationText(const TranslatedBook& book, std::string_view runDeclination) {
  if (RecordedDeclinationNote(book.recordedDeclination, runDeclination).empty()) return {};
  return ", declination " + book.recordedDeclination + " recorded, read as stored";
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

std::string RunFreshness::ChangesSinceRun(const ConversionOptions& now) const {
  if (stopped_) return "the last Convert stopped before the end";
  if (!run_) return {};  // nothing converted yet
  std::vector<std::string> changed;
  if (inputEdited_) changed.emplace_back("the input");
  // The options with words of their own by name; any other difference in what the
  // run reads, whatever the option, as "the options".
  ConversionOptions rest = *run_;
  for (const OptionRow& row : kOptionRows) {
    if (row.ReadByRun && !row.Change.empty() && !SameOption(row, *run_, now)) {
      changed.emplace_back(row.Change);
    }
    if (!row.ReadByRun || !row.Change.empty()) CopyOption(row, now, rest);
  }
  if (!(rest == now)) changed.emplace_back("the options");
  if (changed.empty()) return {};
  return JoinedWithAnd(changed) + " changed";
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

}  // namespace orvane
