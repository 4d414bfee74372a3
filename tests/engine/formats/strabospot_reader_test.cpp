// StraboSpot project exports: faults and their lineations among the spots, senses
// from the fault type and the movement, and where each record stands in the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_readers.h"
#include "reader_test_support.h"

namespace orvane {
namespace {

using Lines = std::vector<std::string>;

// A small project written for these tests: two spots, a bedding plane that is no
// fault, a fault with two lineations, one given by its strike, oblique types.
const char kProject[] = R"({
  "projectDb": {"description": {"project_name": "Test ridge"}},
  "spotsDb": {
    "1001": {
      "type": "Feature",
      "properties": {
        "name": "R-12",
        "id": 1001,
        "orientation_data": [
          {"type": "planar_orientation", "feature_type": "bedding", "strike": 10, "dip": 20},
          {
            "type": "planar_orientation",
            "feature_type": "fault",
            "dip_direction": 120,
            "dip": 30,
            "fault_or_sz_type": "normal",
            "associated_orientation": [
              {"type": "linear_orientation", "trend": 45, "plunge": 20},
              {"type": "linear_orientation", "trend": 50.5, "plunge": 22}
            ]
          },
          {
            "type": "planar_orientation",
            "feature_type": "fault",
            "strike": 30,
            "dip": 40,
            "fault_or_sz_type": "dextral_reverse",
            "associated_orientation": [{"type": "linear_orientation", "trend": 30, "plunge": 0}]
          }
        ]
      }
    },
    "1002": {
      "properties": {
        "name": "R-13",
        "id": 1002,
        "orientation_data": [
          {"type": "planar_orientation", "feature_type": "fault", "dip_direction": 120,
           "dip": 40, "fault_or_sz_type": "sinistral_normal",
           "associated_orientation": [{"type": "linear_orientation", "trend": 120, "plunge": 40}]},
          {"type": "planar_orientation", "feature_type": "fault", "dip_direction": 200,
           "dip": 70, "movement": "left_lateral",
           "associated_orientation": [{"type": "linear_orientation", "trend": 110, "plunge": 5}]},
          {"type": "planar_orientation", "feature_type": "fault", "dip_direction": 200,
           "dip": 70, "fault_or_sz_type": "strike_slip", "movement": "dextral"},
          {"type": "planar_orientation", "feature_type": "fault", "dip": 70,
           "fault_or_sz_type": "thrust",
           "associated_orientation": [{"type": "linear_orientation", "trend": 110, "plunge": 5}]}
        ]
      }
    }
  }
}
)";

TEST(StraboSpotReader, FaultsLineationsAndSenses) {
  const TranslatedBook book = ReadStraboSpotProject(kProject, {});
  const Lines expected = {
      // R-12's bedding (strike 10, right-hand rule) is the bedding field of its faults.
      "120 30 45 20 N 100/20 # spot R-12; id 1001",
      "120 30 50.5 22 N 100/20 # spot R-12; id 1001",
      "120 40 30 0 D 100/20 # spot R-12; id 1001",  // strike 30, right-hand rule; along the strike
      "120 40 120 40 N # spot R-13; id 1002",       // down the dip: the dip-slip letter
      "200 70 110 5 S # spot R-13; id 1002",
      // no lineation; no sense from "strike_slip" nor from the movement "dextral"
      "200 70 ? # {\"type\":\"planar_orientation\",\"feature_type\":\"fault\",\"dip_direction\""
      ":200,\"dip\":70,\"fault_or_sz_type\":\"strike_slip\",\"movement\":\"dextral\"}",
      "? 110 5 R # {\"type\":\"planar_orientation\",\"feature_type\":\"fault\",\"dip\":70,"
      "\"fault_or_sz_type\":\"thrust\",\"associated_orientation\":[{\"type\":"
      "\"linear_orientation\",\"trend\":110,\"plunge\":5}]}",
  };
  EXPECT_EQ(book.lines, expected);
  // Each line names the line of its lineation, or of its fault without one.
  EXPECT_EQ(book.sourceLines, (std::vector<long>{18, 19, 28, 40, 43, 44, 48}));
  EXPECT_EQ(book.records, 7);
  EXPECT_EQ(testing::Convert(book.lines[5]).error, "error in liniation data");
  // Each spot is the site of its faults.
  const std::vector<std::string_view> sites = {"R-12", "R-12", "R-12", "R-13",
                                               "R-13", "R-13", "R-13"};
  for (std::size_t i = 0; i < sites.size(); ++i) EXPECT_EQ(book.SiteOfLine(i), sites[i]) << i;
}

