// The words of a run's status and what has changed since a run, as the window's status
// bar and the page both show them.
#include "status_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(StatusText, RunCountsSettingsAndMisfits) {
  struct Case {
    RunCounts counts;
    const char* declination;
    const char* untilting;
    double maxMisfit;
    const char* expected;
  };
  for (const Case& c : {
           Case{{48, 2, 5, 3},
                "2",
                "100",
                20,
                "48 converted, 2 unreadable, 5 copied · declination 2°, untilting 100 % · "
                "3 lineations off their planes by more than 20°"},
           Case{{1, 0, 0, 1},
                "-1.5",
                "",
                7.5,
                "1 converted, 0 unreadable, 0 copied · declination -1.5°, untilting 0 % · "
                "1 lineation off its plane by more than 7.5°"},
           Case{{1234567, 0, 1, 0},
                "0",
                "30-10",
                20,
                "1234567 converted, 0 unreadable, 1 copied · declination 0°, untilting 30-10 %"},
       }) {
    ConversionOptions options;
    options.DeclinationText = c.declination;
    options.UntiltingText = c.untilting;
    options.MaxMisfit = c.maxMisfit;
    EXPECT_EQ(RunStatusText(c.counts, options), c.expected);
  }
  EXPECT_EQ(StoppedStatusText(12), "Convert stopped at line 12");
}

TEST(StatusText, SaveAndOpen) {
  SaveCounts counts;
  for (const char* line : {" 120 40 130 35 N ", "# error in surface data [x]", "# a note",
                           "  # kept", "# error in surface data [y]"}) {
    counts.Add(line, true);
  }
  EXPECT_EQ(SaveStatusText(counts, "site.fdt", ""),
            "Saved 2 lines to site.fdt (2 error lines and 1 comment line left out)");
  SaveCounts kept;
  kept.Add("# a note", false);
  EXPECT_EQ(SaveStatusText(kept, "Café.fdt", "the declination changed"),
            "Saved 1 line to Café.fdt; the output was out of date: the declination changed");
  EXPECT_EQ(OpenStatusText("book.txt", 1, ""), "Opened book.txt: 1 line");
  EXPECT_EQ(OpenStatusText("site.csv", 9, "4 records, Spreadsheet with a header row"),
            "Opened site.csv: 4 records, Spreadsheet with a header row");
}

TEST(StatusText, RecordsOfATranslatedFile) {
  struct Case {
    long records;
    long headerLine;
    const char* title;
    const char* recorded;  // declination the source records
    const char* runDeclination;
    const char* expected;
  };
  for (const Case& c : {
           Case{4, 1, "Spreadsheet with a header row", "", "0",
                "4 records, Spreadsheet with a header row"},
           Case{1, 3, "Spreadsheet with a header row", "", "0",
                "1 record, Spreadsheet with a header row on line 3"},
           Case{2, 2, "Table of columns", "", "0",
                "2 records, Table of columns, header row on line 2"},
           Case{0, 0, "StraboSpot project", "12.5", "0",
                "0 records, StraboSpot project, declination 12.5 recorded, read as stored"},
           Case{3, 0, "StraboSpot project", "0", "0", "3 records, StraboSpot project"},
       }) {
    TranslatedBook book;
    book.records = c.records;
    book.headerLine = c.headerLine;
    book.recordedDeclination = c.recorded;
    EXPECT_EQ(RecordsText(book, c.title) + RecordedDeclinationText(book, c.runDeclination),
              c.expected);
  }
}

TEST(StatusText, ChangesSinceRun) {
  const ConversionOptions ran;
  RunFreshness freshness;
  ConversionOptions now = ran;
  now.DeclinationText = "2";
  EXPECT_EQ(freshness.ChangesSinceRun(now), "") << "nothing converted yet";
  freshness.RunCompleted(ran);
  EXPECT_EQ(freshness.ChangesSinceRun(ran), "");
  EXPECT_EQ(freshness.ChangesSinceRun(now), "the declination changed");
  now.UntiltingText = "50";
  now.OneDecimal = !ran.OneDecimal;
  now.RemoveComment = !ran.RemoveComment;  // read by the writers only
  freshness.InputEdited();
  EXPECT_EQ(freshness.ChangesSinceRun(now),
            "the input, the declination, the untilting and the options changed");
  EXPECT_FALSE(freshness.OutputOfCurrentInput());
  EXPECT_FALSE(freshness.OnlyUntiltingChanged(now));

  freshness.RunCompleted(ran);
  EXPECT_TRUE(freshness.OutputOfCurrentInput());
  ConversionOptions untilted = ran;
  untilted.UntiltingText = "100";
  untilted.RemoveComment = !ran.RemoveComment;
  EXPECT_TRUE(freshness.OnlyUntiltingChanged(untilted));
  EXPECT_FALSE(freshness.OnlyUntiltingChanged(now));

  freshness.RunStopped();
  EXPECT_EQ(freshness.ChangesSinceRun(ran), "the last Convert stopped before the end");
  EXPECT_FALSE(freshness.OutputOfCurrentInput());
  EXPECT_FALSE(freshness.OnlyUntiltingChanged(untilted));
}

}  // namespace
}  // namespace orvane
