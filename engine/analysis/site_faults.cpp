#include "analysis/site_faults.h"

#include <utility>

namespace orvane::analysis {

FaultRecord FaultRecordOf(const FaultNumbers& fault, long line, bool hasPlane) {
  FaultRecord record;
  record.line = line;
  record.dipDirection = fault.dipDirection;
  record.dip = fault.dip;
  record.hasLineation = fault.hasLineation;
  record.trend = fault.trend;
  record.plunge = fault.plunge;
  record.sense = fault.sense;
  record.hasPlane = hasPlane;
  return record;
}

void AddSiteFault(std::vector<SiteFaults>& sites, std::string_view site, const FaultRecord& fault) {
  if (sites.empty() || sites.back().site != site) sites.push_back({std::string(site), {}});
  sites.back().faults.push_back(fault);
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

}  // namespace orvane::analysis
