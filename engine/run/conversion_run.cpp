/*
 * Feeds a run's lines one at a time through a BatchRun, appending each line's output to the
 * caller's string and keeping its record in the run. Next enters a line's source site when it
 * changes and converts the line. It then drops the output again if the run stopped or the line's
 * site is not kept, and otherwise counts the outcome and, if asked, files the fault for the
 * analysis. After a RunStopped is caught, every later call returns nullptr at once.
 */
#include "conversion_run.h"

#include <utility>

#include "run_stopped.h"

namespace orvane {

ConversionRun::ConversionRun(const RunSetup& setup, NotifyUser notify)
    : options_(setup.options),
      batch_(setup.options, std::move(notify)),
      lineLimit_(setup.lineLimit),
      keepSites_(setup.keepSites),
      collectFaults_(setup.collectFaults) {
  // Lines that come before any site line belong to this first site.
  batch_.StartSite(setup.firstSite, setup.firstBedding);
}

void ConversionRun::StartSite(std::string_view name, std::string_view bedding) {
  batch_.StartSite(name, bedding);
}

const LineResult* ConversionRun::Next(const RunLine& line, std::string& out) {
  if (stop_) return nullptr;
  // The index is used up even by a line that is later left out or that stops the run, so it stays
  // equal to the index Convert passes to the sink.
  const std::size_t index = next_++;
  const std::size_t start = out.size();
  // A translated line enters its source's site where that changes.
  if (!line.sourceSite.empty() && line.sourceSite != sourceSite_) {
    sourceSite_.assign(line.sourceSite);
    batch_.StartSite(sourceSite_);
  }
  try {
    if (line.overlong) {
      record_ = batch_.AppendOverlongLine(line.text, lineLimit_, out);
    } else {
      batch_.AppendInputLine(line.text, out, record_);
    }
  } catch (const RunStopped& stop) {
    // Truncating to the size before the line removes any partial output, so the line that stops
    // the run leaves `out` as it was.
    out.resize(start);
    stop_ = RunStop{index, line.sourceLine, stop.what(), stop.AlreadyShown()};
    return nullptr;
  }
  if (!Kept(record_.site)) {  // left out of everything
    out.resize(start);
    return nullptr;
  }
  switch (record_.outcome) {
    case LineOutcome::Copied:
    case LineOutcome::Other:  // not given by a run
      ++counts_.copied;
      break;
    case LineOutcome::Converted:
      ++counts_.converted;
      if (record_.misfit) ++counts_.misfits;
      if (collectFaults_) analysis::AddLineFault(sites_, record_, line.sourceLine, options_);
      break;
    case LineOutcome::Error:
      ++counts_.unreadable;
      break;
  }
  return &record_;
}

}  // namespace orvane
