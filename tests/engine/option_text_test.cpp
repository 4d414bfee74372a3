#include "option_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(OptionText, SetsTheNamedOptionsOverTheBase) {
  ConversionOptions expected;
  expected.DeclinationText = "5.5";
  expected.UntiltingText = "30-10";  // a text is taken as it is; the run judges it
  expected.SurfaceData = false;
  expected.OneDecimal = true;
  expected.MaxMisfit = 12.5;
  EXPECT_EQ(ReadOptionText("declination=5.5\nuntilting=30-10\r\nsurfaceData=0\n\n"
                           "oneDecimal=1\rmaxMisfit=12.5"),
            expected);
  // Options not named keep the base's; a key given twice: the last wins.
  ConversionOptions base;
  base.LineationData = false;
  base.DeclinationText = "2";
  ConversionOptions set = base;
  set.DeclinationText = "";
  EXPECT_EQ(ReadOptionText("declination=7\ndeclination=", base), set);
  EXPECT_EQ(ReadOptionText("", base), base);
}

TEST(OptionText, EveryOptionReadsBackAsWritten) {
  ConversionOptions changed;
  changed.DeclinationText = "a=b";  // only the first "=" separates the key
  changed.UntiltingText = " 100 ";
  changed.SurfaceData = false;
  changed.LineationData = false;
  changed.SenseData = false;
  changed.ProjectionToSurface = false;
  changed.OneDecimal = true;
  changed.RemoveComment = false;
  changed.MaxMisfit = 0.1;
  for (const ConversionOptions& options : {ConversionOptions(), changed}) {
    EXPECT_EQ(ReadOptionText(OptionText(options)), options) << OptionText(options);
  }
  EXPECT_EQ(OptionText(ConversionOptions()),
            "declination=0\nuntilting=0\nsurfaceData=1\nlineationData=1\nsenseData=1\n"
            "projectionToSurface=1\nmaxMisfit=20\noneDecimal=0\nremoveComment=1\n");
}

TEST(OptionText, LinesThatDoNotReadAreErrorsQuotingThem) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"colour=red", "unknown option \"colour=red\""},
      {"surfaceData", "unknown option \"surfaceData\""},
      {"SurfaceData=0", "unknown option \"SurfaceData=0\""},  // keys are exact
      {" surfaceData=0", "unknown option \" surfaceData=0\""},
      {"oneDecimal=1\nsurfaceData=yes", "bad value in option line \"surfaceData=yes\""},
      {"surfaceData=", "bad value in option line \"surfaceData=\""},
      {"senseData=01", "bad value in option line \"senseData=01\""},
      {"maxMisfit=", "bad value in option line \"maxMisfit=\""},
      {"maxMisfit=12,5", "bad value in option line \"maxMisfit=12,5\""},
  };
  for (const auto& c : cases) {
    try {
      ReadOptionText(c.text);
      ADD_FAILURE() << c.text;
    } catch (const OptionTextError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(OptionText, AValueThatDoesNotReadLeavesItsMemberAlone) {
  ConversionOptions options;
  EXPECT_FALSE(SetOptionValue(OptionOf(&ConversionOptions::MaxMisfit), "nan", options));
  EXPECT_FALSE(SetOptionValue(OptionOf(&ConversionOptions::SenseData), "true", options));
  EXPECT_EQ(options, ConversionOptions());
  EXPECT_TRUE(SetOptionValue(OptionOf(&ConversionOptions::MaxMisfit), "2e1", options));
  EXPECT_EQ(OptionValue(OptionOf(&ConversionOptions::MaxMisfit), options), "20");
}

}  // namespace
}  // namespace orvane
