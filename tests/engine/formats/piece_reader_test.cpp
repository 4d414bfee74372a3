// Readers fed in pieces give the book of the whole text, line for line, whatever the
// pieces, and hand lines on before the text has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_formats.h"
#include "format_readers.h"

namespace orvane {
namespace {

struct Outcome {
  TranslatedBook book;
  std::optional<std::string> stop;  // "LINE: MESSAGE"
};

template <typename Read>
Outcome Capture(Read read) {
  Outcome o;
  try {
    read(o.book);
  } catch (const ReaderStopped& stop) {
    o.stop = std::to_string(stop.Line()) + ": " + stop.what();
  }
  return o;
}

// The text fed in pieces of `size` bytes, the lines taken out after each piece.
Outcome InPieces(const InputFormat& format, const std::string& text, std::size_t size,
                 const ReaderOptions& options) {
  return Capture([&](TranslatedBook& whole) {
    const auto reader = format.pieces(options);
    TranslatedBook book;
    for (std::size_t at = 0; at < text.size(); at += size) {
      reader->Read(std::string_view(text).substr(at, size), false, book);
      whole.lines.insert(whole.lines.end(), book.lines.begin(), book.lines.end());
      whole.sourceLines.insert(whole.sourceLines.end(), book.sourceLines.begin(),
                               book.sourceLines.end());
      whole.lineSites.insert(whole.lineSites.end(), book.lineSites.begin(), book.lineSites.end());
      book.lines.clear();
      book.sourceLines.clear();
      book.lineSites.clear();
    }
    reader->Read({}, true, book);
    whole.lines.insert(whole.lines.end(), book.lines.begin(), book.lines.end());
    whole.sourceLines.insert(whole.sourceLines.end(), book.sourceLines.begin(),
                             book.sourceLines.end());
    whole.lineSites.insert(whole.lineSites.end(), book.lineSites.begin(), book.lineSites.end());
    whole.records = book.records;
    whole.headerLine = book.headerLine;
    whole.recordedDeclination = book.recordedDeclination;
    whole.siteNames = book.siteNames;
    whole.siteBeddings = book.siteBeddings;
  });
}

TEST(PieceReaders, PiecesOfEverySizeGiveTheWholeBook) {
  const struct {
    const char* format;
    std::string text;
  } rows[] = {
      {"csv",
       "Ridge survey\n\n# 2026\ndip_direction,dip,trend,plunge,sense,comment\n"
       "120,30,45,20,normal,\"a, b\"\n130,40,50,25,N,\"two\nlines, \"\"quoted\"\"\"\n\n"
       ",,,,,\n140,50,60,30,reverse,x\n150,60,70,40,N,no line end"},
      {"csv",
       "\xEF\xBB\xBF"
       "dd;dip;sense\n120;30,5;dextral\n130;40;N\n"},
      {"csv", "\"dip\ndirection\",dip\n120,30\n"},    // a header row over two lines
      {"csv", "dd,dip,sense\n120,30,N\n130,40,2\n"},  // mixes letters and numbers
      {"csv", "dd,dip,comment\n120,30,ok\n130,40,\"never closed\n140,50\n"},
      {"csv", "dd,dip,sense\n120,30,0x2\n"},
      {"csv", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\ndd,dip\n120,30\n"},  // header below line 10
      {"csv", std::string("\xFF\xFE"
                          "d\0d\0",
                          6)},  // UTF-16
      {"csv", ""},
      {"fpl", "; Quarry\n  \n12,120,30,45,20,wall, north\n,x\n3,200,40,210,35\nx\n2 1 2 3"},
      {"fpl", "4 10 20 30 10\n5  100 20 110 15 rest\n;c\n\n"},
      {"fpl", "\n\n;only comments"},
      {"fpl", ""},
      {"rgf",
       "\nDATA_ID\tLOCATION\tFORMATION\tDATATYPE\tDIP_DIR\tDIP\tL_DIP_DIR\tL_DIP\tSENSE\tCOMMENT\n"
       "1\tRIDGE\tmarl\tSTRIAE\t61\t61\t80\tE\tNORMAL\tfirst\n"
       "2\t\t\t\t210\t65\t215\t60\t+\t\n\n"
       "3\t\t\tBEDDING\t90\t10\n4\t\t\t1x\t1\t2\n5\t\t\t\t100\t20\t110\t15\tDEXTRAL"},
      {"rgf", "DATA_ID\tDIP_DIR\tDIP\n1\t2\t3\n"},  // no DATATYPE
      {"strabospot",
       "{\"projectDb\": {\"project\": {\"description\": {\"magnetic_declination\": 9.5}}},\n"
       "\"spotsDb\": {\"1\": {\"properties\": {\"name\": \"A\", \"orientation_data\": [\n"
       "  {\"type\": \"planar_orientation\", \"feature_type\": \"fault\", \"strike\": 30,\n"
       "   \"dip\": 40, \"fault_or_sz_type\": \"normal\", \"associated_orientation\": [\n"
       "     {\"type\": \"linear_orientation\", \"trend\": 100, \"plunge\": 35},\n"
       "     {\"type\": \"linear_orientation\", \"trend\": 130, \"plunge\": 39}]}]}},\n"
       " \"2\": 5, \"3\": {\"orientation_data\": [{\"type\": \"planar_orientation\",\n"
       "  \"feature_type\": \"fault\", \"dip_direction\": 200, \"dip\": 70}]}}}\n"},
      {"strabospot", "{\"spotsDb\": {\"1\": {}, \"2\": {},\n\"1\": {}}}"},  // a key twice
      {"strabospot", "{\"spotsDb\": {\"1\": {}}\n, \"x\": tru }"},          // no JSON
      {"strabospot", "{\"spotsDb\": {\"1\": {}"},                           // cut short
      {"strabospot", ""},
  };
  for (const auto& r : rows) {
    const InputFormat& format = *FindInputFormat(r.format);
    ASSERT_NE(format.pieces, nullptr) << r.format;
    const Outcome whole = Capture([&](TranslatedBook& book) { book = format.read(r.text, {}); });
    // The beddings of the sites, found by a reading of the whole, as the converter's
    // last reading of a file in pieces is given them.
    ReaderOptions knowing;
    if (!whole.book.siteBeddings.empty()) {
      knowing.siteBeddings = std::make_shared<const SiteBeddings>(whole.book.siteBeddings);
    }
    for (std::size_t size = 1; size <= r.text.size(); ++size) {
      const Outcome pieces = InPieces(format, r.text, size, knowing);
      EXPECT_EQ(pieces.stop, whole.stop) << r.text << " in pieces of " << size;
      if (whole.stop) continue;
      EXPECT_EQ(pieces.book.lines, whole.book.lines) << r.text << " in pieces of " << size;
      EXPECT_EQ(pieces.book.sourceLines, whole.book.sourceLines) << r.text << size;
      EXPECT_EQ(pieces.book.records, whole.book.records) << r.text << size;
      EXPECT_EQ(pieces.book.headerLine, whole.book.headerLine) << r.text << size;
      EXPECT_EQ(pieces.book.recordedDeclination, whole.book.recordedDeclination) << r.text;
      EXPECT_EQ(pieces.book.siteBeddings, whole.book.siteBeddings) << r.text << size;
      ASSERT_EQ(pieces.book.lineSites.size(), whole.book.lines.size()) << r.text << size;
      for (std::size_t i = 0; i < whole.book.lines.size(); ++i) {
        EXPECT_EQ(pieces.book.SiteOfLine(i), whole.book.SiteOfLine(i)) << r.text << size;
      }
    }
  }
}

TEST(PieceReaders, LinesComeBeforeTheTextEnds) {
  for (const char* name : {"csv", "fpl", "rgf", "strabospot"}) {
    const std::string format = name;
    std::string text = format == "csv"          ? "dd,dip,trend,plunge,sense\n"
                       : format == "rgf"        ? "DATATYPE\tDIP_DIR\tDIP\tSENSE\n"
                       : format == "strabospot" ? "{\"spotsDb\": ["
                                                : "";
    for (int i = 0; i < 1000; ++i) {
      text += format == "csv"   ? "120,30,45,20,N\n"
              : format == "rgf" ? "STRIAE\t120\t30\tNORMAL\n"
              : format == "strabospot"
                  ? std::string(i > 0 ? "," : "") +
                        "{\"orientation_data\": [{\"type\": \"planar_orientation\", "
                        "\"feature_type\": \"fault\", \"dip_direction\": 1, \"dip\": 2}]}\n"
                  : "1,120,30,45,20\n";
    }
    if (format == "strabospot") text += "]}";
    const auto reader = FindInputFormat(name)->pieces({});
    TranslatedBook book;
    std::size_t most = 0;
    for (std::size_t at = 0; at < text.size(); at += 100) {
      reader->Read(std::string_view(text).substr(at, 100), false, book);
      most = std::max(most, book.lines.size());
      book.lines.clear();
      book.sourceLines.clear();
    }
    reader->Read({}, true, book);
    EXPECT_EQ(book.records, 1000) << name;
    EXPECT_GT(most, 0u) << name;
    // The lines of a piece of 100 bytes (at most 7), and for a spreadsheet once the
    // lines its header row is looked for in.
    EXPECT_LE(most, static_cast<std::size_t>(kCsvHeaderSearchLines) + 7) << name;
  }
}

// A reader left before its text has ended (a run that stops early) lets go at once,
// whatever it was in the middle of: StraboSpot's parser waits on a thread of its own.
TEST(PieceReaders, AReaderLeftMidwayEnds) {
  const std::string project =
      R"({"spotsDb": {"1": {"orientation_data": [{"type": "planar_orientation",
          "feature_type": "fault", "dip_direction": 1, "dip": 2}]}, "2": {"name": "x")";
  const std::size_t firstSpotEnds = project.find("]}") + 2;
  for (const InputFormat& format : InputFormats()) {
    if (!format.pieces) continue;
    for (std::size_t cut = 0; cut <= project.size(); cut += 7) {
      const auto reader = format.pieces({});
      TranslatedBook book;
      try {
        reader->Read(std::string_view(project).substr(0, cut), false, book);
      } catch (const ReaderStopped&) {
      }
      if (format.name == "strabospot") {
        EXPECT_EQ(book.lines.size(), cut >= firstSpotEnds ? 1u : 0u) << cut;
      }
    }
  }
}

}  // namespace
}  // namespace orvane
