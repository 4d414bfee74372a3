/*
 * BatchRun turns input lines one at a time into output lines through one LineContext that carries
 * the current bedding and declination. A line with no data before its first "#" is copied
 * unchanged and may start a site or set its bedding. Any other line is converted, and the
 * declination is taken off its dip direction and trend. Each call appends its output to the
 * caller's string and fills a LineResult whose text views that appended part. ConvertAllLines runs
 * a ConversionRun over the input pane, copying each result into both panes.
 */
#include "batch_run.h"

#include <algorithm>
#include <utility>

#include "conversion_run.h"

#include "numbers.h"
#include "site_lines.h"
#include "text.h"

namespace orvane {

namespace {

// Comments on converted lines are cut to this many characters, "#" included.
constexpr std::size_t kMaxCommentChars = 99;

// The plane is always copied. Trend and plunge are copied only when the run reads lineations.
FaultNumbers NumbersOf(const ZelmDataC& datum, const ConversionOptions& options) {
  FaultNumbers numbers;
  numbers.dipDirection = datum.DipDirection;
  numbers.dip = datum.Dip;
  if (options.LineationData) {
    numbers.hasLineation = true;
    numbers.trend = datum.Trend;
    numbers.plunge = datum.Plunge;
  }
  // A sense field of any length other than one character leaves the sense unset.
  if (options.SenseData && datum.Sense.size() == 1) numbers.sense = datum.Sense[0];
  return numbers;
}

}  // namespace

// sites_ starts with kTypedInputSite, so Site() always has a last element to return.
BatchRun::BatchRun(const ConversionOptions& options, NotifyUser notify)
    : ctx_(options, std::move(notify)), sites_{std::string(kTypedInputSite)} {}

void BatchRun::StartSite(std::string_view name, std::string_view bedding) {
  // A name equal to the current site adds nothing, but a return to an earlier site appends it
  // again. The bedding is replaced either way, and the default empty bedding clears it.
  if (name != sites_.back()) sites_.emplace_back(name);
  ctx_.SetSiteBedding(bedding);
}

void BatchRun::NoteSiteLine(std::string_view line) {
  const SiteLine siteLine = ReadSiteLine(line);
  if (siteLine.kind == SiteLineKind::Site) {
    // A new site has no bedding until its own bedding line.
    StartSite(siteLine.text);
  } else if (siteLine.kind == SiteLineKind::Bedding) {
    ctx_.SetSiteBedding(siteLine.text);
  }
}

LineResult BatchRun::ConvertInputLine(std::string_view line, std::string& out) {
  out.clear();
  return AppendInputLine(line, out);
}

// Fills the outcome, message, misfit and fault of `record`, which holds a new record's.
// Inline in its one caller: once per line.
[[gnu::always_inline]] inline void BatchRun::AppendLineOf(std::string_view line, std::string& out,
                                                          LineResult& record) {
  std::string_view data = line;
  std::string_view comment;
  // The comment starts at the first "#" and keeps at most 99 characters, the "#" included, without
  // splitting a UTF-8 sequence.
  const std::size_t hash = FindChar(line, '#');
  if (hash != std::string_view::npos) {
    comment = FirstCharacters(line.substr(hash), kMaxCommentChars);
    data = line.substr(0, hash);
  }
  data = Trim(data);
  // Blank and comment-only lines are written out whole. Only lines holding a "#" are checked for a
  // site or bedding line.
  if (data.empty()) {
    out.append(line);
    if (hash != std::string_view::npos) NoteSiteLine(line);
    return;  // Copied
  }

  ZelmDataC datum;
  // The error is cleared first so that LineError reports this line only.
  ctx_.ClearLineError();
  if (!ConvertLine(datum, data, ctx_)) {
    AppendErrorLine(out, ctx_.LineError(), line);
    record.outcome = LineOutcome::Error;
    record.message = ctx_.LineError();
    return;
  }
  // The declination is subtracted after conversion: with a declination of 5, a dip direction of
  // 120 becomes 115.
  datum.SetDipDirection(datum.DipDirection - ctx_.Declination());
  datum.SetTrend(datum.Trend - ctx_.Declination());
  AppendOutputLine(out, datum, ctx_.Options(), comment);
  record.outcome = LineOutcome::Converted;
  record.misfit = ctx_.MisfitAboveLimit();
  record.fault = NumbersOf(datum, ctx_.Options());
}

LineResult BatchRun::AppendInputLine(std::string_view line, std::string& out) {
  LineResult record;
  AppendInputLine(line, out, record);
  return record;
}

void BatchRun::AppendInputLine(std::string_view line, std::string& out, LineResult& record) {
  // The start offset lets record.text cover only this line's bytes. The view holds only while
  // `out` stays unchanged.
  const std::size_t start = out.size();
  record.ResetOutcome();  // text and site are set below
  AppendLineOf(line, out, record);
  record.text = std::string_view(out).substr(start);
  record.site = Site();
}

LineResult BatchRun::AppendOverlongLine(std::string_view head, std::size_t limit,
                                        std::string& out) {
  // The message is built in message_ and overwritten by the next overlong line: a limit of 1048576
  // gives "line longer than 1048576 bytes".
  message_ = "line longer than ";
  AppendInteger(message_, static_cast<double>(limit));
  message_ += " bytes";
  const std::size_t start = out.size();
  AppendErrorLine(out, message_, head);
  LineResult error;
  error.outcome = LineOutcome::Error;
  error.message = message_;
  error.text = std::string_view(out).substr(start);
  error.site = Site();
  return error;
}

RunCounts ConvertAllLines(const ConversionOptions& options, InputPane& input, OutputPane& output,
                          const NotifyUser& notify, const std::function<void()>& completed,
                          RunRecords* records) {
  output.Clear();
  if (records) records->Clear();
  RunSetup setup;
  setup.options = options;
  setup.firstSite = input.FirstSite();
  ConversionRun run(setup, notify);
  std::string out;
  std::string text;
  std::string sourceSite;
  const auto lineAt = [&](std::size_t i) {
    const int n = static_cast<int>(i);
    text = input.LineAt(n);
    sourceSite = input.SourceSiteAt(n);
    return RunLine{text, n + 1L, sourceSite, false};
  };
  // A negative line count is treated as zero lines.
  run.Run(static_cast<std::size_t>(std::max(input.LineCount(), 0)), lineAt, out,
          [&](const LineResult& result, const RunLine&, std::size_t index) {
            const int i = static_cast<int>(index);
            output.AppendLine(out);
            input.SetLineSite(i, result.site);
            if (records) records->Append(result);
            if (result.outcome == LineOutcome::Converted) {
              input.MarkLineAsNormal(i);
              if (result.misfit) input.MarkLineAsMisfit(i, *result.misfit);
            } else if (result.outcome == LineOutcome::Error) {
              input.MarkLineAsError(i);
              input.SetLineMessage(i, result.message);
            }
            // Clearing here leaves `out` holding only the next line's output when the next
            // callback appends it to the pane.
            out.clear();
          });
  // A stop raises RunStopped only after the lines already run are in the panes, and `completed` is
  // then skipped.
  if (const auto& stop = run.Stopped()) throw RunStopped(stop->message, stop->alreadyShown);
  if (completed) completed();
  return run.Counts();
}

}  // namespace orvane
