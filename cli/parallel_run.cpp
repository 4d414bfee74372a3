#include "parallel_run.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "conversion_run.h"
#include "site_lines.h"
#include "writers.h"

namespace orvane::cli {

std::string_view LineBlock::InputLine(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : inputEnds[i - 1];
  return std::string_view(input).substr(begin, inputEnds[i] - begin);
}

namespace {

// The line of the source file that input line `lineNumber` of `block` comes from.
long SourceLine(const LineBlock& block, long lineNumber) {
  const auto i = static_cast<std::size_t>(lineNumber - block.firstLineNumber);
  return i < block.sourceLines.size() ? block.sourceLines[i] : lineNumber;
}

// "NAME:LINE: MESSAGE", and " (site SITE)" for a line of a site other than the
// input's own, whose name the line number alone does not tell.
void Diagnose(const BlockSettings& settings, const LineBlock& block, long lineNumber,
              std::string_view message, std::string& out, std::string_view site = {}) {
  lineNumber = SourceLine(block, lineNumber);
  char number[24];
  const auto end = std::to_chars(number, number + sizeof number, lineNumber).ptr;
  out.append(settings.inputName);
  out.push_back(':');
  out.append(number, end);
  out.append(": ");
  out.append(message);
  if (!site.empty() && site != settings.site) {
    out.append(" (site ");
    out.append(site);
    out.push_back(')');
  }
  out.push_back('\n');
}

// Counts a line for --sites: a converted fault, and the site of an error line or of a
// site line with none so far.
void CountSite(LineBlock& block, const LineResult& result, std::string_view inputLine) {
  if (result.outcome == LineOutcome::Copied &&
      (!MayBeSiteLine(inputLine) || ReadSiteLine(inputLine).kind != SiteLineKind::Site)) {
    return;
  }
  auto& counts = block.siteCounts;
  auto at = counts.empty() || counts.back().first != result.site
                ? std::find_if(counts.begin(), counts.end(),
                               [&](const auto& count) { return count.first == result.site; })
                : counts.end() - 1;
  if (at == counts.end()) at = counts.emplace(counts.end(), std::string(result.site), 0);
  if (result.outcome == LineOutcome::Converted) ++at->second;
}

}  // namespace

void ConvertBlock(const BlockSettings& settings, LineBlock& block) {
  long lineNumber = block.firstLineNumber;  // of the line being converted
  RunSetup setup;
  setup.options = settings.options;
  auto siteStart = block.siteStarts.begin();
  if (siteStart != block.siteStarts.end() && siteStart->index == 0) {
    setup.firstSite = siteStart->name;
    setup.firstBedding = siteStart->bedding;
    ++siteStart;
  }
  setup.lineLimit = settings.lineLimit;
  setup.keepSites = settings.keepSites;
  setup.collectFaults = settings.collectFaults;
  ConversionRun run(setup, [&](const std::string& text) {
    Diagnose(settings, block, lineNumber, text, block.diagnostics);
  });
  const auto& formats = settings.formats;
  block.written.assign(formats.size(), std::string());
  // One output of the lines as they are takes each line where it is made; several
  // outputs or a format take it from `made`.
  const bool inPlace = formats.size() == 1 && formats[0] == nullptr;
  std::string made;
  std::string& target = inPlace ? block.written[0] : made;
  for (std::string& written : block.written) {
    written.reserve(block.input.size() + block.input.size() / 2);
  }
  auto overlong = block.overlong.begin();
  std::string warning;  // reused from line to line
  const auto sink = [&](const LineResult& result, const RunLine& line, std::size_t i) {
    if (settings.countSites) CountSite(block, result, block.InputLine(i));
    if (result.outcome == LineOutcome::Error) {
      Diagnose(settings, block, lineNumber, result.message, block.diagnostics, result.site);
      ++block.errorLines;
    } else if (result.misfit) {
      warning.assign("warning: ");
      AppendMisfitText(warning, *result.misfit);
      Diagnose(settings, block, lineNumber, warning, block.diagnostics, result.site);
    }
    if (settings.collectNet) {
      if (const auto fault = NetFaultOf(result, settings.options.OneDecimal)) {
        block.faults.push_back(*fault);
      } else {
        ++block.leftOut;
      }
    }
    if (inPlace) {
      target += '\n';
      return;
    }
    for (std::size_t k = 0; k < formats.size(); ++k) {
      std::string& out = block.written[k];
      if (formats[k] == nullptr) {
        out += result.text;
        out += '\n';
      } else {
        formats[k]->AppendLine(result, line.sourceLine, settings.writeOptions, out);
      }
    }
    made.clear();
  };
  for (std::size_t i = 0; i < block.LineCount(); ++i, ++lineNumber) {
    for (; siteStart != block.siteStarts.end() && siteStart->index == i; ++siteStart) {
      run.StartSite(siteStart->name, siteStart->bedding);
    }
    RunLine line{block.InputLine(i), SourceLine(block, lineNumber), {}, false};
    if (overlong != block.overlong.end() && *overlong == i) {
      ++overlong;
      line.overlong = true;
    }
    if (!run.Convert(line, target, sink)) break;
  }
  block.sites = std::move(run.Sites());
  if (const auto& stop = run.Stopped()) {
    if (!stop->alreadyShown)
      Diagnose(settings, block, lineNumber, stop->message, block.diagnostics);
    block.stopped = true;
  }
}

}  // namespace orvane::cli
