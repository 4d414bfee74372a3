// The output line's grammar: reading the Output page back into records, and the
// numbers that writers and the stereonet take being those the line shows.
#include "output_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "batch_run.h"

namespace orvane {
namespace {

std::string OutcomeName(LineOutcome outcome) {
  switch (outcome) {
    case LineOutcome::Copied:
      return "copied";
    case LineOutcome::Converted:
      return "converted";
    case LineOutcome::Error:
      return "error";
    case LineOutcome::Other:
      return "other";
  }
  return "?";
}

TEST(OutputLine, ReadsWhatTheUserLeftInTheOutputPage) {
  const struct {
    const char* line;
    LineOutcome outcome;
    std::vector<double> numbers;  // of a converted line: 2 or 4
    char sense;
  } rows[] = {
      {"", LineOutcome::Copied, {}, 0},
      {"   ", LineOutcome::Copied, {}, 0},
      {"# site 3", LineOutcome::Copied, {}, 0},
      {"  # note", LineOutcome::Copied, {}, 0},
      {"# error in character data [120 30 45 20 X]", LineOutcome::Error, {}, 0},
      {" 120 30  45 20 N # site 3", LineOutcome::Converted, {120, 30, 45, 20}, 'N'},
      {" 45.4 7.3 ", LineOutcome::Converted, {45.4, 7.3}, 0},
      {" 118 30 R", LineOutcome::Converted, {118, 30}, 'R'},
      {" 1 2 3 4 S #", LineOutcome::Converted, {1, 2, 3, 4}, 'S'},
      // Where the writers and the net once disagreed, one rule: blanks or tabs between
      // finite numbers, which may carry a sign.
      {"120\t30\t45\t20\tN", LineOutcome::Converted, {120, 30, 45, 20}, 'N'},
      {" +45 30", LineOutcome::Converted, {45, 30}, 0},
      {" -5 1e1", LineOutcome::Converted, {-5, 10}, 0},
      {" nan 30", LineOutcome::Other, {}, 0},
      {" 120 30 -nan -nan N", LineOutcome::Other, {}, 0},
      {" inf 30", LineOutcome::Other, {}, 0},
      // Anything else is no converted line.
      {"hello", LineOutcome::Other, {}, 0},
      {" 120 30 45", LineOutcome::Other, {}, 0},
      {" 1 2 3 4 5", LineOutcome::Other, {}, 0},
      {" 120", LineOutcome::Other, {}, 0},
      {" 120 N 30", LineOutcome::Other, {}, 0},
      {" 120 30 N N", LineOutcome::Other, {}, 0},
      {" 120 30 n", LineOutcome::Other, {}, 0},
      {" 120 30 NR", LineOutcome::Other, {}, 0},
      {" 120 30 X # c", LineOutcome::Other, {}, 0},
      {" 120 30,", LineOutcome::Other, {}, 0},
  };
  for (const auto& row : rows) {
    const LineResult r = ParseOutputLine(row.line);
    EXPECT_EQ(OutcomeName(r.outcome), OutcomeName(row.outcome)) << row.line;
    EXPECT_EQ(r.text, row.line);
    EXPECT_FALSE(r.misfit);
    if (row.outcome != LineOutcome::Converted) continue;
    std::vector<double> numbers = {r.fault.dipDirection, r.fault.dip};
    if (r.fault.hasLineation) {
      numbers.push_back(r.fault.trend);
      numbers.push_back(r.fault.plunge);
    }
    EXPECT_EQ(numbers, row.numbers) << row.line;
    EXPECT_EQ(r.fault.sense, row.sense) << row.line;
  }
  EXPECT_EQ(ParseOutputLine("# line longer than 1048576 bytes [x [y]]").message,
            "line longer than 1048576 bytes");
  EXPECT_EQ(ParseOutputLine("# error in surface data [bad line here]").message,
            "error in surface data");
  EXPECT_EQ(OutputLineComment(" 120 30 N #  quarry, north wall  "), "quarry, north wall");
  EXPECT_EQ(OutputLineComment(" 120 30 N #"), "");
  EXPECT_EQ(OutputLineComment(" 120 30 N "), "");
}

// Every record of a run reads back from its own text: the same outcome, and for a
// converted line exactly the numbers WrittenFault gives, which are what every writer
// and the net take. Over many lines and option sets, turned horizontal lineations
// included.
TEST(OutputLine, RecordsOfARunReadBackFromTheirText) {
  std::vector<std::string> book = {
      "# Valle Scura",
      "",
      "289 83 18 0 S",
      "289 83 18 0 D",
      "90 60 60 0.4 D # c",
      "90 60 60 0.04 D",
      "90 60 240 0.4 S",
      "90 60 269.6 0.4 D",
      "90 60 89.6 0.4 S",
      "359.7 89.96 179.5 0.2 S",
      "N28E32S R70N N # strike N28E",
      "35 50 N",
      "bad line here",
  };
  const char senses[] = {'N', 'R', 'D', 'S'};
  std::uint64_t state = 12345;
  const auto next = [&state](int range) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>((state >> 33) % static_cast<std::uint64_t>(range)) / 100;
  };
  for (int i = 0; i < 1500; ++i) {
    const double plunge = i % 3 == 0 ? next(100) : next(9000);
    book.push_back(std::to_string(next(36000)) + " " + std::to_string(next(9000)) + " " +
                   std::to_string(next(36000)) + " " + std::to_string(plunge) + " " +
                   senses[i % 4]);
  }
  int converted = 0, turned = 0;  // turned: written toward the other end
  for (const bool decimal : {false, true}) {
    for (const bool projection : {false, true}) {
      for (const char* declination : {"0", "2.35", "100"}) {
        for (const bool sense : {true, false}) {
          ConversionOptions options;
          options.OneDecimal = decimal;
          options.ProjectionToSurface = projection;
          options.DeclinationText = declination;
          options.SenseData = sense;
          BatchRun run(options, nullptr);
          std::string out;
          for (const std::string& line : book) {
            const LineResult record = run.ConvertInputLine(line, out);
            ASSERT_EQ(record.text, out);
            const LineResult read = ParseOutputLine(out);
            ASSERT_EQ(OutcomeName(read.outcome), OutcomeName(record.outcome)) << out;
            if (record.outcome == LineOutcome::Error) {
              EXPECT_EQ(read.message, record.message);
            }
            if (record.outcome != LineOutcome::Converted) continue;
            ++converted;
            const FaultNumbers written = WrittenFault(record.fault, decimal);
            ASSERT_EQ(read.fault.dipDirection, written.dipDirection) << line << " -> " << out;
            ASSERT_EQ(read.fault.dip, written.dip) << line << " -> " << out;
            ASSERT_EQ(read.fault.hasLineation, written.hasLineation) << out;
            ASSERT_EQ(read.fault.trend, written.trend) << line << " -> " << out;
            ASSERT_EQ(read.fault.plunge, written.plunge) << line << " -> " << out;
            ASSERT_EQ(read.fault.sense, written.sense) << out;
            FaultNumbers asNormal = record.fault;
            asNormal.sense = 'N';
            if (WrittenFault(asNormal, decimal).trend != written.trend) ++turned;
            // Read back and written again, a line keeps its numbers.
            EXPECT_EQ(WrittenFault(read.fault, decimal).trend, written.trend) << out;
            // The same digits as the line, unpadded.
            std::string digits;
            AppendWrittenNumber(digits, written.dipDirection, decimal);
            EXPECT_EQ(out.find(digits), out.find_first_not_of(' ')) << out;
          }
        }
      }
    }
  }
  EXPECT_GT(converted, 20000);
  EXPECT_GT(turned, 10);
}

TEST(OutputLine, KeptRecordsOwnTheirTexts) {
  ConversionOptions options;
  BatchRun run(options, nullptr);
  RunRecords kept;
  std::string out;
  for (const char* line : {"120 30 45 20 N # a", "bad", "# c"}) {
    kept.Append(run.ConvertInputLine(line, out));
  }
  out.assign(100, 'x');  // the run's buffer is gone
  ASSERT_EQ(kept.Lines().size(), 3u);
  EXPECT_EQ(kept.Lines()[0].text, " 120 30  50 11 N # a");
  EXPECT_EQ(kept.Lines()[0].fault.dipDirection, 120);
  EXPECT_EQ(kept.Lines()[1].text, "# error in surface data [bad]");
  EXPECT_EQ(kept.Lines()[1].message, "error in surface data");
  EXPECT_EQ(kept.Lines()[2].text, "# c");
  RunRecords moved = std::move(kept);
  EXPECT_EQ(moved.Lines()[0].text, " 120 30  50 11 N # a");
  EXPECT_EQ(moved.Lines()[1].message, "error in surface data");
  // A text short enough to be held inside the object moves with it.
  RunRecords shortOne;
  shortOne.Append(ParseOutputLine("# c"));
  RunRecords target;
  target = std::move(shortOne);
  out.assign(100, 'y');
  EXPECT_EQ(target.Lines()[0].text, "# c");
}

}  // namespace
}  // namespace orvane