// A spot's bedding measurements are averaged (their normals added); a spot without a
// name is its id.
TEST(StraboSpotReader, BeddingOfASpotAveraged) {
  const TranslatedBook book = ReadStraboSpotProject(
      R"({"spotsDb": [{"properties": {"id": 7, "orientation_data": [
           {"type": "planar_orientation", "feature_type": "bedding", "dip_direction": 80, "dip": 20},
           {"type": "planar_orientation", "feature_type": "fault", "dip_direction": 120, "dip": 30,
            "fault_or_sz_type": "normal",
            "associated_orientation": [{"type": "linear_orientation", "trend": 45, "plunge": 20}]},
           {"type": "planar_orientation", "feature_type": "bedding", "strike": 10, "dip": 20}]}}]})",
      {});
  EXPECT_EQ(book.lines, (Lines{"120 30 45 20 N 90/19.7197 # id 7"}));
  EXPECT_EQ(book.SiteOfLine(0), "7");
}

TEST(StraboSpotReader, SpotsAsAListAndFieldsOfTheRun) {
  ReaderOptions options;
  options.lineation = false;
  const Lines lines = ReadStraboSpotProject(
                          R"({"spotsDb": [{"properties": {"orientation_data": [
                               {"type": "planar_orientation", "feature_type": "fault",
                                "dip_direction": "200", "dip": "70", "movement": "right_lateral"}
                             ]}, "id": 7}]})",
                          options)
                          .lines;
  EXPECT_EQ(lines, (Lines{"200 70 D # id 7"}));
}

