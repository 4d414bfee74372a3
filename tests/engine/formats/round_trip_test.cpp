// Files written by the format writers read back by the readers: the lines read give
// the same converted lines as the run that wrote the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_run.h"
#include "fault_file.h"
#include "file_formats.h"
#include "format_readers.h"
#include "text.h"

namespace orvane {
namespace {

const std::vector<std::string> kBook = {
    "# survey of the ridge",
    "120 30 45 20 N # site 1, quarry wall",
    "N28E32S R70N N",
    "210/65 215/60 R # \"thrust\" zone",
    "",
    "300 80 30 5 D # =A1+1",  // text a spreadsheet would run as a formula
    "10 45 AN80E S # site 4",
    "35 50 N # no lineation",
    "359.6 89.6 270.2 0.4 D # -3 m; '@x",
};

std::vector<std::string> ConvertedLines(const std::vector<std::string>& lines,
                                        const ConversionOptions& o) {
  BatchRun run(o, nullptr);
  std::vector<std::string> out;
  for (const auto& line : lines) {
    std::string written;
    if (run.ConvertInputLine(line, written) == LineOutcome::Converted) out.push_back(written);
  }
  return out;
}

// The part of a converted line before its comment.
std::string Data(const std::string& line) {
  return std::string(Trim(std::string_view(line).substr(0, line.find('#'))));
}

TEST(RoundTrip, WrittenFilesReadBackToTheSameConvertedLines) {
  for (const bool oneDecimal : {false, true}) {
    ConversionOptions first;
    first.OneDecimal = oneDecimal;
    first.DeclinationText = "2";
    BatchRun run(first, nullptr);
    std::vector<std::string> output;
    RunRecords records;
    for (const auto& line : kBook) {
      output.emplace_back();
      records.Append(run.ConvertInputLine(line, output.back()));
    }
    // Converted again as they stand, the output lines give themselves back.
    ConversionOptions again;
    again.OneDecimal = oneDecimal;
    again.ProjectionToSurface = false;
    const std::vector<std::string> expected = ConvertedLines(output, again);
    ASSERT_EQ(expected.size(), 6u);

    // Every written format but the fault data file (a field book, which the run
    // reads itself) is read under its name, and its files are known by their name
    // and first bytes as it.
    for (const FileFormat& written : FileFormats().subspan(1)) {
      const FileFormat* format = &written;
      const std::string_view name = written.name;
      ASSERT_NE(FindInputFormat(name), nullptr) << name;
      WriteOptions options;
      options.run = first;
      options.location = "ridge";
      std::string bytes;
      format->writer->AppendHeader(options, bytes);
      for (std::size_t i = 0; i < records.Lines().size(); ++i) {
        format->writer->AppendLine(records.Lines()[i], static_cast<long>(i) + 1, options, bytes);
      }
      EXPECT_EQ(InputFormatOfFile(WrittenFileName(written, "site"), bytes).name, name);
      const TranslatedBook book = FindInputFormat(name)->read(DecodeFileText(bytes).text, {});
      EXPECT_EQ(book.records, 6) << name;
      const std::vector<std::string> got = ConvertedLines(book.lines, again);
      ASSERT_EQ(got.size(), expected.size()) << name << "\n" << bytes;
      for (std::size_t i = 0; i < got.size(); ++i) {
        // SG2PS rows add their id and location to the comment, a CSV row its site.
        if (name == "fpl") {
          EXPECT_EQ(got[i], expected[i]) << name << " decimal " << oneDecimal;
        } else {
          EXPECT_EQ(Data(got[i]), Data(expected[i])) << name << " decimal " << oneDecimal;
        }
        if (name == "csv") {
          EXPECT_TRUE(got[i].ends_with("site typed input")) << got[i];
        }
      }
      // The site of each fault comes back with it.
      if (name != "fpl") {
        for (std::size_t i = 0; i < book.lines.size(); ++i) {
          if (book.lines[i].starts_with('#')) continue;  // the header row
          EXPECT_EQ(book.SiteOfLine(i), "typed input") << name << " line " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvane
