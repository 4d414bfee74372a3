// Which faults of a run are analysed, and as which site: the one rule that the
// converter (block by block) and the window (from its kept records) both follow.
// A converted line joins the analysis of its own site (LineResult::site) with its
// full-precision numbers; copied and error lines do not. Sites are each analysed once,
// in the order in which their first faults came, their faults in input order.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/fault_analysis.h"
#include "conversion_options.h"
#include "output_line.h"

namespace orvane::analysis {

// Faults of one site, in input order.
struct SiteFaults {
  std::string site;  // the site's name, UTF-8
  std::vector<FaultRecord> faults;
};

// The fault of a converted line whose source line is `line`: its numbers as the run
// computed them; a plane only where the run reads planes (SurfaceData).
FaultRecord FaultRecordOf(const FaultNumbers& fault, long line, const ConversionOptions& options);

// Appends a fault to a block's sites: to the last entry when it is of the same site,
// else to a new one (a block holds a site once for each stretch of its lines).
void AddSiteFault(std::vector<SiteFaults>& sites, std::string_view site, const FaultRecord& fault);

// Appends the fault of a line to a block's sites when it is a converted line.
void AddLineFault(std::vector<SiteFaults>& sites, const LineResult& line, long sourceLine,
                  const ConversionOptions& options);

// A run's sites, each once, in the order in which their first faults came.
class SiteCollector {
 public:
  // Takes a block's sites; blocks are given in input order.
  void Add(std::vector<SiteFaults>&& block);
  std::vector<SiteFaults>& Sites() { return sites_; }

 private:
  std::vector<SiteFaults> sites_;
  std::unordered_map<std::string, std::size_t> index_;
};

// The sites of a whole run's records, record i being source line sourceLines[i], or
// i + 1 beyond them (the lines of a text that was not translated from another
// format): what the converter gathers from the same lines.
std::vector<SiteFaults> SitesOfLines(std::span<const LineResult> lines,
                                     const ConversionOptions& options,
                                     std::span<const long> sourceLines = {});

// Inclusive ranges of source lines: "12,15-18" is {12, 12}, {15, 18}.
struct LineRange {
  long first = 0;
  long last = 0;
};

// The ranges of a list of line numbers and ranges, such as "12,15-18": numbers from 1
// on in decimal digits, a range's first not above its last, items separated by commas,
// nothing else (no blank). Nothing for any other text.
std::optional<std::vector<LineRange>> ParseLineRanges(std::string_view text);

// Marks every fault on a line of the ranges (in any order, overlapping or not)
// excluded, as the user left it out.
void MarkExcluded(std::vector<SiteFaults>& sites, std::span<const LineRange> ranges);

}  // namespace orvane::analysis
