#include "output_line.h"

#include <utility>

#include "angles.h"
#include "numbers.h"
#include "sense_rules.h"
#include "text.h"

namespace orvane {

namespace {

// Writes a blank and a rounded value right-aligned by leading spaces (three columns
// for azimuths, two for dips; a negative number gets the spaces of one below 10).
// Inline in each column, where the compiler knows which kind it is.
[[gnu::always_inline]] inline char* WriteColumn(char* p, double value, bool azimuth) {
  const double n = RoundToInt(value);
  *p++ = ' ';
  if (azimuth && n < 100) *p++ = ' ';
  if (n < 10) *p++ = ' ';
  return WriteInteger(p, n);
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
  char buf[4 * (3 + kMaxIntegerChars)];
  char* p = WriteColumn(buf, datum.DipDirection, true);
  p = WriteColumn(p, datum.Dip, false);
  if (lineation) {
    p = WriteColumn(p, datum.Trend, true);
    p = WriteColumn(p, datum.Plunge, false);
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
  if (!comment.empty()) out.append(comment);  // nothing to append for many lines
}

// A value as its column shows it: rounded to a whole number or to tenths.
double Written(double value, bool oneDecimal) {
  return oneDecimal ? RoundTo(value, 1) : RoundToInt(value);
}

// Whether a D or S lineation that the line shows as horizontal names the end that the
// sense rule turns round on a horizontal lineation of the plane as written. Its true
// plunge (0.3 written as 0) made its lower end the one held; read back, the written
// 0 is horizontal, and the sense rule would turn it round. So, too, a horizontal
// lineation whose plane's rounded dip direction (359.6 written as 360) makes the rule
// decide otherwise than it did. `sense` is 0 without one.
bool WrittenHorizontalTurnsRound(char sense, double dipDirection, double trend, double plunge,
                                 bool oneDecimal) {
  if ((sense != 'D' && sense != 'S') || Written(plunge, oneDecimal) != 0) return false;
  // A horizontal lineation that the sense rule would turn round as held is a line typed
  // by hand, not one a run made (a run's lines have been through the rule): it is
  // written as it stands.
  if (!(plunge > 0) &&
      SenseReversesLineation(sense, WrapAzimuth(trend), WrapAzimuth(dipDirection))) {
    return false;
  }
  // The azimuths as a reader stores them: a written 360 is 0 (with 360, a trend of 180
  // would lie at -180 from the dip direction instead of 180).
  return SenseReversesLineation(sense, WrapAzimuth(Written(trend, oneDecimal)),
                                WrapAzimuth(Written(dipDirection, oneDecimal)));
}

bool WrittenHorizontalTurnsRound(const ZelmDataC& datum, const ConversionOptions& options) {
  if (!options.LineationData || !options.SenseData || datum.Sense.size() != 1) return false;
  return WrittenHorizontalTurnsRound(datum.Sense[0], datum.DipDirection, datum.Trend, datum.Plunge,
                                     options.OneDecimal);
}

// The trend written for a turned lineation.
double TurnedTrend(double trend, bool oneDecimal) {
  return WrapAzimuth(Written(trend, oneDecimal) + 180);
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
  turned.SetTrend(TurnedTrend(datum.Trend, options.OneDecimal));
  AppendOutputLineAsHeld(out, turned, options, comment);
}

bool IsSenseLetter(std::string_view token) {
  return token.size() == 1 &&
         (token[0] == 'N' || token[0] == 'R' || token[0] == 'D' || token[0] == 'S');
}

// The next token of `rest` between blanks or tabs, or "" at its end.
std::string_view NextWord(std::string_view& rest) {
  std::size_t b = 0;
  while (b < rest.size() && IsBlankOrControl(rest[b])) ++b;
  std::size_t e = b;
  while (e < rest.size() && !IsBlankOrControl(rest[e])) ++e;
  const std::string_view word = rest.substr(b, e - b);
  rest.remove_prefix(e);
  return word;
}

// The numbers and the sense of a converted line's data (the text before its "#"), or
// nothing.
std::optional<FaultNumbers> ReadFault(std::string_view data) {
  double numbers[4];
  int count = 0;
  std::string_view word = NextWord(data);
  for (; !word.empty() && !IsSenseLetter(word); word = NextWord(data)) {
    const std::optional<double> value = StrToFloat(word);
    if (!value || count == 4) return std::nullopt;
    numbers[count++] = *value;
  }
  if (count != 2 && count != 4) return std::nullopt;
  FaultNumbers fault;
  if (!word.empty()) {
    fault.sense = word[0];
    if (!NextWord(data).empty()) return std::nullopt;  // the letter comes last
  }
  fault.dipDirection = numbers[0];
  fault.dip = numbers[1];
  fault.hasLineation = count == 4;
  if (fault.hasLineation) {
    fault.trend = numbers[2];
    fault.plunge = numbers[3];
  }
  return fault;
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

RunRecords::RunRecords(RunRecords&& other) noexcept
    : texts_(std::move(other.texts_)),
      starts_(std::move(other.starts_)),
      records_(std::move(other.records_)),
      sites_(std::move(other.sites_)) {
  Repoint();
}

RunRecords& RunRecords::operator=(RunRecords&& other) noexcept {
  texts_ = std::move(other.texts_);
  starts_ = std::move(other.starts_);
  records_ = std::move(other.records_);
  sites_ = std::move(other.sites_);
  Repoint();
  return *this;
}

void RunRecords::Append(const LineResult& line) {
  const char* before = texts_.data();
  const std::size_t start = texts_.size();
  texts_.append(line.text);
  texts_.append(line.message);
  starts_.push_back(start);
  records_.push_back(line);
  // Sites change seldom: each run of lines of one site shares one copy of its name.
  if (sites_.empty() || sites_.back() != line.site) sites_.emplace_back(line.site);
  records_.back().site = sites_.back();
  if (texts_.data() != before) {
    Repoint();
    return;
  }
  LineResult& kept = records_.back();
  kept.text = std::string_view(texts_).substr(start, line.text.size());
  kept.message = std::string_view(texts_).substr(start + line.text.size(), line.message.size());
}

void RunRecords::Repoint() {
  const std::string_view all(texts_);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    LineResult& kept = records_[i];
    kept.text = all.substr(starts_[i], kept.text.size());
    kept.message = all.substr(starts_[i] + kept.text.size(), kept.message.size());
  }
}

void RunRecords::Clear() {
  texts_.clear();
  starts_.clear();
  records_.clear();
  sites_.clear();
}

FaultNumbers WrittenFault(const FaultNumbers& fault, bool oneDecimal) {
  FaultNumbers written = fault;
  written.dipDirection = Written(fault.dipDirection, oneDecimal);
  written.dip = Written(fault.dip, oneDecimal);
  if (!fault.hasLineation) return written;
  written.trend = Written(fault.trend, oneDecimal);
  written.plunge = Written(fault.plunge, oneDecimal);
  if (fault.plunge < 0.5 && WrittenHorizontalTurnsRound(fault.sense, fault.dipDirection,
                                                        fault.trend, fault.plunge, oneDecimal)) {
    written.trend = Written(TurnedTrend(fault.trend, oneDecimal), oneDecimal);
  }
  return written;
}

double WrittenValue(double value, bool oneDecimal) {
  return Written(value, oneDecimal);
}

void AppendWrittenNumber(std::string& out, double written, bool oneDecimal) {
  if (oneDecimal) {
    AppendGeneral(out, written);
  } else {
    AppendInteger(out, written);
  }
}

std::string_view OutputLineComment(std::string_view line) {
  const std::size_t hash = line.find('#');
  return hash == std::string_view::npos ? std::string_view() : Trim(line.substr(hash + 1));
}

LineResult ParseOutputLine(std::string_view line) {
  LineResult result;
  result.text = line;
  const std::string_view data = line.substr(0, line.find('#'));
  if (Trim(data).empty()) {
    if (IsErrorLine(line)) {
      result.outcome = LineOutcome::Error;
      result.message = line.substr(2, line.find('[') - 3);
    }
    return result;
  }
  const std::optional<FaultNumbers> fault = ReadFault(data);
  result.outcome = fault ? LineOutcome::Converted : LineOutcome::Other;
  if (fault) result.fault = *fault;
  return result;
}

}  // namespace orvane
