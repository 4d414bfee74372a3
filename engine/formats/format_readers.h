// Readers of the files in which field data come besides typed field books:
// spreadsheets (CSV with a header row), StraboSpot project exports, TectonicsFP fault
// files and SG2PS data files. Each turns a file into field-book lines in the engine's
// own notations, which a run then converts as it converts typed lines:
//
//   CSV   dip_direction,dip,trend,plunge,sense,id      ->  120 30 45 20 N # id 7
//         120,30,45,20,normal,7
//   FPL   12,120,30,45,20,quarry                       ->  120 30 45 20 R # quality 2; quarry
//
// Every record becomes one line; header and comment lines of the source become
// comment lines, blank lines stay blank. A record that cannot be translated becomes
// a line that the run reports as an error line, with the record's text as its
// comment. Readers work on decoded UTF-8 text (DecodeFileText).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "conversion_options.h"

namespace orvane {

// What numeric sense codes mean, where the file does not say.
enum class SenseCodes {
  Unknown,      // numbers as senses stop the reader (ReaderStopped)
  Apsg,         // 1 normal, -1 reverse (hanging wall down, up)
  TectonicsFp,  // 1 reverse, 2 normal, 3 dextral, 4 sinistral, 0 and 5 unknown
};

// The bedding of each site of a file as the bedding field its lines carry
// ("95.1234/31.2346"), by site name ("" for the file's own site): what a reader
// finds of a whole file, SG2PS's averaged bedding rows of a LOCATION.
using SiteBeddings = std::unordered_map<std::string, std::string>;

struct ReaderOptions {
  // The fields the lines carry, as the run will read them (SurfaceData,
  // LineationData, SenseData): a field switched off is not written.
  bool surface = true;
  bool lineation = true;
  bool sense = true;
  SenseCodes senseCodes = SenseCodes::Unknown;
  // The sense letter of every fault of a table without a sense column ('N', 'R', 'D',
  // 'S'); 0 to read them without a sense.
  char namedSense = 0;
  // SG2PS: the DIP_DIR column holds right-hand-rule strikes (its ".set" file says
  // "DATARULE: R"; see RgfSettingsFileName).
  bool rightHandRuleStrikes = false;
  // The beddings of the file's sites from an earlier reading of it (the book's
  // siteBeddings), which the faults' lines then carry as their bedding field: bedding
  // rows may stand below the faults they apply to. Without them a piece reader
  // writes no site's bedding; a whole-text reader reads the text again with them.
  std::shared_ptr<const SiteBeddings> siteBeddings;
};

// How a run with `options` has a file read: the fields it reads, what numeric senses
// mean and the sense of a table without a sense column. A sidecar (InputFormat's row)
// may add to them.
ReaderOptions ReaderOptionsOf(const ConversionOptions& options, SenseCodes codes, char namedSense);

// The lines a reader made of a file.
struct TranslatedBook {
  std::vector<std::string> lines;  // without line ends
  std::vector<long> sourceLines;   // the 1-based source line of each line
  long records = 0;                // fault records read (lines that carry data)
  long headerLine = 0;             // a spreadsheet's header row: its source line; else 0
  // The magnetic declination a StraboSpot project records (its description's
  // "magnetic_declination", degrees, east positive), as written; "" when none.
  std::string recordedDeclination;
  bool withoutSenseColumn = false;  // a table whose columns give no sense (namedSense)
  // The site of each line, beside `lines`: an index into siteNames, 0 for the file's
  // own site (named after the file; siteNames[0] is empty). A reader of a source that
  // names sites (a spreadsheet's site column, SG2PS LOCATION, a StraboSpot spot)
  // enters each (EnterSite) before it adds the site's lines; the lines keep their
  // numbering. siteNames stays when lines are taken out between pieces.
  std::vector<std::uint32_t> lineSites;
  std::vector<std::string> siteNames{std::string()};
  // Set once the whole text has been read, by a reader whose source gives a site's
  // bedding apart from its faults (ReaderOptions::siteBeddings).
  SiteBeddings siteBeddings;

  void Add(std::string line, long sourceLine, bool record);
  // The site of the lines added next, trimmed, its control characters blanks; an
  // empty name is the file's own site.
  void EnterSite(std::string_view name);
  // The name of the site of line `i`, empty for the file's own site.
  std::string_view SiteOfLine(std::size_t i) const {
    return i < lineSites.size() ? std::string_view(siteNames[lineSites[i]]) : std::string_view();
  }

