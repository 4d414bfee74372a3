#include "file_formats.h"

#include <vector>

#include "text.h"
#include "writers.h"

namespace orvane {

namespace {

bool SpreadsheetStart(std::string_view firstBytes) {
  return CsvHeaderLine(firstBytes) > 0 || IsUtf16Text(firstBytes);
}

void ApplyRgfSettings(std::string_view setText, ReaderOptions& options) {
  options.rightHandRuleStrikes = RgfSettingsSayRightHandRule(setText);
}

constexpr Sidecar kRgfSettings = {&RgfSettingsFileName, kRgfSettingsReadBytes, &ApplyRgfSettings};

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

// The format of either side called `name`, or nullptr.
template <typename Format>
const Format* Named(std::span<const Format> formats, std::string_view name) {
  for (const Format& format : formats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

// The names of either side's formats, for messages: "fdt, csv, fpl, rgf".
template <typename Format>
std::string Names(std::span<const Format> formats) {
  std::string names;
  for (const Format& format : formats) {
    if (!names.empty()) names += ", ";
    names += format.name;
  }
  return names;
}

}  // namespace

std::span<const FormatRow> FormatRows() {
  // Built on first use (the writers are), so that it is complete whenever it is asked
  // for. In the order in which InputFormatOfFile tries the formats; "text" is the rest.
  static const FormatRow rows[] = {
      {{"text", "*.txt", "Field book", "a field book"},
       {"fdt", ".fdt", "Fault data file", &FaultDataFileWriter(),
        "fault data file (\".fdt\", CR LF line ends, lines beginning with \"#\" left out "
        "unless the settings keep them)"}},
      {{"csv", "*.csv", "Spreadsheet with a header row", "a spreadsheet with a header row",
        &ReadCsvTable, &CsvPieceReader, ".csv .tsv .txt", &SpreadsheetStart},
       {"csv", ".csv", "CSV table", &CsvWriter(), "CSV table for spreadsheets and APSG"}},
      {{"table", "*.txt *.tsv *.prn *.dat", "Table of columns",
        "columns apart by blanks, tabs, commas or semicolons, with a header row, one written "
        "as a comment, or none",
        &ReadTable, &TablePieceReader, ".csv .tsv .txt .prn .dat", &IsTableText},
       {}},
      {{"strabospot", "*.json", "StraboSpot project", "a StraboSpot project, .json",
        &ReadStraboSpotProject, &StraboSpotPieceReader, ".json"},
       {}},
      {{"fpl", "*.fpl *.cor", "TectonicsFP fault file", "TectonicsFP, .fpl .cor",
        &ReadTectonicsFpFile, &TectonicsFpPieceReader, ".fpl .cor"},
       {"fpl", ".fpl", "TectonicsFP fault file", &TectonicsFpWriter(),
        "TectonicsFP fault file (needs lineations)"}},
      {{"rgf", "*.rgf", "SG2PS data file", "SG2PS", &ReadSg2psFile, &Sg2psPieceReader, ".rgf",
        nullptr, &kRgfSettings},
       {"rgf", ".rgf", "SG2PS data file", &Sg2psWriter(), "SG2PS data file"}},
  };
  return rows;
}

std::span<const InputFormat> InputFormats() {
  static const std::vector<InputFormat> formats = [] {
    std::vector<InputFormat> read;
    for (const FormatRow& row : FormatRows()) {
      if (!row.read.name.empty()) read.push_back(row.read);
    }
    return read;
  }();
  return formats;
}

std::span<const FileFormat> FileFormats() {
  static const std::vector<FileFormat> formats = [] {
    std::vector<FileFormat> written;
    for (const FormatRow& row : FormatRows()) {
      if (row.written.writer != nullptr) written.push_back(row.written);
    }
    return written;
  }();
  return formats;
}

const InputFormat* FindInputFormat(std::string_view name) {
  return Named(InputFormats(), name);
}

std::string InputFormatNames() {
  return Names(InputFormats());
}

const InputFormat& InputFormatOfFile(std::string_view fileName, std::string_view firstBytes) {
  const std::string extension = LowerExtension(fileName);
  for (const InputFormat& format : InputFormats()) {
    if (ListHolds(format.knownBy, extension) &&
        (format.firstBytesFit == nullptr || format.firstBytesFit(firstBytes))) {
      return format;
    }
  }
  return InputFormats().front();
}

const FileFormat* FindFileFormat(std::string_view name) {
  return Named(FileFormats(), name);
}

const FileFormat& WrittenFormatOfFileName(std::string_view name) {
  return WrittenFormatOfFileName(name, FileFormats().front());
}

const FileFormat& WrittenFormatOfFileName(std::string_view name, const FileFormat& otherwise) {
  for (const FileFormat& format : FileFormats()) {
    if (name.ends_with(format.extension)) return format;
  }
  return otherwise;
}

std::string WrittenFileName(const FileFormat& format, std::string_view chosen) {
  std::string name(chosen);
  if (!name.ends_with(format.extension)) name += format.extension;
  return name;
}

std::string WrittenFormatNames() {
  return Names(FileFormats());
}

}  // namespace orvane
