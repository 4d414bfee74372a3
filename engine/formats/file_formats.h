// The file formats, one row each (FormatRows): how a file of the format is read,
// how one is written, or both. A format's two sides differ in name (the field book is
// read as "text" and written as "fdt"), extensions (".cor" is only read) and dialog
// titles. The written side:
//
//   name  extension  written for
//   fdt   .fdt       Orvane's own fault data file (the default)
//   csv   .csv       spreadsheets and APSG (FaultSet.from_csv)
//   fpl   .fpl       TectonicsFP
//   rgf   .rgf       SG2PS
//
// The read side (InputFormat, format_readers.h): text, csv, table, strabospot, fpl, rgf.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "format_readers.h"
#include "format_writer.h"

namespace orvane {

// A file read beside a format's own that says how to read it, as SG2PS's ".set"
// says how its strikes are written. A missing one changes nothing.
struct Sidecar {
  std::string (*fileName)(std::string_view path);  // "data/site.rgf" -> "data/site.set"
  std::size_t readBytes;                           // how much of it is read at most
  void (*apply)(std::string_view text, ReaderOptions& options);  // what it says
};

// A format that is read. "text" is the engine's own field book, read without a reader.
struct InputFormat {
  std::string_view name;        // as --from takes it: "csv"
  std::string_view extensions;  // as a file dialog's filter lists them: "*.fpl *.cor"
  std::string_view title;       // "TectonicsFP fault file"
  // What the converter's --help says of it under --from, in brackets after its name:
  // "TectonicsFP, .fpl .cor".
  std::string_view help;
  FormatReader read = nullptr;        // nullptr for "text"
  PieceReaderMaker pieces = nullptr;  // for the formats read in pieces
  // How InputFormatOfFile knows a file of it: by the name's extension, one of these
  // in lower case (".fpl .cor"), and, where given, by its first bytes too.
  std::string_view knownBy = {};
  bool (*firstBytesFit)(std::string_view firstBytes) = nullptr;
  const Sidecar* sidecar = nullptr;  // a file read beside it, if any
};

struct FileFormat {
  std::string_view name;                 // as `--to` takes it: "csv"
  std::string_view extension;            // ".csv"
  std::string_view title;                // for a file dialog's filter: "CSV table"
  const FormatWriter* writer = nullptr;  // nullptr for a format that is only read
  // What the converter's --help says of it under --to, one line or more as the help
  // wraps it: "CSV table for spreadsheets and APSG".
  std::string_view help = {};
};

// One format: its read side (read.name empty for a format that is only written) and
// its written side (written.writer nullptr for a format that is only read).
struct FormatRow {
  InputFormat read;
  FileFormat written;
};

// The formats' table, the field book first; InputFormats and FileFormats are its
// sides, in its order (which is the order InputFormatOfFile tries them in).
std::span<const FormatRow> FormatRows();

// Every format read, "text" first.
std::span<const InputFormat> InputFormats();

// The format called `name`, or nullptr.
const InputFormat* FindInputFormat(std::string_view name);

// The names for messages: "text, csv, table, strabospot, fpl, rgf".
std::string InputFormatNames();

// The format a file is read in, from its name and its first bytes, as the rows'
// knownBy and firstBytesFit say, tried in table order: ".json"
// strabospot, ".fpl" and ".cor" fpl, ".rgf" rgf (extensions with any letter case);
// ".csv", ".tsv" and ".txt" csv when a header row is found (CsvHeaderLine) or the
// file is UTF-16 text (which the CSV reader refuses with a message); ".csv", ".tsv",
// ".txt", ".prn" and ".dat" table when the text makes one (IsTableText); else, and
// for every other name, text.
const InputFormat& InputFormatOfFile(std::string_view fileName, std::string_view firstBytes);

// Every format written, the fault data file first.
std::span<const FileFormat> FileFormats();

// The format called `name` ("csv"), or nullptr.
const FileFormat* FindFileFormat(std::string_view name);

// The format a file of this name is written in: the one whose extension the name
// ends in exactly (".csv", ".fpl", ".rgf"; "net.CSV" is not a CSV name), else
// `otherwise` (the fault data file, or the format chosen in a dialog's filter).
const FileFormat& WrittenFormatOfFileName(std::string_view name);
const FileFormat& WrittenFormatOfFileName(std::string_view name, const FileFormat& otherwise);

// The name a file in `format` is written under: its extension is appended unless
// the name already ends in it exactly ("net" -> "net.csv", "net.csv" stays,
// "net.txt" -> "net.txt.csv"); for the fault data file FaultDataFileName.
std::string WrittenFileName(const FileFormat& format, std::string_view chosen);

// The names of the written formats, for messages: "fdt, csv, fpl, rgf".
std::string WrittenFormatNames();

}  // namespace orvane
