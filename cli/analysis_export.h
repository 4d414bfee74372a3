// The analysis of a converter run: the faults of its converted lines gathered per site
// as the blocks of the run come in (analysis/site_faults.h), analysed site by site, and written as
// JSON, as CSV or as a text report (analysis_report.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_report.h"
#include "analysis/fault_analysis.h"
#include "analysis/site_faults.h"

namespace orvane::cli {

using analysis::AddSiteFault;
using analysis::LineRange;
using analysis::ParseLineRanges;
using analysis::SiteCollector;
using analysis::SiteFaults;

struct AnalysisSettings {
  analysis::AnalysisOptions options;
  std::vector<LineRange> exclude;  // source lines whose faults are left out, "excluded"
  analysis::ReportForm form = analysis::ReportForm::Text;
};

// Analyses each site (its faults on an excluded line marked so, in place) and hands
// it to `each`, one site at a time in the order given; `form` is not read.
void AnalyseSites(std::vector<SiteFaults>& sites, const AnalysisSettings& settings,
                  const std::function<void(const SiteFaults&, analysis::SiteAnalysis&&)>& each);

// AnalyseSites written all together as JSON, CSV or the text report.
std::string AnalysisOfSites(std::vector<SiteFaults>& sites, const AnalysisSettings& settings);

}  // namespace orvane::cli
