#include "batch_run.h"

#include <utility>

#include "numbers.h"
#include "site_lines.h"
#include "text.h"

namespace orvane {

namespace {

// Comments on converted lines are cut to this many characters, "#" included.
constexpr std::size_t kMaxCommentChars = 99;

FaultNumbers NumbersOf(const ZelmDataC& datum, const ConversionOptions& options) {
  FaultNumbers numbers;
  numbers.dipDirection = datum.DipDirection;
  numbers.dip = datum.Dip;
  if (options.LineationData) {
    numbers.hasLineation = true;
    numbers.trend = datum.Trend;
    numbers.plunge = datum.Plunge;
  }
  if (options.SenseData && datum.Sense.size() == 1) numbers.sense = datum.Sense[0];
  return numbers;
}

}  // namespace

BatchRun::BatchRun(const ConversionOptions& options, NotifyUser notify)
    : ctx_(options, std::move(notify)), sites_{std::string(kTypedInputSite)} {}

void BatchRun::StartSite(std::string_view name, std::string_view bedding) {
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

LineResult BatchRun::AppendInputLine(std::string_view line, std::string& out) {
  const std::size_t start = out.size();
  LineResult result = AppendLineOf(line, out);
  result.text = std::string_view(out).substr(start);
  result.site = Site();
  return result;
}

LineResult BatchRun::AppendLineOf(std::string_view line, std::string& out) {
  std::string_view data = line;
  std::string_view comment;
  const std::size_t hash = FindChar(line, '#');
  if (hash != std::string_view::npos) {
    comment = FirstCharacters(line.substr(hash), kMaxCommentChars);
    data = line.substr(0, hash);
  }
  data = Trim(data);
  if (data.empty()) {
    out.append(line);
    if (hash != std::string_view::npos) NoteSiteLine(line);
    return {};  // Copied
  }

  ZelmDataC datum;
  ctx_.ClearLineError();
  if (!ConvertLine(datum, data, ctx_)) {
    AppendErrorLine(out, ctx_.LineError(), line);
    LineResult error;
    error.outcome = LineOutcome::Error;
    error.message = ctx_.LineError();
    return error;
  }
  datum.SetDipDirection(datum.DipDirection - ctx_.Declination());
  datum.SetTrend(datum.Trend - ctx_.Declination());
  AppendOutputLine(out, datum, ctx_.Options(), comment);
  LineResult converted;
  converted.outcome = LineOutcome::Converted;
  converted.misfit = ctx_.MisfitAboveLimit();
  converted.fault = NumbersOf(datum, ctx_.Options());
  return converted;
}

LineResult BatchRun::AppendOverlongLine(std::string_view head, std::size_t limit,
                                        std::string& out) {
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
  BatchRun run(options, notify);
  run.StartSite(input.FirstSite());
  RunCounts counts;
  std::string out;
  std::string sourceSite;  // of the last line that had one
  for (int i = 0; i < input.LineCount(); ++i) {
    const std::string line = input.LineAt(i);
    // A translated line enters its source's site where that changes.
    if (std::string site = input.SourceSiteAt(i); !site.empty() && site != sourceSite) {
      sourceSite = std::move(site);
      run.StartSite(sourceSite);
    }
    const LineResult result = run.ConvertInputLine(line, out);
    output.AppendLine(out);
    input.SetLineSite(i, result.site);
    if (records) records->Append(result);
    switch (result.outcome) {
      case LineOutcome::Copied:
      case LineOutcome::Other:  // not given by a run
        ++counts.copied;
        break;
      case LineOutcome::Converted:
        ++counts.converted;
        input.MarkLineAsNormal(i);
        if (result.misfit) {
          ++counts.misfits;
          input.MarkLineAsMisfit(i, *result.misfit);
        }
        break;
      case LineOutcome::Error:
        ++counts.unreadable;
        input.MarkLineAsError(i);
        input.SetLineMessage(i, result.message);
        break;
    }
  }
  if (completed) completed();
  return counts;
}

}  // namespace orvane