// A spot key given twice, or a second "spotsDb", stops the reader, naming the key
// and its line: no export writes either, and which spot was meant would be a guess.
// "spotsDb" counts only at the top; inside a spot a later member replaces an earlier.
TEST(StraboSpotReader, KeysGivenTwice) {
  const auto data = [](int dipDirection) {
    return R"("orientation_data": [{"type": "planar_orientation", "feature_type": "fault",
               "dip_direction": )" +
           std::to_string(dipDirection) + R"(, "dip": 30, "movement": "left_lateral"}])";
  };
  const auto fault = [&data](int dipDirection) { return "{" + data(dipDirection) + "}"; };
  ReaderOptions options;
  options.lineation = false;
  const auto read = [&options](const std::string& text) {
    return ReadStraboSpotProject(text, options).lines;
  };
  const auto stop = [&read](const std::string& text) -> std::string {
    try {
      read(text);
    } catch (const ReaderStopped& e) {
      return std::to_string(e.Line()) + ": " + e.what();
    }
    return "no stop";
  };
  EXPECT_EQ(stop(R"({"spotsDb": {"b": )" + fault(10) + R"(, "a": )" + fault(20) +
                 ",\n\"b\": " + fault(30) + "}}"),
            "4: not a StraboSpot project: the spot key \"b\" is given twice in \"spotsDb\"; "
            "an export gives each spot once");
  EXPECT_EQ(stop(R"({"spotsDb": {"c": 7, "c\n": 8, "c": 9}})"),
            "1: not a StraboSpot project: the spot key \"c\" is given twice in \"spotsDb\"; "
            "an export gives each spot once");
  EXPECT_EQ(stop(R"({"spotsDb": {"x": )" + fault(10) + "},\n \"spotsDb\": 3}"),
            "3: not a StraboSpot project: \"spotsDb\" is given twice; an export gives it once");
  EXPECT_EQ(stop(R"({"spotsDb": [], "spotsDb": []})"),
            "1: not a StraboSpot project: \"spotsDb\" is given twice; an export gives it once");
  // A long key is cut in the message.
  EXPECT_EQ(stop(R"({"spotsDb": {")" + std::string(100, 'k') + R"(": 1, ")" +
                 std::string(100, 'k') + R"(": 2}})"),
            "1: not a StraboSpot project: the spot key \"" + std::string(59, 'k') +
                "...\" is given twice in \"spotsDb\"; an export gives each spot once");
  // Keys that write one number differently are different keys; so are many keys read
  // before one comes again.
  EXPECT_EQ(stop(R"({"spotsDb": {"7": 1, "07": 2, "7.0": 3, "-7": 4, "1000000000000000000": 5,
                  "999999999999999999": 6, "0": 7, "00": 8}})"),
            "no stop");
  std::string many = R"({"spotsDb": {)";
  for (long id = 15000000000000; id < 15000000010000; ++id)
    many += "\"" + std::to_string(id) + "\": 1, ";
  EXPECT_EQ(stop(many + "\"end\": 1}}"), "no stop");
  EXPECT_EQ(stop(many + "\"15000000009999\": 2}}"),
            "1: not a StraboSpot project: the spot key \"15000000009999\" is given twice in "
            "\"spotsDb\"; an export gives each spot once");
  EXPECT_EQ(read(R"({"spotsDb": {"x": )" + fault(10) + R"(}, "more": [{"spotsDb": []}]})"),
            (Lines{"10 30 S"}));
  EXPECT_EQ(read(R"({"spotsDb": [)" + fault(10) + ", " + fault(10) + "]}"),
            (Lines{"10 30 S", "10 30 S"}));
  // Inside a spot, also one of many members (whose keys are indexed).
  std::string spot = "{" + data(10);
  for (int i = 0; i < 100; ++i) spot += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
  spot += R"(, "k5": [], "name": "late", )" + data(20) + "}";
  EXPECT_EQ(read(R"({"spotsDb": {"s": )" + spot + "}}"), (Lines{"20 30 S # spot late"}));
  EXPECT_THROW(read(R"([{"spotsDb": {"x": )" + fault(10) + "}}]"), ReaderStopped);
}

// What is no project stops the reader with the line, and for text that is no JSON
// the bytes of the line up to where it stops being JSON.
TEST(StraboSpotReader, StopsOnWhatIsNoProject) {
  const std::string deep =
      "{\"spotsDb\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  const struct {
    std::string text;
    std::string stop;
  } rows[] = {
      {"{\n  \"spotsDb\": {\n    \"1\": [\n}",
       "4: not a StraboSpot project: not JSON at byte 1 of the line: }"},
      {"{\"spotsDb\": {\"a\": {\"dip\": tru}}}",
       "1: not a StraboSpot project: not JSON at byte 30 of the line: {\"spotsDb\": {\"a\": "
       "{\"dip\": tru}"},
      {"{\"spotsDb\": [" + std::string(50, '1') + ", 2x]}",
       "1: not a StraboSpot project: not JSON at byte 67 of the line: ..." + std::string(36, '1') +
           ", 2x"},
      {"{\"spotsDb\": {\"s\": 1}} {}",
       "1: not a StraboSpot project: not JSON at byte 23 of the line: {\"spotsDb\": {\"s\": 1}} {"},
      {"{\"spotsDb\": {\n\"s\": {\"name\": \"\xC3\xA9t\xC3\xA9\",",
       "2: not a StraboSpot project: the text ends inside a JSON value"},
      {"", "1: not a StraboSpot project: the text ends inside a JSON value"},
      {"Station,dd,dip\nA1,120,30\n",
       "1: not a StraboSpot project: not JSON at byte 1 of the line: S"},
      {"{\"projectDb\": {}}", "0: not a StraboSpot project: it has no \"spotsDb\""},
      {"[{\"spotsDb\": {}}]", "0: not a StraboSpot project: it has no \"spotsDb\""},
      // Nesting beyond any export's stops before it costs the stack.
      {deep, "1: not a StraboSpot project: nested more than 64 levels deep"},
  };
  for (const auto& r : rows) {
    try {
      ReadStraboSpotProject(r.text, {});
      ADD_FAILURE() << r.text;
    } catch (const ReaderStopped& e) {
      EXPECT_EQ(std::to_string(e.Line()) + ": " + e.what(), r.stop);
    }
  }
  EXPECT_TRUE(ReadStraboSpotProject("{\"spotsDb\": {}}", {}).lines.empty());
}

