// The run over all lines: output format, copied lines, error lines, marks, declination.
#include "batch_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "numbers.h"

namespace orvane {
namespace {

class FakeInput : public InputPane {
 public:
  explicit FakeInput(std::vector<std::string> lines)
      : lines_(std::move(lines)), marks_(lines_.size(), '?') {}
  int LineCount() const override { return static_cast<int>(lines_.size()); }
  std::string LineAt(int i) const override { return lines_[i]; }
  void MarkLineAsError(int i) override { marks_[i] = 'E'; }
  void MarkLineAsNormal(int i) override { marks_[i] = 'n'; }
  void SetLineMessage(int i, std::string_view message) override {
    notes_.push_back(std::to_string(i) + ": " + std::string(message));
  }
  void MarkLineAsMisfit(int i, double degrees) override {
    marks_[i] = 'M';
    notes_.push_back(std::to_string(i) + ": " + MisfitText(degrees));
  }

 private:
  std::vector<std::string> lines_;

 public:
  std::string marks_;               // one letter per line: E error, n normal, M misfit, ? untouched
  std::vector<std::string> notes_;  // messages and misfits, as the run told them
};

class FakeOutput : public OutputPane {
 public:
  void Clear() override { lines.clear(); }
  void AppendLine(std::string_view text) override { lines.emplace_back(text); }
  std::string LineAt(int i) const override { return lines[i]; }
  void ReplaceLine(int i, std::string_view text) override { lines[i] = std::string(text); }
  int LineCount() const override { return static_cast<int>(lines.size()); }
  std::vector<std::string> lines;
};

ConversionOptions Options() {
  ConversionOptions o;
  o.ProjectionToSurface = false;
  return o;
}

std::string One(const std::string& line, const ConversionOptions& o = Options()) {
  BatchRun run(o, nullptr);
  std::string out;
  run.ConvertInputLine(line, out);
  return out;
}

TEST(BatchRun, IntegerAndOneDecimalForms) {
  ConversionOptions o = Options();
  o.DeclinationText = "-0.44";  // 45 + 0.44 = 45.44
  EXPECT_EQ(One("45 7.25 122.56 5.04 N # site 3", o), "  45  7 123  5 N # site 3");
  o.OneDecimal = true;
  EXPECT_EQ(One("45 7.25 122.56 5.04 N # site 3", o), " 45.4 7.3 123 5 N # site 3");
  o = Options();
  o.LineationData = o.SenseData = false;
  EXPECT_EQ(One("45 7.25", o), "  45  7 ");
}

TEST(BatchRun, ColumnsAndRounding) {
  EXPECT_EQ(One("7 5 7 5 N"), "   7  5   7  5 N ");
  EXPECT_EQ(One("359.5 89.5 0 0 N"), " 360 90   0  0 N ");  // rounding after the wrap
  ConversionOptions o = Options();
  o.OneDecimal = true;
  EXPECT_EQ(One("359.96 45.0 10.04 0.05 N", o), " 360 45 10 0.1 N ");
  // Absurd values (readers take none, a datum set directly may hold them) are
  // written in full instead of wrapping around 32 bits; negative numbers get the
  // padding of numbers below 10.
  ZelmDataC wide;
  wide.SetDipDirection(190);
  wide.Dip = -1e30;
  wide.SetTrend(10);
  wide.Plunge = 5;
  wide.SetSense("N");
  std::string out;
  AppendOutputLine(out, wide, Options(), "");
  EXPECT_EQ(out, " 190  -1000000000000000019884624838656  10  5 N ");
  out.clear();
  AppendOutputLine(out, wide, o, "");
  EXPECT_EQ(out, " 190 -1e+30 10 5 N ");
}

// A D or S lineation whose plunge is written as 0 is written toward the end that its
// sense gives a horizontal lineation, which reading the line back keeps. Its lower
// end, the one written before, turned round when read back.
TEST(BatchRun, WrittenHorizontalLineationNamesItsSenseEnd) {
  ConversionOptions projected = Options();
  projected.ProjectionToSurface = true;
  ConversionOptions decimal = Options();
  decimal.OneDecimal = true;
  ConversionOptions noSense = Options();
  noSense.SenseData = false;
  ConversionOptions declination = Options();
  declination.DeclinationText = "100";
  const struct {
    const char* input;
    ConversionOptions options;
    const char* output;
  } rows[] = {
      // The true plunge is 0.3 (0.1 to one decimal): " 289 83  19  0 S " before.
      {"289 83 18 0 S", projected, " 289 83 199  0 S "},
      {"289 83 18 0 D", projected, " 289 83  19  0 D "},
      {"90 60 60 0.4 D # c", Options(), "  90 60 240  0 D # c"},
      {"90 60 60 0.04 D", decimal, " 90 60 240 0 D "},
      {"90 60 240 0.4 S", Options(), "  90 60  60  0 S "},
      {"90 60 60 0.4 D", declination, " 350 60 140  0 D "},
      // The sense rule on the numbers as written: d = 180 stays for D, 0 for S.
      {"90 60 269.6 0.4 D", Options(), "  90 60 270  0 D "},
      {"90 60 89.6 0.4 S", Options(), "  90 60  90  0 S "},
      // Unchanged: the end the sense gives; a plunge written as 1 or 0.4 (its
      // lower end); N and R; no sense written.
      {"90 60 60 0.4 S", Options(), "  90 60  60  0 S "},
      {"90 60 60 0.6 D", Options(), "  90 60  60  1 D "},
      {"90 60 60 0.4 D", decimal, " 90 60 60 0.4 D "},
      {"90 60 60 0.4 N", Options(), "  90 60  60  0 N "},
      {"90 60 60 0.4 R", Options(), "  90 60  60  0 R "},
      {"90 60 60 0.4 D", noSense, "  90 60  60  0 "},
  };
  for (const auto& row : rows) {
    const std::string first = One(row.input, row.options);
    EXPECT_EQ(first, row.output) << row.input;
    // R turns a horizontal lineation round on every reading.
    if (row.options.DeclinationText == "0" && first.find(" R ") == std::string::npos) {
      EXPECT_EQ(One(first, row.options), first) << "read back: " << row.input;
    }
  }
  // A dip direction written as 360 reads back as 0: the sense rule takes it as 0,
  // where the trend 180 lies 180 degrees right of it, not 180 left.
  EXPECT_EQ(One("359.7 60 180 0.3 S"), " 360 60   0  0 S ");
  EXPECT_EQ(One(" 360 60   0  0 S "), "   0 60   0  0 S ");
}

TEST(BatchRun, DeclinationIsSubtractedAndWrapped) {
  ConversionOptions o = Options();
  o.DeclinationText = "7";
  EXPECT_EQ(One("5 30 10 20 N", o), " 358 30   3 20 N ");
  o.SurfaceData = false;
  EXPECT_EQ(One("10 20 N", o), " 353  0   3 20 N ");
  o = Options();
  o.DeclinationText = "-1e300";  // huge, but the wrap still ends
  const std::string line = One("5 30 10 20 N", o);
  EXPECT_EQ(line.back(), ' ');
}

TEST(BatchRun, CommentsAreCutTo99Characters) {
  const std::string comment = "#" + std::string(120, 'c');
  EXPECT_EQ(One("120 30 45 20 N " + comment), " 120 30  45 20 N " + comment.substr(0, 99));
  EXPECT_EQ(One(comment), comment);  // a comment-only line is copied whole
  // The cut counts characters: 98 degree signs after "#" stay whole.
  std::string degrees = "#";
  for (int i = 0; i < 120; ++i) degrees += "\xc2\xb0";
  EXPECT_EQ(One("120 30 45 20 N " + degrees), " 120 30  45 20 N " + degrees.substr(0, 1 + 98 * 2));
}

TEST(BatchRun, RunOverPanes) {
  FakeInput input({"120 30 45 20 N", " \t ", "# note", "  # note", "120 30 45 20 # x",
                   "  120 30 45 20 N  # site"});
  FakeOutput output;
  output.lines = {"old"};
  bool completed = false;
  ConvertAllLines(Options(), input, output, nullptr, [&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_EQ(output.lines, (std::vector<std::string>{
                              " 120 30  45 20 N ",
                              " \t ",
                              "# note",
                              "  # note",
                              "# error in character data [120 30 45 20 # x]",
                              " 120 30  45 20 N # site",
                          }));
  EXPECT_EQ(input.marks_, "n???En");
}

TEST(BatchRun, MisfitOfLineationAndPlane) {
  // Measured before the projection, reported above the run's limit, output unchanged.
  struct Case {
    const char* line;
    double maxMisfit;
    bool projection;
    const char* misfit;  // MisfitText of the reported angle, or "" for none
  };
  const Case cases[] = {
      {"90 30 90 30 N", 20, true, ""},   // down the dip: in the plane
      {"120 30 45 20 N", 20, true, ""},  // 10.1 degrees off
      {"120 30 45 20 N", 10, true, "lineation 10.1 degrees off its plane"},
      {"90 40 270 20 N", 20, true, "lineation 60.0 degrees off its plane"},
      {"90 40 270 20 N", 20, false, "lineation 60.0 degrees off its plane"},
      {"0 90 0 10 N", 20, true, "lineation 80.0 degrees off its plane"},
      {"90 40 270 20 N", 0, true, ""},     // 0: no check
      {"90 40 270 20 N", 60.5, true, ""},  // above the limit only
      {"90 40 270 20 X", 20, true, ""},    // an error line has none
      {"N28E32S R70N N", 20, true, ""},    // a rake lies in its plane
  };
  for (const Case& c : cases) {
    ConversionOptions o = Options();
    o.ProjectionToSurface = c.projection;
    o.MaxMisfit = c.maxMisfit;
    BatchRun run(o, nullptr);
    std::string out;
    const LineResult r = run.ConvertInputLine(c.line, out);
    EXPECT_EQ(r.misfit ? MisfitText(*r.misfit) : "", c.misfit) << c.line;
    ConversionOptions unchecked = o;
    unchecked.MaxMisfit = 0;
    EXPECT_EQ(out, One(c.line, unchecked)) << c.line;
  }
  // Without a plane or a lineation there is nothing to compare.
  std::string out;
  for (const bool projection : {false, true}) {
    ConversionOptions o = Options();
    o.SurfaceData = false;
    o.ProjectionToSurface = projection;
    BatchRun noPlane(o, nullptr);
    EXPECT_FALSE(noPlane.ConvertInputLine("270 20 N", out).misfit);
  }
  ConversionOptions o = Options();
  o = Options();
  o.LineationData = false;
  BatchRun noLineation(o, nullptr);
  EXPECT_FALSE(noLineation.ConvertInputLine("90 40 N", out).misfit);
}

TEST(BatchRun, MisfitTextIsTheAngleInTenths) {
  EXPECT_EQ(MisfitText(23.44), "lineation 23.4 degrees off its plane");
  std::string warning = "warning: ";
  AppendMisfitText(warning, 23.44);
  EXPECT_EQ(warning, "warning: lineation 23.4 degrees off its plane");
  const std::pair<double, const char*> cases[] = {
      {0, "0.0"},     {0.04, "0.0"},   {0.05, "0.1"},           {20.04, "20.0"},
      {26, "26.0"},   {40.66, "40.7"}, {89.96, "90.0"},         {90, "90.0"},
      {-0.01, "0.0"}, {-3.25, "-3.3"}, {1e12, "1000000000000"},
  };
  for (const auto& [degrees, text] : cases) {
    EXPECT_EQ(MisfitText(degrees), std::string("lineation ") + text + " degrees off its plane")
        << degrees;
  }
  // Every angle a line and a plane make, and the halves of tenths either side, reads
  // as the general conversion of the rounded angle reads, with ".0" for whole degrees.
  auto general = [](double degrees) {
    std::string number;
    AppendGeneral(number, RoundTo(degrees, 1));
    if (number.find('.') == std::string::npos) number += ".0";
    return "lineation " + number + " degrees off its plane";
  };
  for (int k = 0; k <= 90000; ++k) {
    const double degrees = k * 1e-3;
    ASSERT_EQ(MisfitText(degrees), general(degrees)) << degrees;
  }
  for (int k = 0; k <= 900; ++k) {
    const double half = k / 10.0 + 0.05;
    for (const double degrees : {std::nextafter(half, 0.0), half, std::nextafter(half, 100.0)}) {
      ASSERT_EQ(MisfitText(degrees), general(degrees)) << degrees;
    }
  }
}

TEST(BatchRun, RunCountsAndTellsThePaneWhy) {
  FakeInput input({"90 40 270 20 N", "", "# note", "bad", "120 30 45 20 N", "120 30 45 20 X"});
  FakeOutput output;
  const RunCounts counts = ConvertAllLines(Options(), input, output, nullptr, nullptr);
  EXPECT_EQ(counts.converted, 2);
  EXPECT_EQ(counts.unreadable, 2);
  EXPECT_EQ(counts.copied, 2);
  EXPECT_EQ(counts.misfits, 1);
  EXPECT_EQ(input.marks_, "M??EnE");
  EXPECT_EQ(input.notes_,
            (std::vector<std::string>{"0: lineation 60.0 degrees off its plane",
                                      "3: error in surface data", "5: error in character data"}));
}

TEST(BatchRun, EmptyInputCompletes) {
  FakeInput input({});
  FakeOutput output;
  bool completed = false;
  ConvertAllLines(Options(), input, output, nullptr, [&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_TRUE(output.lines.empty());
}

TEST(BatchRun, UnreadableDeclinationStopsAtFirstConvertedLine) {
  ConversionOptions o = Options();
  o.DeclinationText = "abc";
  FakeInput input({"# head", "bad line", "120 30 45 20 N", "130 30 45 20 N"});
  FakeOutput output;
  bool completed = false;
  try {
    ConvertAllLines(o, input, output, nullptr, [&] { completed = true; });
    FAIL() << "the run should stop";
  } catch (const RunStopped& stop) {
    EXPECT_STREQ(stop.what(), "Declination \"abc\" is not a number");
    EXPECT_FALSE(stop.AlreadyShown());
  }
  EXPECT_FALSE(completed);
  EXPECT_EQ(output.lines,
            (std::vector<std::string>{"# head", "# error in surface data [bad line]"}));
  EXPECT_EQ(input.marks_, "?E??");

  // A run in which no line converts never looks at the declination.
  FakeInput bad({"x", "y"});
  ConvertAllLines(o, bad, output, nullptr, [&] { completed = true; });
  EXPECT_TRUE(completed);
}

TEST(BatchRun, UnreadableUntiltingIsShownOnceAndStops) {
  for (const char* text : {"abc", "-", "-x", "30-x", "12.5"}) {
    ConversionOptions o = Options();
    o.UntiltingText = text;
    std::vector<std::string> shown;
    FakeInput input({"x", "120 30 45 20 N 90/30", "120 30 45 20 N 90/30"});
    FakeOutput output;
    EXPECT_THROW(ConvertAllLines(
                     o, input, output, [&](const std::string& m) { shown.push_back(m); }, nullptr),
                 RunStopped)
        << text;
    EXPECT_EQ(shown, std::vector<std::string>{"input [0-100]"}) << text;
    EXPECT_EQ(output.lines.size(), 1u) << text;
  }
}

TEST(BatchRun, ResultCarriesTheErrorMessage) {
  BatchRun run(Options(), nullptr);
  std::string out = "kept ";
  LineResult r = run.AppendInputLine("1 2 3 4 # [x]", out);
  EXPECT_EQ(r.outcome, LineOutcome::Error);
  EXPECT_EQ(r.message, "error in character data");
  EXPECT_EQ(out, "kept # error in character data [1 2 3 4 # [x]]");
  // The message is the run's, not read back from the line: a message-like comment
  // changes nothing.
  r = run.ConvertInputLine("120 30 45 20 N # error [x]", out);
  EXPECT_EQ(r.outcome, LineOutcome::Converted);
  EXPECT_EQ(r.message, "");
  r = run.ConvertInputLine("  # note", out);
  EXPECT_EQ(r.outcome, LineOutcome::Copied);
  EXPECT_EQ(out, "  # note");
}

TEST(BatchRun, ErrorLinesAreToldFromOtherLines) {
  EXPECT_TRUE(IsErrorLine("# error in character data [120 30 45 20 X]"));
  EXPECT_TRUE(IsErrorLine("# error in surface data [x [y] z]"));
  EXPECT_TRUE(IsErrorLine("# line longer than 1048576 bytes []"));
  EXPECT_FALSE(IsErrorLine("# site 3, quarry wall"));
  EXPECT_FALSE(IsErrorLine("  # error in surface data [x]"));  // a kept comment line
  EXPECT_FALSE(IsErrorLine("#error in surface data [x]"));
  EXPECT_FALSE(IsErrorLine("# [x]"));
  EXPECT_FALSE(IsErrorLine("# error in surface data [x] # more"));
  EXPECT_FALSE(IsErrorLine(" 120 30  45 20 N # [x]"));
}

TEST(BatchRun, FieldsOfTheWindowAsTyped) {
  // The untilting field: a slider position, a warning, or nothing.
  const struct {
    const char* text;
    std::optional<std::int32_t> slider;
    bool warn;
  } rows[] = {
      {"50", 50, false}, {"150", 150, false}, {"101", 101, false}, {"0x1E", 30, false},
      {"0", {}, false},  {"-7", {}, false},   {"-", {}, false},    {"30-10", {}, false},
      {"", {}, false},   {"abc", {}, true},   {"12.5", {}, true},  {"5 %", {}, true},
  };
  for (const auto& row : rows) {
    const UntiltingFieldAction action = UntiltingFieldChanged(row.text);
    EXPECT_EQ(action.slider, row.slider) << row.text;
    EXPECT_EQ(action.warn, row.warn) << row.text;
  }
  // The declination field warns for what IsNumber refuses.
  for (const char* quiet : {"0", "12.5", "-7", "", "1.2.3"}) {
    EXPECT_FALSE(DeclinationFieldWarns(quiet)) << quiet;
  }
  for (const char* loud : {"7W", "2,5", "1e3", " 2"})
    EXPECT_TRUE(DeclinationFieldWarns(loud)) << loud;
  EXPECT_EQ(kDeclinationMessage, "Input rotation angle");
}

TEST(BatchRun, OverlongLineIsOneErrorLine) {
  BatchRun run(Options(), nullptr);
  std::string out = "a\n";
  const LineResult r = run.AppendOverlongLine("120 30 45 20 N # x", 1048576, out);
  EXPECT_EQ(r.outcome, LineOutcome::Error);
  EXPECT_EQ(r.message, "line longer than 1048576 bytes");
  EXPECT_EQ(out, "a\n# line longer than 1048576 bytes [120 30 45 20 N # x]");
}

// A converted line's numbers are the output line's at full precision: rounded as
// the line writes them they give the line back.
TEST(BatchRun, RecordHoldsTheLinesNumbersAtFullPrecision) {
  struct Case {
    const char* line;
    const char* declination;
    bool lineation, sense;
  };
  const Case cases[] = {
      {"120 30 45 20 N", "0", true, true},  {"N28E32S R70N D # x", "7.5", true, true},
      {"289 83 18 0.3 S", "0", true, true}, {"120 30 45 20", "-3", true, false},
      {"120 30 N", "0", false, true},
  };
  for (const Case& c : cases) {
    ConversionOptions o = Options();
    o.DeclinationText = c.declination;
    o.LineationData = c.lineation;
    o.SenseData = c.sense;
    BatchRun run(o, nullptr);
    std::string out;
    const LineResult r = run.ConvertInputLine(c.line, out);
    ASSERT_EQ(r.outcome, LineOutcome::Converted) << c.line;
    const FaultNumbers& f = r.fault;
    EXPECT_EQ(f.hasLineation, c.lineation) << c.line;
    EXPECT_EQ(f.sense != 0, c.sense) << c.line;
    // The one-decimal line from the same numbers.
    o.OneDecimal = true;
    BatchRun tenths(o, nullptr);
    std::string outTenths;
    tenths.ConvertInputLine(c.line, outTenths);
    std::string expected = " ";
    AppendGeneral(expected, RoundTo(f.dipDirection, 1));
    expected += ' ';
    AppendGeneral(expected, RoundTo(f.dip, 1));
    if (c.lineation) {
      expected += ' ';
      AppendGeneral(expected, RoundTo(f.trend, 1));
      expected += ' ';
      AppendGeneral(expected, RoundTo(f.plunge, 1));
    }
    if (c.sense) expected += std::string(" ") + f.sense;
    EXPECT_TRUE(outTenths.starts_with(expected))
        << c.line << ": " << outTenths << " vs " << expected;
  }
  // Error and comment lines hold no fault.
  BatchRun run(Options(), nullptr);
  std::string out;
  EXPECT_FALSE(run.ConvertInputLine("# note", out).fault.hasLineation);
  EXPECT_EQ(run.ConvertInputLine("120 30 45 20 X", out).fault.sense, 0);
}

}  // namespace
}  // namespace orvane
