#include "analysis_export.h"

namespace orvane::cli {

void AnalyseSites(std::vector<SiteFaults>& sites, const AnalysisSettings& settings,
                  const std::function<void(const SiteFaults&, analysis::SiteAnalysis&&)>& each) {
  analysis::MarkExcluded(sites, settings.exclude);
  for (SiteFaults& site : sites) {
    each(site, analysis::AnalyseSite(site.faults, settings.options));
  }
}

std::string AnalysisOfSites(std::vector<SiteFaults>& sites, const AnalysisSettings& settings) {
  // One site's analysis at a time: each holds its right dihedra grid.
  analysis::AnalysisWriter writer(settings.form);
  AnalyseSites(sites, settings,
               [&writer](const SiteFaults& site, analysis::SiteAnalysis&& analysed) {
                 writer.Add({site.site, &analysed});
               });
  return writer.Finish();
}

}  // namespace orvane::cli