// The declination the project's description records is kept as written; only there.
TEST(StraboSpotReader, RecordedDeclination) {
  const auto declination = [](const std::string& description) {
    return ReadStraboSpotProject(R"({"projectDb": {"project": {"description": )" + description +
                                     R"(}}, "spotsDb": {}})",
                                 {})
        .recordedDeclination;
  };
  EXPECT_EQ(declination(R"({"magnetic_declination": 12.50})"), "12.50");
  EXPECT_EQ(declination(R"({"magnetic_declination": -3})"), "-3");
  EXPECT_EQ(declination(R"({"magnetic_declination": "14 E"})"), "14 E");
  EXPECT_EQ(declination(R"({"gps_datum": "WGS84"})"), "");
  EXPECT_EQ(declination(R"([{"magnetic_declination": 5}])"), "");
  EXPECT_EQ(ReadStraboSpotProject(R"({"spotsDb": {}, "projectDb": {"project": {"description":
              {"magnetic_declination": 7}}}})",
                                  {})
                .recordedDeclination,
            "7");
  EXPECT_EQ(ReadStraboSpotProject(R"({"spotsDb": {"s": {"projectDb": {"project": {"description":
              {"magnetic_declination": 7}}}}}})",
                                  {})
                .recordedDeclination,
            "");
}

// What the run says of a recorded declination: the measurements are read as stored,
// only the run's declination applied; nothing when there is nothing to say.
TEST(StraboSpotReader, RecordedDeclinationNote) {
  const std::string told =
      "the project records a magnetic declination of 12.5 degrees (east positive), which "
      "StraboSpot may or may not have applied to its measurements: they are read as stored, ";
  const struct {
    const char* recorded;
    const char* run;
    std::string note;
  } rows[] = {
      {"12.5", "0",
       told + "with no declination applied; a declination of -12.5 (west "
              "positive) would apply the project's"},
      {" 12.5", "-12.5",
       told + "and the run's declination of -12.5 (west positive), the "
              "project's, is applied"},
      {"12.5", "3", told + "and the run's declination of 3 (west positive) is applied"},
      {"-7", "0",
       "the project records a magnetic declination of -7 degrees (east positive), "
       "which StraboSpot may or may not have applied to its measurements: they are "
       "read as stored, with no declination applied; a declination of 7 (west "
       "positive) would apply the project's"},
      {"14 E", "0",
       "the project records a magnetic declination of \"14 E\", which StraboSpot "
       "may or may not have applied to its measurements: they are read as stored, "
       "with no declination applied"},
      {"", "0", ""},
      {"0", "2", ""},
      {"0.0", "0", ""},
      {"12.5", "2W", ""},  // the run stops on its declination
  };
  for (const auto& r : rows) {
    EXPECT_EQ(RecordedDeclinationNote(r.recorded, r.run), r.note) << r.recorded << " " << r.run;
  }
}

}  // namespace
}  // namespace orvane
