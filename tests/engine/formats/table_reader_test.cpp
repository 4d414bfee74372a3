// Tables of other programs and papers: strike, dip with its side letters and rake
// with its strike-end letter (Angelier's tables), dip direction, dip, trend, plunge
// and sense codes stated in the file (OpenStereo's text files), cells apart by
// blanks, tabs, commas or semicolons, and how such a file is told from a field book.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_formats.h"
#include "format_readers.h"
#include "reader_test_support.h"

namespace orvane {
namespace {

using Lines = std::vector<std::string>;

Lines Read(std::string_view text, ReaderOptions options = {}) {
  return ReadTable(text, options).lines;
}

// Read as normal faults, so that a line without a sense column converts.
Lines ReadNormal(std::string_view text) {
  ReaderOptions options;
  options.namedSense = 'N';
  return Read(text, options);
}

// The side letters pick dip direction strike + 90 or strike - 90: whichever lies
// within 90 degrees of the letters' azimuth. Worked by hand; -1 where the letters
// point along the strike and name no side.
TEST(TableReader, DipSideLettersPickTheDipDirection) {
  struct Case {
    const char* strike;
    const char* dip;
    double dipDirection;
  };
  const Case cases[] = {
      {"045", "60S", 135},   {"045", "60N", 315},   {"045", "60SE", 135}, {"045", "60NW", 315},
      {"045", "60E", 135},   {"045", "60W", 315},   {"045", "60SW", -1},  {"225", "60S", 135},
      {"090", "50N", 0},     {"090", "50S", 180},   {"090", "50NE", 0},   {"090", "50sw", 180},
      {"090", "50E", -1},    {"N30W", "70SW", 240}, {"N30W", "70NE", 60}, {"N30W", "70W", 240},
      {"N30W", "70N", 60},   {"S30E", "70SW", 240}, {"000", "30E", 90},   {"000", "30W", 270},
      {"S45W", "30SE", 135}, {"N90W", "30N", 0},
  };
  for (const Case& c : cases) {
    // The rake: the azimuth of the dip direction, which gives the down-dip line.
    const std::string text = std::string("strike dip rake\n") + c.strike + " " + c.dip + " " +
                             std::to_string(std::max(c.dipDirection, 0.0)) + "\n";
    const Lines lines = ReadNormal(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    const auto converted = testing::Convert(lines[1]);
    if (c.dipDirection < 0) {
      EXPECT_EQ(converted.error, "error in surface data") << text << lines[1];
    } else {
      EXPECT_TRUE(converted.ok) << text << lines[1];
      EXPECT_NEAR(converted.dipDirection, c.dipDirection, 1e-9) << text;
      EXPECT_NEAR(converted.dip, std::stod(c.dip), 1e-9) << text;
      EXPECT_NEAR(converted.trend, c.dipDirection, 1e-9) << text;
      EXPECT_NEAR(converted.plunge, std::stod(c.dip), 1e-9) << text;
    }
  }
}

// The rake from the strike end its letter names, and in a table whose dips carry
// their sides a rake without a letter is the slickenside azimuth: the lineation on
// the plane along it, plunging downward. Trend and plunge worked by hand.
TEST(TableReader, RakeEndLettersAndSlickensideAzimuths) {
  struct Case {
    const char* row;
    double trend, plunge;
  };
  const Case cases[] = {
      // sin 80 * (135/60 down the dip) + cos 80 * (the end 045)
      {"045 60S 80E", 115.57, 58.53},
      // the other end, 225
      {"045 60S 80W", 154.43, 58.53},
      // strike 090 dipping north, 30 degrees from the west end
      {"090 50N 30W", 290.36, 22.52},
      {"N30W 70SW 45N", 311.12, 41.64},
      // azimuths: 160 on the down-dip side of 120/40, tan p = tan 40 cos 40
      {"030 40E 160", 160, 32.73},
      // 340 is up the dip: the line plunges toward 160
      {"030 40E 340", 160, 32.73},
      // along the strike: horizontal
      {"030 40E 210", 210, 0},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("#Strike Dip Rake\n") + c.row + "\n";
    const Lines lines = ReadNormal(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    const auto converted = testing::Convert(lines[1]);
    ASSERT_TRUE(converted.ok) << lines[1];
    EXPECT_NEAR(converted.trend, c.trend, 0.01) << c.row << " -> " << lines[1];
    EXPECT_NEAR(converted.plunge, c.plunge, 0.01) << c.row << " -> " << lines[1];
  }
  // A vertical plane leaves the plunge of an azimuth unknown.
  EXPECT_EQ(testing::Convert(ReadNormal("strike dip rake\n000 90E 45\n")[1]).error,
            "error in liniation data");
  // Without side letters a rake without a letter is measured by the right-hand rule.
  EXPECT_EQ(Read("strike dip rake\n30 40 90\n")[1], Read("strike dip rake\n30 40E 90N\n")[1]);
}

// One record in the table forms: header as a line, as a comment, or none; cells
// apart by blanks, tabs, commas or semicolons.
// An angle too large to compute with, or no number, leaves its field unreadable, as in
// every reader: never a wrapped azimuth.
TEST(TableReader, AnglesBeyondAFieldAngleAreUnreadable) {
  const Lines lines = ReadNormal(
      "#Strike\tDip\tRake\n045\t61S\t80E\n1e308\t61S\t80E\n"
      "nan\t61S\t80E\n045\t1e308S\t80E\n");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].rfind("? ", 0), std::string::npos) << lines[1];
  for (std::size_t i = 2; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("? ? ", 0), 0u) << lines[i];
  }
}

TEST(TableReader, HeaderFormsAndDelimiters) {
  struct Case {
    const char* text;
    const char* line;  // the record's line
  };
  const Case cases[] = {
      {"Strike Dip Rake Sense\n045 60S 90E N\n", "135 60 R90N N"},
      {"#Strike\tDip\tRake\tSense\n045\t60S\t90E\tN\n", "135 60 R90N N"},
      {"# strike; dip; rake; sense\n045; 60S; 90E; N\n", "135 60 R90N N"},
      {"045,60S,90E,N\n", "135 60 R90N N"},
      {"045  60S   90E  N  \n", "135 60 R90N N"},
      {"  dd  dip  trend  plunge  sense\n120 30   45 20 R\n", "120 30 45 20 R"},
      {"120\t30\t45\t20\tR\n", "120 30 45 20 R"},
      {"Crete, north coast\n\n045 60S 90E\n", "135 60 R90N"},
  };
  for (const Case& c : cases) {
    const Lines lines = Read(c.text);
    ASSERT_FALSE(lines.empty()) << c.text;
    EXPECT_EQ(lines.back(), c.line) << c.text;
  }
  // Lines above the first row and comments among the rows stay, titles as comments.
  EXPECT_EQ(Read("Crete\n#Strike\tDip\tRake\n045\t60S\t90E\n# site 2\n090\t50N\t90E\n"),
            (Lines{"# Crete", "#Strike\tDip\tRake", "135 60 R90N", "# site 2", "0 50 R90E"}));
  // A sentence that mentions a rake is no header; the one below it is.
  EXPECT_EQ(
      Read("# A rake without a letter is an azimuth.\n#Strike\tDip\tRake\n045\t60S\t90E\n").back(),
      "135 60 R90N");
  EXPECT_THROW(Read("faults of the quarry\n120/30 R30N N\n"), ReaderStopped);
  try {
    Read("");
    ADD_FAILURE() << "an empty table was read";
  } catch (const ReaderStopped& stop) {
    EXPECT_STREQ(stop.what(),
                 "no header row naming the columns in the first 10 lines, nor a first row of "
                 "strike, dip with its side letter and rake (\"045 61S 80E\") or of dip "
                 "direction, dip, trend and plunge: add a header row such as \"strike dip rake\"");
  }
}

// Sense codes the file states above its rows are its senses; without them numbers
// need --sense-codes as in a spreadsheet.
TEST(TableReader, SenseCodesStatedInTheFile) {
  const std::string head =
      "# fault data\n"
      "# undefined faults (or fractures) = U,u,F,f,0,5\n"
      "# normal = N,n,2,-\n"
      "# inverse = I,i,1,+\n"
      "# dextral = D,d,3\n"
      "# sinistral = S,s,4\n"
      "#\n";
  const Lines lines = Read(head +
                           "120\t50\t130\t49.6\t2\n300\t30\t290\t29.6\t+\n80\t70\t168\t5.5\td\n"
                           "200\t60\t112\t3.5\t4\n10\t45\t10\t45\tF\n10\t45\t10\t45\t7\n");
  EXPECT_EQ(Lines(lines.begin() + 7, lines.end()),
            (Lines{"120 50 130 49.6 N", "300 30 290 29.6 R", "80 70 168 5.5 D", "200 60 112 3.5 S",
                   "10 45 10 45", "10 45 10 45 ? # 10 45 10 45 7"}));
  // The file's codes win over --sense-codes.
  ReaderOptions apsg;
  apsg.senseCodes = SenseCodes::Apsg;
  EXPECT_EQ(Read(head + "120 50 130 49.6 1\n", apsg).back(), "120 50 130 49.6 R");
  // Without them, numbers are asked about.
  try {
    Read("120\t50\t130\t49.6\t2\n");
    ADD_FAILURE() << "numeric senses read without codes";
  } catch (const ReaderStopped& stop) {
    EXPECT_TRUE(stop.NeedsSenseCodes());
  }
  ReaderOptions fp;
  fp.senseCodes = SenseCodes::TectonicsFp;
  EXPECT_EQ(Read("120\t50\t130\t49.6\t2\n", fp).back(), "120 50 130 49.6 N");
}

// A table without a sense column: the sense the user names, or none.
TEST(TableReader, SenseNamedForATableWithoutOne) {
  const std::string text = "#Strike\tDip\tRake\n045\t60S\t90E\n";
  const TranslatedBook without = ReadTable(text, {});
  EXPECT_TRUE(without.withoutSenseColumn);
  EXPECT_EQ(without.lines.back(), "135 60 R90N");
  ReaderOptions normal;
  normal.namedSense = 'N';
  EXPECT_EQ(ReadTable(text, normal).lines.back(), "135 60 R90N N");
  // A sense column wins; its empty cells stay without a sense.
  const TranslatedBook with = ReadTable("strike dip rake sense\n045 60S 90E R\n", normal);
  EXPECT_FALSE(with.withoutSenseColumn);
  EXPECT_EQ(with.lines.back(), "135 60 R90N R");
  // A spreadsheet too.
  EXPECT_EQ(ReadCsvTable("dd,dip,trend,plunge\n120,30,45,20\n", normal).lines.back(),
            "120 30 45 20 N");
}

// A ".txt" is a table only when it cannot be a field book: a field book stays one.
TEST(TableReader, ToldFromAFieldBook) {
  struct Case {
    const char* text;
    const char* format;
  };
  const Case cases[] = {
      {"#Strike\tDip\tRake\n045\t61S\t80E\n", "table"},
      {"045\t61S\t80E\n", "table"},
      {"N45E 61S 80E\n", "table"},
      {"Strike Dip Rake\n045 61S 80E\n", "table"},
      {"# normal = N,n,2,-\n120\t50\t130\t49.6\t2\n", "table"},
      {"dd,dip,trend,plunge\n120,30,45,20\n", "csv"},
      // field books: rows the engine reads, under a comment that names columns too
      {"120 30 45 20 N\n", "text"},
      {"120\t50\t130\t49.6\t2\n", "text"},
      {"# dip direction, dip, trend, plunge, sense\n120 30 45 20 N\n", "text"},
      {"# site 3\n120/30 R30N N\n045 61S 80E\n", "text"},
      {"N45E30S R30N N\n", "text"},
      {"# N = 3\n120 30 45 20 N\n", "text"},
      // a legend of the letters above a field book's lines
      {"# normal = N\n# reverse = R\n120 30 45 20 N\n", "text"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InputFormatOfFile("site.txt", c.text).name, c.format) << c.text;
  }
  EXPECT_EQ(InputFormatOfFile("site.prn", "045 61S 80E\n").name, "table");
  EXPECT_EQ(InputFormatOfFile("site.fdt", "045 61S 80E\n").name, "text");
  EXPECT_EQ(FindInputFormat("table")->read, &ReadTable);
}

// Fed in pieces, the reader gives what it gives for the whole text.
TEST(TableReader, PiecesGiveTheWholeBook) {
  const std::string text =
      "# normal = N,n,2,-\n# inverse = I,i,1,+\n#dd dip trend plunge sense\n"
      "120 50 130 49.6 2\n300 30 290 29.6 1\n# note\n80 70 168 5.5 n\n";
  const TranslatedBook whole = ReadTable(text, {});
  for (std::size_t size = 1; size < text.size(); size += 7) {
    TranslatedBook book;
    const auto reader = TablePieceReader({});
    for (std::size_t at = 0; at < text.size(); at += size) {
      reader->Read(std::string_view(text).substr(at, size), false, book);
    }
    reader->Read({}, true, book);
    EXPECT_EQ(book.lines, whole.lines) << size;
    EXPECT_EQ(book.sourceLines, whole.sourceLines) << size;
  }
}

}  // namespace
}  // namespace orvane
