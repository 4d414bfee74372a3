#include "analysis_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::cli {
namespace {

using analysis::FaultRecord;

FaultRecord Fault(long line) {
  // Normal faults dipping east and west, with their slip straight down the dip.
  const double x = static_cast<double>(line);
  const double dd = line % 2 == 0 ? 90 + 7 * x : 270 + 5 * x;
  return {line, dd, 55.0 + static_cast<double>(line % 7),
          true, dd, 55.0 + static_cast<double>(line % 7),
          'N'};
}

TEST(ParseLineRanges, NumbersAndRanges) {
  const struct {
    const char* text;
    std::vector<std::pair<long, long>> ranges;
  } cases[] = {
      {"12", {{12, 12}}},
      {"12,15-18", {{12, 12}, {15, 18}}},
      {"7-7,1", {{7, 7}, {1, 1}}},
      {"3,3", {{3, 3}, {3, 3}}},
      {"9223372036854775807", {{9223372036854775807, 9223372036854775807}}},
  };
  for (const auto& c : cases) {
    const auto ranges = ParseLineRanges(c.text);
    ASSERT_TRUE(ranges) << c.text;
    std::vector<std::pair<long, long>> got;
    for (const LineRange& r : *ranges) got.emplace_back(r.first, r.last);
    EXPECT_EQ(got, c.ranges) << c.text;
  }
  for (const char* bad : {"", "0", "-1", "+1", "1,", ",1", "1,,2", "5-3", "1-", "-", "1 ", " 1",
                          "1-2-3", "1.5", "x", "9223372036854775808"})
    EXPECT_FALSE(ParseLineRanges(bad)) << bad;
}

TEST(AnalysisOfSites, ExcludedLinesFromOverlappingRangesInAnyOrder) {
  std::vector<SiteFaults> sites(1);
  sites[0].site = "quarry";
  for (long line = 1; line <= 12; ++line) sites[0].faults.push_back(Fault(line));
  AnalysisSettings settings;
  settings.form = analysis::ReportForm::Json;
  settings.options.bootstrap = 0;
  settings.options.gridSize = 100;
  settings.exclude = {{8, 9}, {2, 6}, {4, 5}, {12, 12}, {30, 40}};
  const std::string json = AnalysisOfSites(sites, settings);
  std::string leftOut;
  for (long line : {2, 3, 4, 5, 6, 8, 9, 12})
    leftOut += (leftOut.empty() ? "" : ",") + std::string("{\"line\":") + std::to_string(line) +
               ",\"reason\":\"excluded\"}";
  EXPECT_NE(json.find("\"site\":\"quarry\",\"faults\":4,\"left_out\":[" + leftOut + "],"),
            std::string::npos)
      << json;
  for (long line : {1, 7, 10, 11})
    EXPECT_NE(json.find("{\"line\":" + std::to_string(line) + ",\"P\":"), std::string::npos)
        << line;
}

TEST(SiteCollector, SitesOnceInTheOrderOfTheirFirstFaults) {
  // Three blocks: quarry and road cut take turns, a site's faults stay in input order.
  std::vector<std::vector<SiteFaults>> blocks(3);
  AddSiteFault(blocks[0], "quarry", Fault(1));
  AddSiteFault(blocks[0], "quarry", Fault(2));
  AddSiteFault(blocks[0], "road cut", Fault(3));
  AddSiteFault(blocks[1], "road cut", Fault(4));
  AddSiteFault(blocks[1], "quarry", Fault(5));
  AddSiteFault(blocks[2], "hill", Fault(6));
  AddSiteFault(blocks[2], "quarry", Fault(7));
  ASSERT_EQ(blocks[0].size(), 2u);  // a stretch of one site is one entry
  SiteCollector collector;
  for (auto& block : blocks) collector.Add(std::move(block));
  const auto& sites = collector.Sites();
  ASSERT_EQ(sites.size(), 3u);
  const struct {
    const char* name;
    std::vector<long> lines;
  } expected[] = {{"quarry", {1, 2, 5, 7}}, {"road cut", {3, 4}}, {"hill", {6}}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sites[i].site, expected[i].name);
    std::vector<long> lines;
    for (const FaultRecord& f : sites[i].faults) lines.push_back(f.line);
    EXPECT_EQ(lines, expected[i].lines) << expected[i].name;
  }
}

}  // namespace
}  // namespace orvane::cli
