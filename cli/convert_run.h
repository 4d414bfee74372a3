// The batch converter's run: every line of an input converted, in input order, on a
// pool of worker threads, with its diagnostics and the faults of its stereonet.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "analysis_export.h"
#include "byte_streams.h"
#include "conversion_options.h"
#include "format_writer.h"
#include "stereonet.h"

namespace orvane::cli {

// Exit statuses of the converter.
inline constexpr int kExitConverted = 0;   // every data line converted
inline constexpr int kExitLineErrors = 1;  // some lines became error lines
inline constexpr int kExitFailed = 2;      // the run stopped, or reading or writing failed
inline constexpr int kExitUsage = 64;      // EX_USAGE

// No field-book line is longer: a longer one becomes one error line.
inline constexpr std::size_t kMaxLineBytes = 1 << 20;

struct RunSettings {
  ConversionOptions options;
  std::string inputName = "-";  // "FILE" of the diagnostics "FILE:LINE: MESSAGE"
  // The output is a fault data file: CR LF line ends, and lines beginning with "#"
  // left out when options.RemoveComment is set. Otherwise LF, every line.
  bool faultDataFile = false;
  std::string location;     // the LOCATION of an SG2PS file's rows
  bool collectNet = false;  // keep the converted faults for a stereonet
  // Keep each converted line's numbers at full precision for the analysis, by site.
  bool collectFaults = false;
  unsigned threads = 1;  // worker threads (at least one)
  std::size_t lineLimit = kMaxLineBytes;
  // For input translated from another format: the source line of each input line,
  // for the diagnostics and the formats' line numbers. The run takes them from the
  // front as it reads the lines (TranslatedSource::SourceLines); a line without one
  // keeps its own number.
  std::deque<long>* sourceLines = nullptr;
  // The site of the lines above any site line ("# site NAME"): the input's.
  std::string site = "standard input";
  // For input translated from a source that names sites: the site of each line, an
  // index into siteNames (0: the input's own site), taken from the front as
  // sourceLines are (TranslatedSource::LineSites).
  std::deque<std::uint32_t>* lineSites = nullptr;
  const std::vector<std::string>* siteNames = nullptr;
  // The sites whose lines the outputs, the diagnostics, the net and the status take
  // (--site); empty for all. The lines of other sites are left out entirely.
  std::vector<std::string> keepSites;
  bool countSites = false;  // count the converted faults of each site (RunResult::siteCounts)
};

// A site and the faults converted in it.
struct SiteCount {
  std::string name;
  long faults = 0;
};

// The faults a stereonet draws, and the count of every other line: together they
// are the input's line count.
struct NetCollection {
  std::vector<NetFault> faults;
  long leftOut = 0;
};

struct RunResult {
  int status = kExitConverted;    // kExitConverted, kExitLineErrors or kExitFailed
  long lines = 0;                 // input lines read
  NetCollection net;              // when settings.collectNet
  std::vector<SiteFaults> sites;  // when settings.collectFaults: in order of first line
  // With settings.countSites: every site that holds a data line or is named by a site
  // line, in the order of their first lines, with their converted faults.
  std::vector<SiteCount> siteCounts;
};

// One output of a run: where its bytes go, and in which format.
struct RunOutput {
  ByteSink* sink = nullptr;
  // The format's header first, then what it writes for each output line. Without a
  // format, the output lines themselves, each followed by LF (standard output).
  const FormatWriter* format = nullptr;
};

// Converts every line of `input` to one output line in `output`, in input order, and
// reports each error line on `diagnostics` as "NAME:LINE: MESSAGE", and each converted
// line whose lineation lay more than options.MaxMisfit degrees off its plane as
// "NAME:LINE: warning: lineation 23.4 degrees off its plane" (a warning changes no
// output and no status). The run stops with kExitFailed at a setting it cannot read
// (the declination, the untilting percentage; reported like an error line), or when
// reading or writing fails ("orvane-convert: cannot read 'NAME': REASON"); the output
// then ends early. Output and diagnostics are the same bytes however many threads
// run. A failure to write diagnostics is ignored. Throws what the conversion itself
// throws (std::bad_alloc).
RunResult ConvertRun(const RunSettings& settings, ByteSource& input, ByteSink& output,
                     ByteSink& diagnostics);

// The same run written to several outputs at once, each in its own format; the
// settings' faultDataFile is not read. A line that a format cannot carry (FormatError)
// stops the run like an output that cannot be written.
RunResult ConvertRun(const RunSettings& settings, ByteSource& input,
                     std::span<const RunOutput> outputs, ByteSink& diagnostics);

}  // namespace orvane::cli