 private:
  std::uint32_t site_ = 0;
  std::unordered_map<std::string, std::uint32_t> siteIndex_;
};

// A file that a reader cannot go on with as a whole: "column \"sense\" holds
// numbers ...". `Line` is the 1-based source line it stopped at (0: the file).
// `NeedsSenseCodes` is set when a choice of SenseCodes would let it go on.
class ReaderStopped : public std::runtime_error {
 public:
  ReaderStopped(const std::string& message, long line, bool needsSenseCodes = false)
      : std::runtime_error(message), line_(line), needsSenseCodes_(needsSenseCodes) {}
  long Line() const { return line_; }
  bool NeedsSenseCodes() const { return needsSenseCodes_; }

 private:
  long line_;
  bool needsSenseCodes_;
};

// A reader fed the decoded text in pieces, for files too large to hold: it adds each
// line to `book` as soon as the text that makes it has come, and holds no more of the
// text than the record it has not finished. The caller may take the lines out of
// book.lines and book.sourceLines between pieces; records and headerLine go on
// counting. Fed the whole text as one last piece it gives the format's reader's book.
class PieceReader {
 public:
  virtual ~PieceReader() = default;
  // The next piece of the text; pieces end anywhere, the last (which may be empty)
  // is marked. Throws ReaderStopped as the format's reader does, at the piece that
  // brings the text it stops at.
  virtual void Read(std::string_view piece, bool last, TranslatedBook& book) = 0;
};
using PieceReaderMaker = std::unique_ptr<PieceReader> (*)(const ReaderOptions& options);

// A piece reader of a format whose records are lines: the pieces are cut into lines
// ("\n" ends one; the text's last line needs none), each handed to ReadLine as soon as
// it has ended, LineNumber() its 1-based number.
class LinePieceReader : public PieceReader {
 public:
  void Read(std::string_view piece, bool last, TranslatedBook& book) final;

 protected:
  virtual void ReadLine(std::string_view line, TranslatedBook& book) = 0;
  // After the last line.
  virtual void Finish(TranslatedBook&) {}
  long LineNumber() const { return number_; }

 private:
  void Line(std::string_view line, TranslatedBook& book) {
    ++number_;
    ReadLine(line, book);
  }

