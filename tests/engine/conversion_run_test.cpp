// The run the three front ends share: what it hands on, where it enters sites, what it
// leaves out, counts and keeps, and how it stops.
#include "conversion_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// What a sink saw of each line: "index source-line outcome site text".
struct Seen {
  std::vector<std::string> lines;
  void operator()(const LineResult& record, const RunLine& line, std::size_t index) {
    const char outcome = record.outcome == LineOutcome::Converted ? 'C'
                         : record.outcome == LineOutcome::Error   ? 'E'
                                                                  : '-';
    lines.push_back(std::to_string(index) + ' ' + std::to_string(line.sourceLine) + ' ' + outcome +
                    ' ' + std::string(record.site) + ' ' + std::string(record.text));
  }
};

RunSetup BookSetup() {
  RunSetup setup;
  setup.options.ProjectionToSurface = false;
  setup.firstSite = "book";
  return setup;
}

// Runs `lines` (source line i + 10, no source sites) and returns what the sink saw.
std::vector<std::string> RunOver(ConversionRun& run, const std::vector<std::string>& lines) {
  Seen seen;
  std::string out;
  run.Run(
      lines.size(),
      [&](std::size_t i) {
        return RunLine{lines[i], static_cast<long>(i) + 10, {}, false};
      },
      out,
      [&](const LineResult& record, const RunLine& line, std::size_t index) {
        seen(record, line, index);
        out.clear();
      });
  return seen.lines;
}

TEST(ConversionRun, HandsOnEveryLineAndCountsIt) {
  ConversionRun run(BookSetup(), nullptr);
  const std::vector<std::string> seen =
      RunOver(run, {"120/40 130/35 N", "", "no fault", "# site North", "100/20 200/80 N"});
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "0 10 C book  120 40 130 35 N ",
                      "1 11 - book ",
                      "2 12 E book # error in surface data [no fault]",
                      "3 13 - North # site North",
                      "4 14 C North  100 20 200 80 N ",
                  }))
      << "a site line belongs to the site it starts";
  const RunCounts& counts = run.Counts();
  EXPECT_EQ(counts.converted, 2);
  EXPECT_EQ(counts.unreadable, 1);
  EXPECT_EQ(counts.copied, 2);
  EXPECT_EQ(counts.misfits, 1) << "200/80 lies far off the plane 100/20";
  EXPECT_FALSE(run.Stopped());
}

TEST(ConversionRun, EntersASourceSiteWhereItChanges) {
  // A translated line enters its source's site where that differs from the last one
  // given; a line without one stays where the run is, site lines included.
  struct Line {
    std::string text;
    std::string sourceSite;
  };
  const std::vector<Line> lines = {
      {"120/40 130/35 N", ""},  {"120/40 130/35 N", "A"}, {"# site Inner", "A"},
      {"120/40 130/35 N", "A"}, {"120/40 130/35 N", ""},  {"120/40 130/35 N", "B"},
      {"120/40 130/35 N", "A"},
  };
  ConversionRun run(BookSetup(), nullptr);
  std::vector<std::string> sites;
  std::string out;
  run.Run(
      lines.size(),
      [&](std::size_t i) {
        return RunLine{lines[i].text, 1, lines[i].sourceSite, false};
      },
      out,
      [&](const LineResult& record, const RunLine&, std::size_t) {
        sites.emplace_back(record.site);
        out.clear();
      });
  EXPECT_EQ(sites, (std::vector<std::string>{"book", "A", "Inner", "Inner", "Inner", "B", "A"}));
}

TEST(ConversionRun, OverlongLineIsAnErrorLineOfItsSite) {
  ConversionRun run(BookSetup(), nullptr);
  std::string out = "kept ";
  std::string message;
  run.Convert({"120/40", 7, {}, true}, out,
              [&](const LineResult& record, const RunLine&, std::size_t) {
                message = record.message;
                EXPECT_EQ(record.site, "book");
              });
  EXPECT_EQ(out, "kept # line longer than 0 bytes [120/40]") << "appended to what `out` held";
  EXPECT_EQ(message, "line longer than 0 bytes");
  EXPECT_EQ(run.Counts().unreadable, 1);
}

TEST(ConversionRun, LeavesOutTheLinesOfOtherSitesEntirely) {
  RunSetup setup = BookSetup();
  setup.keepSites = {"North"};
  setup.collectFaults = true;
  ConversionRun run(setup, nullptr);
  const std::vector<std::string> seen = RunOver(
      run, {"120/40 130/35 N", "bad", "# site North", "200/50 210/45 D", "# site South", "bad"});
  EXPECT_EQ(seen, (std::vector<std::string>{"2 12 - North # site North",
                                            "3 13 C North  200 50 210 45 D "}))
      << "indexes are those of the lines given";
  EXPECT_EQ(run.Counts().converted, 1);
  EXPECT_EQ(run.Counts().unreadable, 0);
  EXPECT_EQ(run.Counts().copied, 1);
  ASSERT_EQ(run.Sites().size(), 1U);
  EXPECT_EQ(run.Sites()[0].site, "North");
  ASSERT_EQ(run.Sites()[0].faults.size(), 1U);
  EXPECT_EQ(run.Sites()[0].faults[0].line, 13) << "the source line the front gave";
}

TEST(ConversionRun, StopSaysWhereAndWhyAndTheLinesBeforeItStay) {
  struct Case {
    const char* declination;
    const char* untilting;
    std::string message;
    bool shown;  // told through NotifyUser, not again
  };
  for (const Case& c : {
           Case{"abc", "0", "Declination \"abc\" is not a number", false},
           Case{"0", "x", "input [0-100]", true},
       }) {
    RunSetup setup = BookSetup();
    setup.options.DeclinationText = c.declination;
    setup.options.UntiltingText = c.untilting;
    std::vector<std::string> told;
    ConversionRun run(setup, [&](const std::string& text) { told.push_back(text); });
    std::string out;
    std::vector<std::string> texts;
    const std::vector<std::string> lines = {"# notes", "bad", "120/40 130/35 N 90/30",
                                            "200/50 210/45 D"};
    const bool through = run.Run(
        lines.size(),
        [&](std::size_t i) {
          return RunLine{lines[i], static_cast<long>(i) + 1, {}, false};
        },
        out,
        [&](const LineResult& record, const RunLine&, std::size_t) {
          texts.emplace_back(record.text);
          out.clear();
        });
    EXPECT_FALSE(through);
    EXPECT_EQ(texts, (std::vector<std::string>{"# notes", "# error in surface data [bad]"}));
    EXPECT_EQ(out, "") << "the line that stopped the run has no output";
    ASSERT_TRUE(run.Stopped());
    EXPECT_EQ(run.Stopped()->index, 2U);
    EXPECT_EQ(run.Stopped()->sourceLine, 3);
    EXPECT_EQ(run.Stopped()->message, c.message);
    EXPECT_EQ(run.Stopped()->alreadyShown, c.shown);
    EXPECT_EQ(told.size(), c.shown ? 1U : 0U);
    EXPECT_EQ(run.Counts().copied + run.Counts().unreadable + run.Counts().converted, 2);
    EXPECT_FALSE(run.Convert({"120/40 130/35 N", 5, {}, false}, out, [](auto&&...) { FAIL(); }))
        << "a stopped run takes no more lines";
  }
}

}  // namespace
}  // namespace orvane
