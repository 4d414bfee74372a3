// The analysis of a converter run: the faults of its converted lines gathered per site
// as the blocks of the run come in, analysed site by site, and written as JSON or as a
// text report (analysis_report.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fault_analysis.h"
#include "analysis/site_faults.h"

namespace orvane::cli {

using analysis::AddSiteFault;
using analysis::LineRange;
using analysis::SiteCollector;
using analysis::SiteFaults;

// The ranges of a list of line numbers and ranges, such as "12,15-18": numbers from 1
// on in decimal digits, a range's first not above its last, items separated by commas,
// nothing else (no blank). Nothing for any other text.
std::optional<std::vector<LineRange>> ParseLineRanges(std::string_view text);

// Whether the analysis of a file of this name is JSON: a name that ends in ".json" in
// any letter case ("site.JSON"); every other name gets the text report.
bool IsJsonName(std::string_view fileName);

struct AnalysisSettings {
  analysis::AnalysisOptions options;
  std::vector<LineRange> exclude;  // source lines whose faults are left out, "excluded"
  bool json = false;
};

// Analyses each site (its faults on an excluded line marked so, in place) and hands
// it to `each`, one site at a time in the order given; `json` is not read.
void AnalyseSites(std::vector<SiteFaults>& sites, const AnalysisSettings& settings,
                  const std::function<void(const SiteFaults&, analysis::SiteAnalysis&&)>& each);

// AnalyseSites written all together as JSON or as the text report.
std::string AnalysisOfSites(std::vector<SiteFaults>& sites, const AnalysisSettings& settings);

}  // namespace orvane::cli
