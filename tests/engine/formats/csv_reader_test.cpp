// Spreadsheets with a header row: column names, delimiters, quoting, senses,
// comments, and rows that cannot be translated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_formats.h"
#include "format_readers.h"
#include "reader_test_support.h"

namespace orvane {
namespace {

using Lines = std::vector<std::string>;

Lines Read(std::string_view text, ReaderOptions options = {}) {
  return ReadCsvTable(text, options).lines;
}

// Each header names the same record in other words: the line the engine gets.
TEST(CsvReader, ColumnNamesAndDelimiters) {
  struct Case {
    const char* csv;
    const char* line;
  };
  const Case cases[] = {
      {"dip_direction,dip,trend,plunge,sense\n120,30,45,20,N", "120 30 45 20 N"},
      {"Dip Direction;Dip;Trend;Plunge;Sense\n120;30;45;20;n", "120 30 45 20 N"},
      {"DipDir\tDIP\tazimuth\tplunge\tmovement\n120\t30\t45\t20\tdextral", "120 30 45 20 D"},
      {"dd,dip,trend,plunge,type\n120,30,45,20,thrust", "120 30 45 20 R"},
      {"fault_or_sz_type,Dip-Dir,Dip,Trend,Plunge\nsinistral,120,30,45,20", "120 30 45 20 S"},
      // APSG's names: +1 normal, -1 reverse
      {"fazi,finc,lazi,linc,sense\n120,30,45,20,1", "120 30 45 20 N"},
      {"fazi,finc,lazi,linc,sense\n120,30,45,20,-1", "120 30 45 20 R"},
      // strike: right-hand rule, or the side named by a quadrant letter
      {"strike,dip,trend,plunge,sense\n30,40,45,20,N", "120 40 45 20 N"},
      {"strike,dip,dip_direction,trend,plunge,sense\n30,40,SE,45,20,N", "120 40 45 20 N"},
      {"strike,dip,dip_direction,trend,plunge,sense\n210,40,SE,45,20,N", "120 40 45 20 N"},
      {"strike,dip,dipdir,trend,plunge,sense\n30,40,W,45,20,N", "300 40 45 20 N"},
      {"Strike,Dip,Dip Quadrant,trend,plunge,sense\n350,40,e,45,20,N", "80 40 45 20 N"},
      {"strike,dip,dip_direction,trend,plunge,sense\n30,40,120,45,20,N", "120 40 45 20 N"},
      // rake from the strike end named, or from the right-hand-rule end
      {"dip_direction,dip,rake,rake_end,sense\n120,40,30,N,N", "120 40 R30N N"},
      {"dip_direction,dip,pitch,direction,sense\n120,40,30,SW,N", "120 40 R30S N"},
      {"dip_direction,dip,rake,Rake Direction,sense\n120,40,30,,N", "120 40 R30N N"},
      // numbers as spreadsheets write them
      {"dip_direction;dip;trend;plunge;sense\n120,5;30;45;+20;N", "120.5 30 45 20 N"},
      {"dip_direction,dip,trend,plunge,sense\n 120 , 30.0 ,45,2e1,N", "120 30 45 20 N"},
  };
  for (const Case& c : cases) {
    const Lines lines = Read(c.csv);
    ASSERT_EQ(lines.size(), 2u) << c.csv;
    EXPECT_EQ(lines[1], c.line) << c.csv;
  }
}

// The lines translated from quadrants and rakes stand for the geometry meant, as
// computed here without the engine.
TEST(CsvReader, QuadrantsAndRakesGiveTheIntendedGeometry) {
  const Lines lines = Read(
      "strike,dip,dip_direction,rake,rake_end,sense\n"
      "30,40,SE,30,NE,N\n"   // rake 30 from the north-east end, 30
      "210,40,S,30,SW,N\n"   // the same plane, rake from the south-west end, 210
      "350,70,W,60,N,N\n");  // plane 260/70, rake 60 from the end 350
  struct Expect {
    double dd, dip, rake, end;
  };
  const Expect expected[] = {{120, 40, 30, 30}, {120, 40, 30, 210}, {260, 70, 60, 350}};
  for (int i = 0; i < 3; ++i) {
    const auto c = testing::Convert(lines[static_cast<std::size_t>(i) + 1]);
    ASSERT_TRUE(c.ok) << lines[static_cast<std::size_t>(i) + 1] << ": " << c.error;
    double trend, plunge;
    testing::RakeDirection(expected[i].dd, expected[i].dip, expected[i].rake, expected[i].end,
                           trend, plunge);
    EXPECT_NEAR(c.dipDirection, expected[i].dd, 1e-9);
    EXPECT_NEAR(c.dip, expected[i].dip, 1e-9);
    EXPECT_NEAR(testing::AzimuthGap(c.trend, trend), 0, 1e-9) << lines[i + 1];
    EXPECT_NEAR(c.plunge, plunge, 1e-9) << lines[i + 1];
  }
}

TEST(CsvReader, SenseWordsAndCodes) {
  const auto sense = [](const char* cell, ReaderOptions options = {}) {
    const Lines lines =
        Read(std::string("dip_direction,dip,trend,plunge,sense\n120,30,45,20,") + cell, options);
    return lines.at(1);
  };
  EXPECT_EQ(sense("Normal"), "120 30 45 20 N");
  EXPECT_EQ(sense("REVERSE"), "120 30 45 20 R");
  EXPECT_EQ(sense("inverse"), "120 30 45 20 R");
  EXPECT_EQ(sense("right_lateral"), "120 30 45 20 D");
  EXPECT_EQ(sense("left_lateral"), "120 30 45 20 S");
  EXPECT_EQ(sense("s"), "120 30 45 20 S");
  EXPECT_EQ(sense(""), "120 30 45 20");  // no sense known: the engine says so
  EXPECT_EQ(sense("unknown"), "120 30 45 20");
  EXPECT_EQ(sense("wobbly"), "120 30 45 20 ? # 120,30,45,20,wobbly");

  ReaderOptions tectonicsFp;
  tectonicsFp.senseCodes = SenseCodes::TectonicsFp;
  EXPECT_EQ(sense("1", tectonicsFp), "120 30 45 20 R");
  EXPECT_EQ(sense("2", tectonicsFp), "120 30 45 20 N");
  EXPECT_EQ(sense("3", tectonicsFp), "120 30 45 20 D");
  EXPECT_EQ(sense("4", tectonicsFp), "120 30 45 20 S");
  EXPECT_EQ(sense("0", tectonicsFp), "120 30 45 20");
  EXPECT_EQ(sense("5", tectonicsFp), "120 30 45 20");
  ReaderOptions apsg;
  apsg.senseCodes = SenseCodes::Apsg;
  EXPECT_EQ(sense("1", apsg), "120 30 45 20 N");
  EXPECT_EQ(sense("-1", apsg), "120 30 45 20 R");
  EXPECT_EQ(sense("+1", apsg), "120 30 45 20 N");

  // Numbers under other names: which program's? The reader stops and says.
  try {
    Read(
        "# from the field\ndip_direction,dip,trend,plunge,Sense\n120,30,45,20,\n"
        "120,30,45,20,2\n");
    FAIL() << "numeric senses were read without a convention";
  } catch (const ReaderStopped& e) {
    EXPECT_EQ(e.Line(), 4);
    EXPECT_TRUE(e.NeedsSenseCodes());
    EXPECT_EQ(std::string(e.what()),
              "column \"Sense\" gives the sense as numbers, whose meaning differs between "
              "programs: choose apsg (1 normal, -1 reverse) or tectonicsfp (1 reverse, 2 "
              "normal, 3 dextral, 4 sinistral)");
  }

  // The first sense column that names a sense wins; oblique types go by the rake.
  const Lines more = Read(
      "dip_direction,dip,trend,plunge,movement,fault_or_sz_type\n"
      "120,40,30,0,,dextral_reverse\n"    // along the strike: dextral
      "120,40,120,40,,dextral_reverse\n"  // down the dip: reverse
      "120,40,120,40,left_lateral,normal\n");
  EXPECT_EQ(more[1], "120 40 30 0 D");
  EXPECT_EQ(more[2], "120 40 120 40 R");
  EXPECT_EQ(more[3], "120 40 120 40 S");
}

TEST(CsvReader, QuotingCommentsAndLineCounts) {
  const std::string csv =
      "# exported from the field sheet\n"
      "\n"
      "id,station,dip_direction,dip,trend,plunge,sense,notes,comment\n"
      "7,A,120,30,45,20,N,\"quarry, north wall\",\"said \"\"steep\"\"\"\n"
      "\"8\",\"B\",\"210\",\"65\",\"215\",\"60\",\"R\",\"two\nlines\",\n"
      "\n"
      ",,,,,,,,\n"
      "9,C,120,30,45,20,N,\"not \"\"closed\"\" here\"\n"
      "10,D,121,31,46,21,S,,\n";
  const TranslatedBook book = ReadCsvTable(csv, {});
  const Lines expected = {
      "# exported from the field sheet",
      "",
      "# id,station,dip_direction,dip,trend,plunge,sense,notes,comment",
      "120 30 45 20 N # said \"steep\"; quarry, north wall; id 7; station A",
      "210 65 215 60 R # two lines; id 8; station B",
      "",
      "",
      "120 30 45 20 N # not \"closed\" here; id 9; station C",
      "121 31 46 21 S # id 10; station D",
  };
  EXPECT_EQ(book.lines, expected);
  EXPECT_EQ(book.sourceLines, (std::vector<long>{1, 2, 3, 4, 5, 7, 8, 9, 10}));
  EXPECT_EQ(book.records, 4);
  EXPECT_EQ(book.headerLine, 3);
}

// Once the header is read every row is a record, even one that begins with "#";
// a row that is no fault becomes an error line, never a comment.
TEST(CsvReader, EveryRowBelowTheHeaderIsARecord) {
  const TranslatedBook book = ReadCsvTable(
      "id,dip_direction,dip,trend,plunge,sense\n"
      "#1,120,30,45,20,N\n"
      "# a note typed into the sheet\n"
      "  #3,121,31,46,21,S\n",
      {});
  const Lines expected = {
      "# id,dip_direction,dip,trend,plunge,sense",
      "120 30 45 20 N # id #1",
      "? ? # # a note typed into the sheet",
      "121 31 46 21 S # id #3",
  };
  EXPECT_EQ(book.lines, expected);
  EXPECT_EQ(book.records, 3);
  EXPECT_EQ(testing::Convert(book.lines[1]).dipDirection, 120);
  EXPECT_EQ(testing::Convert(book.lines[2]).error, "error in surface data");
}

// Title rows above the header become comments; the header is found among the first
// ten lines and its line is told.
TEST(CsvReader, TitleRowsAboveTheHeader) {
  const TranslatedBook book = ReadCsvTable(
      "Ridge survey, sheet 2\n"
      "surveyed 2024-06-03;;;;;\n"
      "\n"
      "Station;Dip Direction;Dip;Trend;Plunge;Sense\n"
      "A1;120;30;45;20;normal\n",
      {});
  const Lines expected = {
      "# Ridge survey, sheet 2",
      "# surveyed 2024-06-03;;;;;",
      "",
      "# Station;Dip Direction;Dip;Trend;Plunge;Sense",
      "120 30 45 20 N # Station A1",
  };
  EXPECT_EQ(book.lines, expected);
  EXPECT_EQ(book.sourceLines, (std::vector<long>{1, 2, 3, 4, 5}));
  EXPECT_EQ(book.records, 1);
  EXPECT_EQ(book.headerLine, 4);
}

// What the reader cannot read with confidence stops it, with the cause, the column
// or the cell, and the line.
TEST(CsvReader, StopsNameTheCause) {
  struct Case {
    std::string csv;
    long line;
    const char* message;
  };
  const std::string header = "dip_direction,dip,trend,plunge,sense\n";
  const Case cases[] = {
      {"dip_direction,Dip,trend,plunge,sense,DIP\n120,30,45,20,N,40\n", 1,
       "columns 2 \"Dip\" and 6 \"DIP\" have the same name: rename one of them"},
      {"# sheet\ncomment,dip_direction,dip,trend,plunge,sense,Comment\n", 2,
       "columns 1 \"comment\" and 7 \"Comment\" have the same name: rename one of them"},
      {header + "120,30,45,20,N\n120,30,45,20,\n120,30,45,20,2\n", 4,
       "column \"sense\" mixes letters and numbers: \"2\" here, \"N\" on line 2; give "
       "every sense the same way"},
      {header + "120,30,45,20,normal\n120,30,45,20,-1\n", 3,
       "column \"sense\" mixes letters and numbers: \"-1\" here, \"normal\" on line 2; "
       "give every sense the same way"},
      {header + "120,30,45,20,0x2\n", 2,
       "\"0x2\" in column \"sense\" is no sense code: a code is a whole number in decimal "
       "digits, such as 2 or -1"},
      {header + "120,30,45,20,$3\n", 2,
       "\"$3\" in column \"sense\" is no sense code: a code is a whole number in decimal "
       "digits, such as 2 or -1"},
      {header + "120,30,45,20,N\n120,30,45,20,\"N\n120,30,45,20,N\n", 3,
       "a double quote that is never closed: 120,30,45,20,\"N"},
      {"Ridge survey\n120,30,45,20,N\n", 0,
       "no header row naming the columns in the first 10 lines: a spreadsheet needs one, "
       "such as \"dip_direction,dip,trend,plunge,sense\""},
      {std::string("\xFF\xFE", 2) + "d\0i\0p\0", 0,
       "the file is UTF-16 text, which is not read: save it as UTF-8 (in a spreadsheet, as "
       "\"CSV UTF-8\")"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.csv);
      ADD_FAILURE() << "read: " << c.csv;
    } catch (const ReaderStopped& e) {
      EXPECT_EQ(e.Line(), c.line) << c.csv;
      EXPECT_EQ(std::string(e.what()), c.message) << c.csv;
      EXPECT_FALSE(e.NeedsSenseCodes()) << c.csv;
    }
  }
  // Columns of one name that the reader does not read, and codes with a sign, are fine;
  // so are letters in one sense column and numbers in another.
  ReaderOptions apsg;
  apsg.senseCodes = SenseCodes::Apsg;
  const Lines lines = Read(
      "x,dip_direction,dip,trend,plunge,sense,type,x\n"
      "a,120,30,45,20,+1,,b\n"
      "a,120,30,45,20,,R,b\n",
      apsg);
  EXPECT_EQ(lines[1], "120 30 45 20 N");
  EXPECT_EQ(lines[2], "120 30 45 20 R");
}

// A text cell that the CSV writer guarded with an apostrophe reads back as it was;
// an apostrophe that guards nothing is the cell's own.
TEST(CsvReader, FormulaGuardOfTextCells) {
  const Lines lines = Read(
      "dip_direction,dip,trend,plunge,sense,comment,site\n"
      "120,30,45,20,N,'=SUM(A1),'-3\n"
      "120,30,45,20,N,''=x,'site\n"
      "120,30,45,20,N,\"'@a, b\",=A2\n");
  EXPECT_EQ(lines[1], "120 30 45 20 N # =SUM(A1); site -3");
  EXPECT_EQ(lines[2], "120 30 45 20 N # '=x; site 'site");
  EXPECT_EQ(lines[3], "120 30 45 20 N # @a, b; site =A2");
}

// Every comment column there is, in the order comment, notes, remarks, id, station,
// site, name, whatever the order of the sheet; the texts of comment, notes and remarks
// as they are, the others after their column's name.
TEST(CsvReader, CommentColumnsInTheirOrder) {
  const Lines lines = Read(
      "Name,Site,Station,ID,Remarks,Notes,Comment,dip_direction,dip,trend,plunge,sense\n"
      "Ridge,S4,A,7,loose block,north wall,recheck,120,30,45,20,N\n"
      "Ridge,,,8,,,,120,30,45,20,N\n");
  EXPECT_EQ(lines[1],
            "120 30 45 20 N # recheck; north wall; loose block; ID 7; Station A; Site S4; "
            "Name Ridge");
  EXPECT_EQ(lines[2], "120 30 45 20 N # ID 8; Name Ridge");
}

// The site column by each of its names; a row with an empty site cell is in the
// file's own site. Site and station stay in the comment as before.
TEST(CsvReader, SiteColumn) {
  for (const char* name : {"site", "Station", "LOCALITY", "location"}) {
    const std::string csv = std::string("dd,dip,trend,plunge,sense,") + name +
                            "\n120,30,45,20,N,North\n\n120,30,45,20,N,\n120,30,45,20,N,Ridge\n"
                            "120,30,45,20,N,North\n";
    const TranslatedBook book = ReadCsvTable(csv, {});
    // A blank line stays in the site above it.
    const std::vector<std::string_view> sites = {"", "North", "North", "", "Ridge", "North"};
    ASSERT_EQ(book.lines.size(), sites.size()) << name;
    for (std::size_t i = 0; i < sites.size(); ++i) {
      EXPECT_EQ(book.SiteOfLine(i), sites[i]) << name << " line " << i;
    }
  }
  // A name is one line.
  EXPECT_EQ(ReadCsvTable("dd,dip,site\n1,2,\" two\nlines \"\n", {}).SiteOfLine(1), "two lines");
  EXPECT_EQ(Read("dd,dip,trend,plunge,sense,station\n120,30,45,20,N,S1")[1],
            "120 30 45 20 N # station S1");
  EXPECT_EQ(Read("dd,dip,trend,plunge,sense,locality\n120,30,45,20,N,S1")[1], "120 30 45 20 N");
}

// A bedding column, or bedding dip direction and dip, becomes the line's bedding field.
TEST(CsvReader, BeddingColumns) {
  const struct {
    const char* csv;
    const char* line;
  } rows[] = {
      {"dd,dip,trend,plunge,sense,bedding\n120,30,45,20,N,90/30", "120 30 45 20 N 90/30"},
      {"dd,dip,trend,plunge,sense,Bedding\n120,30,45,20,N,N10E30E", "120 30 45 20 N N10E30E"},
      {"dd,dip,trend,plunge,sense,bedding\n120,30,45,20,N,", "120 30 45 20 N"},
      {"dd,dip,trend,plunge,sense,bedding\n120,30,45,20,N,\"90 30\"", "120 30 45 20 N ?"},
      {"dd,dip,trend,plunge,sense,bedding_dip_direction,bedding_dip\n120,30,45,20,N,90,30.5",
       "120 30 45 20 N 90/30.5"},
      {"dd;dip;trend;plunge;sense;Bedding Dip Direction;Bedding Dip\n120;30;45;20;N;90;30,5",
       "120 30 45 20 N 90/30.5"},
      {"dd,dip,trend,plunge,sense,bedding_dd,bedding_dip\n120,30,45,20,N,x,30", "120 30 45 20 N ?"},
  };
  for (const auto& row : rows) EXPECT_EQ(Read(row.csv)[1], row.line) << row.csv;
  // The run untilts about it.
  ConversionOptions options;
  options.UntiltingText = "100";
  LineContext ctx(options, nullptr);
  ZelmDataC datum;
  ASSERT_TRUE(ConvertLine(datum, "90 60 90 60 N 90/30", ctx));
  EXPECT_NEAR(datum.Dip, 30, 1e-9);
}

TEST(CsvReader, MissingAndBadCells) {
  const Lines lines = Read(
      "dip_direction,dip,trend,plunge,sense,id\n"
      "120,30,,20,N,1\n"    // no trend
      "120,,45,20,N,2\n"    // no dip
      "120,30,45,20\n"      // the row ends early: no sense
      "abc,30,45,20,N,4\n"  // no number
      "120,30,45,20,N,5,extra\n"
      "strike,dip\n");  // not a second header: a row of text
  EXPECT_EQ(lines[1], "120 30 ? N # 120,30,,20,N,1");
  EXPECT_EQ(lines[2], "? 45 20 N # 120,,45,20,N,2");
  EXPECT_EQ(lines[3], "120 30 45 20");
  EXPECT_EQ(lines[4], "? 45 20 N # abc,30,45,20,N,4");
  EXPECT_EQ(lines[5], "120 30 45 20 N # id 5");
  EXPECT_EQ(lines[6], "? ? # strike,dip");
  EXPECT_EQ(testing::Convert(lines[1]).error, "error in liniation data");
  EXPECT_EQ(testing::Convert(lines[3]).error, "error in character data");

  // A quadrant along the strike and a rake end down the dip name no side.
  const Lines sides = Read(
      "strike,dip,dip_quadrant,rake,rake_end,sense\n"
      "0,40,N,30,N,N\n"
      "0,40,E,30,E,N\n");
  EXPECT_EQ(sides[1], "? ? N # 0,40,N,30,N,N");
  EXPECT_EQ(sides[2], "90 40 ? N # 0,40,E,30,E,N");
}

TEST(CsvReader, FieldsTheRunDoesNotRead) {
  ReaderOptions options;
  options.surface = false;
  options.sense = false;
  const Lines lines = Read(
      "dip_direction,dip,trend,plunge,rake,sense\n120,30,45,20,,N\n120,40,,,90,wobbly\n", options);
  EXPECT_EQ(lines[1], "45 20");
  // The rake's direction, down the dip, as trend and plunge.
  const auto c = testing::Convert("0 0 " + lines[2] + " N");
  ASSERT_TRUE(c.ok) << lines[2];
  EXPECT_NEAR(c.trend, 120, 1e-9);
  EXPECT_NEAR(c.plunge, 40, 1e-9);
}

TEST(CsvReader, HeaderRowAmongTheFirstTenLines) {
  const std::string nine = "title\n\n# note\nmore\n\n\n\nlast title row\n\n";
  struct Case {
    std::string text;
    long line;
  };
  const Case cases[] = {
      {"dip_direction,dip,trend,plunge\n", 1},
      {"\xEF\xBB\xBF# note\r\n\r\nTrend;Plunge\r\n1;2", 3},  // CR LF is one line end
      {"strike\tdip\n", 1},
      {"\"Dip Direction\",\"Dip\"\n", 1},
      {"Ridge survey, sheet 2\nStation;Dip Direction;Dip;Trend;Plunge\n", 2},
      {"\"Ridge\nsurvey\"\nStation;Dip Direction;Dip\n", 3},  // physical lines
      {nine + "dd,dip\n", 10},
      {nine + "\ndd,dip\n", 0},  // line 11: too far down
      {"120,30,45,20,N\n", 0},
      {"# dip_direction,dip\n120 30 45 20 N\n", 0},
      {"dip,sense\n", 0},  // neither a plane nor a lineation
      {"", 0},
      // A field book's data are never titles: the search ends at its first line.
      {"120 30 45 20 N\ntrend,plunge\n", 0},
      {"# book\nN28E32S R70N N\ndd,dip\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvHeaderLine(c.text), c.line) << c.text;
}

TEST(CsvReader, Utf16TextIsTold) {
  EXPECT_TRUE(
      IsUtf16Text("\xFF\xFE"
                  "d"));
  EXPECT_TRUE(IsUtf16Text("\xFE\xFF"));
  EXPECT_TRUE(
      IsUtf16Text("\xC3\xBF\xC3\xBE"
                  "d"));  // the mark read as Windows-1252
  EXPECT_TRUE(IsUtf16Text(std::string("d\0i\0", 4)));
  EXPECT_TRUE(IsUtf16Text(std::string("\0d\0i", 4)));
  EXPECT_FALSE(IsUtf16Text("dip"));
  EXPECT_FALSE(IsUtf16Text(std::string("\0\0", 2)));
  EXPECT_FALSE(IsUtf16Text(""));
}

TEST(InputFormats, ChosenByExtensionAndHeader) {
  EXPECT_EQ(InputFormatOfFile("a/site.json", "").name, "strabospot");
  EXPECT_EQ(InputFormatOfFile("site.FPL", "").name, "fpl");
  EXPECT_EQ(InputFormatOfFile("site.cor", "").name, "fpl");
  EXPECT_EQ(InputFormatOfFile("site.rgf", "").name, "rgf");
  EXPECT_EQ(InputFormatOfFile("site.csv", "dd,dip,trend,plunge\n").name, "csv");
  EXPECT_EQ(InputFormatOfFile("site.txt", "dd,dip,trend,plunge\n").name, "csv");
  EXPECT_EQ(InputFormatOfFile("site.csv", "120,30,45,20,N\n").name, "text");
  EXPECT_EQ(InputFormatOfFile("site.csv", "Ridge\ndd;dip;trend;plunge\n120;30;45;20\n").name,
            "csv");
  EXPECT_EQ(InputFormatOfFile("site.csv", std::string("\xFF\xFE\x64\0", 4)).name, "csv");
  EXPECT_EQ(InputFormatOfFile("site.txt", std::string("d\0d\0", 4)).name, "csv");
  EXPECT_EQ(InputFormatOfFile("site.fdt", "dd,dip,trend,plunge\n").name, "text");
  EXPECT_EQ(InputFormatOfFile("csv.d/site", "dd,dip,trend,plunge\n").name, "text");
  EXPECT_EQ(InputFormatNames(), "text, csv, table, strabospot, fpl, rgf");
  EXPECT_EQ(FindInputFormat("rgf")->read, &ReadSg2psFile);
  EXPECT_EQ(FindInputFormat("text")->read, nullptr);
  EXPECT_EQ(FindInputFormat("xls"), nullptr);
}

}  // namespace
}  // namespace orvane
