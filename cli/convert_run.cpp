#include "convert_run.h"

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <unordered_map>
#include <utility>

#include "fault_file.h"
#include "file_error.h"
#include "line_reader.h"
#include "parallel_run.h"
#include "site_lines.h"
#include "work_queue.h"
#include "writers.h"

namespace orvane::cli {

namespace {

// Blocks small enough that a few in flight cost little memory, large enough that
// handing them over costs little time.
constexpr std::size_t kBlockLines = 2048;
constexpr std::size_t kBlockBytes = 1 << 18;

// Diagnostics go on even when they cannot be written: the run's outcome does not
// depend on its messages.
void Tell(ByteSink& diagnostics, std::string_view text) {
  try {
    diagnostics.Write(text);
    diagnostics.Flush();
  } catch (const FileError&) {
  }
}

// The site in force as the input is read, followed as a block's run follows it: the
// site of a translated line where its source enters another, then the site and
// bedding lines.
struct SiteInForce {
  std::string name;
  std::string bedding;
  std::uint32_t sourceSite = 0;  // of the last translated line
};

// Fills a block with the next lines of the input, with their source lines from
// `settings.sourceLines` when there are any, and with the sites its run starts in or
// enters; false when there were no lines.
bool ReadBlock(LineReader& reader, const RunSettings& settings, SiteInForce& site,
               long firstLineNumber, LineBlock& block, bool& more) {
  block.firstLineNumber = firstLineNumber;
  std::deque<long>* const sourceLines = settings.sourceLines;
  std::deque<std::uint32_t>* const lineSites = settings.lineSites;
  block.siteStarts.push_back({0, site.name, site.bedding});
  block.input.reserve(kBlockBytes);  // grown once, not by doubling
  block.inputEnds.reserve(kBlockLines);
  InputLine line;
  while (block.LineCount() < kBlockLines && block.input.size() < kBlockBytes &&
         (more = reader.Next(line))) {
    const std::size_t index = block.LineCount();
    if (line.overlong) block.overlong.push_back(index);
    block.input.append(line.text);
    block.inputEnds.push_back(block.input.size());
    if (sourceLines) {
      const long own = firstLineNumber + static_cast<long>(block.LineCount()) - 1;
      block.sourceLines.push_back(sourceLines->empty() ? own : sourceLines->front());
      if (!sourceLines->empty()) sourceLines->pop_front();
    }
    if (lineSites && !lineSites->empty()) {
      const std::uint32_t sourceSite = lineSites->front();
      lineSites->pop_front();
      if (sourceSite != site.sourceSite) {
        site.sourceSite = sourceSite;
        site.name = sourceSite == 0 ? settings.site : (*settings.siteNames)[sourceSite];
        site.bedding.clear();
        if (index == 0) block.siteStarts.clear();
        block.siteStarts.push_back({index, site.name, site.bedding});
      }
    }
    // The run notes site and bedding lines itself; an overlong line is none.
    if (!line.overlong && MayBeSiteLine(line.text)) {
      const SiteLine siteLine = ReadSiteLine(line.text);
      if (siteLine.kind == SiteLineKind::Site) {
        site.name.assign(siteLine.text);
        site.bedding.clear();
      } else if (siteLine.kind == SiteLineKind::Bedding) {
        site.bedding.assign(siteLine.text);
      }
    }
  }
  return block.LineCount() > 0;
}

}  // namespace

RunResult ConvertRun(const RunSettings& settings, ByteSource& input, ByteSink& output,
                     ByteSink& diagnostics) {
  const RunOutput one{&output, settings.faultDataFile ? &FaultDataFileWriter() : nullptr};
  return ConvertRun(settings, input, std::span(&one, 1), diagnostics);
}

RunResult ConvertRun(const RunSettings& settings, ByteSource& input,
                     std::span<const RunOutput> outputs, ByteSink& diagnostics) {
  BlockSettings block;
  block.options = settings.options;
  block.inputName = settings.inputName;
  block.formats.clear();
  for (const RunOutput& output : outputs) block.formats.push_back(output.format);
  block.writeOptions.run = settings.options;
  block.writeOptions.location = settings.location;
  block.collectNet = settings.collectNet;
  block.lineLimit = settings.lineLimit;
  block.collectFaults = settings.collectFaults;
  block.site = settings.site;
  block.keepSites = settings.keepSites;
  block.countSites = settings.countSites;
  SiteInForce site{settings.site, {}};
  std::unordered_map<std::string, std::size_t> siteIndex;  // into result.siteCounts

  RunResult result;
  SiteCollector sites;
  LineReader reader(input, settings.lineLimit);
  // A worker per core; this thread reads ahead and writes finished blocks in input
  // order, and a few queued blocks keep the workers busy meanwhile.
  const unsigned threads = std::max(settings.threads, 1u);
  const std::size_t window = threads + 2;
  WorkQueue<LineBlock> workers(threads);
  std::deque<std::future<LineBlock>> inFlight;
  bool more = true;
  bool stopped = false;
  try {
    for (const RunOutput& output : outputs) {
      if (output.format == nullptr) continue;
      std::string header;
      output.format->AppendHeader(block.writeOptions, header);
      if (!header.empty()) output.sink->Write(header);
    }
    while (!stopped && (more || !inFlight.empty())) {
      if (more && inFlight.size() < window) {
        auto next = std::make_shared<LineBlock>();
        if (ReadBlock(reader, settings, site, result.lines + 1, *next, more)) {
          result.lines += static_cast<long>(next->LineCount());
          inFlight.push_back(workers.Submit([&block, next] {
            ConvertBlock(block, *next);
            return std::move(*next);
          }));
        }
        continue;
      }
      LineBlock done = inFlight.front().get();
      inFlight.pop_front();
      for (std::size_t k = 0; k < outputs.size(); ++k) outputs[k].sink->Write(done.written[k]);
      if (!done.diagnostics.empty()) Tell(diagnostics, done.diagnostics);
      if (done.errorLines > 0) result.status = kExitLineErrors;
      auto& net = result.net;
      net.faults.insert(net.faults.end(), done.faults.begin(), done.faults.end());
      net.leftOut += done.leftOut;
      sites.Add(std::move(done.sites));
      for (const auto& [name, faults] : done.siteCounts) {
        const auto [at, added] = siteIndex.try_emplace(name, result.siteCounts.size());
        if (added) result.siteCounts.push_back({name, 0});
        result.siteCounts[at->second].faults += faults;
      }
      stopped = done.stopped;
    }
    for (const RunOutput& output : outputs) output.sink->Flush();
  } catch (const FileError& e) {
    Tell(diagnostics, std::string("orvane-convert: ") + e.what() + "\n");
    return {kExitFailed, result.lines, {}, {}, {}};
  } catch (const FormatError& e) {
    Tell(diagnostics, std::string("orvane-convert: ") + e.what() + "\n");
    return {kExitFailed, result.lines, {}, {}, {}};
  }
  if (stopped) result.status = kExitFailed;
  result.sites = std::move(sites.Sites());
  return result;
}

}  // namespace orvane::cli
