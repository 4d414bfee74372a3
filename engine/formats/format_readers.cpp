#include "format_readers.h"

#include <array>

#include "text.h"

namespace orvane {

ReaderOptions ReaderOptionsOf(const ConversionOptions& options, SenseCodes codes, char namedSense) {
  ReaderOptions reader;
  reader.surface = options.SurfaceData;
  reader.lineation = options.LineationData;
  reader.sense = options.SenseData;
  reader.senseCodes = codes;
  reader.namedSense = namedSense;
  return reader;
}

void LinePieceReader::Read(std::string_view piece, bool last, TranslatedBook& book) {
  if (!last && piece.find('\n') == std::string_view::npos) {  // a line goes on
    pending_.append(piece);
    return;
  }
  std::string_view text = piece;
  if (!pending_.empty()) {
    pending_.append(piece);
    text = pending_;
  }
  // Not CutLine: a line may go on in the next piece, so only LF ends one here, and
  // the CR of a CR LF stays for the reader, whose cells are trimmed.
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    Line(text.substr(0, end), book);
    text.remove_prefix(end + 1);
  }
  if (last && !text.empty()) {
    Line(text, book);
    text = {};
  }
  if (last) Finish(book);
  std::string rest(text);
  pending_.swap(rest);
}

namespace {

bool SpreadsheetStart(std::string_view firstBytes) {
  return CsvHeaderLine(firstBytes) > 0 || IsUtf16Text(firstBytes);
}

void ApplyRgfSettings(std::string_view setText, ReaderOptions& options) {
  options.rightHandRuleStrikes = RgfSettingsSayRightHandRule(setText);
}

constexpr Sidecar kRgfSettings = {&RgfSettingsFileName, kRgfSettingsReadBytes, &ApplyRgfSettings};

// In the order in which InputFormatOfFile tries them; "text" is the rest.
constexpr auto kInputFormats = std::to_array<InputFormat>({
    {"text", "*.txt", "Field book", "a field book", nullptr},
    {"csv", "*.csv", "Spreadsheet with a header row", "a spreadsheet with a header row",
     &ReadCsvTable, &CsvPieceReader, ".csv .tsv .txt", &SpreadsheetStart},
    {"table", "*.txt *.tsv *.prn *.dat", "Table of columns",
     "columns apart by blanks, tabs, commas or semicolons, with a header row, one written "
     "as a comment, or none",
     &ReadTable, &TablePieceReader, ".csv .tsv .txt .prn .dat", &IsTableText},
    {"strabospot", "*.json", "StraboSpot project", "a StraboSpot project, .json",
     &ReadStraboSpotProject, &StraboSpotPieceReader, ".json"},
    {"fpl", "*.fpl *.cor", "TectonicsFP fault file", "TectonicsFP, .fpl .cor", &ReadTectonicsFpFile,
     &TectonicsFpPieceReader, ".fpl .cor"},
    {"rgf", "*.rgf", "SG2PS data file", "SG2PS", &ReadSg2psFile, &Sg2psPieceReader, ".rgf", nullptr,
     &kRgfSettings},
});

// Whether `extension` is one of the blank-separated `list`.
bool ListHolds(std::string_view list, std::string_view extension) {
  while (!list.empty()) {
    const std::size_t blank = list.find(' ');
    if (list.substr(0, blank) == extension) return true;
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return false;
}

}  // namespace

std::span<const InputFormat> InputFormats() {
  return kInputFormats;
}

const InputFormat* FindInputFormat(std::string_view name) {
  for (const auto& format : kInputFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

std::string InputFormatNames() {
  std::string names;
  for (const auto& format : kInputFormats) {
    if (!names.empty()) names += ", ";
    names += format.name;
  }
  return names;
}

const InputFormat& InputFormatOfFile(std::string_view fileName, std::string_view firstBytes) {
  const std::string extension = LowerExtension(fileName);
  for (const InputFormat& format : kInputFormats) {
    if (ListHolds(format.knownBy, extension) &&
        (format.firstBytesFit == nullptr || format.firstBytesFit(firstBytes))) {
      return format;
    }
  }
  return kInputFormats.front();
}

}  // namespace orvane
