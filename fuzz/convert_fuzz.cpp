// Feeds arbitrary bytes through the whole conversion run and checks what the run
// promises for every input: one output line per input line, each either the input
// line unchanged, its error line, or a data line in the output format whose numbers
// are finite and in range (azimuths in [0, 360], dips and plunges in [0, 90]), and
// which every file format can write. Without the projection, declination and
// untilting, the output converted again gives the output (CheckReadBack).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch_run.h"
#include "file_formats.h"
#include "line_conversion.h"
#include "line_panes.h"
#include "numbers.h"
#include "text.h"

namespace {

using namespace orvane;

[[noreturn]] void Fail(const char* what, std::string_view line, std::string_view out) {
  std::fprintf(stderr, "invariant broken: %s\n  input:  [%.*s]\n  output: [%.*s]\n", what,
               static_cast<int>(line.size()), line.data(), static_cast<int>(out.size()),
               out.data());
  std::abort();
}

using fuzz::LinesIn;
using fuzz::LinesOut;

void CheckDataLine(std::string_view line, std::string_view out, const ConversionOptions& o) {
  const std::size_t hash = line.find('#');
  const std::string_view comment =
      hash == std::string_view::npos ? std::string_view() : FirstCharacters(line.substr(hash), 99);
  if (out.size() < comment.size() + 1 || out.substr(out.size() - comment.size()) != comment ||
      out[out.size() - comment.size() - 1] != ' ') {
    Fail("data line does not end in its comment", line, out);
  }
  std::string_view fields = out.substr(0, out.size() - comment.size() - 1);
  if (fields.empty() || fields[0] != ' ') Fail("data line does not start with a space", line, out);
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < fields.size()) {
    while (i < fields.size() && fields[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < fields.size() && fields[i] != ' ') ++i;
    if (i > start) tokens.push_back(fields.substr(start, i - start));
  }
  const std::size_t numbers = o.LineationData ? 4 : 2;
  if (tokens.size() != numbers + (o.SenseData ? 1 : 0)) Fail("wrong number of fields", line, out);
  for (std::size_t k = 0; k < numbers; ++k) {
    const auto v = StrToFloat(tokens[k]);
    if (!v) Fail("a field is no number", line, out);
    if (!std::isfinite(*v)) Fail("a number is not finite", line, out);
    if (k % 2 == 0) {  // dip direction, trend
      if (*v < 0 || *v > 360) Fail("azimuth out of [0, 360]", line, out);
      continue;
    }
    if (*v < 0 || *v > 90) Fail(k == 1 ? "dip out of range" : "plunge out of range", line, out);
  }
  if (o.SenseData) {
    const std::string_view s = tokens.back();
    if (s != "N" && s != "R" && s != "D" && s != "S") Fail("bad sense letter", line, out);
  }
}

// The numbers and the rest of a converted line: " 120 30  45 20 N # c".
struct Columns {
  double values[4];
  std::string_view rest;
};

Columns ColumnsOf(std::string_view out) {
  Columns c{};
  for (double& v : c.values) {
    const std::size_t start = out.find_first_not_of(' ');
    if (start == std::string_view::npos) return {{NAN, NAN, NAN, NAN}, {}};
    const std::size_t end = std::min(out.find(' ', start), out.size());
    v = StrToFloat(out.substr(start, end - start)).value_or(NAN);
    out.remove_prefix(end);
  }
  c.rest = out;
  return c;
}

// A run that reads plane, lineation and sense, without projection, declination and
// untilting, reads its own output back as it was written. Allowed: an azimuth written
// as 360 comes back as 0, and an N or R lineation written as horizontal may name the
// other end of its axis (R turns it round on every reading).
void CheckReadBack(const std::vector<std::string>& first, const ConversionOptions& o) {
  if (!o.SurfaceData || !o.LineationData || !o.SenseData || o.ProjectionToSurface) return;
  try {
    LineContext ctx(o, nullptr);
    if (ctx.Declination() != 0 || ctx.UntiltingPercentage() != 0) return;
  } catch (const RunStopped&) {
    return;
  }
  LinesIn input(first);
  LinesOut second;
  ConvertAllLines(o, input, second, nullptr, nullptr);
  for (std::size_t k = 0; k < first.size(); ++k) {
    const std::string_view a = first[k];
    const std::string_view b = second.lines[k];
    if (a == b) continue;
    if (a.starts_with("#")) Fail("a copied line read back changed", a, b);
    if (b.starts_with("#")) Fail("an output line read back is unreadable", a, b);
    const Columns x = ColumnsOf(a);
    const Columns y = ColumnsOf(b);
    const auto sameAzimuth = [](double p, double q) { return p == q || (p == 360 && q == 0); };
    const bool axisEnd =
        x.values[3] == 0 && (x.rest.starts_with(" N ") || x.rest.starts_with(" R ")) &&
        std::fabs(std::fabs(std::remainder(x.values[2] - y.values[2], 360)) - 180) < 1e-9;
    if (!sameAzimuth(x.values[0], y.values[0]) || x.values[1] != y.values[1] ||
        !(sameAzimuth(x.values[2], y.values[2]) || axisEnd) || x.values[3] != y.values[3] ||
        x.rest != y.rest) {
      Fail("an output line read back changed", a, b);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.empty()) return 0;
  // First byte: the six switches. Then the declination and untilting texts, each
  // ended by a newline, then the input text.
  const unsigned flags = static_cast<unsigned char>(bytes[0]);
  bytes.remove_prefix(1);
  ConversionOptions o;
  o.SurfaceData = flags & 1;
  o.LineationData = flags & 2;
  o.SenseData = flags & 4;
  o.ProjectionToSurface = flags & 8;
  o.OneDecimal = flags & 16;
  auto takeLine = [&bytes](std::string& into) {
    const std::size_t nl = bytes.find('\n');
    into.assign(bytes.substr(0, nl));
    bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
  };
  takeLine(o.DeclinationText);
  takeLine(o.UntiltingText);

  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t nl = bytes.find('\n');
    lines.emplace_back(bytes.substr(0, nl));
    bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
  }

  LinesIn input(lines);
  LinesOut output;
  RunRecords records;
  int notices = 0;
  bool completed = false;
  bool stopped = false;
  try {
    ConvertAllLines(
        o, input, output, [&](const std::string&) { ++notices; }, [&] { completed = true; },
        &records);
  } catch (const RunStopped&) {
    stopped = true;
  }
  if (completed == stopped) std::abort();
  if (notices > 1) Fail("more than one message in a run", "", "");
  if (completed && output.lines.size() != lines.size()) Fail("line count", "", "");
  if (output.lines.size() > lines.size()) Fail("more output than input", "", "");
  for (std::size_t k = 0; k < output.lines.size(); ++k) {
    const std::string_view line = lines[k];
    const std::string_view out = output.lines[k];
    if (Trim(line.substr(0, line.find('#'))).empty()) {
      if (out != line) Fail("blank or comment line not copied unchanged", line, out);
      continue;
    }
    if (out.starts_with("# ")) {
      const std::string tail = " [" + std::string(line) + "]";
      if (!out.ends_with(tail)) Fail("error line does not echo its input", line, out);
      continue;
    }
    CheckDataLine(line, out, o);
  }
  if (completed) CheckReadBack(output.lines, o);
  // Each record is its line, and its line read back is the record: the numbers every
  // writer and the net take are those the line shows.
  if (records.Lines().size() != output.lines.size()) Fail("a record per line", "", "");
  for (std::size_t k = 0; k < output.lines.size(); ++k) {
    const LineResult& record = records.Lines()[k];
    if (record.text != output.lines[k]) Fail("record text", output.lines[k], record.text);
    const LineResult read = ParseOutputLine(record.text);
    if (read.outcome != record.outcome) Fail("line read back", lines[k], record.text);
    if (record.outcome != LineOutcome::Converted) continue;
    const FaultNumbers written = WrittenFault(record.fault, o.OneDecimal);
    if (read.fault.dipDirection != written.dipDirection || read.fault.dip != written.dip ||
        read.fault.hasLineation != written.hasLineation || read.fault.trend != written.trend ||
        read.fault.plunge != written.plunge || read.fault.sense != written.sense) {
      Fail("numbers read back", lines[k], record.text);
    }
  }
  // Whatever a run writes, every format that takes the run's options can carry.
  WriteOptions w;
  w.run = o;
  for (const FileFormat& format : FileFormats()) {
    if (!format.writer->Refusal(w).empty()) continue;
    try {
      FormatFileBytes(*format.writer, records.Lines(), w, TextEncoding::Utf8);
    } catch (const FormatError& e) {
      Fail("a format cannot carry the run's lines", e.what(), format.name);
    }
  }
  return 0;
}

#ifdef ORVANE_FUZZ_REPLAY
#include "fuzz_replay.h"
#endif
