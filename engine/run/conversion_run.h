// The conversion run as every front end runs it: the window over its panes, the
// batch converter block by block, the page over its text. The front hands the run its
// lines and takes each line's record; the run enters the sites, converts, counts,
// keeps the analysis's faults and says where and why it stopped.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/site_faults.h"
#include "batch_run.h"
#include "conversion_options.h"
#include "output_line.h"
#include "panes.h"
#include "site_lines.h"

namespace orvane {

// One input line of a run.
struct RunLine {
  std::string_view text;  // without its line end
  // The line of the input, or for a line translated from another format of its source,
  // that the line comes from (1-based): what diagnostics and the analysis name it by.
  long sourceLine = 0;
  // For a translated line: the site its source gives it, empty where it gives none.
  // The run enters it where it differs from that of the last line that had one.
  std::string_view sourceSite;
  // The line was cut at the run's line limit: `text` is its first bytes, and the line
  // becomes an error line.
  bool overlong = false;
};

// What a run is told before its first line.
struct RunSetup {
  ConversionOptions options;
  // The site of the lines above any site line (a file's name, or kTypedInputSite),
  // and its bedding as written (empty for none).
  std::string firstSite{kTypedInputSite};
  std::string firstBedding;
  std::size_t lineLimit = 0;  // the limit that cut the lines marked overlong
  // The sites whose lines the run takes; empty for all. A line of any other site is
  // left out entirely: no output line, no record, not counted.
  std::vector<std::string> keepSites;
  // Keep each converted line's numbers for the analysis, by site, with its source line.
  bool collectFaults = false;
};

// Where and why a run stopped: a setting of the run could not be read.
struct RunStop {
  std::size_t index = 0;  // of the line that stopped it, which got no output line
  long sourceLine = 0;    // its source line
  std::string message;
  bool alreadyShown = false;  // told through NotifyUser already
};

// One run of lines, given one at a time in input order.
class ConversionRun {
 public:
  ConversionRun(const RunSetup& setup, NotifyUser notify);

  // Converts the next line, appending its output line to `out`, and, unless the line
  // is left out, calls sink(record, line, index) with its record (whose text is in
  // `out`) and its 0-based index among the lines given so far. A line of a run that
  // has stopped, or that stops it, gets nothing: `out` is as it was. False once the
  // run has stopped.
  template <typename Sink>
  bool Convert(const RunLine& line, std::string& out, Sink&& sink) {
    const std::size_t index = next_;
    if (const LineResult* record = Next(line, out)) sink(*record, line, index);
    return !stop_;
  }

  // Converts lineAt(0) ... lineAt(count - 1) (each a RunLine) as Convert does, up to a
  // stop. True when the run went through them all.
  template <typename LineAt, typename Sink>
  bool Run(std::size_t count, LineAt&& lineAt, std::string& out, Sink&& sink) {
    for (std::size_t i = 0; i < count && !stop_; ++i) Convert(lineAt(i), out, sink);
    return !stop_;
  }

  // Enters a site with its bedding before the next line: where a block of a larger run
  // begins inside a site, or where its source enters another.
  void StartSite(std::string_view name, std::string_view bedding = {});

  const RunCounts& Counts() const { return counts_; }
  const std::optional<RunStop>& Stopped() const { return stop_; }
  // With RunSetup::collectFaults: the converted lines' faults, by site, one entry for
  // each stretch of lines of a site (SiteCollector joins them).
  std::vector<analysis::SiteFaults>& Sites() { return sites_; }
  const ConversionOptions& Options() const { return options_; }

 private:
  // The record of the next line, or nullptr when it gets none.
  const LineResult* Next(const RunLine& line, std::string& out);
  // Inline: most runs keep every site, and each line asks.
  bool Kept(std::string_view site) const {
    return keepSites_.empty() ||
           std::find(keepSites_.begin(), keepSites_.end(), site) != keepSites_.end();
  }

  ConversionOptions options_;
  BatchRun batch_;
  std::size_t lineLimit_;
  std::vector<std::string> keepSites_;
  bool collectFaults_;
  std::string sourceSite_;  // of the last line that had one
  std::size_t next_ = 0;    // index of the next line
  LineResult record_;
  RunCounts counts_;
  std::optional<RunStop> stop_;
  std::vector<analysis::SiteFaults> sites_;
};

}  // namespace orvane
