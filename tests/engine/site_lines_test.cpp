// Sites and site bedding in a field book: which lines are site and bedding lines, the
// site every line of a run belongs to, and the bedding a line without its own is
// untilted about.
#include "site_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_run.h"

namespace orvane {
namespace {

TEST(SiteLines, WhichLinesAreSiteAndBeddingLines) {
  const struct {
    const char* line;
    SiteLineKind kind;
    const char* text;
  } rows[] = {
      {"# site North quarry", SiteLineKind::Site, "North quarry"},
      {"#site 3", SiteLineKind::Site, "3"},
      {"# SITE: 3", SiteLineKind::Site, "3"},
      {"  # Site:Ridge  ", SiteLineKind::Site, "Ridge"},
      {"#\tsite\tA # b", SiteLineKind::Site, "A # b"},
      {"# bedding N10E30E", SiteLineKind::Bedding, "N10E30E"},
      {"# Bedding: 90/30", SiteLineKind::Bedding, "90/30"},
      {"# BEDDING x", SiteLineKind::Bedding, "x"},  // read where a line needs it
      // A bedding is one field: SG2PS bedding rows' comments are no bedding lines.
      {"# bedding 120 30", SiteLineKind::None, ""},
      {"# BEDDING: 3 BEDDING 90 10", SiteLineKind::None, ""},
      {"# bedding 90/30,", SiteLineKind::None, ""},
      // Not site lines: another word, no name, data before the comment.
      {"# sites 3", SiteLineKind::None, ""},
      {"# site", SiteLineKind::None, ""},
      {"# site:  ", SiteLineKind::None, ""},
      {"# beddings 90/30", SiteLineKind::None, ""},
      {"# the site 3", SiteLineKind::None, ""},
      {"120 30 45 20 N # site 3", SiteLineKind::None, ""},
      {"site 3", SiteLineKind::None, ""},
      {"", SiteLineKind::None, ""},
      {"#", SiteLineKind::None, ""},
  };
  for (const auto& row : rows) {
    const SiteLine got = ReadSiteLine(row.line);
    EXPECT_EQ(got.kind, row.kind) << row.line;
    EXPECT_EQ(got.text, row.text) << row.line;
  }
}

ConversionOptions Untilting(const char* percentage) {
  ConversionOptions o;
  o.UntiltingText = percentage;
  return o;
}

struct Ran {
  std::vector<std::string> lines;
  std::vector<std::string> sites;
  std::vector<std::string> messages;
};

Ran RunBook(const std::vector<std::string>& book, const ConversionOptions& options = {},
            const char* firstSite = nullptr) {
  Ran ran;
  BatchRun run(options, nullptr);
  if (firstSite) run.StartSite(firstSite);
  std::string out;
  for (const std::string& line : book) {
    const LineResult result = run.ConvertInputLine(line, out);
    ran.lines.push_back(out);
    ran.sites.emplace_back(result.site);
    ran.messages.emplace_back(result.message);
  }
  return ran;
}

TEST(SiteLines, EveryLineCarriesItsSite) {
  const Ran ran = RunBook({"120 30 45 20 N", "# site North quarry", "", "200 60 250 40 D",
                           "1 2 3 4 X", "# Site: B", "# comment", "200 60 250 40 D",
                           "# site North quarry", "120 30 45 20 N"});
  const std::vector<std::string> sites = {
      "typed input", "North quarry", "North quarry", "North quarry", "North quarry", "B", "B",
      "B",           "North quarry", "North quarry"};
  EXPECT_EQ(ran.sites, sites);
  // A file's lines above any site line are in the file's site.
  EXPECT_EQ(RunBook({"120 30 45 20 N"}, {}, "ridge").sites[0], "ridge");
}

TEST(SiteLines, SiteAndBeddingLinesChangeNoOutputLine) {
  const std::vector<std::string> without = {"120 30 45 20 N", "200 60 250 40 D",
                                            "300 50 10 20 R 90/30", "1 2 3 4 X"};
  const std::vector<std::string> with = {"# site A",        "120 30 45 20 N",       "#Site: B",
                                         "# bedding 90/30", "200 60 250 40 D",      "# site C",
                                         "# bedding x",     "300 50 10 20 R 90/30", "1 2 3 4 X"};
  const Ran plain = RunBook(without);
  const Ran sited = RunBook(with);
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < with.size(); ++i) {
    if (ReadSiteLine(with[i]).kind == SiteLineKind::None) {
      kept.push_back(sited.lines[i]);
    } else {
      EXPECT_EQ(sited.lines[i], with[i]);  // copied as comments are
    }
  }
  EXPECT_EQ(kept, plain.lines);
}

TEST(SiteLines, BeddingLineUntiltsTheLinesBelowWithoutTheirOwn) {
  const ConversionOptions full = Untilting("100");
  // The line with its own bedding field, as a known answer.
  const std::string own = RunBook({"90 60 90 60 N 90/30"}, full).lines[0];
  ASSERT_EQ(own, "  90 30  90 30 N ");
  const std::string quadrant = RunBook({"90 60 90 60 N N0E30S"}, full).lines[0];
  const Ran ran = RunBook({"# bedding 90/30", "90 60 90 60 N", "90 60 90 60 N 270/0",
                           "# bedding N0E30S", "90 60 90 60 N", "# site next", "90 60 90 60 N",
                           "# bedding 90/300", "90 60 90 60 N", "90 60 90 60 N 90/30"},
                          full);
  EXPECT_EQ(ran.lines[1], own);
  // A bedding field of the line's own wins: horizontal bedding leaves it as it is.
  EXPECT_EQ(ran.lines[2], RunBook({"90 60 90 60 N"}).lines[0]);
  EXPECT_EQ(ran.lines[4], quadrant);
  // A new site starts without bedding.
  EXPECT_EQ(ran.messages[6], "error in bedding dip data");
  EXPECT_EQ(ran.lines[6], "# error in bedding dip data [90 60 90 60 N]");
  // A site bedding that cannot be read is named.
  EXPECT_EQ(ran.lines[8], "# error in site bedding \"90/300\" [90 60 90 60 N]");
  EXPECT_EQ(ran.lines[9], own);
  // Without untilting, the bedding is not read.
  const Ran flat = RunBook({"# bedding 90/300", "90 60 90 60 N"});
  EXPECT_EQ(flat.lines[1], RunBook({"90 60 90 60 N"}).lines[0]);
}

TEST(SiteLines, BlockStartsInTheSiteAndBeddingInForce) {
  BatchRun run(Untilting("100"), nullptr);
  run.StartSite("North quarry", "90/30");
  std::string out;
  const LineResult result = run.ConvertInputLine("90 60 90 60 N", out);
  EXPECT_EQ(result.site, "North quarry");
  EXPECT_EQ(out, "  90 30  90 30 N ");
}

// The window's run: the pane's first site, sites its translated lines bring, site lines.
class SitedInput : public InputPane {
 public:
  SitedInput(std::vector<std::string> lines, std::vector<std::string> sourceSites)
      : lines_(std::move(lines)), sourceSites_(std::move(sourceSites)), sites(lines_.size()) {}
  int LineCount() const override { return static_cast<int>(lines_.size()); }
  std::string LineAt(int i) const override { return lines_[static_cast<std::size_t>(i)]; }
  void MarkLineAsError(int) override {}
  void MarkLineAsNormal(int) override {}
  std::string FirstSite() const override { return "ridge"; }
  std::string SourceSiteAt(int i) const override {
    const auto k = static_cast<std::size_t>(i);
    return k < sourceSites_.size() ? sourceSites_[k] : std::string();
  }
  void SetLineSite(int i, std::string_view site) override {
    sites[static_cast<std::size_t>(i)] = site;
  }

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> sourceSites_;

 public:
  std::vector<std::string> sites;
};

class NoOutput : public OutputPane {
 public:
  void Clear() override {}
  void AppendLine(std::string_view) override {}
  std::string LineAt(int) const override { return {}; }
  void ReplaceLine(int, std::string_view) override {}
  int LineCount() const override { return 0; }
};

TEST(SiteLines, RunOverPanesTellsEachLineItsSite) {
  SitedInput input({"# header", "120 30 45 20 N", "120 30 45 20 N", "# site typed", "1 2 3 4 X",
                    "120 30 45 20 N"},
                   {"", "A", "A", "", "", "B"});
  NoOutput output;
  ConvertAllLines({}, input, output, nullptr, nullptr);
  EXPECT_EQ(input.sites, (std::vector<std::string>{"ridge", "A", "A", "typed", "typed", "B"}));
}

}  // namespace
}  // namespace orvane
