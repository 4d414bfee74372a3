// The per-fault values: every row of the table is a CSV column (or two) and a line of
// the hover text, with the same numbers; the hover text as the window and the page show
// it.
#include "fault_values.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "file_formats.h"
#include "format_writer.h"

namespace orvane {
namespace {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The CSV file of one output line (its comment without commas): header and row cells.
std::vector<std::vector<std::string>> CsvOf(const LineResult& line,
                                            const ConversionOptions& options) {
  WriteOptions write;
  write.run = options;
  write.location = "quarry";
  const std::string file =
      FormatFileBytes(*FindFileFormat("csv")->writer, {&line, 1}, write, TextEncoding::Utf8);
  std::vector<std::vector<std::string>> rows;
  for (const std::string& row : Split(file, '\n')) {
    if (!row.empty()) rows.push_back(Split(row.substr(0, row.size() - 1), ','));  // less CR
  }
  return rows;
}

struct Case {
  const char* why;
  const char* line;  // an output line, read back as a record
  bool oneDecimal;
  bool surface;
  bool slips;  // whether the fault gives a slip vector, and so its axes
};

const Case kCases[] = {
    {"a fault of every sense gives axes", " 120 30  45 20 N # site 1", false, true, true},
    {"reverse", " 208 65 214 65 R ", false, true, true},
    {"dextral, to tenths", " 116.4 32.2 93.1 30 D # wall", true, true, true},
    {"sinistral", "   7  5 300  1 S", false, true, true},
    {"no lineation: no slip vector", " 120 40 ", false, true, false},
    {"no sense: no slip vector", " 120 30  45 20 ", false, true, false},
    {"a run without planes: no axes", " 120 30  45 20 N", false, false, false},
};

TEST(FaultValues, EveryRowIsCsvColumnsAndAHoverLineWithTheSameNumbers) {
  ASSERT_FALSE(FaultValueRows().empty());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ConversionOptions options;
    options.OneDecimal = c.oneDecimal;
    options.SurfaceData = c.surface;
    const LineResult record = ParseOutputLine(c.line);
    ASSERT_EQ(record.outcome, LineOutcome::Converted);
    const FaultValueSource source(record.fault, options);
    EXPECT_EQ(source.Axes() != nullptr, c.slips);
    const auto csv = CsvOf(record, options);
    ASSERT_EQ(csv.size(), 2u);
    const std::vector<std::string>& header = csv[0];
    const std::vector<std::string>& cells = csv[1];
    ASSERT_EQ(cells.size(), header.size());
    const std::string hover = FaultHoverText(4, &record, options);
    const std::vector<std::string> hoverLines = Split(hover, '\n');
    EXPECT_EQ(hoverLines[0], std::string("Output line 5: ") + c.line);

    // The rows' columns stand between "line" and "site", in the table's order, empty
    // where the row has no values; each row with values has its hover line, in the
    // same order, with the CSV's numbers.
    std::size_t column = 7;
    ASSERT_EQ(header[column - 1], "line");
    std::size_t hoverLine = 1;
    for (const FaultValueRow& row : FaultValueRows()) {
      SCOPED_TRACE(row.caption);
      ASSERT_GE(row.Count(), 1u);
      const bool valued = row.values(source).has_value();
      std::string shown = std::string(row.caption) + ' ';
      for (std::size_t i = 0; i < row.Count(); ++i, ++column) {
        ASSERT_LT(column, header.size());
        EXPECT_EQ(header[column], row.columns[i]);
        EXPECT_EQ(cells[column].empty(), !valued) << cells[column];
        if (i > 0) shown += '/';
        shown += cells[column];
      }
      if (valued) {
        ASSERT_LT(hoverLine, hoverLines.size()) << hover;
        EXPECT_EQ(hoverLines[hoverLine++], shown);
      }
    }
    EXPECT_EQ(hoverLines.size(), hoverLine) << hover;  // nothing else
    EXPECT_EQ(header[column], "site");
    EXPECT_EQ(column + 1, header.size());
  }
}

TEST(FaultValues, HoverText) {
  ConversionOptions options;
  const LineResult fault = ParseOutputLine(" 120 30  45 20 N # site 1, quarry wall");
  EXPECT_EQ(FaultHoverText(0, &fault, options),
            "Output line 1:  120 30  45 20 N # site 1, quarry wall\n"
            "P axis 14/52\n"
            "T axis 249/24\n"
            "B axis 146/27");
  options.OneDecimal = true;
  const LineResult decimal = ParseOutputLine(" 120 30 45 20 N");
  EXPECT_EQ(FaultHoverText(11, &decimal, options),
            "Output line 12:  120 30 45 20 N\n"
            "P axis 14.2/52\n"
            "T axis 249.3/24.1\n"
            "B axis 145.9/27.4");
  // A line that is no fault, and a fault whose line is not known, show the line alone.
  EXPECT_EQ(FaultHoverText(1, nullptr, options), "Output line 2");
  const LineResult comment = ParseOutputLine("# site 2");
  EXPECT_EQ(FaultHoverText(2, &comment, options), "Output line 3: # site 2");
}

}  // namespace
}  // namespace orvane
