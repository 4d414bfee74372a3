#include "analysis_export.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "analysis/analysis_report.h"

namespace orvane::cli {

namespace {

// A line number of the text's start: decimal digits, from 1 on.
std::optional<long> LineNumber(std::string_view& text) {
  long n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || n < 1) return {};
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return n;
}

}  // namespace

std::optional<std::vector<LineRange>> ParseLineRanges(std::string_view text) {
  std::vector<LineRange> ranges;
  for (;;) {
    const auto first = LineNumber(text);
    if (!first) return {};
    LineRange range{*first, *first};
    if (!text.empty() && text.front() == '-') {
      text.remove_prefix(1);
      const auto last = LineNumber(text);
      if (!last || *last < *first) return {};
      range.last = *last;
    }
    ranges.push_back(range);
    if (text.empty()) return ranges;
    if (text.front() != ',') return {};
    text.remove_prefix(1);
  }
}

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
