#include "analysis/site_faults.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

namespace orvane::analysis {

FaultRecord FaultRecordOf(const FaultNumbers& fault, long line, const ConversionOptions& options) {
  FaultRecord record;
  record.line = line;
  record.dipDirection = fault.dipDirection;
  record.dip = fault.dip;
  record.hasLineation = fault.hasLineation;
  record.trend = fault.trend;
  record.plunge = fault.plunge;
  record.sense = fault.sense;
  record.hasPlane = options.SurfaceData;
  return record;
}

void AddSiteFault(std::vector<SiteFaults>& sites, std::string_view site, const FaultRecord& fault) {
  if (sites.empty() || sites.back().site != site) sites.push_back({std::string(site), {}});
  sites.back().faults.push_back(fault);
}

void AddLineFault(std::vector<SiteFaults>& sites, const LineResult& line, long sourceLine,
                  const ConversionOptions& options) {
  if (line.outcome != LineOutcome::Converted) return;
  AddSiteFault(sites, line.site, FaultRecordOf(line.fault, sourceLine, options));
}

void SiteCollector::Add(std::vector<SiteFaults>&& block) {
  for (SiteFaults& part : block) {
    const auto [at, added] = index_.try_emplace(part.site, sites_.size());
    if (added) {
      sites_.push_back(std::move(part));
      continue;
    }
    auto& faults = sites_[at->second].faults;
    faults.insert(faults.end(), part.faults.begin(), part.faults.end());
  }
  block.clear();
}

std::vector<SiteFaults> SitesOfLines(std::span<const LineResult> lines,
                                     const ConversionOptions& options,
                                     std::span<const long> sourceLines) {
  std::vector<SiteFaults> block;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const long line = i < sourceLines.size() ? sourceLines[i] : static_cast<long>(i) + 1;
    AddLineFault(block, lines[i], line, options);
  }
  SiteCollector collector;
  collector.Add(std::move(block));
  return std::move(collector.Sites());
}

namespace {

// A line number of the text's start: decimal digits, from 1 on.
std::optional<long> LineNumber(std::string_view& text) {
  long n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || n < 1) return {};
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return n;
}

bool Excluded(const std::vector<LineRange>& sorted, long line) {
  // The last range that begins at or before the line.
  auto after = std::upper_bound(sorted.begin(), sorted.end(), line,
                                [](long l, const LineRange& r) { return l < r.first; });
  if (after == sorted.begin()) return false;
  return line <= std::prev(after)->last;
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

void MarkExcluded(std::vector<SiteFaults>& sites, std::span<const LineRange> ranges) {
  std::vector<LineRange> sorted(ranges.begin(), ranges.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const LineRange& a, const LineRange& b) { return a.first < b.first; });
  // Overlapping ranges merged, so that the last range starting before a line decides.
  std::vector<LineRange> merged;
  for (const LineRange& r : sorted) {
    if (!merged.empty() && r.first <= merged.back().last) {
      merged.back().last = std::max(merged.back().last, r.last);
    } else {
      merged.push_back(r);
    }
  }
  for (SiteFaults& site : sites) {
    for (FaultRecord& fault : site.faults) {
      if (Excluded(merged, fault.line)) fault.excluded = true;
    }
  }
}

}  // namespace orvane::analysis
