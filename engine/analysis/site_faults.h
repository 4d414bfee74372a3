// The faults of a run's converted lines gathered per site, as the analysis takes them:
// the converter and the page group a run the same way, so that both analyse the same
// faults in the same order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/fault_analysis.h"
#include "output_line.h"

namespace orvane::analysis {

// Faults of one site, in input order.
struct SiteFaults {
  std::string site;  // the site's name, UTF-8
  std::vector<FaultRecord> faults;
};

// The analysis' record of a converted line's full-precision numbers: `line` is the
// line of the source file, `hasPlane` whether the run's input holds planes (surface
// data).
FaultRecord FaultRecordOf(const FaultNumbers& fault, long line, bool hasPlane);

// Appends a fault to a block's sites: to the last entry when it is of the same site,
// else to a new one (a block holds a site once for each stretch of its lines).
void AddSiteFault(std::vector<SiteFaults>& sites, std::string_view site, const FaultRecord& fault);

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

// Inclusive line ranges of the faults a user leaves out: "12,15-18" is {12, 12},
// {15, 18}.
struct LineRange {
  long first = 0;
  long last = 0;
};

// The ranges of a list of line numbers and ranges, such as "12,15-18": numbers from 1
// on in decimal digits, a range's first not above its last, items separated by commas,
// nothing else (no blank). Nothing for any other text.
std::optional<std::vector<LineRange>> ParseLineRanges(std::string_view text);

// Marks the faults on a line of `ranges` (in any order, overlapping or not) excluded.
void MarkExcluded(std::vector<SiteFaults>& sites, const std::vector<LineRange>& ranges);

}  // namespace orvane::analysis
