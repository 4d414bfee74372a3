#include "batch_run.h"

#include <utility>

#include "numbers.h"
#include "sense_rules.h"
#include "site_lines.h"
#include "text.h"

namespace orvane {

namespace {

// Comments on converted lines are cut to this many characters, "#" included.
constexpr std::size_t kMaxCommentChars = 99;

// Writes a rounded value right-aligned by leading spaces (three columns for
// azimuths, two for dips; a negative number gets the spaces of one below 10).
char* WriteColumn(char* p, double value, bool azimuth) {
  const double n = RoundToInt(value);
  if (azimuth && n < 100) *p++ = ' ';
  if (n < 10) *p++ = ' ';
  return WriteInteger(p, n);
}

// The four (or two) values of the integer form's columns.
int ColumnValues(const ZelmDataC& datum, bool lineation, double (&values)[4]) {
  values[0] = datum.DipDirection;
  values[1] = datum.Dip;
  values[2] = datum.Trend;
  values[3] = datum.Plunge;
  return lineation ? 4 : 2;
}

void AppendOneDecimalColumns(std::string& out, const ZelmDataC& datum, bool lineation) {
  out.push_back(' ');
  AppendGeneral(out, RoundTo(datum.DipDirection, 1));
  out.push_back(' ');
  AppendGeneral(out, RoundTo(datum.Dip, 1));
  if (lineation) {
    out.push_back(' ');
    AppendGeneral(out, RoundTo(datum.Trend, 1));
    out.push_back(' ');
    AppendGeneral(out, RoundTo(datum.Plunge, 1));
  }
}

// The integer columns, each value however wide, written into one buffer and appended
// in one go.
void AppendIntegerColumns(std::string& out, const ZelmDataC& datum, bool lineation) {
  double values[4];
  const int count = ColumnValues(datum, lineation, values);
  char buf[4 * (3 + kMaxIntegerChars)];
  char* p = buf;
  for (int i = 0; i < count; ++i) {
    *p++ = ' ';
    p = WriteColumn(p, values[i], i % 2 == 0);
  }
  out.append(buf, p);
}

// " N " (when the run reads senses) and the comment.
void AppendSenseAndComment(std::string& out, const ZelmDataC& datum,
                           const ConversionOptions& options, std::string_view comment) {
  if (options.SenseData) {
    out.push_back(' ');
    out.append(datum.Sense);
  }
  out.push_back(' ');
  out.append(comment);
}

// A value as its column shows it: rounded to a whole number or to tenths.
double Written(double value, bool oneDecimal) {
  return oneDecimal ? RoundTo(value, 1) : RoundToInt(value);
}

// Whether a D or S lineation that the line shows as horizontal names the end that the
// sense rule turns round on a horizontal lineation of the plane as written. Its true
// plunge (0.3 written as 0) made its lower end the one held; read back, the written
// 0 is horizontal, and the sense rule would turn it round.
bool WrittenHorizontalTurnsRound(const ZelmDataC& datum, const ConversionOptions& options) {
  if (!options.LineationData || !options.SenseData || datum.Sense.size() != 1) return false;
  const char sense = datum.Sense[0];
  if ((sense != 'D' && sense != 'S') || Written(datum.Plunge, options.OneDecimal) != 0) {
    return false;
  }
  // The azimuths as a reader stores them: a written 360 is 0 (with 360, a trend of 180
  // would lie at -180 from the dip direction instead of 180).
  return SenseReversesLineation(sense, WrapAzimuth(Written(datum.Trend, options.OneDecimal)),
                                WrapAzimuth(Written(datum.DipDirection, options.OneDecimal)));
}

void AppendOutputLineAsHeld(std::string& out, const ZelmDataC& datum,
                            const ConversionOptions& options, std::string_view comment) {
  if (options.OneDecimal) {
    AppendOneDecimalColumns(out, datum, options.LineationData);
  } else {
    AppendIntegerColumns(out, datum, options.LineationData);
  }
  AppendSenseAndComment(out, datum, options, comment);
}

// The line of a datum whose written trend is turned round. Out of line: the copy of
// the datum would otherwise burden every line's call.
[[gnu::noinline]] void AppendTurnedOutputLine(std::string& out, const ZelmDataC& datum,
                                              const ConversionOptions& options,
                                              std::string_view comment) {
  ZelmDataC turned = datum;
  turned.SetTrend(Written(datum.Trend, options.OneDecimal) + 180);
  AppendOutputLineAsHeld(out, turned, options, comment);
}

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

void AppendOutputLine(std::string& out, const ZelmDataC& datum, const ConversionOptions& options,
                      std::string_view comment) {
  // Plunges are folded into [0, 90]: only one below 0.5 can show as 0.
  if (datum.Plunge < 0.5 && WrittenHorizontalTurnsRound(datum, options)) [[unlikely]] {
    AppendTurnedOutputLine(out, datum, options, comment);
    return;
  }
  AppendOutputLineAsHeld(out, datum, options, comment);
}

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
    return {LineOutcome::Copied, {}, {}, {}, Site()};
  }

  ZelmDataC datum;
  ctx_.ClearLineError();
  if (!ConvertLine(datum, data, ctx_)) {
    AppendErrorLine(out, ctx_.LineError(), line);
    return {LineOutcome::Error, ctx_.LineError(), {}, {}, Site()};
  }
  datum.SetDipDirection(datum.DipDirection - ctx_.Declination());
  datum.SetTrend(datum.Trend - ctx_.Declination());
  AppendOutputLine(out, datum, ctx_.Options(), comment);
  return {LineOutcome::Converted,
          {},
          ctx_.MisfitAboveLimit(),
          NumbersOf(datum, ctx_.Options()),
          Site()};
}

LineResult BatchRun::AppendOverlongLine(std::string_view head, std::size_t limit,
                                        std::string& out) {
  message_ = "line longer than ";
  AppendInteger(message_, static_cast<double>(limit));
  message_ += " bytes";
  AppendErrorLine(out, message_, head);
  return {LineOutcome::Error, message_, {}, {}, Site()};
}

void AppendErrorLine(std::string& out, std::string_view message, std::string_view inputLine) {
  out.append("# ");
  out.append(message);
  out.append(" [");
  out.append(inputLine);
  out.push_back(']');
}

bool IsErrorLine(std::string_view line) {
  if (!line.starts_with("# ") || !line.ends_with(']')) return false;
  const std::size_t open = line.find('[');
  return open != std::string_view::npos && open >= 3 && line[open - 1] == ' ';
}

RunCounts ConvertAllLines(const ConversionOptions& options, InputPane& input, OutputPane& output,
                          const NotifyUser& notify, const std::function<void()>& completed) {
  output.Clear();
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
    switch (result.outcome) {
      case LineOutcome::Copied:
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