  std::string pending_;  // a line not yet ended
  long number_ = 0;
};

// The readers, each in a file of its own. Each throws ReaderStopped as stated.
//
// CSV: the header row is the first line that names a plane or a lineation among the
// first kCsvHeaderSearchLines lines (CsvHeaderLine); the lines above it become comment
// lines ("Ridge survey" -> "# Ridge survey"), and every row below it is a record,
// "#1,120,30,45,20,N" too. Stops (with the line, where there is one):
// - on UTF-16 text (IsUtf16Text), and when no header row is found;
// - on two columns of one name that the reader reads ("Dip" and "dip");
// - on a double quote that is never closed;
// - on a sense cell that begins like a number but is no whole number ("0x2", "$3");
// - on a sense column that mixes letters and numbers ("N" above, "2" below);
// - on numeric senses whose convention is unknown (no APSG column names and no
//   senseCodes).
// A CSV record is held whole until it ends, however many lines its quotes span; the
// header row is looked for once the first kCsvHeaderSearchLines lines have come.
TranslatedBook ReadCsvTable(std::string_view text, const ReaderOptions& options);
std::unique_ptr<PieceReader> CsvPieceReader(const ReaderOptions& options);
// Table of other programs and papers, by the CSV reader's column rules: cells apart
// by a comma, a semicolon, a tab or blanks. The columns are named by a header row
// among the first kCsvHeaderSearchLines lines, which may be written as a comment
// ("#Strike<TAB>Dip<TAB>Rake"; a header row needs at least half of its cells to be
// known column names), or, without one, known by the first row: strike, dip with its
// side letters and rake ("045 61S 80E"), or dip direction, dip, trend and plunge
// numbers, a sense after either. Comment lines above the first row may state the
// sense codes, as OpenStereo writes them ("# normal = N,n,2,-"); those are then the
// senses, and any other cell of a sense column is unreadable. Cells:
// - a strike is an azimuth or a quadrant bearing ("N45E");
// - a dip may carry the side it dips to ("61S", "61 SW"), which picks dip direction
//   strike + 90 or strike - 90, whichever lies within 90 degrees of it;
// - a rake may carry the strike end it is measured from ("80E"); in a row whose dip
//   carries its side, a rake without a letter is the slickenside azimuth (the
//   lineation on the plane along that azimuth, plunging downward).
// Comment lines below the first row stay comments. Stops as the CSV reader does,
// and when neither a header row nor a first row of those columns is found.
TranslatedBook ReadTable(std::string_view text, const ReaderOptions& options);
std::unique_ptr<PieceReader> TablePieceReader(const ReaderOptions& options);
// StraboSpot project export: stops when the text is not JSON (quoting the line's bytes
// up to where it stops being JSON), has no "spotsDb" or two, gives a spot key twice
// in it, or nests more than 64 levels deep. Its piece reader parses on a thread of its
// own, handed each piece in turn.
TranslatedBook ReadStraboSpotProject(std::string_view text, const ReaderOptions& options);
std::unique_ptr<PieceReader> StraboSpotPieceReader(const ReaderOptions& options);

// What becomes of the declination a StraboSpot project records
// (TranslatedBook::recordedDeclination, east positive) in a run whose own declination
// is `runDeclination` (west positive, as the run reads it). StraboSpot applies the
// project's declination to compass readings in some versions and on some devices
// only, never to readings typed in, and the export does not say which readings it
// corrected: the measurements are read as stored, and only the run's declination is
// applied, never the project's as well. "" when the project records none, or 0, or
// the run's declination is no number (the run stops on it).
// "12.5", "0" -> "the project records a magnetic declination of 12.5 degrees (east
// positive), which StraboSpot may or may not have applied to its measurements: they
// are read as stored, with no declination applied; a declination of -12.5 (west
// positive) would apply the project's"
std::string RecordedDeclinationNote(std::string_view recorded, std::string_view runDeclination);
// TectonicsFP fault file (.fpl, .cor): never stops.
TranslatedBook ReadTectonicsFpFile(std::string_view text, const ReaderOptions& options);
std::unique_ptr<PieceReader> TectonicsFpPieceReader(const ReaderOptions& options);
// SG2PS data file (.rgf): stops when the file has no header row with DATATYPE,
// DIP_DIR and DIP. A row's LOCATION (an empty one continues the row above) is the
// site of its line. The BEDDING rows of a LOCATION are averaged (their unit normals
// added, the mean taken) into the bedding field of each of its faults' lines, to four
// decimals: "120 30 45 20 N 95.1234/31.2346 # id 4; ALPHA".
TranslatedBook ReadSg2psFile(std::string_view text, const ReaderOptions& options);
std::unique_ptr<PieceReader> Sg2psPieceReader(const ReaderOptions& options);

// The ".set" file beside an SG2PS data file: "data/site.rgf" -> "data/site.set".
std::string RgfSettingsFileName(std::string_view rgfPath);
// How much of a ".set" file is read: its few lines, and never a file that does not end.
inline constexpr std::size_t kRgfSettingsReadBytes = 1 << 16;
// True when a ".set" file's text says "DATARULE: R" (or "RIGHT"), case ignored.
bool RgfSettingsSayRightHandRule(std::string_view setText);

// How many lines from the top of a spreadsheet the header row is looked for in: room
// for a title, a date, notes and a blank line above it.
inline constexpr long kCsvHeaderSearchLines = 10;

// The line (1-based) of a CSV header row naming a plane or a lineation
// ("dip_direction;dip;trend;plunge") among the first kCsvHeaderSearchLines lines of
// `text`, or 0. Blank lines, "#" comments and title rows may stand above it, but no
// line that the engine reads as a field-book line: the search ends with 0 at the
// first such line, so that a field book's data are never taken for titles.
long CsvHeaderLine(std::string_view text);

// True when a text's first lines make a table (ReadTable) and not a field book: a
// header row, or a header row written as a comment or none where the first row
// does not read as a field-book line (the engine reads no plane of it), or where
// comment lines state sense codes and the first row does not read as a whole
// field-book line (plane, lineation and sense letter: "120 50 130 49.6 2").
bool IsTableText(std::string_view text);

// True when a file's first bytes are UTF-16 text: a UTF-16 byte order mark (also
// as DecodeFileText's "ÿþ" or "þÿ"), or a NUL in one of the first two bytes only.
bool IsUtf16Text(std::string_view firstBytes);

using FormatReader = TranslatedBook (*)(std::string_view text, const ReaderOptions& options);

}  // namespace orvane
