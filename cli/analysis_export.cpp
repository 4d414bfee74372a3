#include "analysis_export.h"

#include <algorithm>

#include "analysis/analysis_report.h"

namespace orvane::cli {

bool IsJsonName(std::string_view fileName) {
  constexpr std::string_view kExtension = ".json";
  if (fileName.size() < kExtension.size()) return false;
  const std::string_view end = fileName.substr(fileName.size() - kExtension.size());
  return std::equal(end.begin(), end.end(), kExtension.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

void AnalyseSites(std::vector<SiteFaults>& sites, const AnalysisSettings& settings,
                  const std::function<void(const SiteFaults&, analysis::SiteAnalysis&&)>& each) {
  analysis::MarkExcluded(sites, settings.exclude);
  for (SiteFaults& site : sites) {
    each(site, analysis::AnalyseSite(site.faults, settings.options));
  }
}

std::string AnalysisOfSites(std::vector<SiteFaults>& sites, const AnalysisSettings& settings) {
  // One site's analysis at a time: each holds its right dihedra grid.
  analysis::AnalysisWriter writer(settings.json);
  AnalyseSites(sites, settings,
               [&writer](const SiteFaults& site, analysis::SiteAnalysis&& analysed) {
                 writer.Add({site.site, &analysed});
               });
  return writer.Finish();
}

}  // namespace orvane::cli
