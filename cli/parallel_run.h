// Blocks of input lines converted on worker threads: each block carries everything
// its part of the run writes, so that the blocks, written in input order, give the
// bytes and the diagnostics of a run on one thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis_export.h"
#include "conversion_options.h"
#include "format_writer.h"
#include "stereonet.h"

namespace orvane::cli {

// Settings every block of a run shares.
struct BlockSettings {
  ConversionOptions options;
  std::string inputName = "-";  // names the input in diagnostics
  // The format of each output; nullptr for the output lines as they are, each
  // followed by LF.
  std::vector<const FormatWriter*> formats{nullptr};
  WriteOptions writeOptions;  // what the formats are told
  bool collectNet = false;    // collect the faults of the converted lines for the net
  std::size_t lineLimit = 0;  // the limit that cut the lines marked overlong
  // Keep each converted line's numbers for the analysis, under the line's site.
  bool collectFaults = false;
  std::string site;  // the input's own site: diagnostics name every other
  // The sites whose lines are written, diagnosed and drawn; empty for all.
  std::vector<std::string> keepSites;
  bool countSites = false;  // fill LineBlock::siteCounts
};

// Where a block's run enters a site: before line `index` of the block, the site
// `name` with its bedding as written (empty for none).
struct SiteStart {
  std::size_t index = 0;
  std::string name;
  std::string bedding;
};

// Consecutive input lines and, once converted, what the run writes for them.
struct LineBlock {
  long firstLineNumber = 1;  // 1-based number of the first line
  std::string input;         // the lines' bytes, back to back
  std::vector<std::size_t> inputEnds;
  std::vector<std::size_t> overlong;  // indexes of lines cut at the line limit, ascending
  // For input translated from another format: the source line of each line, which
  // diagnostics and the formats' line numbers give instead of the line's own. Empty
  // otherwise.
  std::vector<long> sourceLines;
  // The site and bedding in force at the first line (a block's run starts afresh), and
  // for translated input each line where its source enters another site; ascending.
  std::vector<SiteStart> siteStarts;

  // For each output, what its format writes for the lines, up to a stop.
  std::vector<std::string> written;
  // "NAME:LINE: MESSAGE\n" for every error line, message shown and stop, and
  // "NAME:LINE: warning: MESSAGE\n" for every lineation off its plane, in order.
  std::string diagnostics;
  long errorLines = 0;
  bool stopped = false;  // a setting of the run could not be read: nothing after it
  // The faults of the converted lines, and how many lines of the block are not among
  // them (blank, comment and error lines).
  std::vector<NetFault> faults;
  long leftOut = 0;
  // With collectFaults, the numbers of the converted lines, by site, with their source
  // lines.
  std::vector<SiteFaults> sites;
  // With countSites: the sites of the block's lines in the order of their first lines
  // (those holding a data line or named by a site line), with their converted faults.
  std::vector<std::pair<std::string, long>> siteCounts;

  std::size_t LineCount() const { return inputEnds.size(); }
  std::string_view InputLine(std::size_t i) const;
};

// Converts one block with a run of its own. Blocks are independent: a run's two
// settings texts are read afresh for each, with the same outcome every time.
void ConvertBlock(const BlockSettings& settings, LineBlock& block);

}  // namespace orvane::cli
