#include "format_readers.h"

#include <array>

namespace orvane {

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

constexpr std::array<InputFormat, 6> kInputFormats = {{
    {"text", "*.txt", "Field book", nullptr},
    {"csv", "*.csv", "Spreadsheet with a header row", &ReadCsvTable, &CsvPieceReader},
    {"table", "*.txt *.tsv *.prn *.dat", "Table of columns", &ReadTable, &TablePieceReader},
    {"strabospot", "*.json", "StraboSpot project", &ReadStraboSpotProject, &StraboSpotPieceReader},
    {"fpl", "*.fpl *.cor", "TectonicsFP fault file", &ReadTectonicsFpFile, &TectonicsFpPieceReader},
    {"rgf", "*.rgf", "SG2PS data file", &ReadSg2psFile, &Sg2psPieceReader},
}};

// The extension of a file name in lower case, with its dot: "Site.CSV" -> ".csv".
std::string LowerExtension(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string extension(fileName.substr(dot));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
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
  const auto named = [](std::string_view name) -> const InputFormat& {
    return *FindInputFormat(name);
  };
  if (extension == ".json") return named("strabospot");
  if (extension == ".fpl" || extension == ".cor") return named("fpl");
  if (extension == ".rgf") return named("rgf");
  if ((extension == ".csv" || extension == ".tsv" || extension == ".txt") &&
      (CsvHeaderLine(firstBytes) > 0 || IsUtf16Text(firstBytes))) {
    return named("csv");
  }
  if ((extension == ".csv" || extension == ".tsv" || extension == ".txt" || extension == ".prn" ||
       extension == ".dat") &&
      IsTableText(firstBytes)) {
    return named("table");
  }
  return named("text");
}

}  // namespace orvane
