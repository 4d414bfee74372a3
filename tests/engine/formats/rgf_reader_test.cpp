// SG2PS data files: the header, repeated cells, pitches, sense words, the ".set" rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch_run.h"
#include "format_readers.h"
#include "reader_test_support.h"

namespace orvane {
namespace {

using Lines = std::vector<std::string>;

// Columns in SG2PS's order; DEPTH absent. Tabs written as "|" for reading.
std::string Rgf(std::string text) {
  for (char& c : text) {
    if (c == '|') c = '\t';
  }
  return text;
}

TEST(RgfReader, RowsRepeatedCellsAndComments) {
  const std::string rgf = Rgf(
      "DATA_ID|LOCATION|LOC_X|LOC_Y|FORMATION|DATATYPE|DIP_DIR|DIP|L_DIP_DIR|L_DIP|SENSE|COMMENT\n"
      "1|ALPHA|10|20|marl|STRIAE|120|30|45|20|NORMAL|first\n"
      "2||||||210|65|215|60|+|\n"
      "3||||BEDDING|BEDDING|90|10||||\n"
      "4||||marl|striae|120|30|45|20|dx|\n"
      "\n"
      "5|BETA|||||120|30|45|20|x|\n"
      "6||||||120|30|45|20|sideways|\n"
      "7||||||120|||||\n");
  const TranslatedBook book = ReadSg2psFile(rgf, {});
  const Lines expected = {
      "# DATA_ID LOCATION LOC_X LOC_Y FORMATION DATATYPE DIP_DIR DIP L_DIP_DIR L_DIP SENSE COMMENT",
      // ALPHA's bedding row stands below its first faults, and applies to them too.
      "120 30 45 20 N 90/10 # id 1; ALPHA; first",
      "210 65 215 60 R 90/10 # id 2; ALPHA",
      "# BEDDING: 3    BEDDING BEDDING 90 10",
      "120 30 45 20 D 90/10 # id 4; ALPHA",
      "",
      "120 30 45 20 # id 5; BETA",
      "120 30 45 20 ? # 6      120 30 45 20 sideways",
      "? ? # 7      120",
  };
  EXPECT_EQ(book.lines, expected);
  EXPECT_EQ(book.records, 6);
  EXPECT_EQ(book.sourceLines, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A row whose cells are not under their names (an extra tab) is an error line, never
// a comment; rows of other data types stay comments.
TEST(RgfReader, RowsWithoutADataTypeAreErrorLines) {
  const TranslatedBook book =
      ReadSg2psFile(Rgf("DATA_ID|DATATYPE|DIP_DIR|DIP|L_DIP_DIR|L_DIP|SENSE\n"
                        "1||STRIAE|120|30|45|20|NORMAL\n"
                        "2|120|30|45|20|NORMAL\n"
                        "3|LITHOCLASE|120|30\n"
                        "4|STRIAE|120|30|45|20|NORMAL\n"
                        "5||STRIAE|120|30|45|20|NORMAL\n"),
                    {});
  const Lines expected = {
      "# DATA_ID DATATYPE DIP_DIR DIP L_DIP_DIR L_DIP SENSE",
      "? ? ? # 1  STRIAE 120 30 45 20 NORMAL",
      "? ? ? # 2 120 30 45 20 NORMAL",
      "# LITHOCLASE: 3 LITHOCLASE 120 30",
      "120 30 45 20 N # id 4",
      "? 30 45 ? # 5  STRIAE 120 30 45 20 NORMAL",  // the type filled from above
  };
  EXPECT_EQ(book.lines, expected);
  EXPECT_EQ(book.records, 4);
  EXPECT_EQ(testing::Convert(book.lines[1]).error, "error in surface data");
}

TEST(RgfReader, SenseWords) {
  struct Case {
    const char* word;
    const char* line;
  };
  for (const Case c : {Case{"+", "R"},    {"thrust", "R"},    {"UP", "R"},      {"Inverse", "R"},
                       {"u", "R"},        {"I", "R"},         {"reverse", "R"}, {"R", "R"},
                       {"-", "N"},        {"NORMAL", "N"},    {"fault", "N"},   {"down", "N"},
                       {"DOWNWARD", "N"}, {"n", "N"},         {"DEXTRAL", "D"}, {"dx", "D"},
                       {"D", "D"},        {"sinistral", "S"}, {"SN", "S"},      {"s", "S"},
                       {"X", ""},         {"none", ""},       {"", ""}}) {
    const std::string rgf = Rgf(std::string("DATATYPE|DIP_DIR|DIP|L_DIP_DIR|L_DIP|SENSE\n") +
                                "STRIAE|120|30|45|20|" + c.word + "\n");
    const std::string want = *c.line ? std::string("120 30 45 20 ") + c.line : "120 30 45 20";
    EXPECT_EQ(ReadSg2psFile(rgf, {}).lines.at(1), want) << c.word;
  }
}

// SG2PS's own results for a pitch: plane 151/61 with pitch 80 E gives 131.01/59.47,
// plane 128/59 with pitch 80 S gives 146.90/57.58.
TEST(RgfReader, PitchesGiveSg2psGeometry) {
  const TranslatedBook book = ReadSg2psFile(Rgf("DATATYPE|DIP_DIR|DIP|L_DIP_DIR|L_DIP|SENSE\n"
                                                "STRIAE|151|61|80|E|N\n"
                                                "STRIAE|128|59|80|S|N\n"
                                                "STRIAE|128|59|95|S|N\n"
                                                "STRIAE|128|59|80|Q|N\n"),
                                            {});
  const auto first = testing::Convert(book.lines[1]);
  const auto second = testing::Convert(book.lines[2]);
  ASSERT_TRUE(first.ok && second.ok) << first.error << second.error;
  EXPECT_NEAR(first.trend, 131.01, 0.005);
  EXPECT_NEAR(first.plunge, 59.47, 0.005);
  EXPECT_NEAR(second.trend, 146.90, 0.005);
  EXPECT_NEAR(second.plunge, 57.58, 0.005);
  EXPECT_EQ(book.lines[3], "128 59 ? N # STRIAE 128 59 95 S N");  // no pitch beyond 90
  EXPECT_EQ(book.lines[4], "128 59 ? N # STRIAE 128 59 80 Q N");
}

TEST(RgfReader, RightHandRuleStrikesFromTheSetFile) {
  EXPECT_EQ(RgfSettingsFileName("data/site.rgf"), "data/site.set");
  EXPECT_EQ(RgfSettingsFileName("data.d/site"), "data.d/site.set");
  EXPECT_TRUE(RgfSettingsSayRightHandRule("CONTOURING: N\nDATARULE: R\n"));
  EXPECT_TRUE(RgfSettingsSayRightHandRule("datarule:\tright\r\n"));
  EXPECT_FALSE(RgfSettingsSayRightHandRule("DATARULE: G\n"));
  EXPECT_FALSE(RgfSettingsSayRightHandRule(""));
  EXPECT_TRUE(RgfSettingsSayRightHandRule("CONTOURING: N\r\nDATARULE: RIGHT"));  // no last end
  EXPECT_FALSE(RgfSettingsSayRightHandRule("CONTOURING: N\rDATARULE: R\n"));  // a lone CR ends none
  ReaderOptions options;
  options.rightHandRuleStrikes = true;
  const std::string rgf =
      Rgf("DATATYPE|DIP_DIR|DIP|L_DIP_DIR|L_DIP|SENSE\nSTRIAE|300|30|45|20|N\n");
  EXPECT_EQ(ReadSg2psFile(rgf, options).lines[1], "30 30 45 20 N");
  EXPECT_EQ(ReadSg2psFile(rgf, {}).lines[1], "300 30 45 20 N");
}

// Two bedding rows of a LOCATION, 80/20 and 100/20, average to 90/19.7197 (their
// normals added); faults made by tilting 90/60 with 90/60 N and 300/70 with 30/0 D about
// that bedding (computed apart from the engine) come back at full untilting. The
// bedding rows stand below the first fault; another LOCATION has no bedding.
TEST(RgfReader, BeddingRowsAveragedPerLocation) {
  const std::string rgf =
      Rgf("DATA_ID|LOCATION|DATATYPE|DIP_DIR|DIP|L_DIP_DIR|L_DIP|SENSE\n"
          "1|ALPHA|STRIAE|90|79.7197|90|79.7197|NORMAL\n"
          "2||BEDDING|80|20|||\n"
          "3||BEDDING|100|20|||\n"
          "4||STRIAE|305.8330|53.3765|28.5237|9.7128|DEXTRAL\n"
          "5|BETA|STRIAE|90|60|90|60|NORMAL\n");
  const TranslatedBook book = ReadSg2psFile(rgf, {});
  const Lines expected = {
      "# DATA_ID LOCATION DATATYPE DIP_DIR DIP L_DIP_DIR L_DIP SENSE",
      "90 79.7197 90 79.7197 N 90/19.7197 # id 1; ALPHA",
      "# BEDDING: 2  BEDDING 80 20",
      "# BEDDING: 3  BEDDING 100 20",
      "305.833 53.3765 28.5237 9.7128 D 90/19.7197 # id 4; ALPHA",
      "90 60 90 60 N # id 5; BETA",
  };
  EXPECT_EQ(book.lines, expected);
  EXPECT_EQ(book.SiteOfLine(0), "");
  EXPECT_EQ(book.SiteOfLine(1), "ALPHA");
  EXPECT_EQ(book.SiteOfLine(3), "ALPHA");
  EXPECT_EQ(book.SiteOfLine(5), "BETA");

  ConversionOptions options;
  options.UntiltingText = "100";
  options.ProjectionToSurface = false;
  BatchRun run(options, nullptr);
  std::string out;
  const struct {
    std::size_t line;
    FaultNumbers untilted;
  } rows[] = {{1, {90, 60, true, 90, 60, 'N'}}, {4, {300, 70, true, 30, 0, 'D'}}};
  for (const auto& row : rows) {
    const LineResult result = run.ConvertInputLine(book.lines[row.line], out);
    ASSERT_EQ(result.outcome, LineOutcome::Converted) << out;
    EXPECT_NEAR(result.fault.dipDirection, row.untilted.dipDirection, 0.01) << out;
    EXPECT_NEAR(result.fault.dip, row.untilted.dip, 0.01) << out;
    EXPECT_NEAR(result.fault.plunge, row.untilted.plunge, 0.01) << out;
    // A horizontal lineation may come out at either end.
    EXPECT_NEAR(std::fabs(std::remainder(result.fault.trend - row.untilted.trend, 180)), 0, 0.01)
        << out;
    EXPECT_EQ(result.fault.sense, row.untilted.sense) << out;
  }
  // A LOCATION without bedding rows stays an error line when untilted.
  EXPECT_EQ(run.ConvertInputLine(book.lines[5], out).message, "error in bedding dip data");
}

TEST(RgfReader, HeaderIsNeeded) {
  try {
    ReadSg2psFile("\n1 120 30 45 20 N\n", {});
    FAIL();
  } catch (const ReaderStopped& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_STREQ(e.what(),
                 "no header row with the columns DATATYPE, DIP_DIR and DIP, separated by tabs");
  }
}

}  // namespace
}  // namespace orvane
